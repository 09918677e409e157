// SPDX-License-Identifier: MIT
#include "cups/scheduler.hpp"
#include "platform/printer_cups.hpp"
#include "support/sandbox.hpp"

#include <cups/cups.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <poll.h>
#include <stdexcept>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using testing_support::read_file;

// Every byte value, the printer's line ends, a lone LF, and enough to take several writes.
std::string awkward_stream() {
    // The result is 512 + 12 + 20000 = 20524 bytes long. It contains null bytes, so it has to be
    // handled by its length and never as a C string.
    std::string bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
    bytes += "abc\r\n\r\nline\n";
    // The pattern is 9 bytes long and 20000 = 9 * 2222 + 2, so the stream stops after "Ro". A
    // device that delivers only whole lines, or adds a final line end, would not match.
    for (int i = 0; i < 20000; ++i)
        bytes.push_back(static_cast<char>("Room 12\r\n"[i % 9]));
    return bytes;
}

// Leaves the job open on purpose: the caller runs finish_job itself, because the message it
// returns is what the tests compare.
void print_level(platform::CupsPrinter& device, int level, const std::string& bytes) {
    device.begin_job(level);
    // The cast goes through unsigned char so that bytes from 128 up reach put as 128 to 255, also
    // where plain char is signed.
    for (char c : bytes)
        device.put(static_cast<unsigned char>(c));
}

class CupsPrinterTest : public testing_support::Sandbox {
  protected:
    void SetUp() override {
        Sandbox::SetUp();
        // libcups reads these once per process: neither the machine's client.conf and
        // lpoptions nor a user's default may choose the destination here.
        setenv("CUPS_SERVERROOT", dir.c_str(), 1);
        setenv("HOME", dir.c_str(), 1);
        unsetenv("LPDEST");
        unsetenv("PRINTER");
    }

    void use_server(const std::string& server) {
        // libcups remembers the server name it is using. Passing null to cupsSetServer drops that
        // name, so the next request takes CUPS_SERVER as just set. Without it a later test, or the
        // next turn of a loop, could still talk to the previous server.
        setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(nullptr);
    }

    // Starts the scheduler and points the device at it; a scheduler that cannot start fails
    // the test in CI and skips it elsewhere.
    bool start_scheduler() {
        if (!scheduler.start(no_scheduler)) {
            // ADD_FAILURE records the failure but does not leave the function, so the false below
            // still reaches the macro, which tells a failure from a skip by HasFailure.
            if (cups_test::in_ci()) ADD_FAILURE() << "no CUPS scheduler: " << no_scheduler;
            return false;
        }
        use_server(scheduler.server());
        return true;
    }

    // Checks a message of the form "Printer output saved to DLEV2.PRN: reason". The reason is
    // compared only over its own length, so a caller may give just its beginning. The device must
    // have saved no other level before, since its list has to hold exactly this one name.
    void expect_saved(platform::CupsPrinter& device, int level, const std::string& bytes,
                      const std::string& message, const std::string& reason) {
        std::string name = "DLEV" + std::to_string(level) + ".PRN";
        EXPECT_EQ(message.substr(0, message.find(':')), "Printer output saved to " + name);
        // Adding 2 steps over the colon and the blank after it, to where the reason begins.
        EXPECT_EQ(message.substr(message.find(':') + 2, reason.size()), reason) << message;
        EXPECT_LE(message.size(), 79u);
        EXPECT_EQ(read_file(dir / name), bytes);
        EXPECT_EQ(device.files_written(), std::vector<std::string>{name});
    }

    // GoogleTest builds a new fixture for each test, so a queue or a refusal set up in one test
    // does not carry over to another through this member.
    cups_test::PrivateScheduler scheduler;
    // Why the scheduler could not be started.
    std::string no_scheduler;
};

// This is a macro because both return and GTEST_SKIP have to leave the test body itself; inside a
// helper function they would leave only the helper. The do-while makes it one statement that takes
// a semicolon.
#define START_SCHEDULER_OR_SKIP()                                                                  \
    do {                                                                                           \
        if (!start_scheduler()) {                                                                  \
            if (HasFailure()) return;                                                              \
            GTEST_SKIP() << "no CUPS scheduler could be started: " << no_scheduler;                \
        }                                                                                          \
    } while (0)

