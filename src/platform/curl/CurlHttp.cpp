#include "platform/curl/CurlHttp.h"

#include <map>
#include <utility>

#include "engine/Log.h"
#include "platform/curl/CurlLibrary.h"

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

size_t onData(char* data, size_t size, size_t count, void* user) {
    auto* r = static_cast<CurlHttp::Request*>(user);
    const size_t n = size * count;
    if (r->response.body.size() + n > r->limit) return 0;  // aborts the transfer
    r->response.body.append(data, n);
    return n;
}

}  // namespace

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

// The library and the worker wait for the first request.
CurlHttp::CurlHttp(Options options) : options_(std::move(options)) {}

CurlHttp::~CurlHttp() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

namespace {
// Percent-encoding of everything but the unreserved characters (as curl_easy_escape does).
void appendEscaped(std::string& out, const std::string& s) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    for (unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
            c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
}
}  // namespace

std::string CurlHttp::encodeForm(const engine::HttpForm& form) {
    std::string out;
    for (const auto& [k, v] : form) {
        if (!out.empty()) out += '&';
        appendEscaped(out, k);
        out += '=';
        appendEscaped(out, v);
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

bool CurlHttp::startWorker() {
    if (worker_.joinable()) return true;
    if (unavailable_) return false;
    curl_ = CurlLibrary::get();
    CURLM* multi = curl_ ? curl_->multi_init() : nullptr;
    if (!multi) {
        unavailable_ = true;
        return false;
    }
    multi_ = multi;
    worker_ = std::thread([this] { run(); });
    return true;
}

void CurlHttp::submit(std::unique_ptr<Request> r) {
    const bool ready = startWorker();
    if (!ready) r->response.error = "HTTP is unavailable: libcurl could not be loaded";
    {
        std::lock_guard lock(mutex_);
        (ready ? incoming_ : finished_).push_back(std::move(r));
        ++inFlight_;
    }
    if (ready) curl_->multi_wakeup(static_cast<CURLM*>(multi_));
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
    const CurlLibrary& api = *curl_;
    std::map<CURL*, std::unique_ptr<Request>> active;
    for (;;) {
        std::deque<std::unique_ptr<Request>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            fresh.swap(incoming_);
        }
        for (auto& r : fresh) {
            CURL* e = api.easy_init();
            r->easy = e;
            r->limit = options_.maxBodyBytes;
            api.easy_setopt(e, CURLOPT_URL, r->url.c_str());
            api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
            api.easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
            api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            api.easy_setopt(e, CURLOPT_MAXREDIRS, 3L);
            api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
            // Loopback services (local stand-ins, tests) never go through a proxy.
            api.easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
            api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options_.connectTimeoutMs);
            api.easy_setopt(e, CURLOPT_TIMEOUT_MS, options_.totalTimeoutMs);
            api.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxBodyBytes));
            api.easy_setopt(e, CURLOPT_USERAGENT, options_.userAgent.c_str());
            api.easy_setopt(e, CURLOPT_WRITEFUNCTION, onData);
            api.easy_setopt(e, CURLOPT_WRITEDATA, r.get());
            api.easy_setopt(e, CURLOPT_ERRORBUFFER, r->errorBuffer);
            if (r->method == "POST") {
                api.easy_setopt(e, CURLOPT_POST, 1L);
                api.easy_setopt(e, CURLOPT_POSTFIELDSIZE, static_cast<long>(r->body.size()));
                api.easy_setopt(e, CURLOPT_POSTFIELDS, r->body.c_str());
            }
            api.multi_add_handle(multi, e);
            active.emplace(e, std::move(r));
        }

        int running = 0;
        api.multi_perform(multi, &running);
        int queued = 0;
        std::deque<std::unique_ptr<Request>> done;
        while (CURLMsg* msg = api.multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            auto r = std::move(it->second);
            active.erase(it);
            if (msg->data.result == CURLE_OK) {
                long status = 0;
                api.easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
                r->response.status = static_cast<int>(status);
            } else {
                r->response.status = 0;
                r->response.body.clear();
                r->response.error = r->errorBuffer[0] ? r->errorBuffer : api.easy_strerror(msg->data.result);
            }
            api.multi_remove_handle(multi, r->easy);
            api.easy_cleanup(r->easy);
            r->easy = nullptr;
            done.push_back(std::move(r));
        }
        if (!done.empty()) {
            std::lock_guard lock(mutex_);
            for (auto& r : done) finished_.push_back(std::move(r));
        }
        api.multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    for (auto& [e, r] : active) {
        api.multi_remove_handle(multi, e);
        api.easy_cleanup(e);
    }
}

}  // namespace platform
