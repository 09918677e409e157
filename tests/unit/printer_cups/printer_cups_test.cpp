// SPDX-License-Identifier: MIT
#include "cups/scheduler.hpp"
#include "platform/printer_cups.hpp"
#include "support/sandbox.hpp"

#include <cups/cups.h>

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

using testing_support::read_file;

// Every byte value, the printer's line ends, a lone LF, and enough to take several writes.
std::string awkward_stream() {
    std::string bytes;
    for (int round = 0; round < 2; ++round)
        for (int b = 0; b < 256; ++b)
            bytes.push_back(static_cast<char>(b));
    bytes += "abc\r\n\r\nline\n";
    for (int i = 0; i < 20000; ++i)
        bytes.push_back(static_cast<char>("Room 12\r\n"[i % 9]));
    return bytes;
}

void print_level(platform::CupsPrinter& device, int level, const std::string& bytes) {
    device.begin_job(level);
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
        setenv("CUPS_SERVER", server.c_str(), 1);
        cupsSetServer(nullptr);
    }

    // Starts the scheduler and points the device at it; a scheduler that cannot start fails
    // the test in CI and skips it elsewhere.
    bool start_scheduler() {
        if (!scheduler.start(no_scheduler)) {
            if (cups_test::in_ci()) ADD_FAILURE() << "no CUPS scheduler: " << no_scheduler;
            return false;
        }
        use_server(scheduler.server());
        return true;
    }

    void expect_saved(platform::CupsPrinter& device, int level, const std::string& bytes,
                      const std::string& message, const std::string& reason) {
        std::string name = "DLEV" + std::to_string(level) + ".PRN";
        EXPECT_EQ(message.substr(0, message.find(':')), "Printer output saved to " + name);
        EXPECT_EQ(message.substr(message.find(':') + 2, reason.size()), reason) << message;
        EXPECT_LE(message.size(), 79u);
        EXPECT_EQ(read_file(dir / name), bytes);
        EXPECT_EQ(device.files_written(), std::vector<std::string>{name});
    }

    cups_test::PrivateScheduler scheduler;
    // Why the scheduler could not be started.
    std::string no_scheduler;
};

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

    platform::CupsPrinter device;
    const std::vector<std::pair<int, std::string>> levels = {{3, awkward_stream()},
                                                             {4, "LEVEL 4\r\n\r\n"}};
    std::vector<std::string> messages;
    for (const auto& [level, bytes] : levels) {
        print_level(device, level, bytes);
        messages.push_back(device.finish_job());
    }

    ASSERT_TRUE(paper_tray.wait_for_jobs(2)) << scheduler.log_tail();
    std::vector<std::string> received = paper_tray.jobs();
    std::vector<cups_test::JobRecord> records = scheduler.jobs();
    ASSERT_EQ(records.size(), 2u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& [level, bytes] = levels[i];
        SCOPED_TRACE("dungeon level " + std::to_string(level));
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
    START_SCHEDULER_OR_SKIP();
    platform::CupsPrinter device;
    print_level(device, 1, "no queue at all\r\n");
    expect_saved(device, 1, "no queue at all\r\n", device.finish_job(), "no default printer");
}

TEST_F(CupsPrinterTest, refused_job_saves_the_level_and_leaves_no_job_behind) {
    START_SCHEDULER_OR_SKIP();
    cups_test::SocketPrinter paper_tray;
    std::string why;
    ASSERT_TRUE(scheduler.add_default_queue(paper_tray.device_uri(), why)) << why;
    ASSERT_TRUE(scheduler.refuse_jobs(why)) << why;

    platform::CupsPrinter device;
    print_level(device, 5, "refused\r\n");
    expect_saved(device, 5, "refused\r\n", device.finish_job(), "job refused (");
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
    EXPECT_EQ(device.files_written(), (std::vector<std::string>{"DLEV1.PRN", "DLEV2.PRN"}));
    EXPECT_EQ(read_file(dir / "DLEV1.PRN"), "one\r\n");
    EXPECT_EQ(read_file(dir / "DLEV2.PRN"), "two\r\n");
}

TEST_F(CupsPrinterTest, level_with_nothing_printed_sends_and_saves_nothing) {
    use_server("127.0.0.1:" + std::to_string(cups_test::free_port()));
    platform::CupsPrinter device;
    EXPECT_EQ(device.finish_job(), "") << "no job was begun";
    device.begin_job(1);
    EXPECT_EQ(device.finish_job(), "Nothing to print for dungeon level 1");
    EXPECT_FALSE(std::filesystem::exists(dir / "DLEV1.PRN"));
    EXPECT_TRUE(device.files_written().empty());
}

} // namespace
