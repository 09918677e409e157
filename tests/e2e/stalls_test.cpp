// SPDX-License-Identifier: MIT
// What could hold a run or break it from outside, through the real program: a module file that
// is a FIFO nobody reads or whose reader quits, a print server that accepts and never answers,
// and a second run in the same folder, also in one the runs cannot list. Each ends with a
// message, the terminal given back, status 1, and every file that was accepted kept.
#include "dialogue.hpp"
#include "harness.hpp"

#include <arpa/inet.h>
#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <netinet/in.h>
#include <poll.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using e2e::ask_levels;
using e2e::CUT_LINE;
using e2e::DONE;
using e2e::LEVELS_PROMPT;
using e2e::Options;
using e2e::PAPER_PROMPT;
using e2e::STOPPED;
using e2e::Terminal;
using e2e::wait_question;

const std::string ENTER(e2e::ENTER);

void expect_restored(Terminal& t) {
    EXPECT_EQ(t.exit_code(), 1) << t.dump();
    EXPECT_EQ(t.exit_signal(), 0);
    EXPECT_FALSE(t.alt_screen()) << t.dump();
    EXPECT_TRUE(t.cursor_visible()) << t.dump();
}

struct Stop {
    const char* name;
    int signal;
    const char* message;
};
const Stop STOPS[] = {
    {"Ctrl-C", SIGINT, "Interrupted"},
    {"SIGTERM", SIGTERM, "Terminated"},
    {"SIGHUP", SIGHUP, "Hung up"},
};

// DLEV1.MOD is a FIFO nobody reads: the program waits to open it, and a stop ends the wait
// as a stop, whatever signal it is.
TEST(Stalls, AStopEndsTheWaitForAModuleFileNobodyReads) {
    for (const Stop& stop : STOPS) {
        SCOPED_TRACE(stop.name);
        e2e::Scratch dir;
        dir.copy_tables();
        ASSERT_EQ(mkfifo((dir / "DLEV1.MOD").c_str(), 0600), 0);
        Terminal t(Options(dir.path()));
        ASSERT_TRUE(ask_levels(t, "56", 1)) << t.dump();
        // Nothing comes of the level while the file cannot be opened.
        ASSERT_FALSE(t.wait_until([&] { return !t.running() || !t.shows(LEVELS_PROMPT); },
                                  std::chrono::milliseconds(300)))
            << t.dump();
        if (stop.signal == SIGINT)
            t.send(std::string(e2e::CTRL_C));
        else
            t.send_signal(stop.signal);
        ASSERT_TRUE(t.wait_exit()) << t.dump();
        expect_restored(t);
        EXPECT_TRUE(t.shows(std::string(stop.message) + STOPPED)) << t.dump();
        EXPECT_FALSE(t.shows("Interrupted system call")) << t.dump();
        EXPECT_FALSE(t.shows("cannot be opened")) << t.dump();
    }
}

// A window closed while the program waits for the FIFO: it ends and leaves nothing running.
TEST(Stalls, AClosedWindowEndsTheWaitForAModuleFileNobodyReads) {
    e2e::Scratch dir;
    dir.copy_tables();
    ASSERT_EQ(mkfifo((dir / "DLEV1.MOD").c_str(), 0600), 0);
    Terminal t(Options(dir.path()));
    ASSERT_TRUE(ask_levels(t, "56", 1)) << t.dump();
    t.hang_up();
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    EXPECT_EQ(t.exit_code(), 1);
    EXPECT_EQ(t.exit_signal(), 0);
}

// Lines ended by CR LF in bytes.
std::size_t dos_lines(const std::string& bytes) {
    std::size_t count = 0;
    for (std::size_t at = 0; (at = bytes.find("\r\n", at)) != std::string::npos; at += 2)
        ++count;
    return count;
}

// True while the process waits in a write to a full pipe, as the kernel names where it sleeps.
bool waits_on_pipe(pid_t pid) {
    std::string where = e2e::file_bytes("/proc/" + std::to_string(pid) + "/wchan");
    return where.find("pipe_write") != std::string::npos;
}

