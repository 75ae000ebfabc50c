#pragma once
// Sets (or, with a null value, removes) an environment variable for one scope, and puts back what
// it was when the scope ends, however the test leaves it (a failed assertion or a skip included).
#include <cstdlib>
#include <optional>
#include <string>

namespace tonktest {

class EnvVar {
public:
    EnvVar(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    EnvVar(const EnvVar&) = delete;
    EnvVar& operator=(const EnvVar&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace tonktest