TEST_F(CupsPrinterTest, each_level_is_one_job_with_its_exact_bytes) {
    START_SCHEDULER_OR_SKIP();
    cups_test::SocketPrinter paper_tray;
    std::string why;
    ASSERT_TRUE(scheduler.add_default_queue(paper_tray.device_uri(), why)) << why;

    // One device prints both levels, so the test also shows that nothing of the first job leaks
    // into the second.
    platform::CupsPrinter device;
    const std::vector<std::pair<int, std::string>> levels = {{3, awkward_stream()},
                                                             {4, "LEVEL 4\r\n\r\n"}};
    std::vector<std::string> messages;
    for (const auto& [level, bytes] : levels) {
        print_level(device, level, bytes);
        // Each job must be finished before the next begin_job. The messages are kept because the
        // job ids to compare them with are read from the scheduler only later.
        messages.push_back(device.finish_job());
    }

    // The scheduler passes the jobs on to the tray in its own time, so a finished job need not
    // have arrived yet. Reading the tray without this wait would be a race.
    ASSERT_TRUE(paper_tray.wait_for_jobs(2)) << scheduler.log_tail();
    std::vector<std::string> received = paper_tray.jobs();
    std::vector<cups_test::JobRecord> records = scheduler.jobs();
    // This has to be an ASSERT: the loop below indexes records by level and would run past the end
    // if a job were missing.
    ASSERT_EQ(records.size(), 2u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& [level, bytes] = levels[i];
        SCOPED_TRACE("dungeon level " + std::to_string(level));
        // EXPECT_TRUE on the comparison keeps some 20000 raw bytes out of the failure output,
        // which EXPECT_EQ would print; the sizes are given instead.
        EXPECT_TRUE(received[i] == bytes) << "received " << received[i].size() << " of "
                                          << bytes.size() << " bytes, or other bytes";
        // Job ids come from the scheduler, which lists them oldest first.
        EXPECT_EQ(messages[i], "Dungeon level " + std::to_string(level) +
                                   " sent to the printer: job " + std::to_string(records[i].id) +
                                   " on " + cups_test::QUEUE);
        EXPECT_EQ(records[i].title, "Vorlantic Quennick dungeon level " + std::to_string(level));
        EXPECT_EQ(records[i].format, CUPS_FORMAT_TEXT);
    }
    EXPECT_TRUE(device.files_written().empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "DLEV3.PRN"));
    EXPECT_FALSE(std::filesystem::exists(dir / "DLEV4.PRN"));
}

TEST_F(CupsPrinterTest, unreachable_server_saves_the_level_to_its_file) {
    use_server("127.0.0.1:" + std::to_string(cups_test::free_port()));
    platform::CupsPrinter device;
    std::string bytes = awkward_stream();
    print_level(device, 2, bytes);
    expect_saved(device, 2, bytes, device.finish_job(), "print server not reached");
}

TEST_F(CupsPrinterTest, no_default_destination_saves_the_level_to_its_file) {
    // The scheduler runs but gets no queue, so the server answers and the lookup itself finds no
    // default. This is a different path from a server that cannot be reached.
    START_SCHEDULER_OR_SKIP();
    platform::CupsPrinter device;
    print_level(device, 1, "no queue at all\r\n");
    expect_saved(device, 1, "no queue at all\r\n", device.finish_job(), "no default printer");
}

// A print server on 127.0.0.1 that reads each request whole, sends the answer the script gives
// for its IPP operation (nothing at all: it only hangs up) and closes the connection.
class ScriptedPrintServer {
  public:
    using Script = std::function<std::string(int operation)>;
    // The thread starts last, when the socket listens and the port is known, because serve uses
    // the members at once. A client may connect as soon as the constructor returns. If listening
    // fails, the exception leaves before there is a thread to join.
    explicit ScriptedPrintServer(Script script) : script_(std::move(script)) {
        listener_ = cups_test::listen_on(0);
        if (listener_ < 0) throw std::runtime_error("no listening socket on 127.0.0.1");
        port_ = cups_test::port_of(listener_);
        thread_ = std::thread([this] { serve(); });
    }
    // The order matters: the flag ends the loop, join waits for it, and only then is the socket
    // closed, so that serve never polls a closed descriptor. An idle server notices the flag
    // within about 50 ms; one that is reading a request first ends that request.
    ~ScriptedPrintServer() {
        stop_ = true;
        thread_.join();
        close(listener_);
    }
    // The thread holds a pointer to this object, and the socket and thread have one owner, so a
    // copy could not work.
    ScriptedPrintServer(const ScriptedPrintServer&) = delete;
    ScriptedPrintServer& operator=(const ScriptedPrintServer&) = delete;

