#pragma once
// libcurl reached through the loader on first use: a run that never makes a request never maps
// it (nor its TLS, compression and directory libraries). The declarations come from curl's own
// header; only the functions the client calls are looked up.
#include <curl/curl.h>

namespace platform {

struct CurlLibrary {
    CURLcode (*global_init)(long flags);
    CURL* (*easy_init)();
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...);
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...);
    void (*easy_cleanup)(CURL*);
    const char* (*easy_strerror)(CURLcode);
    CURLM* (*multi_init)();
    CURLMcode (*multi_add_handle)(CURLM*, CURL*);
    CURLMcode (*multi_remove_handle)(CURLM*, CURL*);
    CURLMcode (*multi_perform)(CURLM*, int*);
    CURLMsg* (*multi_info_read)(CURLM*, int*);
    CURLMcode (*multi_poll)(CURLM*, struct curl_waitfd*, unsigned int, int, int*);
    CURLMcode (*multi_wakeup)(CURLM*);
    CURLMcode (*multi_cleanup)(CURLM*);

    // The library, loaded and globally initialised once (thread-safe); nullptr when it cannot be
    // loaded, with one line in the log saying why.
    static const CurlLibrary* get();
};

}  // namespace platform
