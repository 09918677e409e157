// SPDX-License-Identifier: MIT
#include "platform/interrupt.hpp"

#include "platform/cpu_limit.hpp"
#include "platform/program_end.hpp"

#include <csignal>

namespace platform {
namespace {

volatile std::sig_atomic_t stop_signal = 0;
// The same news for waits that poll a plain int, as the print server's connection does.
int stop_seen = 0;

void on_stop(int signal) {
    stop_signal = signal;
    stop_seen = 1;
}

} // namespace

void install_stop_handlers() {
    struct sigaction action {};
    action.sa_handler = on_stop;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a blocked read returns so the flag is seen at once.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
    // Ctrl-\ would otherwise kill the program with the terminal still in its screen modes.
    sigaction(SIGQUIT, &action, nullptr);
    // A CPU time limit that runs out is a stop like these: its first signal comes while the
    // process may still run.
    sigaction(SIGXCPU, &action, nullptr);
    leave_time_to_stop();
    // A module file that is a pipe whose reader quit is a write error like any other, and so
    // is one that reached the file-size limit: the write then fails with EFBIG.
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
}

bool stop_requested() {
    return stop_signal != 0;
}

void check_stop() {
    if (stop_signal == 0) return;
    const char* what = stop_signal == SIGINT || stop_signal == SIGQUIT ? "Interrupted"
                       : stop_signal == SIGHUP                         ? "Hung up"
                       : stop_signal == SIGXCPU                        ? "CPU time limit reached"
                                                                       : "Terminated";
    end_program(std::string(what) + ": the program stopped. Files already written are kept.\n");
}

int* stop_flag() {
    return &stop_seen;
}

void reset_stop() {
    stop_signal = 0;
    stop_seen = 0;
}

} // namespace platform
