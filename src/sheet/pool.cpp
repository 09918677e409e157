// SPDX-License-Identifier: MIT
#include "sheet/pool.hpp"

#include <algorithm>
#include <sched.h>
#include <stdexcept>
#include <thread>

namespace sheet {

// Runs queued jobs on a fixed set of threads that share two queues and an end flag under one lock.
// The constructor starts the threads, each looping in run: it takes the front of first_, or of
// later_ when first_ is empty, and runs it with the lock released. The destructor sets the flag
// and joins, and a worker leaves only once both queues are empty.
Pool::Pool(int threads) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WORKER_STACK);
    for (int k = 0; k < std::max(threads, 1); ++k) {
        pthread_t worker;
        if (pthread_create(&worker, &attributes, &Pool::work, this) != 0) {
            // One worker is enough to go on with; none is not.
            if (!workers_.empty()) break;
            pthread_attr_destroy(&attributes);
            throw std::bad_alloc();
        }
        pthread_setname_np(worker, "sheet worker");
        workers_.push_back(worker);
    }
    pthread_attr_destroy(&attributes);
}

Pool::~Pool() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        // Set under the lock, so a worker that has just found nothing to do cannot miss the change
        // before it sleeps.
        ending_ = true;
    }
    ready_.notify_all();
    for (pthread_t worker : workers_)
        pthread_join(worker, nullptr);
}

void Pool::add(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        later_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void Pool::add_first(Job job) {
    {
        std::lock_guard<std::mutex> hold(lock_);
        first_.push_back(std::move(job));
    }
    ready_.notify_one();
}

void* Pool::work(void* pool) {
    static_cast<Pool*>(pool)->run();
    return nullptr;
}

void Pool::run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> hold(lock_);
            ready_.wait(hold, [this] { return ending_ || !first_.empty() || !later_.empty(); });
            std::deque<Job>& queue = !first_.empty() ? first_ : later_;
            if (queue.empty()) return;
            job = std::move(queue.front());
            queue.pop_front();
        }
        // With the lock released, the other workers go on and the job itself may add more jobs.
        job();
    }
}

int pool_size(int jobs) {
    int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    // The cores this process may run on, where it is held to fewer.
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
        cores = std::min(cores, std::max(1, CPU_COUNT(&allowed)));
    // Ten jobs on eight cores get MAX_WORKERS, 4; no jobs still get 1.
    return std::clamp(jobs, 1, std::min(cores, MAX_WORKERS));
}

} // namespace sheet
