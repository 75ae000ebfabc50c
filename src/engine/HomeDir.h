#pragma once
// The user's home folder, under which the XDG folders fall back when their variables are unset.
#include <filesystem>

namespace engine {

// $HOME when it is an absolute path, else the home folder the password database gives this user
// (a service or cron job may start without HOME), else empty: a relative or missing home would
// put the saved game wherever the process happened to start.
std::filesystem::path homeDir();

// An XDG base folder: $var when it is an absolute path (the XDG rules ignore relative values),
// else homeDir() / fallbackUnderHome, else empty.
std::filesystem::path xdgBaseDir(const char* var, const char* fallbackUnderHome);

}  // namespace engine
