// SPDX-License-Identifier: MIT
// The floor of a run: the system calls a recorded run made (bench/floor_record.py), made again
// with no computation between them, so that a run's cost can be set against what its input and
// output alone cost. The record is read and checked before the replay starts; the time that
// took is written to TIMES, so it can be taken off the process's own figures, together with
// every call whose result differed from the run's.
//   floor_replay RECORD TIMES
#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <map>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace {

// One-byte tag that opens an entry of the record. The numbers are part of the file format, so a
// new kind goes at the end. Replay::step and largest_read both switch on it and must consume the
// same bytes for a kind.
enum Kind : std::uint8_t {
    OPENAT = 1,
    CLOSE,
    READ,
    PREAD,
    WRITE,
    FSTATAT,
    IOCTL,
    POLL,
    SLEEP,
    SIGACTION,
    FLOCK,
    FCNTL,
    GETDENTS,
    ACCESS,
    READLINK,
    IDENTITY,
    MMAP,
    MUNMAP,
    LSEEK,
    SOCKET,
    BIND,
    PRLIMIT,
};
// Stands in the handler byte of a SIGACTION entry when the run passed no new action and only asked
// for the current one.
constexpr std::uint8_t NO_ACTION = 255;
// The closing NUL is not in the file, hence the "sizeof MAGIC - 1" wherever this is compared or
// skipped.
constexpr char MAGIC[] = "VQFLOOR1";
// Recorded descriptors from this number up are not tracked: Replay::fd turns them into -1, and the
// call made with them fails.
constexpr int FD_LIMIT = 4096;

// A view into the record, owning nothing; it holds only while the vector behind the Reader is
// neither resized nor destroyed.
struct Bytes {
    const unsigned char* data = nullptr;
    std::uint32_t size = 0;
};

// Fields are read in the order floor_record.py packed them, little-endian and unaligned.
class Reader {
  public:
    Reader(const unsigned char* at, const unsigned char* end) : at_(at), end_(end) {}
    bool done() const { return at_ >= end_; }
    // Copies the value out with memcpy because fields lie unaligned. Too few bytes left gives
    // zero, marks the reader broken and moves it to the end, so a loop on done() still stops.
    template <typename T> T get() {
        T value{};
        if (end_ - at_ < static_cast<std::ptrdiff_t>(sizeof value)) {
            broken_ = true;
            at_ = end_;
            return value;
        }
        std::memcpy(&value, at_, sizeof value);
        at_ += sizeof value;
        return value;
    }
    // A 32-bit length, then that many bytes: a length of 5 moves the reader on by 9 in all.
    // Nothing is copied.
    Bytes bytes() {
        auto size = get<std::uint32_t>();
        // Compares with what is left instead of adding size to at_, so an oversized length never
        // forms a pointer beyond the record.
        if (static_cast<std::size_t>(end_ - at_) < size) {
            broken_ = true;
            at_ = end_;
            return {};
        }
        Bytes found{at_, size};
        at_ += size;
        return found;
    }
    // A path, stored with its NUL.
    const char* path() {
        // The pointer goes to system calls as it is, so the last byte must be the NUL that ends
        // the string. Empty or unterminated bytes mark the reader broken and give an empty path.
        Bytes found = bytes();
        if (found.size == 0 || found.data[found.size - 1] != 0) {
            broken_ = true;
            return "";
        }
        return reinterpret_cast<const char*>(found.data);
    }
    bool broken() const { return broken_; }

  private:
    const unsigned char* at_;
    const unsigned char* end_;
    bool broken_ = false;
};

struct Figures {
    double wall = 0;
    double user = 0;
    double sys = 0;
};