    std::string address() const { return "127.0.0.1:" + std::to_string(port_); }

  private:
    void serve() {
        while (!stop_) {
            pollfd waiting{listener_, POLLIN, 0};
            // The short timeout is what lets the loop look at stop_ again when no client comes; a
            // blocking accept would keep the destructor waiting in join.
            if (poll(&waiting, 1, 50) <= 0) continue;
            // Close-on-exec keeps the connection out of child processes. A copy of the descriptor
            // held there would keep the connection open after close, and the client would not see
            // the server hang up.
            int client = accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0) continue;
            int operation = read_request(client);
            std::string answer = operation >= 0 ? script_(operation) : "";
            // send may take only part of the answer, so the loop goes on from where it stopped. An
            // empty answer never enters the loop, which leaves only the close.
            for (std::size_t at = 0; at < answer.size();) {
                // MSG_NOSIGNAL turns writing to a client that has gone into an error return;
                // otherwise SIGPIPE would end the whole test program.
                ssize_t sent = send(client, answer.data() + at, answer.size() - at, MSG_NOSIGNAL);
                if (sent <= 0) break;
                at += static_cast<std::size_t>(sent);
            }
            // The request has been read to its end before this. Closing a socket with unread bytes
            // can reset the connection, and the client could then lose the answer or see another
            // error than a plain hang-up.
            close(client);
        }
    }

    // Reads the header and the body (of the length it gives, or in chunks up to the last);
    // returns the IPP operation, or -1 when the client left first.
    static int read_request(int client) {
        // The request collects here over several reads and is examined from its start after each
        // one, since the header, a chunk or the body may arrive split at any byte.
        std::string request;
        for (;;) {
            std::size_t body = request.find("\r\n\r\n");
            if (body != std::string::npos) {
                std::string header = request.substr(0, body);
                body += 4;
                std::size_t ipp = body;
                bool whole = false;
                if (header.find("Transfer-Encoding: chunked") != std::string::npos) {
                    // In a chunked body the IPP data starts after the line with the first chunk's
                    // size. While that line is incomplete, npos + 2 wraps round to 1, but the
                    // value is not used: the end mark searched for next also begins with CR LF, so
                    // whole is false.
                    ipp = request.find("\r\n", body) + 2;
                    whole = request.find("\r\n0\r\n\r\n", body) != std::string::npos;
                } else {
                    // The name with its colon is 15 characters long; stoul skips the blank after
                    // it and stops at the line end. A request without the field counts as having
                    // no body.
                    std::size_t field = header.find("Content-Length:");
                    std::size_t length =
                        field == std::string::npos ? 0 : std::stoul(header.substr(field + 15));
                    whole = request.size() >= body + length;
                }
                // An IPP request begins with two version bytes, then the operation with its high
                // byte first: 0 and 5 give 5, Create-Job. The casts keep a byte from 128 up from
                // turning negative before the shift.
                if (whole && request.size() >= ipp + 4)
                    return static_cast<unsigned char>(request[ipp + 2]) << 8 |
                           static_cast<unsigned char>(request[ipp + 3]);
            }
            pollfd readable{client, POLLIN, 0};
            char buffer[4096];
            // Two seconds without a byte count as the client leaving, just like a closed
            // connection or an error, so a stalled client cannot hold up the destructor for good.
            ssize_t got = poll(&readable, 1, 2000) > 0 ? recv(client, buffer, sizeof buffer, 0) : 0;
            if (got <= 0) return -1;
            request.append(buffer, static_cast<std::size_t>(got));
        }
    }

    // Runs on the server's thread, not the test's. Whatever it captures by reference must outlive
    // the server and must not be changed while the server runs.
    Script script_;
    int listener_ = -1;
    int port_ = 0;
    std::thread thread_;
    // Atomic because the destructor sets it on one thread while serve reads it on another.
    std::atomic<bool> stop_{false};
};

