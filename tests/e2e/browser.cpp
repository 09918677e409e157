// SPDX-License-Identifier: MIT
#include "browser.hpp"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace browser {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The flags that keep a test's browser to itself: no first-run pages, no updates, no sync, no
// requests of its own, no QUIC.
std::vector<std::string> command_line(const fs::path& profile) {
    // The first entry becomes argv[0]. The --remote-debugging-pipe flag makes Chromium speak its
    // protocol on descriptors 3 and 4, which the constructor sets up in the child.
    std::vector<std::string> args = {CHROMIUM,
                                     "--headless",
                                     "--disable-gpu",
                                     "--disable-quic",
                                     "--no-first-run",
                                     "--no-default-browser-check",
                                     "--disable-background-networking",
                                     "--disable-component-update",
                                     "--disable-sync",
                                     "--disable-extensions",
                                     "--mute-audio",
                                     "--hide-scrollbars",
                                     "--remote-debugging-pipe",
                                     "--user-data-dir=" + profile.string()};
    // Chromium refuses to run as root inside its sandbox.
    if (geteuid() == 0) args.push_back("--no-sandbox");
    // A blank start page gives the constructor a page target to attach to.
    args.push_back("about:blank");
    return args;
}

// A deadline already passed gives 0, so poll looks once without waiting; a negative value would
// make it wait forever.
int remaining_ms(Clock::time_point deadline) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    return static_cast<int>(std::max<long long>(0, left.count()));
}

} // namespace

// Gathers six bits for each digit and puts out a byte as soon as eight are there. For "TWFu", T is
// 19 and W is 22, so value is 19 * 64 + 22 = 1238 with 12 bits; shifted right by 4 that is 77, the
// letter M, and 4 bits wait for the next digit.
std::string from_base64(const std::string& text) {
    static const std::string digits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned value = 0;
    int bits = 0;
    for (char ch : text) {
        std::size_t digit = digits.find(ch);
        // Padding and line breaks are not digits and are passed over; bits left at the end that do
        // not fill a byte are dropped, so "TQ==" gives just "M".
        if (digit == std::string::npos) continue;
        value = (value << 6) | static_cast<unsigned>(digit);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out += static_cast<char>((value >> bits) & 0xff);
        }
    }
    return out;
}