// Wall time comes from the monotonic clock, so setting the system's time does not disturb it; user
// and system time are those of the whole process. Only differences between two results are used.
Figures now() {
    timespec wall{};
    clock_gettime(CLOCK_MONOTONIC, &wall);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // Joins the whole and fractional parts into seconds: 2 s and 500000 us with unit 1e-6 give
    // 2.5.
    auto seconds = [](long whole, long part, double unit) {
        return static_cast<double>(whole) + static_cast<double>(part) * unit;
    };
    return {seconds(wall.tv_sec, wall.tv_nsec, 1e-9),
            seconds(usage.ru_utime.tv_sec, usage.ru_utime.tv_usec, 1e-6),
            seconds(usage.ru_stime.tv_sec, usage.ru_stime.tv_usec, 1e-6)};
}

// The kernel's own termios, as the terminal ioctls take it (not the C library's larger one).
struct KernelTermios {
    std::uint32_t iflag, oflag, cflag, lflag;
    unsigned char line;
    unsigned char cc[19];
};
static_assert(sizeof(KernelTermios) == 36);

// Takes the place of the run's own handlers, whose addresses mean nothing here; a caught signal is
// still caught, and nothing is done about it.
void handler(int) {}

// Makes the recorded calls in this process. Descriptors and mapping addresses come out different
// here, so own_ and maps_ translate the run's values into this process's before a call uses them.
class Replay {
  public:
    // The buffer must be as large as the largest count in the record, which largest_read finds,
    // because the kernel writes into it unchecked. A descriptor starts as -1, so using one that
    // was not opened fails.
    explicit Replay(std::size_t buffer) : buffer_(buffer) { own_.fill(-1); }

    // Every call of the record in turn, with the record's own bytes as paths and data.
    void run(Reader ops) {
        // The standard three are inherited from the caller and not opened by the record, so they
        // stand for themselves.
        for (int fd = 0; fd <= 2; ++fd)
            own_[static_cast<std::size_t>(fd)] = fd;
        while (!ops.done())
            step(ops);
    }

    long calls() const { return calls_; }
    const std::vector<std::string>& differences() const { return differences_; }
    long differing() const { return differing_; }

  private:
    int fd(int recorded) const {
        // AT_FDCWD is itself negative, so it has to be let through before the range test turns it
        // into -1.
        if (recorded == AT_FDCWD) return AT_FDCWD;
        if (recorded < 0 || recorded >= FD_LIMIT) return -1;
        return own_[static_cast<std::size_t>(recorded)];
    }

    // A result that is not the run's is counted; the first few are kept to be told.
    void expect(long got, long recorded, const char* what) {
        // Two failures count as equal whatever their codes: a recorded -2 against a -1 here is no
        // difference.
        if (got == recorded || (recorded < 0 && got < 0)) return;
        // Counting goes on past the tenth while the texts stop, so a replay that goes wrong early
        // does not spend its time building strings.
        if (++differing_ <= 10)
            differences_.push_back(std::string(what) + " gave " + std::to_string(got) +
                                   ", the run " + std::to_string(recorded));
    }

