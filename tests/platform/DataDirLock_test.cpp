#include "platform/desktop/DataDirLock.h"

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include <gtest/gtest.h>

#include "platform/PrefsKillLoop.h"

namespace {
namespace fs = std::filesystem;
using platform::DataDirLock;
using tonktest::TempDir;

TEST(DataDirLock, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    TempDir dir;
    std::string error;
    auto first = DataDirLock::acquire(dir.path() / "data", error);
    ASSERT_TRUE(first) << error;
    EXPECT_TRUE(fs::exists(dir.path() / "data" / DataDirLock::kFileName));

    // Another process trying the same folder.
    pid_t child = fork();
    if (child == 0) {
        std::string e;
        auto second = DataDirLock::acquire(dir.path() / "data", e);
        const bool clear = e.find("already running") != std::string::npos &&
                           e.find((dir.path() / "data").string()) != std::string::npos &&
                           e.find(std::to_string(getppid())) != std::string::npos;
        _exit(!second && clear ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    // A second open in this process is refused too (the lock belongs to one open file).
    EXPECT_FALSE(DataDirLock::acquire(dir.path() / "data", error));
    EXPECT_NE(error.find("already running"), std::string::npos) << error;

    first.reset();
    EXPECT_TRUE(DataDirLock::acquire(dir.path() / "data", error)) << error;
}

TEST(DataDirLock, FolderThatCannotBeUsedIsAnError) {
    TempDir dir;
    std::ofstream(dir.path() / "file") << "x";
    std::string error;
    EXPECT_FALSE(DataDirLock::acquire(dir.path() / "file", error));
    EXPECT_NE(error.find("cannot use the data folder"), std::string::npos) << error;
}

TEST(DataDirLock, FolderThatCannotBeMadeSaysWhyNotThatTheLockIsMissing) {
    // No one, root included, may make a folder directly under /sys.
    const std::filesystem::path data = "/sys/tonk-data-folder-test";
    std::string error;
    EXPECT_FALSE(DataDirLock::acquire(data, error));
    EXPECT_NE(error.find("cannot create the data folder " + data.string() + ": "), std::string::npos) << error;
    EXPECT_EQ(error.find("No such file"), std::string::npos) << error;
}

}  // namespace
