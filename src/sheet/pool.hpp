// SPDX-License-Identifier: MIT
// The workers that make a run's files: a fixed number of threads, at most the machine's cores,
// each with a small stack, taking jobs from one queue. A job asked for first (a format of a file
// already read) goes before the reading of another file, so the files in memory at once stay
// as few as the workers.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace sheet {

using Job = std::function<void()>;

class Pool {
  public:
    // threads workers, at least one. A job must not throw.
    explicit Pool(int threads);
    // Waits for every job given, then ends the workers.
    ~Pool();
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    // A job after those waiting.
    void add(Job job);
    // A job before those given with add.
    void add_first(Job job);
    int threads() const { return static_cast<int>(workers_.size()); }

  private:
    static void* work(void* pool);
    void run();

    std::mutex lock_;
    std::condition_variable ready_;
    std::deque<Job> first_;
    std::deque<Job> later_;
    bool ending_ = false;
    std::vector<pthread_t> workers_;
};

// The most workers a run gets. Text is set under one lock, so more make a run no faster, and
// each holds a picture's band or a file's text (a few MB), which the sheet's memory bound counts.
constexpr int MAX_WORKERS = 4;

// The workers a run of jobs jobs gets: no more than the machine's cores, the jobs, or
// MAX_WORKERS.
int pool_size(int jobs);

// The stack each worker and each library thread gets.
constexpr std::size_t WORKER_STACK =
#if defined(__SANITIZE_ADDRESS__)
    8u << 20; // the sanitizer's stack frames are several times larger
#else
    1u << 20;
#endif

} // namespace sheet
