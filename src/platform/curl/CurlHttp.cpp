#include "platform/curl/CurlHttp.h"

#include <map>
#include <utility>

#include <curl/curl.h>

#include "engine/Log.h"

namespace platform {

struct CurlHttp::Request {
    std::string method;
    std::string url;
    std::string body;  // form body of a post
    engine::HttpCallback done;
    engine::HttpResponse response;
    CURL* easy = nullptr;
    size_t limit = 0;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

std::once_flag globalInit;

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<CurlHttp::Request*>(user);
    const size_t n = size * count;
    if (r->response.body.size() + n > r->limit) return 0;  // aborts the transfer
    r->response.body.append(data, n);
    return n;
}

}  // namespace

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

CurlHttp::CurlHttp(Options options) : options_(std::move(options)) {
    std::call_once(globalInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { run(); });
}

CurlHttp::~CurlHttp() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::string CurlHttp::encodeForm(const engine::HttpForm& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        char* ek = curl_easy_escape(nullptr, k.data(), static_cast<int>(k.size()));
        char* ev = curl_easy_escape(nullptr, v.data(), static_cast<int>(v.size()));
        if (!out.empty()) out += '&';
        out += ek ? ek : "";
        out += '=';
        out += ev ? ev : "";
        curl_free(ek);
        curl_free(ev);
    }
    return out;
}

void CurlHttp::post(const std::string& url, const engine::HttpForm& form, engine::HttpCallback done) {
    auto r = std::make_unique<Request>();
    r->method = "POST";
    r->url = url;
    r->body = encodeForm(form);
    r->done = std::move(done);
    submit(std::move(r));
}

void CurlHttp::get(const std::string& url, engine::HttpCallback done) {
    auto r = std::make_unique<Request>();
    r->method = "GET";
    r->url = url;
    r->done = std::move(done);
    submit(std::move(r));
}

void CurlHttp::submit(std::unique_ptr<Request> r) {
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(r));
        ++inFlight_;
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
}

void CurlHttp::poll() {
    std::deque<std::unique_ptr<Request>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(finished_);
    }
    for (auto& r : batch) {
        {
            std::lock_guard lock(mutex_);
            --inFlight_;
        }
        if (r->done) r->done(r->response);
    }
}

bool CurlHttp::busy() const {
    std::lock_guard lock(mutex_);
    return inFlight_ > 0;
}

void CurlHttp::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Request>> active;
    for (;;) {
        std::deque<std::unique_ptr<Request>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            fresh.swap(incoming_);
        }
        for (auto& r : fresh) {
            CURL* e = curl_easy_init();
            r->easy = e;
            r->limit = options_.maxBodyBytes;
            curl_easy_setopt(e, CURLOPT_URL, r->url.c_str());
            curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
            curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            // Loopback services (local stand-ins, tests) never go through a proxy.
            curl_easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
            curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
            curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
            curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
            curl_easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
            curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
            curl_easy_setopt(e, CURLOPT_WRITEDATA, r.get());
            curl_easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorBuffer);
            if (r->method == "POST") {
                curl_easy_setopt(e, CURLOPT_POST, 1L);
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r->body.size()));
                curl_easy_setopt(e, CURLOPT_POSTFIELDS, r->body.c_str());
            }
            curl_multi_add_handle(multi, e);
            active.emplace(e, std::move(r));
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int queued = 0;
        std::deque<std::unique_ptr<Request>> done;
        while (CURLMsg* msg = curl_multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            auto r = std::move(it->second);
            active.erase(it);
            if (msg->data.result == CURLE_OK) {
                long status = 0;
                curl_easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
                r->response.status = static_cast<int>(status);
            } else {
                r->response.status = 0;
                r->response.body.clear();
                r->response.error = r->errorBuffer[0] ? r->errorBuffer : curl_easy_strerror(msg->data.result);
            }
            curl_multi_remove_handle(multi, r->easy);
            curl_easy_cleanup(r->easy);
            r->easy = nullptr;
            done.push_back(std::move(r));
        }
        if (!done.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& r : done) finished_.push_back(std::move(r));
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [e, r] : active) {
        curl_multi_remove_handle(multi, e);
        curl_easy_cleanup(e);
    }
}

}  // namespace platform