    // Makes one call. Fields are read into locals, one statement apiece, because C++ leaves the
    // order in which function arguments are evaluated open. Most calls go through syscall() so
    // that the C library cannot substitute another one.
    void step(Reader& ops) {
        ++calls_;
        auto kind = ops.get<std::uint8_t>();
        switch (kind) {
        case OPENAT: {
            auto dirfd = ops.get<std::int32_t>();
            auto flags = ops.get<std::int32_t>();
            auto mode = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            const char* path = ops.path();
            long got = syscall(SYS_openat, fd(dirfd), path, flags, mode);
            // The kernel may hand out another number than in the run, so only success or failure
            // is compared.
            expect(got >= 0 ? 0 : -1, result >= 0 ? 0 : -1, "openat");
            // Filed under the run's number: if the run got 5 and this process 4, own_[5] becomes 4
            // and a later read of 5 goes to 4. A failed open stores -1, so the calls that depend
            // on it fail and are counted too.
            if (result >= 0 && result < FD_LIMIT)
                own_[static_cast<std::size_t>(result)] = static_cast<int>(got);
            break;
        }
        case CLOSE: {
            auto recorded = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            expect(syscall(SYS_close, fd(recorded)), result, "close");
            // Forgets the number until an open or a socket files it again; the standard three keep
            // their entries.
            if (recorded > 2 && recorded < FD_LIMIT) own_[static_cast<std::size_t>(recorded)] = -1;
            break;
        }
        case READ: {
            auto recorded = ops.get<std::int32_t>();
            auto count = ops.get<std::uint32_t>();
            auto result = ops.get<std::int32_t>();
            // Only the byte count is compared; what was read is overwritten by the next call that
            // uses the buffer.
            expect(syscall(SYS_read, fd(recorded), buffer_.data(), count), result, "read");
            break;
        }
        case PREAD: {
            auto recorded = ops.get<std::int32_t>();
            auto count = ops.get<std::uint32_t>();
            auto offset = ops.get<std::int64_t>();
            auto result = ops.get<std::int32_t>();
            expect(syscall(SYS_pread64, fd(recorded), buffer_.data(), count, offset), result,
                   "pread64");
            break;
        }
        case WRITE: {
            auto recorded = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            Bytes data = ops.bytes();
            // Written straight from the record, so no copy adds to the measured time.
            expect(syscall(SYS_write, fd(recorded), data.data, data.size), result, "write");
            break;
        }
        case FSTATAT: {
            auto dirfd = ops.get<std::int32_t>();
            auto flags = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            const char* path = ops.path();
            struct stat status {};
            expect(syscall(SYS_newfstatat, fd(dirfd), path, &status, flags), result, "newfstatat");
            break;
        }
        case IOCTL: {
            auto recorded = ops.get<std::int32_t>();
            auto request = ops.get<std::uint32_t>();
            auto result = ops.get<std::int32_t>();
            Bytes given = ops.bytes();
            // Holds the bytes given to the call and takes the kernel's answer. The copy below is
            // unchecked here: largest_read has already refused anything over 256 bytes.
            std::array<unsigned char, 256> argument{};
            std::memcpy(argument.data(), given.data, given.size);
            expect(syscall(SYS_ioctl, fd(recorded), request, argument.data()), result, "ioctl");
            break;
        }
        case POLL: {
            auto timeout = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            Bytes recorded = ops.bytes();
            std::array<pollfd, 8> fds{};
            // An entry is 8 bytes, so 16 recorded bytes make two; largest_read has limited the
            // record to the eight that fit.
            std::size_t n = recorded.size / sizeof(pollfd);
            std::memcpy(fds.data(), recorded.data, n * sizeof(pollfd));
            // The copied entries still carry the run's descriptors. One that is unknown becomes
            // -1, which poll passes over.
            for (std::size_t at = 0; at < n; ++at)
                fds[at].fd = fd(fds[at].fd);
            expect(syscall(SYS_poll, fds.data(), n, timeout), result, "poll");
            break;
        }
        case SLEEP: {
            auto clock = ops.get<std::int32_t>();
            auto flags = ops.get<std::int32_t>();
            auto ns = ops.get<std::int64_t>();
            // Splits the nanoseconds: 1500000000 becomes 1 s and 500000000 ns.
            timespec wait{static_cast<time_t>(ns / 1000000000), static_cast<long>(ns % 1000000000)};
            // Through the C library, as the run's own sleeps went: a run without the tones skips
            // both alike.
            ::clock_nanosleep(clock, flags, &wait, nullptr);
            break;
        }
        case SIGACTION: {
            auto signal = ops.get<std::int32_t>();
            auto kind_of_handler = ops.get<std::uint8_t>();
            auto mask = ops.get<std::uint64_t>();
            auto flags = ops.get<std::uint64_t>();
            auto old = ops.get<std::uint8_t>();
            struct sigaction action {};
            struct sigaction previous {};
            // For a mere query the action stays unused and a null pointer is passed below, which
            // leaves the handler in place unchanged.
            if (kind_of_handler != NO_ACTION) {
                action.sa_handler = kind_of_handler == 0   ? SIG_DFL
                                    : kind_of_handler == 1 ? SIG_IGN
                                                           : handler;
                // The C library sets its own restorer, as it did for the run.
                action.sa_flags = static_cast<int>(flags & ~std::uint64_t{0x04000000});
                sigemptyset(&action.sa_mask);
                // Bit 0 of the kernel's mask is signal 1, so a mask of 2 blocks signal 2.
                for (int sig = 1; sig <= 64; ++sig)
                    if ((mask >> (sig - 1)) & 1) sigaddset(&action.sa_mask, sig);
            }
            ::sigaction(signal, kind_of_handler != NO_ACTION ? &action : nullptr,
                        old != 0 ? &previous : nullptr);
            break;
        }
        case FLOCK: {
            auto recorded = ops.get<std::int32_t>();
            auto operation = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            expect(syscall(SYS_flock, fd(recorded), operation), result, "flock");
            break;
        }
        case FCNTL: {
            auto recorded = ops.get<std::int32_t>();
            auto command = ops.get<std::int32_t>();
            auto argument = ops.get<std::int64_t>();
            auto result = ops.get<std::int32_t>();
            long got = syscall(SYS_fcntl, fd(recorded), command, argument);
            // F_GETFL's flags are the run's own to compare; any other answer is a success.
            expect(got < 0 ? -1 : 0, result < 0 ? -1 : 0, "fcntl");
            break;
        }
        case GETDENTS: {
            auto recorded = ops.get<std::int32_t>();
            auto count = ops.get<std::uint32_t>();
            auto result = ops.get<std::int32_t>();
            // The result is the size of the entries returned, which depends on the names in the
            // directory, so other contents than in the run can show up as a difference.
            expect(syscall(SYS_getdents64, fd(recorded), buffer_.data(), count), result,
                   "getdents64");
            break;
        }
        case ACCESS: {
            auto mode = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            const char* path = ops.path();
            expect(syscall(SYS_access, path, mode), result, "access");
            break;
        }
        case READLINK: {
            auto size = ops.get<std::uint32_t>();
            ops.get<std::int32_t>(); // the run's own path: this program's differs in length
            const char* path = ops.path();
            syscall(SYS_readlink, path, buffer_.data(), size);
            break;
        }
        // The field is the system call's number, made without arguments; its result is not
        // compared.
        case IDENTITY:
            syscall(ops.get<std::int32_t>());
            break;
        case MMAP: {
            auto recorded = ops.get<std::int32_t>();
            auto length = ops.get<std::uint64_t>();
            auto protection = ops.get<std::int32_t>();
            auto flags = ops.get<std::int32_t>();
            auto offset = ops.get<std::int64_t>();
            auto address = ops.get<std::uint64_t>();
            // The kernel chooses the place. The run's address serves only as the key under which
            // the new one is filed, for MUNMAP to find. A recorded mapping is taken to have
            // succeeded, so a failure here is a difference.
            void* got = ::mmap(nullptr, length, protection, flags, fd(recorded), offset);
            expect(got == MAP_FAILED ? -1 : 0, 0, "mmap");
            if (got != MAP_FAILED) maps_[address] = got;
            break;
        }
        case MUNMAP: {
            auto address = ops.get<std::uint64_t>();
            auto length = ops.get<std::uint64_t>();
            // The run's address could name something unrelated in this process, so an address that
            // no MMAP filed is skipped.
            auto mapped = maps_.find(address);
            if (mapped != maps_.end()) {
                ::munmap(mapped->second, length);
                maps_.erase(mapped);
            }
            break;
        }
        case LSEEK: {
            auto recorded = ops.get<std::int32_t>();
            auto offset = ops.get<std::int64_t>();
            auto whence = ops.get<std::int32_t>();
            // The record holds no result to compare; the call matters for the position it leaves
            // to later reads.
            syscall(SYS_lseek, fd(recorded), offset, whence);
            break;
        }
        case SOCKET: {
            auto domain = ops.get<std::int32_t>();
            auto type = ops.get<std::int32_t>();
            auto protocol = ops.get<std::int32_t>();
            auto result = ops.get<std::int32_t>();
            long got = syscall(SYS_socket, domain, type, protocol);
            // Compared and filed as for OPENAT, since the number may differ here too.
            expect(got >= 0 ? 0 : -1, result >= 0 ? 0 : -1, "socket");
            if (result >= 0 && result < FD_LIMIT)
                own_[static_cast<std::size_t>(result)] = static_cast<int>(got);
            break;
        }
        case BIND: {
            auto recorded = ops.get<std::int32_t>();
            auto family = ops.get<std::uint16_t>();
            auto length = ops.get<std::uint32_t>();
            auto result = ops.get<std::int32_t>();
            Bytes name = ops.bytes();
            // The record holds the family and the name apart, and they are put together again
            // here. The length passed on is the run's; largest_read has made sure that the name
            // fits sun_path.
            sockaddr_un address{};
            address.sun_family = family;
            std::memcpy(address.sun_path, name.data, name.size);
            expect(syscall(SYS_bind, fd(recorded), &address, length), result, "bind");
            break;
        }
        case PRLIMIT: {
            auto pid = ops.get<std::int32_t>();
            auto resource = ops.get<std::int32_t>();
            auto given = ops.get<std::uint8_t>();
            // Both limits are in the record even when none was given, so they are read regardless
            // to keep the reader in step.
            rlimit limit{};
            limit.rlim_cur = ops.get<std::uint64_t>();
            limit.rlim_max = ops.get<std::uint64_t>();
            auto asked = ops.get<std::uint8_t>();
            auto result = ops.get<std::int32_t>();
            rlimit old{};
            expect(syscall(SYS_prlimit64, pid, resource, given != 0 ? &limit : nullptr,
                           asked != 0 ? &old : nullptr),
                   result, "prlimit64");
            break;
        }
        default:
            ++differing_;
            differences_.push_back("unknown call kind " + std::to_string(kind));
            // The length of an unknown entry cannot be known, so the rest is given up: an empty
            // reader is done and ends run(). The walk in main refuses such a record beforehand.
            ops = Reader(nullptr, nullptr);
        }
    }

