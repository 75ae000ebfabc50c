#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

#ifndef TONK_WINDOW_MODULE
#define TONK_WINDOW_MODULE "tonk-window.so"
#endif

namespace {

// Next to the running executable (the build tree and an installed copy alike).
std::filesystem::path modulePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::filesystem::path(TONK_WINDOW_MODULE) : exe.parent_path() / TONK_WINDOW_MODULE;
}

const WindowModule* load() {
    const std::filesystem::path path = modulePath();
    void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        engine::log::error("the window module cannot be loaded: {}", why ? why : path.string());
        return nullptr;
    }
    using Entry = const WindowModule* (*)();
    auto entry = reinterpret_cast<Entry>(dlsym(lib, "tonkWindowModule"));
    const WindowModule* m = entry ? entry() : nullptr;
    if (!m || m->version != WindowModule::kVersion) {
        engine::log::error("{} is not a window module of this build", path.string());
        return nullptr;
    }
    return m;  // stays loaded for the rest of the process
}

}  // namespace

const WindowModule* WindowModule::get() {
    static std::once_flag once;
    static const WindowModule* module = nullptr;
    std::call_once(once, [] { module = load(); });
    return module;
}