// The length is taken from the body, so an empty body is announced as 0 and the client does not
// wait for one. The Connection field announces the close that serve makes after each answer, so
// the client connects anew for its next request.
std::string http_answer(const std::string& status, const std::string& body) {
    return "HTTP/1.1 " + status +
           "\r\nContent-Type: application/ipp\r\nContent-Length: " + std::to_string(body.size()) +
           "\r\nConnection: close\r\n\r\n" + body;
}

// What an IPP answer tells beside its status.
enum class About { nothing, printer, job };

// An IPP answer of that status with the attributes every answer carries and, when asked for,
// those of a printer ready for jobs or of the job it made.
std::string ipp_answer(int status, About about = About::nothing) {
    // The fixed start of an IPP message: version 2.0, the status with its high byte first, request
    // id 1 in four bytes, and the tag that opens the operation group. Status 0x0406, not found,
    // becomes the bytes 4 and 6. The list form keeps the zero bytes, where a C string would end at
    // the first.
    std::string body = {2,
                        0,
                        static_cast<char>(status >> 8),
                        static_cast<char>(status & 0xff),
                        0,
                        0,
                        0,
                        1,
                        IPP_TAG_OPERATION};
    // Appends the tag, the name's length in two bytes, the name, the value's length in two bytes
    // and the value. The high length byte is fixed at 0, so names and values must stay below 256
    // bytes.
    auto attribute = [&](ipp_tag_t tag, const std::string& name, const std::string& value) {
        body += static_cast<char>(tag);
        body += {0, static_cast<char>(name.size())};
        body += name;
        body += {0, static_cast<char>(value.size())};
        body += value;
    };
    // IPP wants the charset first and the language second in the operation group, so these two
    // must stay ahead of the rest and in this order.
    attribute(IPP_TAG_CHARSET, "attributes-charset", "utf-8");
    attribute(IPP_TAG_LANGUAGE, "attributes-natural-language", "en");
    if (about == About::printer) {
        body += static_cast<char>(IPP_TAG_PRINTER);
        attribute(IPP_TAG_NAME, "printer-name", "scripted");
        attribute(IPP_TAG_URI, "printer-uri-supported", "ipp://127.0.0.1/printers/scripted");
        // Enums and integers travel as four bytes, high byte first, and the boolean below as a
        // single byte.
        attribute(IPP_TAG_ENUM, "printer-state", {0, 0, 0, IPP_PSTATE_IDLE});
        attribute(IPP_TAG_BOOLEAN, "printer-is-accepting-jobs", {1});
    }
    if (about == About::job) {
        body += static_cast<char>(IPP_TAG_JOB);
        attribute(IPP_TAG_INTEGER, "job-id", {0, 0, 0, 7});
    }
    body += static_cast<char>(IPP_TAG_END);
    // The HTTP status is 200 even for an IPP error: the request was carried properly, and the
    // error is told by the status inside the body.
    return http_answer("200 OK", body);
}

// Bytes that no HTTP answer begins with.
constexpr char NOT_HTTP[] = "\0\xff garbage, not HTTP\r\n\r\n";

// Whatever the server did instead of naming a default printer is named, not taken for "no
// default printer".
TEST_F(CupsPrinterTest, a_server_that_fails_the_lookup_is_named_for_what_it_did) {
    struct Case {
        const char* what;
        std::string answer;
        const char* reason;
    };
    // NOT_HTTP begins with a null byte, so its string is built with an explicit length; sizeof
    // less 1 leaves out the terminating null.
    const Case cases[] = {
        {"closes the connection", "", "print server hung up without answering"},
        // Bytes that are no HTTP answer are read as none: the close is what CUPS sees.
        {"sends garbage and closes", std::string(NOT_HTTP, sizeof NOT_HTTP - 1),
         "print server hung up without answering"},
        {"answers garbage as IPP", http_answer("200 OK", std::string(20, '\x07')),
         "print server's answer was not IPP"},
        {"answers an HTTP error", http_answer("500 Internal Server Error", ""),
         "print server answered HTTP 500"},
        {"answers an IPP error", ipp_answer(IPP_STATUS_ERROR_INTERNAL),
         "print server: server-error-internal-error"},
        {"has no default printer", ipp_answer(IPP_STATUS_ERROR_NOT_FOUND), "no default printer"},
    };
    // Counts up so that each case has its own file, DLEV1.PRN to DLEV6.PRN, and a file left by an
    // earlier case cannot pass for a later one's.
    int level = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedPrintServer server([&](int) { return c.answer; });
        use_server(server.address());
        platform::CupsPrinter device;
        print_level(device, ++level, "the level\r\n");
        std::string message = device.finish_job();
        EXPECT_EQ(message,
                  "Printer output saved to DLEV" + std::to_string(level) + ".PRN: " + c.reason);
        EXPECT_EQ(read_file(dir / ("DLEV" + std::to_string(level) + ".PRN")), "the level\r\n");
    }
}

