// SPDX-License-Identifier: MIT
// What the printer tests stand on: a CUPS scheduler of their own (the private-cupsd script beside
// this file, its folder removed afterwards) and the printer behind its queue, a listener on a
// loopback port that keeps the bytes of each connection, as a raw socket queue sends one job a
// connection.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <sys/types.h>
#include <thread>
#include <vector>

namespace cups_test {

// How long a job may take from the program to the listener.
constexpr std::chrono::milliseconds JOB_BOUND{20000};
// The queue private-cupsd adds.
constexpr const char* QUEUE = "vorlantic";

// True when CI is set: there a scheduler that cannot be started fails the test.
bool in_ci();
// A TCP port on 127.0.0.1 that nothing listened on a moment ago.
int free_port();
// A socket listening on 127.0.0.1:port (0: any free port); -1 on failure.
int listen_on(int port);
// The port a socket is bound to (0 when it cannot be told).
int port_of(int fd);

class SocketPrinter {
  public:
    // Listens on 127.0.0.1 on a free port.
    SocketPrinter();
    ~SocketPrinter();
    SocketPrinter(const SocketPrinter&) = delete;
    SocketPrinter& operator=(const SocketPrinter&) = delete;

    int port() const { return port_; }
    // The device URI of a raw queue that prints here.
    std::string device_uri() const;
    // True once n connections have been received to their end; false when bound passed first.
    bool wait_for_jobs(std::size_t n, std::chrono::milliseconds bound = JOB_BOUND);
    // The bytes of each finished connection, in order.
    std::vector<std::string> jobs() const;

  private:
    void serve();
    std::string receive(int fd);

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable arrived_;
    std::vector<std::string> jobs_;
    std::thread thread_;
};

// A job as the scheduler keeps it.
struct JobRecord {
    int id = 0;
    std::string title;
    std::string format;
    std::string user;
};

class PrivateScheduler {
  public:
    // Makes the scheduler's folder; nothing runs yet.
    PrivateScheduler();
    // Stops the scheduler and removes its folder.
    ~PrivateScheduler();
    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    // Starts cupsd on a free loopback port; false, with the reason in why, when it cannot.
    bool start(std::string& why);
    // Adds the raw queue QUEUE on device_uri and makes it the default.
    bool add_default_queue(const std::string& device_uri, std::string& why);
    // Makes QUEUE refuse new jobs.
    bool refuse_jobs(std::string& why);
    // Stops cupsd and waits for it (bounded); nothing happens when it is not running.
    void stop();

    // The value of CUPS_SERVER that reaches it.
    std::string server() const { return "127.0.0.1:" + std::to_string(port_); }
    // The jobs of QUEUE, asked of the scheduler; empty when it cannot be asked.
    std::vector<JobRecord> jobs() const;
    // The document of a job as the scheduler stored it ("" when there is none).
    std::string document(int job_id) const;
    // The end of the scheduler's error log, for failure messages.
    std::string log_tail() const;

  private:
    bool script(const std::vector<std::string>& args, std::string& why) const;
    bool launch(std::string& why);
    enum class Start { listening, port_taken, failed };
    Start wait_listening(std::string& why);

    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

} // namespace cups_test
