#pragma once
// Runs a subcommand's entry point in the test's own process: its exit code and what it printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tonktest {

struct Ran {
    int code;
    std::string out, err;
};

inline Ran runCommand(int (*command)(int, const char* const*), const std::vector<const char*>& args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int code = command(static_cast<int>(args.size()), args.data());
    std::string out = testing::internal::GetCapturedStdout();
    return {code, std::move(out), testing::internal::GetCapturedStderr()};
}

}  // namespace tonktest
