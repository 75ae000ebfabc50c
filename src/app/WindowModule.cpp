#include "app/WindowModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>
#include <system_error>

#include "engine/Log.h"

#ifndef TONK_WINDOW_MODULE
#define TONK_WINDOW_MODULE "tonk-window.so"
#endif
#ifndef TONK_MODULE_RELDIR
#define TONK_MODULE_RELDIR "../lib/tonk"  // from the installed binary's folder
#endif

namespace {

// Next to the running executable (the build tree), else in the installed library folder.
std::filesystem::path modulePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return TONK_WINDOW_MODULE;
    std::filesystem::path beside = exe.parent_path() / TONK_WINDOW_MODULE;
    if (std::filesystem::exists(beside, ec)) return beside;
    return (exe.parent_path() / TONK_MODULE_RELDIR / TONK_WINDOW_MODULE).lexically_normal();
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
