// SPDX-License-Identifier: MIT
#include "platform/folder_lock.hpp"
#include "support/sandbox.hpp"

#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using FolderLock = testing_support::Sandbox;

// The lock holds against another taker in the same folder, even one in the same process (the
// lock is taken anew through another descriptor), and only there.
TEST_F(FolderLock, IsHeldOnceInAFolder) {
    std::string why;
    EXPECT_EQ(platform::lock_working_folder(why), platform::FolderLock::held);
    EXPECT_EQ(platform::lock_working_folder(why), platform::FolderLock::taken);
    std::filesystem::create_directory("other");
    std::filesystem::current_path("other");
    EXPECT_EQ(platform::lock_working_folder(why), platform::FolderLock::held);
}

// Where neither way of locking can be had, the run is told so with the reason, not let go on
// unlocked: here no descriptor is left for either.
TEST_F(FolderLock, ThatCannotBeHadAtAllSaysWhy) {
    int lowest_free = dup(STDERR_FILENO);
    ASSERT_GE(lowest_free, 0);
    close(lowest_free);
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &before), 0);
    rlimit none_left = before;
    none_left.rlim_cur = static_cast<rlim_t>(lowest_free);
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none_left), 0);
    std::string why;
    platform::FolderLock lock = platform::lock_working_folder(why);
    setrlimit(RLIMIT_NOFILE, &before);
    EXPECT_EQ(lock, platform::FolderLock::unavailable);
    EXPECT_EQ(why, "Too many open files");
}

} // namespace
