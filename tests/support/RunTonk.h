#pragma once
// Runs the real `tonk` (tests of the app folder, which know TONK_EXE): stdout and stderr together.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace tonktest {

struct TonkOutput {
    int code;
    std::string text;
};

// `args` are already quoted by the caller.
inline TonkOutput runTonk(const std::string& args) {
    const std::string cmd = std::string(TONK_EXE) + " " + args + " 2>&1";
    TonkOutput out{-1, {}};
    FILE* p = ::popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[512];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.text.append(buf, n);
    const int status = ::pclose(p);
    out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return out;
}

}  // namespace tonktest