    // Indexed by the run's descriptor, holding this process's, or -1 for none.
    std::array<int, FD_LIMIT> own_{};
    std::vector<unsigned char> buffer_;
    // The run's mapping address to the one this process got.
    std::map<std::uint64_t, void*> maps_;
    long calls_ = 0;
    long differing_ = 0;
    std::vector<std::string> differences_;
};

// The largest buffer any read of the record asks for, found by a walk that also checks it.
bool largest_read(Reader ops, std::uint32_t count, std::size_t& largest) {
    for (std::uint32_t n = 0; n < count; ++n) {
        auto kind = ops.get<std::uint8_t>();
        // Passes over fixed fields whose total must match what step() reads: OPENAT has four
        // 32-bit fields before its path, so 16. Going through get() lets a record that ends too
        // soon show as broken.
        auto skip = [&](std::size_t size) {
            for (std::size_t at = 0; at < size; ++at)
                ops.get<std::uint8_t>();
        };
        switch (kind) {
        case OPENAT:
            skip(16);
            ops.path();
            break;
        case CLOSE:
            skip(8);
            break;
        case READ:
        case GETDENTS:
            skip(4);
            largest = std::max<std::size_t>(largest, ops.get<std::uint32_t>());
            skip(4);
            break;
        case PREAD:
            skip(4);
            largest = std::max<std::size_t>(largest, ops.get<std::uint32_t>());
            skip(12);
            break;
        case WRITE:
            skip(8);
            ops.bytes();
            break;
        case FSTATAT:
            skip(12);
            ops.path();
            break;
        case IOCTL: {
            skip(12);
            // The size of the array that step() copies these bytes into; the two must change
            // together.
            if (ops.bytes().size > 256) return false;
            break;
        }
        case POLL: {
            skip(8);
            if (ops.bytes().size > 8 * sizeof(pollfd)) return false;
            break;
        }
        case SLEEP:
            skip(16);
            break;
        case SIGACTION:
            skip(22);
            break;
        case FLOCK:
            skip(12);
            break;
        case FCNTL:
            skip(20);
            break;
        case ACCESS:
            skip(8);
            ops.path();
            break;
        case READLINK:
            largest = std::max<std::size_t>(largest, ops.get<std::uint32_t>());
            skip(4);
            ops.path();
            break;
        case IDENTITY:
            skip(4);
            break;
        case MMAP:
            skip(36);
            break;
        case MUNMAP:
            skip(16);
            break;
        case LSEEK:
            skip(16);
            break;
        case SOCKET:
            skip(16);
            break;
        case BIND:
            skip(14);
            if (ops.bytes().size > sizeof(sockaddr_un::sun_path)) return false;
            break;
        case PRLIMIT:
            skip(30);
            break;
        default:
            return false;
        }
        // Tested after an entry, so that one cut short refuses the record before any call is made
        // from it.
        if (ops.broken()) return false;
    }
    // Bytes left over after the counted entries also make the record unfit.
    return ops.done();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: floor_replay RECORD TIMES\n");
        return 2;
    }
    // Taken before the record is opened, so that the load figures cover reading it, checking it
    // and allocating the replay's buffer.
    Figures start = now();
    std::vector<unsigned char> record;
    {
        int in = ::open(argv[1], O_RDONLY | O_CLOEXEC);
        struct stat status {};
        if (in < 0 || ::fstat(in, &status) != 0) {
            std::perror(argv[1]);
            return 2;
        }
        record.resize(static_cast<std::size_t>(status.st_size));
        std::size_t have = 0;
        for (ssize_t got; have < record.size() &&
                          (got = ::read(in, record.data() + have, record.size() - have)) > 0;)
            have += static_cast<std::size_t>(got);
        ::close(in);
        // Keeps only what was really read; if reading stopped early, the checks below find the
        // record too short.
        record.resize(have);
    }
    constexpr std::size_t HEADER = sizeof MAGIC - 1 + sizeof(std::uint32_t);
    std::uint32_t count = 0;
    std::size_t largest = 0;
    // The order matters: the size is tested before the magic and count are read, and the comma
    // expression copies the count and yields false, so that the walk comes last and has it.
    if (record.size() < HEADER || std::memcmp(record.data(), MAGIC, sizeof MAGIC - 1) != 0 ||
        (std::memcpy(&count, record.data() + sizeof MAGIC - 1, sizeof count), false) ||
        !largest_read(Reader(record.data() + HEADER, record.data() + record.size()), count,
                      largest)) {
        std::fprintf(stderr, "floor_replay: %s is no whole record\n", argv[1]);
        return 2;
    }
    Replay replay(largest);
    Figures loaded = now();

    // The replay uses pointers into the record, which must stay as it is until this returns.
    replay.run(Reader(record.data() + HEADER, record.data() + record.size()));

    // Written after the replay: nothing of it may reach the terminal being measured.
    FILE* times = std::fopen(argv[2], "w");
    if (times == nullptr) return 2;
    // Wall, user and system seconds, in that order.
    std::fprintf(times, "load %.6f %.6f %.6f\n", loaded.wall - start.wall, loaded.user - start.user,
                 loaded.sys - start.sys);
    std::fprintf(times, "calls %ld differing %ld\n", replay.calls(), replay.differing());
    for (const std::string& difference : replay.differences())
        std::fprintf(times, "%s\n", difference.c_str());
    std::fclose(times);
    // 3 tells a replay that differed from the run apart from 2, which means it could not be
    // started or its figures not written.
    return replay.differing() == 0 ? 0 : 3;
}