// DLEV1.MOD is a FIFO whose reader quits in the middle of the module: the write that waited
// for it is an error like any other, not the end of the process.
TEST(Stalls, AModuleFileWhoseReaderQuitsIsAWriteError) {
    e2e::Scratch dir;
    dir.copy_tables();
    fs::path fifo = dir / "DLEV1.MOD";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> have_map{false};
    std::atomic<pid_t> program{-1};
    std::string map;
    std::thread reader([&] {
        // The reader takes the whole large map, over as many openings as the program makes...
        while (dos_lines(map) < 385) {
            int file = open(fifo.c_str(), O_RDONLY);
            char buffer[4096];
            for (ssize_t got; (got = read(file, buffer, sizeof buffer)) > 0;)
                map.append(buffer, static_cast<std::size_t>(got));
            close(file);
        }
        // ...then stays for the module in a pipe made small, but reads no more, until the pipe is
        // full and the program waits on it, and quits. Only then: a pause between two pieces
        // of the module would let the program open the file again after the reader has gone,
        // and that open waits for a reader rather than failing.
        int file = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        fcntl(file, F_SETPIPE_SZ, 4096);
        have_map = true;
        auto deadline = std::chrono::steady_clock::now() + e2e::WAIT_BOUND / 2;
        while (!waits_on_pipe(program.load()) && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        close(file);
    });
    Terminal t(Options(dir.path()));
    program = t.pid();
    bool asked = ask_levels(t, "356", 1) && wait_question(t, 1) &&
                 t.wait_until([&] { return have_map.load(); });
    t.send("3" + ENTER);
    bool exited = t.wait_exit();
    if (!exited) t.send_signal(SIGKILL);
    reader.join();
    ASSERT_TRUE(asked) << t.dump();
    ASSERT_TRUE(exited) << t.dump();
    expect_restored(t);
    EXPECT_NE(t.flat_text().find("Cannot write DLEV1.MOD: Broken pipe"), std::string::npos)
        << t.dump();
    EXPECT_EQ(map.find(CUT_LINE), 192u * 74);
}

// A stop while the map is being written to a reader that takes its time: the map already
// accepted still reaches the reader whole, once, and the run ends through the stop.
TEST(Stalls, AStopWhileTheMapIsWrittenKeepsTheWholeMap) {
    e2e::Scratch dir;
    dir.copy_tables();
    fs::path fifo = dir / "DLEV1.MOD";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // One reader the whole time, through a pipe kept small; it never waits for long.
    int file = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(file, 0);
    fcntl(file, F_SETPIPE_SZ, 4096);
    std::string map;
    auto take = [&](std::size_t most) {
        char buffer[4096];
        ssize_t got = read(file, buffer, std::min(most, sizeof buffer));
        if (got > 0) map.append(buffer, static_cast<std::size_t>(got));
        return got;
    };
    Terminal t(Options(dir.path()));
    ASSERT_TRUE(ask_levels(t, "356", 1)) << t.dump();
    // A piece of the map is read; the program then waits for room in the full pipe.
    ASSERT_TRUE(t.wait_until([&] {
        take(1000 - map.size());
        return map.size() >= 1000;
    })) << t.dump();
    int held = -1;
    ASSERT_TRUE(t.wait_until([&] {
        int now = 0;
        ioctl(file, FIONREAD, &now);
        bool full = now == held && now > 0;
        held = now;
        return full;
    })) << t.dump();
    t.send(std::string(e2e::CTRL_C));
    // The rest comes on the way out, and the program closes the file.
    ASSERT_TRUE(t.wait_until([&] {
        while (take(4096) > 0) {
        }
        return !t.running();
    })) << t.dump();
    while (take(4096) > 0) {
    }
    close(file);
    expect_restored(t);
    EXPECT_TRUE(t.shows(std::string("Interrupted") + STOPPED)) << t.dump();
    // The large map: 24 map rows of 8 lines on each side of the cut line, each line once.
    EXPECT_EQ(dos_lines(map), 385u);
    EXPECT_EQ(map.find(CUT_LINE), 192u * 74);
    EXPECT_EQ(map.find(CUT_LINE), map.rfind(CUT_LINE));
}

// A print server on 127.0.0.1 that takes every connection and never says a word.
class SilentPrintServer {
  public:
    SilentPrintServer() {
        listener_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
            listen(listener_, 16) != 0 ||
            getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            throw std::runtime_error("no listening socket on 127.0.0.1");
        port_ = ntohs(address.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~SilentPrintServer() {
        stop_ = true;
        thread_.join();
        for (int client : clients_)
            close(client);
        close(listener_);
    }

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
    int connections() const { return accepted_; }

  private:
    void serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            if (poll(&waiting, 1, 50) <= 0) continue;
            int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            clients_.push_back(client);
            ++accepted_;
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> accepted_{0};
    std::vector<int> clients_;
};

// A silent server holds each level a few seconds at most and is named for what it did; a stop
// while it is waited on ends the run at once, begins no other level, and every level saved
// is listed.
TEST(Stalls, APrintServerThatNeverAnswersNeitherHoldsTheRunNorItsStop) {
    SilentPrintServer server;
    e2e::Scratch dir;
    dir.copy_tables();
    Terminal t(e2e::printing_run(dir, server.address()));
    ASSERT_TRUE(ask_levels(t, "46", 3)) << t.dump();
    for (int n = 1; n <= 2; ++n) {
        ASSERT_TRUE(wait_question(t, n)) << t.dump();
        t.send("3" + ENTER);
        ASSERT_TRUE(t.wait_for_text(PAPER_PROMPT)) << t.dump();
        t.send(ENTER);
    }
    // Level 1 was held until the server's silence gave out; level 2 now waits on it in turn.
    ASSERT_TRUE(t.wait_until([&] { return !t.running() || server.connections() >= 2; }))
        << t.dump();
    t.send(std::string(e2e::CTRL_C));
    ASSERT_TRUE(t.wait_exit()) << t.dump();
    expect_restored(t);
    std::string screen = t.flat_text();
    EXPECT_NE(screen.find(std::string("Interrupted") + STOPPED), std::string::npos) << t.dump();
    EXPECT_NE(screen.find("Printer output saved to DLEV1.PRN: print server did not answer"),
              std::string::npos)
        << t.dump();
    EXPECT_NE(screen.find("Printer output saved to DLEV2.PRN: printing stopped"), std::string::npos)
        << t.dump();
    EXPECT_NE(screen.find("Files written: DLEV1.PRN, DLEV2.PRN"), std::string::npos) << t.dump();
    EXPECT_FALSE(dir.exists("DLEV3.PRN"));
    EXPECT_NE(dir.read("DLEV1.PRN").find("For characters of level 3 or higher"), std::string::npos);
    EXPECT_NE(dir.read("DLEV2.PRN").find(CUT_LINE), std::string::npos);
}

TEST(Stalls, ASilentPrintServerIsNamedAsSuch) {
    SilentPrintServer server;
    e2e::Scratch dir;
    dir.copy_tables();
    Terminal t(e2e::printing_run(dir, server.address()));
    ASSERT_TRUE(ask_levels(t, "46", 1)) << t.dump();
    ASSERT_TRUE(e2e::finish_levels(t, 1)) << t.dump();
    expect_restored(t);
    EXPECT_NE(t.flat_text().find("Printer output saved to DLEV1.PRN: print server did not answer"),
              std::string::npos)
        << t.dump();
    EXPECT_TRUE(t.shows(DONE)) << t.dump();
}

// Two runs in one folder would write into each other's files: the second is refused at once
// and the first goes on; the lock ends with the run that held it. A folder the runs may write
// but not list (mode 0333, and runs of a user that mode stops) is locked the same.
TEST(Stalls, ASecondRunInTheSameFolderIsRefused) {
    for (bool listed : {true, false}) {
        SCOPED_TRACE(listed ? "a folder" : "a folder that cannot be listed");
        e2e::Scratch dir;
        dir.copy_tables();
        Options options(dir.path());
        if (!listed) {
            options.account = e2e::rights_account();
            dir.give_to(options.account);
            fs::permissions(dir.path(), fs::perms::owner_write | fs::perms::owner_exec |
                                            fs::perms::group_write | fs::perms::group_exec |
                                            fs::perms::others_write | fs::perms::others_exec);
        }
        Terminal first(options);
        ASSERT_TRUE(e2e::wait_menu(first)) << first.dump();
        {
            Terminal second(options);
            ASSERT_TRUE(second.wait_exit()) << second.dump();
            EXPECT_EQ(second.exit_code(), 1);
            EXPECT_NE(second.flat_text().find("Another Vorlantic Quennick run is writing its "
                                              "levels in this folder."),
                      std::string::npos)
                << second.dump();
        }
        first.send("56" + std::string("1") + ENTER);
        ASSERT_TRUE(e2e::finish_levels(first, 1)) << first.dump();
        EXPECT_TRUE(first.shows(DONE)) << first.dump();
        std::string module = dir.read("DLEV1.MOD");
        EXPECT_NE(module.find("LEVEL 1"), std::string::npos);
        EXPECT_EQ(module.find("LEVEL 1"), module.rfind("LEVEL 1"));

        Terminal third(options);
        EXPECT_TRUE(e2e::wait_menu(third)) << third.dump();
        third.send(std::string(e2e::CTRL_C));
        EXPECT_TRUE(third.wait_exit()) << third.dump();
    }
}

} // namespace
