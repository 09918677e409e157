// SPDX-License-Identifier: MIT
#include "platform/folder_lock.hpp"

#include "platform/file_io.hpp"
#include "platform/output_folder.hpp"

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

// How one way of locking went.
enum class Lock { held, taken, failed };

// A name in the abstract socket namespace, made of the folder's device and inode: only one
// socket can be bound to it, it is gone with the process that bound it, and binding it needs
// no rights on the folder, so a folder the run may write but not list is locked too.
Lock bind_folder_name(std::string& why) {
    struct stat folder {};
    if (::stat(output_folder().c_str(), &folder) != 0) {
        why = std::strerror(errno);
        return Lock::failed;
    }
    int name_holder = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (name_holder < 0) {
        why = std::strerror(errno);
        return Lock::failed;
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
        return Lock::held; // held open for the rest of the run
    int error = errno;
    ::close(name_holder);
    if (error == EADDRINUSE) return Lock::taken;
    why = std::strerror(error);
    return Lock::failed;
}

// The lock on the folder itself, which every run that can read the folder also takes: it holds
// between runs that do not share the socket namespace (two containers on one folder).
Lock lock_folder_itself(std::string& why) {
    int folder = open_file(output_folder(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) {
        why = std::strerror(errno);
        return Lock::failed;
    }
    while (::flock(folder, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        Lock lock = errno == EWOULDBLOCK ? Lock::taken : Lock::failed;
        why = std::strerror(errno);
        ::close(folder);
        return lock;
    }
    return Lock::held; // held open for the rest of the run
}

} // namespace

FolderLock lock_working_folder(std::string& why) {
    Lock name = bind_folder_name(why);
    if (name == Lock::taken) return FolderLock::taken;
    // Where both fail, the folder's own reason is the one to give.
    Lock folder = lock_folder_itself(why);
    if (folder == Lock::taken) return FolderLock::taken;
    if (name == Lock::held || folder == Lock::held) return FolderLock::held;
    return FolderLock::unavailable;
}

} // namespace platform