// A server that names its default printer and then hangs up on the job, at its creation or
// once the document is sent, is named for that, not for a refusal it never sent.
TEST_F(CupsPrinterTest, a_server_that_hangs_up_on_the_job_is_named_for_it) {
    for (int hangs_up_on : {IPP_OP_CREATE_JOB, IPP_OP_SEND_DOCUMENT}) {
        SCOPED_TRACE(ippOpString(static_cast<ipp_op_t>(hangs_up_on)));
        ScriptedPrintServer server([&](int operation) {
            // Must be tested first: when the hang-up is set for Create-Job, the line below would
            // otherwise answer it with a job. In the second round Create-Job does succeed, so the
            // device already has job 7 when the connection is lost.
            if (operation == hangs_up_on) return std::string();
            if (operation == IPP_OP_CREATE_JOB) return ipp_answer(IPP_STATUS_OK, About::job);
            return ipp_answer(IPP_STATUS_OK, About::printer);
        });
        use_server(server.address());
        platform::CupsPrinter device;
        print_level(device, 1, "the level\r\n");
        EXPECT_EQ(device.finish_job(),
                  "Printer output saved to DLEV1.PRN: print server hung up without answering");
        EXPECT_EQ(read_file(dir / "DLEV1.PRN"), "the level\r\n");
    }
}

TEST_F(CupsPrinterTest, refused_job_saves_the_level_and_leaves_no_job_behind) {
    START_SCHEDULER_OR_SKIP();
    cups_test::SocketPrinter paper_tray;
    std::string why;
    ASSERT_TRUE(scheduler.add_default_queue(paper_tray.device_uri(), why)) << why;
    // Refusal comes after the queue is made the default, so the lookup succeeds and the failure
    // falls on the job itself.
    ASSERT_TRUE(scheduler.refuse_jobs(why)) << why;

    platform::CupsPrinter device;
    print_level(device, 5, "refused\r\n");
    expect_saved(device, 5, "refused\r\n", device.finish_job(), "job refused (");
    // A job that was created but never given its document would still be listed here.
    EXPECT_TRUE(scheduler.jobs().empty());
}

TEST_F(CupsPrinterTest, every_saved_level_is_listed_once) {
    use_server("127.0.0.1:" + std::to_string(cups_test::free_port()));
    platform::CupsPrinter device;
    print_level(device, 1, "one\r\n");
    device.finish_job();
    EXPECT_EQ(device.finish_job(), "") << "a second finish has no job to deliver";
    print_level(device, 2, "two\r\n");
    device.finish_job();
    // The extra parentheses keep the preprocessor from taking the comma between the names as one
    // between macro arguments.
    EXPECT_EQ(device.files_written(), (std::vector<std::string>{"DLEV1.PRN", "DLEV2.PRN"}));
    EXPECT_EQ(read_file(dir / "DLEV1.PRN"), "one\r\n");
    EXPECT_EQ(read_file(dir / "DLEV2.PRN"), "two\r\n");
}

TEST_F(CupsPrinterTest, level_with_nothing_printed_sends_and_saves_nothing) {
    // With no server to reach, an attempt to send would show up as a saved file and another
    // message, so the checks below also prove that nothing was tried.
    use_server("127.0.0.1:" + std::to_string(cups_test::free_port()));
    platform::CupsPrinter device;
    EXPECT_EQ(device.finish_job(), "") << "no job was begun";
    device.begin_job(1);
    EXPECT_EQ(device.finish_job(), "Nothing to print for dungeon level 1");
    EXPECT_FALSE(std::filesystem::exists(dir / "DLEV1.PRN"));
    EXPECT_TRUE(device.files_written().empty());
}

} // namespace
