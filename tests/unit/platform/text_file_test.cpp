// SPDX-License-Identifier: MIT
#include "platform/interrupt.hpp"
#include "platform/platform.hpp"
#include "platform/program_end.hpp"
#include "platform/text_file.hpp"
#include "support/sandbox.hpp"

#include <csignal>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using testing_support::read_file;
using testing_support::write_file;
using TextFile = testing_support::Sandbox;

// An appender keeps its file's name by reference.
const std::string DLEV1 = "DLEV1.MOD";

TEST_F(TextFile, StoresEveryLineFeedAsCrLfAndAppends) {
    platform::create_text_file("DLEV1.MOD");
    EXPECT_EQ(read_file("DLEV1.MOD"), "");
    platform::append_text("DLEV1.MOD", {"****Empty Room****\n\n"});
    platform::append_text("DLEV1.MOD", {"\nRoom ", "12", "\n", "----\n", "no end"});
    EXPECT_EQ(read_file("DLEV1.MOD"), "****Empty Room****\r\n\r\n\r\nRoom 12\r\n----\r\nno end");
}

// Pieces of every length up to past the longest copied a word at a time, with a line feed at
// each place or none, side by side in one write and each in a write of its own.
TEST_F(TextFile, EveryLineFeedOfPiecesOfEveryLengthBecomesCrLf) {
    std::vector<std::string> pieces;
    std::string expected;
    for (std::size_t size = 0; size <= 40; ++size) {
        for (std::size_t feed = 0; feed <= size; ++feed) {
            std::string piece;
            for (std::size_t at = 0; at < size; ++at)
                piece += at == feed ? '\n' : static_cast<char>('a' + (at + size) % 26);
            if (feed + 2 < size) piece[feed + 2] = '\n';
            for (char ch : piece)
                expected += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
            pieces.push_back(piece);
        }
    }
    platform::create_text_file("DLEV1.MOD");
    {
        platform::TextAppender module(DLEV1);
        for (std::size_t at = 0; at + 2 < pieces.size(); at += 3)
            module.write({pieces[at], pieces[at + 1], pieces[at + 2]});
        for (std::size_t at = pieces.size() - pieces.size() % 3; at < pieces.size(); ++at)
            module.write(pieces[at]);
        module.close();
    }
    EXPECT_EQ(read_file("DLEV1.MOD"), expected);
    platform::create_text_file("DLEV2.MOD");
    for (const std::string& piece : pieces)
        platform::append_text("DLEV2.MOD", {piece});
    EXPECT_EQ(read_file("DLEV2.MOD"), expected);
}

TEST_F(TextFile, CreatingEmptiesAnExistingFile) {
    write_file("DLEV1.MOD", "old text\r\n");
    platform::create_text_file("DLEV1.MOD");
    EXPECT_EQ(read_file("DLEV1.MOD"), "");
}

TEST_F(TextFile, FailuresEndTheProgramNamingTheFileAndTheReason) {
    std::filesystem::create_directory("DLEV1.MOD");
    try {
        platform::create_text_file("DLEV1.MOD");
        FAIL() << "a folder was opened as a module file";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_STREQ(end.what(), "Cannot write DLEV1.MOD: Is a directory\n");
    }
    EXPECT_THROW(platform::TextAppender{DLEV1}, platform::ProgramEnd);
}

TEST_F(TextFile, AFullDiskIsReportedNotSwallowed) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "this machine has no /dev/full";
    std::filesystem::create_symlink("/dev/full", "DLEV2.MOD");
    try {
        platform::append_text("DLEV2.MOD", {"a map line\n"});
        FAIL() << "a write to a full disk went unnoticed";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_STREQ(end.what(), "Cannot write DLEV2.MOD: No space left on device\n");
    }
}

// A stop keeps what the file was given before it: the lines accepted are on disk, and the
// stop still ends the program.
TEST_F(TextFile, AStopKeepsWhatWasAcceptedAndEndsTheProgram) {
    platform::install_stop_handlers();
    {
        platform::TextAppender map(DLEV1);
        map.write("line one\n");
        map.write("line two\n");
        std::raise(SIGINT);
        EXPECT_THROW(map.write("line three\n"), platform::ProgramEnd);
    }
    platform::reset();
    EXPECT_EQ(read_file("DLEV1.MOD"), "line one\r\nline two\r\n");
}

// A pipe whose reader quit is a write error like any other, not the end of the process.
TEST_F(TextFile, APipeWithoutAReaderIsAWriteError) {
    platform::install_stop_handlers();
    ASSERT_EQ(mkfifo("DLEV1.MOD", 0600), 0);
    int reader = open("DLEV1.MOD", O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    platform::TextAppender module(DLEV1);
    close(reader);
    module.write("the header\n");
    try {
        module.close();
        FAIL() << "a write to a pipe without a reader went unnoticed";
    } catch (const platform::ProgramEnd& end) {
        EXPECT_STREQ(end.what(), "Cannot write DLEV1.MOD: Broken pipe\n");
    }
}

} // namespace
