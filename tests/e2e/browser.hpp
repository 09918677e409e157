// SPDX-License-Identifier: MIT
// Debian's Chromium, headless, driven through its DevTools protocol over a pipe (no socket, no
// WebSocket): one page at a time, everything it logs, every request it makes and every dialog
// it opens kept as events. The browser is started with a new empty profile and ended with the
// object; a call that gets no answer within its bound is a BrowserError.
//
//   Browser browser(scratch / "profile");
//   browser.open(page, 1280, 800);
//   int rooms = browser.eval("document.querySelectorAll('article').length");
#pragma once

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <sys/types.h>
#include <vector>

namespace browser {

using Json = nlohmann::json;

class BrowserError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

constexpr auto CALL_BOUND = std::chrono::seconds(60);

// The browser program, as Debian installs it.
constexpr const char* CHROMIUM = "/usr/bin/chromium";

class Browser {
  public:
    explicit Browser(const std::filesystem::path& profile);
    ~Browser();
    Browser(const Browser&) = delete;
    Browser& operator=(const Browser&) = delete;

    // A command to the page (or, with browser_wide, to the browser); returns its result.
    Json call(const std::string& method, const Json& params = Json::object(),
              bool browser_wide = false);

    // Opens a file in a window of width x height CSS pixels and waits for its load.
    void open(const std::filesystem::path& file, int width, int height);
    void resize(int width, int height);
    void reload();
    // The value of a JavaScript expression (awaited if it is a promise); a thrown exception is
    // a BrowserError.
    Json eval(const std::string& expression);
    // Polls the expression until it is true; false when the bound passes first.
    bool wait_for(const std::string& expression,
                  std::chrono::milliseconds bound = std::chrono::seconds(10));
    // A real click of the left button (or a tap) at a point of the window.
    void click(double x, double y, bool touch = false);
    // A key as the keyboard sends it: a character ("n", "/") or a key name ("Escape", "Tab",
    // "Enter", "ArrowRight").
    void press(const std::string& key);
    // Text typed into the focused field, as an input method would put it.
    void type(const std::string& text);
    // The window as a PNG.
    std::string screenshot();
    // The page printed as a PDF, as the print preview lays it out.
    std::string print_pdf();

    // Each of these first takes in the events the page sent before it was asked.
    // What the page logged as errors: console errors, uncaught exceptions, the browser's own
    // error entries (a refused request, a blocked script).
    std::vector<std::string> errors();
    // The URLs of every request the page made, its own file included.
    std::vector<std::string> requests();
    // The messages of every dialog (alert, confirm, prompt) the page opened.
    std::vector<std::string> dialogs();

  private:
    void send(const Json& message);
    // Reads one message, waiting until the deadline; false when none came.
    bool receive(Json& message, std::chrono::steady_clock::time_point deadline);
    void handle_event(const Json& message);
    // The end of what the browser wrote to its log, for a failure's message.
    std::string log_tail() const;

    std::filesystem::path log_;
    pid_t pid_ = -1;
    int to_browser_ = -1;
    int from_browser_ = -1;
    std::string buffer_;
    int next_id_ = 1;
    std::string session_;
    std::vector<Json> events_;
};

// Decodes base64 (the protocol's form of a screenshot or a PDF).
std::string from_base64(const std::string& text);

} // namespace browser
