// SPDX-License-Identifier: MIT
#include "cups/scheduler.hpp"

#include <cups/cups.h>

#include <arpa/inet.h>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <netinet/in.h>
#include <poll.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace cups_test {
namespace {

constexpr const char* SCRIPT = VORLANTIC_PRIVATE_CUPSD;
// A port taken between free_port and cupsd's bind is tried again with another.
constexpr int START_ATTEMPTS = 3;
// The listener never serves more connections than a test can need.
constexpr std::size_t MAX_CONNECTIONS = 16;
// The one step for all waiting here. With 100 polls, cupsd gets about 10 seconds to open its
// socket and as long to stop, and the printer thread notices a stop within about one step.
constexpr int POLL_MSEC = 100;
// cupsd is given this long to shut down before it is killed.
constexpr int STOP_POLLS = 100;
// cupsd is given this long to open its socket.
constexpr int READY_POLLS = 100;

// Inside single quotes the shell treats nothing as special, so only the quote itself needs care:
// it closes the string, adds an escaped quote and opens it again. it's becomes 'it'\''s', and an
// empty word becomes '' and stays an argument.
std::string quote(const std::string& word) {
    std::string quoted = "'";
    for (char c : word)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

// A file that is missing or cannot be opened gives an empty string, so a log can be polled before
// it exists.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

} // namespace

// Port 0 lets the kernel choose a free port, which port_of then tells. The caller owns the
// descriptor; a failure gives -1 and leaves nothing open. Close-on-exec keeps the socket out of
// programs started later, such as cupsd.
int listen_on(int port) {
    int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    sockaddr_in address = loopback(port);
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        listen(fd, 4) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// 0 means failure, since no bound socket has port 0.
int port_of(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return 0;
    return ntohs(address.sin_port);
}

bool in_ci() {
    const char* ci = std::getenv("CI");
    return ci != nullptr && *ci != '\0';
}

int free_port() {
    int fd = listen_on(0);
    if (fd < 0) return 0;
    int port = port_of(fd);
    // The port has to be released here so that cupsd can bind it.
    close(fd);
    return port;
}

// The thread starts last, so serve finds the descriptor and the port already set. If no socket can
// be opened, no thread runs, and the destructor copes with that.
SocketPrinter::SocketPrinter() {
    listen_fd_ = listen_on(0);
    if (listen_fd_ < 0) return;
    port_ = port_of(listen_fd_);
    thread_ = std::thread([this] { serve(); });
}

// The order matters: the thread sees the flag after its current poll and ends, and only then is
// the socket closed. Closed earlier, its number could be reused while the thread still polls it.
SocketPrinter::~SocketPrinter() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listen_fd_ >= 0) close(listen_fd_);
}

std::string SocketPrinter::device_uri() const {
    return "socket://127.0.0.1:" + std::to_string(port_);
}

// The count is checked under the lock before any waiting, so jobs that came before the call are
// included. It returns false if fewer than n have arrived when the time is up.
bool SocketPrinter::wait_for_jobs(std::size_t n, std::chrono::milliseconds bound) {
    std::unique_lock lock(mutex_);
    return arrived_.wait_for(lock, bound, [&] { return jobs_.size() >= n; });
}

// A copy is returned because the thread may still add to the list.
std::vector<std::string> SocketPrinter::jobs() const {
    std::lock_guard lock(mutex_);
    return jobs_;
}

void SocketPrinter::serve() {
    std::size_t served = 0;
    while (!stop_ && served < MAX_CONNECTIONS) {
        pollfd ready{listen_fd_, POLLIN, 0};
        // The timeout is what lets the loop look at the stop flag while no one connects.
        if (poll(&ready, 1, POLL_MSEC) <= 0) continue;
        int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        ++served;
        // Connections are served one after another, and each one becomes one entry, even if it
        // sent nothing. The lock is taken only after the last byte, so a slow sender does not
        // block the readers of the list.
        std::string bytes = receive(fd);
        close(fd);
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(bytes));
        arrived_.notify_all();
    }
}

