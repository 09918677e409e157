// SPDX-License-Identifier: MIT
// The floor of a run: the file and terminal calls a recorded run made (bench/floor_record.py),
// made again with no computation between them, so that a run's cost can be set against what its
// system calls alone cost.
//   floor_replay OPS
#include <cstdio>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <vector>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_replay OPS\n");
        return 2;
    }
    std::ifstream ops(argv[1]);
    // Descriptors as the recorded run numbered them -> the replay's own.
    std::map<int, int> fds = {{0, 0}, {1, 1}, {2, 2}};
    std::vector<char> buffer(1 << 16, 'x');
    auto own = [&](int fd) {
        auto found = fds.find(fd);
        return found == fds.end() ? -1 : found->second;
    };
    char op;
    while (ops >> op) {
        int fd = 0;
        long long n = 0;
        std::string path;
        switch (op) {
        case 'O': {
            int flags = 0;
            ops >> fd >> flags >> std::ws;
            std::getline(ops, path);
            int got = ::open(path.c_str(), flags, 0666);
            if (fd >= 0) fds[fd] = got;
            break;
        }
        case 'R':
            ops >> fd >> n;
            if (buffer.size() < static_cast<std::size_t>(n))
                buffer.resize(static_cast<std::size_t>(n));
            if (own(fd) >= 0 && ::read(own(fd), buffer.data(), static_cast<std::size_t>(n)) < 0) {
            }
            break;
        case 'W':
            ops >> fd >> n;
            if (buffer.size() < static_cast<std::size_t>(n))
                buffer.resize(static_cast<std::size_t>(n), 'x');
            if (own(fd) >= 0 && ::write(own(fd), buffer.data(), static_cast<std::size_t>(n)) < 0) {
            }
            break;
        case 'C':
            ops >> fd;
            if (fd > 2 && own(fd) >= 0) ::close(own(fd));
            fds.erase(fd);
            break;
        case 'S': {
            ops >> std::ws;
            std::getline(ops, path);
            struct stat status {};
            ::stat(path.c_str(), &status);
            break;
        }
        case 'Z': {
            ops >> n;
            timespec wait{static_cast<time_t>(n / 1000000000), static_cast<long>(n % 1000000000)};
            ::clock_nanosleep(CLOCK_REALTIME, 0, &wait, nullptr);
            break;
        }
        case 'P': {
            int timeout = 0;
            ops >> fd >> timeout;
            pollfd input{0, POLLIN, 0};
            ::poll(&input, 1, timeout);
            break;
        }
        case 'L':
            ops >> fd;
            if (own(fd) >= 0) ::flock(own(fd), LOCK_EX | LOCK_NB);
            break;
        default:
            std::fprintf(stderr, "floor_replay: unknown operation '%c'\n", op);
            return 2;
        }
    }
    return 0;
}
