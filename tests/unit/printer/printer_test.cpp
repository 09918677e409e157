// SPDX-License-Identifier: MIT
#include "printer/printer.hpp"
#include "support/sandbox.hpp"

namespace {

using Printer = testing_support::Sandbox;

TEST_F(Printer, SendsTextThenCrLfPairsByteForByte) {
    struct Case {
        // The text is expected byte for byte, so its own line ends stay as they are; only the
        // pairs asked for by line_feeds are added after it.
        const char* text;
        // Number of CR LF pairs after the text. Zero and negative counts add none, as the -3 case
        // shows.
        int line_feeds;
        std::string bytes;
    };
    const Case cases[] = {
        {"abc", 2, "abc\r\n\r\n"},       {"abc", 0, "abc"}, {"abc", -3, "abc"}, {"", 1, "\r\n"},
        {"line\n", 0, "line\n"}, // a line feed inside the text goes out alone, no CR
        {"\xC9\xCD", 1, "\xC9\xCD\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        paper.begin_job(1);
        printer::Print(c.text, c.line_feeds);
        EXPECT_EQ(paper.current(), c.bytes);
    }
}

TEST_F(Printer, AbortPrintSilencesBothRoutines) {
    paper.begin_job(1);
    printer::AbortPrint = 1;
    printer::Print("abc", 2);
    printer::Print_Char('x');
    EXPECT_EQ(paper.current(), "");
    // The flag lies outside the job, so clearing it lets the same job print again. Only the x
    // arrives: text dropped while the flag was set is not held back for later.
    printer::AbortPrint = 0;
    printer::Print_Char('x');
    EXPECT_EQ(paper.current(), "x");
}

TEST_F(Printer, FileFallbackSavesEachLevelsStreamExactly) {
    platform::FilePrinter file;
    file.begin_job(3);
    for (char ch : std::string("map\r\nline\n\r\n"))
        file.put(static_cast<unsigned char>(ch));
    EXPECT_EQ(file.finish_job(), "Printer output saved to DLEV3.PRN");
    EXPECT_EQ(file.finish_job(), ""); // nothing open any more
    EXPECT_EQ(testing_support::read_file("DLEV3.PRN"), "map\r\nline\n\r\n");
    EXPECT_EQ(file.files_written(), std::vector<std::string>{"DLEV3.PRN"});
}

} // namespace