// Reads until the sender closes: the socket backend closes its side when the job is sent.
std::string SocketPrinter::receive(int fd) {
    std::string bytes;
    char buffer[8192];
    while (!stop_) {
        pollfd ready{fd, POLLIN, 0};
        if (poll(&ready, 1, POLL_MSEC) <= 0) continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // 0 is the end of the stream. Any other error ends the job too, with the bytes read so
        // far.
        if (n <= 0) break;
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
    return bytes;
}

PrivateScheduler::PrivateScheduler() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "vorlantic-cupsd-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs the string's own buffer. On failure
    // dir_ stays empty, and start reports it.
    if (mkdtemp(pattern.data()) != nullptr) dir_ = pattern;
}

// cupsd must be stopped before its folder goes, as it keeps its logs and spool there. The error
// code keeps remove_all from throwing out of a destructor.
PrivateScheduler::~PrivateScheduler() {
    stop();
    std::error_code ignored;
    if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

// popen hands the command to a shell, so each word is quoted. Both output streams are caught
// together and become the reason on failure; on success why is left as it was.
bool PrivateScheduler::script(const std::vector<std::string>& args, std::string& why) const {
    std::string command = quote(SCRIPT);
    for (const std::string& arg : args)
        command += " " + quote(arg);
    command += " 2>&1";
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        why = "cannot run " + std::string(SCRIPT);
        return false;
    }
    std::string output;
    char buffer[512];
    // The output is read to its end before pclose, or a script with much to say could block on a
    // full pipe or be cut off.
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        output += buffer;
    int status = pclose(pipe);
    if (status == 0) return true;
    why = output.empty() ? command + " failed" : output;
    return false;
}

// Runs cupsd as a child that dies with this process, so a test that crashes or is killed
// leaves no scheduler behind.
bool PrivateScheduler::launch(std::string& why) {
    // The strings are made before the fork. A printer thread may hold the allocator's lock at that
    // moment, so the child should keep to plain system calls until execv.
    std::string out = (dir_ / "log" / "cupsd.out").string();
    std::string folder = dir_.string();
    const char* argv[] = {SCRIPT, "run", folder.c_str(), nullptr};
    pid_t parent = getpid();
    pid_t pid = fork();
    if (pid < 0) {
        why = "fork failed";
        return false;
    }
    if (pid == 0) {
        // The setting survives execv. Linux sends the signal when the thread that forked ends, so
        // start has to be called on a thread that lives as long as the scheduler is needed.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        // If the parent died between fork and prctl, no signal would ever come. The changed parent
        // id shows it.
        if (getppid() != parent) _exit(127);
        int null = open("/dev/null", O_RDONLY);
        int log = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (null >= 0) dup2(null, 0);
        if (log >= 0) {
            dup2(log, 1);
            dup2(log, 2);
        }
        execv(SCRIPT, const_cast<char* const*>(argv));
        // Reached only if execv fails. _exit skips the exit handlers and buffers copied from the
        // parent, and wait_listening then reports the ended child.
        _exit(127);
    }
    pid_ = pid;
    return true;
}

// Each attempt takes a new port, writes the configuration for it and starts cupsd. Only a taken
// port leads to another attempt; after the last one, why still tells which port was taken.
bool PrivateScheduler::start(std::string& why) {
    if (dir_.empty()) {
        why = "cannot make a folder for the scheduler";
        return false;
    }
    for (int attempt = 0; attempt < START_ATTEMPTS; ++attempt) {
        port_ = free_port();
        if (port_ == 0) {
            why = "no free port on 127.0.0.1";
            return false;
        }
        if (!script({"config", dir_.string(), std::to_string(port_)}, why)) return false;
        if (!launch(why)) return false;
        Start result = wait_listening(why);
        if (result == Start::listening) return true;
        // Needed after a timeout, when the child still runs. If it has already ended, pid_ is -1
        // and this does nothing.
        stop();
        if (result == Start::failed) return false;
    }
    return false;
}

