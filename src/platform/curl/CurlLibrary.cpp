#include "platform/curl/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

#include "engine/Log.h"

namespace platform {

namespace {

template <class Fn>
bool bind(void* lib, const char* name, Fn& out) {
    out = reinterpret_cast<Fn>(dlsym(lib, name));
    if (!out) engine::log::warn("HTTP is off: libcurl lacks {}", name);
    return out != nullptr;
}

const CurlLibrary* load() {
    // The soname of the library the build compiled against (libcurl's ABI 4).
    void* lib = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!lib) {
        const char* why = dlerror();
        engine::log::warn("HTTP is off: {}", why ? why : "libcurl.so.4 cannot be loaded");
        return nullptr;
    }
    static CurlLibrary api{};
    CurlLibrary& a = api;
    bool ok = bind(lib, "curl_global_init", a.global_init) && bind(lib, "curl_easy_init", a.easy_init) &&
              bind(lib, "curl_easy_setopt", a.easy_setopt) && bind(lib, "curl_easy_getinfo", a.easy_getinfo) &&
              bind(lib, "curl_easy_cleanup", a.easy_cleanup) && bind(lib, "curl_easy_strerror", a.easy_strerror) &&
              bind(lib, "curl_multi_init", a.multi_init) && bind(lib, "curl_multi_add_handle", a.multi_add_handle) &&
              bind(lib, "curl_multi_remove_handle", a.multi_remove_handle) &&
              bind(lib, "curl_multi_perform", a.multi_perform) && bind(lib, "curl_multi_info_read", a.multi_info_read) &&
              bind(lib, "curl_multi_poll", a.multi_poll) && bind(lib, "curl_multi_wakeup", a.multi_wakeup) &&
              bind(lib, "curl_multi_cleanup", a.multi_cleanup);
    if (!ok) return nullptr;  // the library stays loaded: unloading buys nothing here
    if (a.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
        engine::log::warn("HTTP is off: libcurl did not initialise");
        return nullptr;
    }
    return &api;
}

}  // namespace

const CurlLibrary* CurlLibrary::get() {
    static std::once_flag once;
    static const CurlLibrary* api = nullptr;
    std::call_once(once, [] { api = load(); });
    return api;
}

}  // namespace platform
