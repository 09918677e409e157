// SPDX-License-Identifier: MIT
#include "sheet/stops.hpp"

#include "platform/cpu_limit.hpp"
#include "sheet/out/temporaries.hpp"
#include "sheet/pool.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <glib.h>
#include <malloc.h>
#include <pthread.h>
#include <string_view>
#include <sys/resource.h>
#include <unistd.h>

namespace sheet {
namespace {

const int STOPS[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGXCPU};
const int CRASHES[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};

struct sigaction before[NSIG];

// Only what is safe in a signal handler: a fixed text and write.
void say(std::string_view text) noexcept {
    while (!text.empty()) {
        ssize_t done = ::write(STDERR_FILENO, text.data(), text.size());
        if (done < 0 && errno == EINTR) continue;
        if (done <= 0) return;
        text.remove_prefix(static_cast<std::size_t>(done));
    }
}

const char* name_of(int signal) noexcept {
    switch (signal) {
    case SIGINT:
        return "interrupted (SIGINT)";
    case SIGTERM:
        return "terminated (SIGTERM)";
    case SIGHUP:
        return "hung up (SIGHUP)";
    case SIGQUIT:
        return "quit (SIGQUIT)";
    case SIGXCPU:
        return "stopped by its CPU time limit (SIGXCPU)";
    case SIGSEGV:
        return "crashed (SIGSEGV)";
    case SIGBUS:
        return "crashed (SIGBUS)";
    case SIGILL:
        return "crashed (SIGILL)";
    case SIGFPE:
        return "crashed (SIGFPE)";
    case SIGABRT:
        return "aborted (SIGABRT)";
    case SIGTRAP:
        return "aborted (SIGTRAP)";
    default:
        return "stopped";
    }
}

void say_stopped(int signal) noexcept {
    say("vorlantic-sheet: ");
    say(name_of(signal));
    say("; the sheets made before are kept, none is left half-made\n");
}

// True when the address space in use is within reach of its limit (ulimit -v): the libraries
// under the sheet (fontconfig among them) do not all survive an allocation that fails, so a
// crash there is memory running out. Reads /proc with the calls a signal handler may make.
bool near_address_limit() noexcept {
    constexpr unsigned long long MARGIN = 32ull << 20;
    rlimit limit{};
    if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return false;
    int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char text[64] = {};
    ssize_t got = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    unsigned long long pages = 0;
    for (ssize_t k = 0; k < got && text[k] >= '0' && text[k] <= '9'; ++k)
        pages = pages * 10 + static_cast<unsigned long long>(text[k] - '0');
    const unsigned long long used = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE));
    return used + MARGIN >= limit.rlim_cur;
}

// A crash in any thread: the temporaries go, then the signal takes its course as it would have
// (with the sanitizers, their handler reports it).
void on_crash(int signal) {
    if (near_address_limit()) exit_out_of_memory();
    temporaries::stop_and_remove_all();
    say_stopped(signal);
    sigaction(signal, &before[signal], nullptr);
    raise(signal);
}

// The thread that takes the stop signals, which every other thread blocks: it removes the
// temporaries while none can be made, then ends the program by the same signal.
void* watch(void*) {
    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : STOPS)
        sigaddset(&stops, signal);
    int signal = 0;
    while (sigwait(&stops, &signal) != 0) {
    }
    temporaries::guard().lock();
    temporaries::stop();
    temporaries::remove_all();
    say_stopped(signal);
    ::signal(signal, SIG_DFL);
    sigset_t one;
    sigemptyset(&one);
    sigaddset(&one, signal);
    pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
    raise(signal);
    // A signal whose default is to go on (none of ours) still ends the run.
    _exit(128 + signal);
}

// GLib ends the program when it cannot allocate (or cannot start a thread for want of address
// space): that is the run running out of memory.
GLogWriterOutput on_log(GLogLevelFlags level, const GLogField* fields, gsize count, gpointer data) {
    if ((level & G_LOG_LEVEL_ERROR) != 0) {
        for (gsize k = 0; k < count; ++k) {
            if (std::strcmp(fields[k].key, "MESSAGE") != 0 || fields[k].length != -1) continue;
            const char* message = static_cast<const char*>(fields[k].value);
            if (std::strstr(message, "failed to allocate") != nullptr ||
                std::strstr(message, "Error creating thread") != nullptr)
                exit_out_of_memory();
        }
        temporaries::remove_all();
    }
    return g_log_writer_default(level, fields, count, data);
}

} // namespace

void exit_out_of_memory() noexcept {
    temporaries::stop_and_remove_all();
    say("vorlantic-sheet: Out of memory\n");
    _exit(1);
}

void prepare_process() {
    // Each arena a thread gets reserves 64 MB of address space; two serve a few threads well.
    mallopt(M_ARENA_MAX, 2);
    // Threads the libraries start (Pango's font matching) get the workers' small stack.
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, WORKER_STACK);
    pthread_setattr_default_np(&attributes);
    pthread_attr_destroy(&attributes);

    // A write past a file-size limit fails with "File too large", as any write error does; a
    // reader of the output that went away does the same.
    ::signal(SIGXFSZ, SIG_IGN);
    ::signal(SIGPIPE, SIG_IGN);

    struct sigaction crash {};
    crash.sa_handler = on_crash;
    sigemptyset(&crash.sa_mask);
    for (int signal : CRASHES)
        sigaction(signal, &crash, &before[signal]);
    g_log_set_writer_func(on_log, nullptr, nullptr);

    sigset_t stops;
    sigemptyset(&stops);
    for (int signal : STOPS)
        sigaddset(&stops, signal);
    pthread_sigmask(SIG_BLOCK, &stops, nullptr);
    platform::leave_time_to_stop();
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, 64u << 10);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t watcher;
    if (pthread_create(&watcher, &attributes, watch, nullptr) == 0)
        pthread_setname_np(watcher, "sheet stops");
    pthread_attr_destroy(&attributes);
}

} // namespace sheet
