// SPDX-License-Identifier: MIT
#include "platform/folder_lock.hpp"

#include "platform/file_io.hpp"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace platform {
namespace {

enum class Taken { yes, no, not_here };

// A name in the abstract socket namespace, made of the folder's device and inode: only one
// socket can be bound to it, it is gone with the process that bound it, and binding it needs
// no rights on the folder, so a folder the run may write but not list is locked too.
Taken bind_folder_name(std::string& why) {
    struct stat folder {};
    if (::stat(".", &folder) != 0) {
        why = std::strerror(errno);
        return Taken::not_here;
    }
    int name_holder = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (name_holder < 0) {
        why = std::strerror(errno);
        return Taken::not_here;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The first byte stays 0: that is what puts the name outside the file system.
    int length = std::snprintf(address.sun_path + 1, sizeof address.sun_path - 1,
                               "vorlantic-quennick/folder/%llx/%llx",
                               static_cast<unsigned long long>(folder.st_dev),
                               static_cast<unsigned long long>(folder.st_ino));
    auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 +
                                       static_cast<std::size_t>(length));
    if (::bind(name_holder, reinterpret_cast<const sockaddr*>(&address), size) == 0)
        return Taken::yes; // held open for the rest of the run
    int error = errno;
    ::close(name_holder);
    if (error == EADDRINUSE) return Taken::no;
    why = std::strerror(error);
    return Taken::not_here;
}

// The lock on the folder itself, which every run that can read the folder also takes: it holds
// between runs that do not share the socket namespace (two containers on one folder).
Taken lock_folder_itself(std::string& why) {
    int folder = open_file(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        why = std::strerror(errno);
        return Taken::not_here;
    }
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EWOULDBLOCK) return Taken::no;
        if (errno != EINTR) {
            why = std::strerror(errno);
            ::close(folder);
            return Taken::not_here;
        }
    }
    return Taken::yes; // held open for the rest of the run
}

} // namespace

FolderLock lock_working_folder(std::string& why) {
    std::string no_name;
    std::string no_lock;
    Taken name = bind_folder_name(no_name);
    if (name == Taken::no) return FolderLock::taken;
    Taken lock = lock_folder_itself(no_lock);
    if (lock == Taken::no) return FolderLock::taken;
    if (name == Taken::yes || lock == Taken::yes) return FolderLock::held;
    why = no_lock;
    return FolderLock::unavailable;
}

} // namespace platform