Browser::Browser(const fs::path& profile) {
    fs::create_directories(profile);
    int commands[2];
    int replies[2];
    // Close-on-exec keeps the original pipe ends out of the browser; the copies that dup2 makes on
    // 3 and 4 do not carry the flag and stay open across execv.
    if (pipe2(commands, O_CLOEXEC) != 0 || pipe2(replies, O_CLOEXEC) != 0)
        throw BrowserError(std::string("pipe: ") + std::strerror(errno));
    // Built before the fork, so the child's copy of the strings backs the argv pointers until
    // execv.
    const std::vector<std::string> args = command_line(profile);
    log_ = profile / "chromium.log";
    const std::string log = log_.string();
    pid_ = fork();
    if (pid_ < 0) throw BrowserError(std::string("fork: ") + std::strerror(errno));
    if (pid_ == 0) {
        // The protocol's pipe: commands on 3, replies on 4. Moved out of the way first, since
        // either may already be 3 or 4.
        int in = fcntl(commands[0], F_DUPFD, 10);
        // F_DUPFD gives the lowest free descriptor from 10 up. Without it, a replies[1] that was 3
        // would be overwritten by the first dup2, and a commands[0] that was 3 would keep its
        // close-on-exec flag.
        int out = fcntl(replies[1], F_DUPFD, 10);
        dup2(in, 3);
        dup2(out, 4);
        int sink = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        int nothing = ::open("/dev/null", O_RDONLY);
        dup2(nothing, 0);
        dup2(sink, 1);
        dup2(sink, 2);
        // Makes the child leader of its own process group, whose id is its pid, so that the
        // destructor can end the browser and its helpers with one kill.
        setpgid(0, 0);
        std::vector<char*> argv;
        for (const std::string& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        execv(CHROMIUM, argv.data());
        // Reached when execv fails. _exit skips the exit handlers and stdio buffers copied from
        // the test process, which are the parent's to run and flush.
        _exit(127);
    }
    // The parent drops the child's ends. If it kept replies[1] open, read would never report the
    // end of the pipe when the browser dies, and receive would wait out its deadline instead.
    close(commands[0]);
    close(replies[1]);
    to_browser_ = commands[1];
    from_browser_ = replies[0];

    // These first calls are browser-wide because session_ is still empty until a page is attached.
    Json targets = call("Target.getTargets", Json::object(), true);
    std::string page;
    for (const Json& target : targets["targetInfos"])
        if (target["type"] == "page") page = target["targetId"];
    if (page.empty())
        page = call("Target.createTarget", {{"url", "about:blank"}}, true)["targetId"];
    // With flatten, messages for the page travel on the same pipe and carry a sessionId at their
    // top level, which is how call addresses them.
    session_ =
        call("Target.attachToTarget", {{"targetId", page}, {"flatten", true}}, true)["sessionId"];
    // A domain sends its events only once enabled: open and reload need Page, requests needs
    // Network, and errors needs Runtime and Log.
    for (const char* domain : {"Page.enable", "Runtime.enable", "Network.enable", "Log.enable"})
        call(domain);
}

Browser::~Browser() {
    if (pid_ > 0) {
        try {
            // Uses send and not call, so no answer is awaited; a browser that is already gone must
            // not make the destructor throw.
            send({{"id", next_id_++}, {"method", "Browser.close"}});
        } catch (...) {
        }
        // Closed before the wait, so the browser cannot block on writing replies that nobody
        // reads.
        close(to_browser_);
        close(from_browser_);
        // The browser ends its helpers itself; one that hangs is ended with its group.
        for (int k = 0; k < 100; ++k) {
            // Up to 100 looks 50 ms apart give the browser about five seconds to end; a successful
            // waitpid also reaps it.
            if (waitpid(pid_, nullptr, WNOHANG) == pid_) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        kill(-pid_, SIGKILL);
        waitpid(pid_, nullptr, 0);
    }
}

std::string Browser::log_tail() const {
    std::ifstream in(log_);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

void Browser::send(const Json& message) {
    std::string text = message.dump();
    // A zero byte ends each message on the pipe. dump escapes control characters inside strings,
    // so none can appear earlier in the text.
    text.push_back('\0');
    std::size_t done = 0;
    while (done < text.size()) {
        // A pipe may take just part of a long message, so the rest is sent from where the last
        // write stopped.
        ssize_t wrote = write(to_browser_, text.data() + done, text.size() - done);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote < 0)
            throw BrowserError(std::string("the browser is gone: ") + std::strerror(errno));
        done += static_cast<std::size_t>(wrote);
    }
}

// Bytes from the pipe do not come message by message: one read may hold half of one or several at
// once. The buffer is therefore searched before polling, and what follows the first zero byte is
// kept for the next call.
bool Browser::receive(Json& message, Clock::time_point deadline) {
    for (;;) {
        std::size_t end = buffer_.find('\0');
        if (end != std::string::npos) {
            message = Json::parse(buffer_.substr(0, end));
            buffer_.erase(0, end + 1);
            return true;
        }
        pollfd wait{from_browser_, POLLIN, 0};
        int ready = poll(&wait, 1, remaining_ms(deadline));
        if (ready < 0 && errno == EINTR) continue;
        // A timeout and a failed poll both count as no message; a closed pipe is an exception
        // instead, raised below.
        if (ready <= 0) return false;
        char bytes[65536];
        ssize_t got = read(from_browser_, bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) throw BrowserError("the browser closed its pipe; it said:\n" + log_tail());
        buffer_.append(bytes, static_cast<std::size_t>(got));
    }
}

// Files the event for the later queries. The answer to a dialog goes out by send, since this runs
// inside the reading loops of call, open and reload; its reply has an id nobody waits for and is
// dropped there.
void Browser::handle_event(const Json& message) {
    events_.push_back(message);
    // A dialog would stop the page until answered.
    if (message["method"] == "Page.javascriptDialogOpening")
        send({{"id", next_id_++},
              {"method", "Page.handleJavaScriptDialog"},
              {"params", {{"accept", false}}},
              {"sessionId", session_}});
}

// Sends one command and reads until the reply with its id comes, filing the events met on the way,
// so events_ keeps the order in which the browser sent them.
Json Browser::call(const std::string& method, const Json& params, bool browser_wide) {
    const int id = next_id_++;
    Json message = {{"id", id}, {"method", method}, {"params", params}};
    if (!browser_wide) message["sessionId"] = session_;
    send(message);
    // One deadline for the whole exchange: a steady flow of events does not extend it.
    const auto deadline = Clock::now() + CALL_BOUND;
    Json reply;
    while (receive(reply, deadline)) {
        if (!reply.contains("id")) {
            handle_event(reply);
            continue;
        }
        // A reply to something else, such as a dismissed dialog or an earlier call that timed out,
        // is skipped.
        if (reply["id"] != id) continue;
        if (reply.contains("error")) throw BrowserError(method + ": " + reply["error"].dump());
        return reply["result"];
    }
    throw BrowserError(method + ": no answer from the browser");
}

void Browser::open(const fs::path& file, int width, int height) {
    resize(width, height);
    // Counted before the command is sent, because the load event may arrive while call still waits
    // for its reply; a later count would miss it. Load events of earlier pages lie before this
    // index and are ignored.
    const std::size_t before = events_.size();
    call("Page.navigate", {{"url", "file://" + fs::absolute(file).string()}});
    const auto deadline = Clock::now() + CALL_BOUND;
    for (;;) {
        for (std::size_t k = before; k < events_.size(); ++k)
            if (events_[k]["method"] == "Page.loadEventFired") return;
        Json message;
        if (!receive(message, deadline))
            throw BrowserError("the page did not load: " + file.string());
        // Replies met here belong to no waiting call and are dropped; an event is filed and then
        // seen by the scan above.
        if (!message.contains("id")) handle_event(message);
    }
}

void Browser::resize(int width, int height) {
    call("Emulation.setDeviceMetricsOverride",
         {{"width", width}, {"height", height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

void Browser::reload() {
    // As in open, the mark is set first so that the old load event does not count and an early new
    // one does.
    const std::size_t before = events_.size();
    call("Page.reload");
    const auto deadline = Clock::now() + CALL_BOUND;
    for (;;) {
        for (std::size_t k = before; k < events_.size(); ++k)
            if (events_[k]["method"] == "Page.loadEventFired") return;
        Json message;
        if (!receive(message, deadline)) throw BrowserError("the page did not load again");
        if (!message.contains("id")) handle_event(message);
    }
}

Json Browser::eval(const std::string& expression) {
    // returnByValue brings the value itself as JSON in place of a handle to an object in the page.
    Json result =
        call("Runtime.evaluate",
             {{"expression", expression}, {"returnByValue", true}, {"awaitPromise", true}});
    // A script that throws still gets an ordinary reply, so call does not notice it.
    if (result.contains("exceptionDetails"))
        throw BrowserError("the page's script failed: " + result["exceptionDetails"].dump());
    // An undefined result has no value field and comes back as null.
    return result["result"].value("value", Json());
}

// The expression is evaluated at least once, even with a bound of zero, and one that throws ends
// the wait with a BrowserError. It must not yield a promise: Boolean of a promise is true before
// it settles.
bool Browser::wait_for(const std::string& expression, std::chrono::milliseconds bound) {
    const auto deadline = Clock::now() + bound;
    for (;;) {
        if (eval("Boolean(" + expression + ")") == true) return true;
        if (Clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

void Browser::click(double x, double y, bool touch) {
    if (touch) {
        Json point = Json::array({{{"x", x}, {"y", y}}});
        call("Input.dispatchTouchEvent", {{"type", "touchStart"}, {"touchPoints", point}});
        // The touch ends with an empty list, since no finger is left on the screen.
        call("Input.dispatchTouchEvent", {{"type", "touchEnd"}, {"touchPoints", Json::array()}});
        return;
    }
    // The pointer moves there first, so the page sees hover before the press.
    call("Input.dispatchMouseEvent", {{"type", "mouseMoved"}, {"x", x}, {"y", y}});
    for (const char* type : {"mousePressed", "mouseReleased"})
        call("Input.dispatchMouseEvent",
             {{"type", type}, {"x", x}, {"y", y}, {"button", "left"}, {"clickCount", 1}});
}

void Browser::press(const std::string& key) {
    // The keys a test types by name: their code and the virtual key code Chromium wants.
    struct Named {
        const char* key;
        const char* code;
        int virtual_key;
        const char* text;
    };
    // An empty text marks a key that types no character; it is sent as rawKeyDown. "Escape" thus
    // goes out with code 27 and no text, "Enter" as keyDown with "\r".
    static const Named NAMED[] = {{"Tab", "Tab", 9, ""},
                                  {"Enter", "Enter", 13, "\r"},
                                  {"Escape", "Escape", 27, ""},
                                  {" ", "Space", 32, " "},
                                  {"ArrowLeft", "ArrowLeft", 37, ""},
                                  {"ArrowUp", "ArrowUp", 38, ""},
                                  {"ArrowRight", "ArrowRight", 39, ""},
                                  {"ArrowDown", "ArrowDown", 40, ""}};
    Json down = {{"type", "keyDown"}, {"key", key}};
    for (const Named& named : NAMED) {
        if (key != named.key) continue;
        down["code"] = named.code;
        down["windowsVirtualKeyCode"] = named.virtual_key;
        if (*named.text == '\0')
            down["type"] = "rawKeyDown";
        else
            down["text"] = named.text;
    }
    // A key outside the table is taken as the character to type: "n" is sent with the text "n". A
    // key name must therefore be in the table, or its letters would be typed.
    if (!down.contains("code")) down["text"] = key;
    call("Input.dispatchKeyEvent", down);
    Json up = {{"type", "keyUp"}, {"key", key}};
    if (down.contains("code")) {
        up["code"] = down["code"];
        up["windowsVirtualKeyCode"] = down["windowsVirtualKeyCode"];
    }
    call("Input.dispatchKeyEvent", up);
}

void Browser::type(const std::string& text) {
    // Inserts the text without key events, so a page's key handlers do not run; press is for
    // those.
    call("Input.insertText", {{"text", text}});
}

std::string Browser::screenshot() {
    return from_base64(call("Page.captureScreenshot", {{"format", "png"}})["data"]);
}

std::string Browser::print_pdf() {
    // A page size set in the page's own CSS takes precedence over the default paper.
    return from_base64(call("Page.printToPDF", {{"preferCSSPageSize", true}})["data"]);
}

std::vector<std::string> Browser::errors() {
    // A round trip to the page: events sent before its reply are read first, and call files them
    // in events_.
    eval("0");
    std::vector<std::string> found;
    // events_ is not emptied between pages, so the result covers the browser's whole life so far.
    for (const Json& event : events_) {
        const std::string method = event.value("method", "");
        const Json& params = event["params"];
        if (method == "Runtime.consoleAPICalled" && params["type"] == "error")
            found.push_back("console.error: " + params["args"].dump());
        else if (method == "Runtime.exceptionThrown")
            found.push_back("exception: " + params["exceptionDetails"].dump());
        else if (method == "Log.entryAdded" && params["entry"]["level"] == "error")
            found.push_back("log: " + params["entry"].value("text", ""));
    }
    return found;
}

std::vector<std::string> Browser::requests() {
    // The same round trip as in errors, to take in requests still waiting in the pipe.
    eval("0");
    std::vector<std::string> urls;
    for (const Json& event : events_)
        if (event.value("method", "") == "Network.requestWillBeSent")
            urls.push_back(event["params"]["request"].value("url", ""));
    return urls;
}

std::vector<std::string> Browser::dialogs() {
    // Brings in pending dialog events too, which handle_event dismisses as it files them.
    eval("0");
    std::vector<std::string> messages;
    for (const Json& event : events_)
        if (event.value("method", "") == "Page.javascriptDialogOpening")
            messages.push_back(event["params"].value("message", ""));
    return messages;
}

} // namespace browser