// cupsd says in its log when its socket is open; from then on clients are queued to it.
PrivateScheduler::Start PrivateScheduler::wait_listening(std::string& why) {
    std::string listening = "Listening to " + server() + " on fd";
    for (int n = 0; n < READY_POLLS; ++n) {
        int status = 0;
        // The child has been reaped here, so its number may be given to another process. Resetting
        // pid_ keeps stop from signalling that one.
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            pid_ = -1;
            why = "cupsd ended at start:\n" + read_text(dir_ / "log" / "cupsd.out") + log_tail();
            return Start::failed;
        }
        std::string log = read_text(dir_ / "log" / "error_log");
        if (log.find(listening) != std::string::npos) return Start::listening;
        if (log.find("Unable to open listen socket") != std::string::npos) {
            why = "port " + std::to_string(port_) + " is taken";
            return Start::port_taken;
        }
        usleep(POLL_MSEC * 1000);
    }
    why = "cupsd does not listen on " + server() + "\n" + log_tail();
    return Start::failed;
}

bool PrivateScheduler::add_default_queue(const std::string& device_uri, std::string& why) {
    return script({"queue", dir_.string(), device_uri}, why);
}

bool PrivateScheduler::refuse_jobs(std::string& why) {
    return script({"reject", dir_.string()}, why);
}

// Calling it again does nothing, because pid_ is reset at the end. After SIGKILL the wait has no
// limit, as that signal cannot be ignored, and it leaves no zombie.
void PrivateScheduler::stop() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    int status = 0;
    bool ended = false;
    for (int n = 0; n < STOP_POLLS && !ended; ++n) {
        ended = waitpid(pid_, &status, WNOHANG) == pid_;
        if (!ended) usleep(POLL_MSEC * 1000);
    }
    if (!ended) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
    }
    pid_ = -1;
}

// The list is empty both when there are no jobs and when the scheduler cannot be reached. The 0
// asks for the jobs of all users, and CUPS_WHICHJOBS_ALL includes the finished ones.
std::vector<JobRecord> PrivateScheduler::jobs() const {
    std::vector<JobRecord> records;
    http_t* http =
        httpConnect2("127.0.0.1", port_, nullptr, AF_INET, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
    if (http == nullptr) return records;
    cups_job_t* jobs = nullptr;
    int count = cupsGetJobs2(http, &jobs, QUEUE, 0, CUPS_WHICHJOBS_ALL);
    // A failed query gives a count below 1, so the loop is skipped. Texts that are null become
    // empty strings.
    for (int i = 0; i < count; ++i)
        records.push_back({jobs[i].id, jobs[i].title ? jobs[i].title : "",
                           jobs[i].format ? jobs[i].format : "", jobs[i].user ? jobs[i].user : ""});
    cupsFreeJobs(count, jobs);
    httpClose(http);
    return records;
}

std::string PrivateScheduler::document(int job_id) const {
    char name[32];
    // CUPS names a spooled document by job and document number: job 7 gives d00007-001, its first
    // document. A missing file gives an empty string.
    std::snprintf(name, sizeof name, "d%05d-001", job_id);
    return read_text(dir_ / "spool" / name);
}

std::string PrivateScheduler::log_tail() const {
    std::istringstream in(read_text(dir_ / "log" / "error_log"));
    std::vector<std::string> lines;
    // Only errors, warnings and lines about a job are kept, to keep the failure text short.
    for (std::string line; std::getline(in, line);)
        if (line.rfind("E ", 0) == 0 || line.rfind("W ", 0) == 0 ||
            line.find("[Job") != std::string::npos)
            lines.push_back(line);
    std::string tail;
    // At most the last 30 are shown: with 42 kept lines it starts at index 12. The test comes
    // first because the size is unsigned and would wrap below 30.
    std::size_t from = lines.size() > 30 ? lines.size() - 30 : 0;
    for (std::size_t i = from; i < lines.size(); ++i)
        tail += lines[i] + "\n";
    return tail;
}

} // namespace cups_test
