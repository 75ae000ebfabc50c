#include "platform/curl/CurlHttp.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <utility>

#include "engine/Log.h"
#include "platform/curl/CurlLibrary.h"
#include "platform/desktop/PictureDecoder.h"

namespace platform {

using Clock = std::chrono::steady_clock;

struct CurlHttp::Request {
    bool picture = false;  // a picture download: decoded before delivery
    std::string method;
    std::string url;       // the current hop
    std::string body;      // form body of a post
    int hops = 0;          // redirects followed so far
    Clock::time_point deadline;
    engine::HttpCallback done;
    engine::PictureCallback pictureDone;
    engine::HttpResponse response;
    engine::PictureResponse decoded;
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

struct UrlParts {
    bool ok = false;
    std::string scheme, host;  // lower case
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

// Scheme and host of an absolute address ("scheme://[user@]host[:port]/…").
UrlParts parts(const std::string& url) {
    UrlParts out;
    const size_t sep = url.find("://");
    if (sep == std::string::npos || sep == 0) return out;
    out.scheme = lower(url.substr(0, sep));
    std::string authority = url.substr(sep + 3, url.find_first_of("/?#", sep + 3) - (sep + 3));
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string::npos) return out;
        out.host = lower(authority.substr(0, close + 1));
    } else {
        out.host = lower(authority.substr(0, authority.find(':')));
    }
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7f) return out;
    out.ok = !out.host.empty();
    return out;
}

bool isRedirectStatus(long status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

}  // namespace

CurlHttp::RedirectStep CurlHttp::redirectStep(const std::string& method, const std::string& from,
                                              const std::string& to, int status) {
    RedirectStep step;
    const UrlParts a = parts(from), b = parts(to);
    if (!b.ok || (b.scheme != "http" && b.scheme != "https")) {
        step.error = "redirect to an unsupported address";
        return step;
    }
    if (a.scheme == "https" && b.scheme == "http") {
        step.error = "redirect from https down to http";
        return step;
    }
    step.follow = true;
    // 307 and 308 repeat the request as it was; the others turn it into a GET.
    const bool repeat = status == 307 || status == 308;
    const bool sameHost = a.ok && a.host == b.host;
    if (method == "POST" && repeat && sameHost) {
        step.method = "POST";
        step.keepBody = true;
    } else {
        step.method = "GET";
    }
    return step;
}

CurlHttp::CurlHttp() : CurlHttp(Options{}) {}

// The library and the workers wait for the first request.
CurlHttp::CurlHttp(Options options) : options_(std::move(options)) {}

CurlHttp::~CurlHttp() {
    if (!worker_.joinable()) return;
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    decodeWake_.notify_all();
    curl_->multi_wakeup(static_cast<CURLM*>(multi_));
    worker_.join();
    decoder_.join();
    curl_->multi_cleanup(static_cast<CURLM*>(multi_));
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
    decoder_ = std::thread([this] { decodeLoop(); });
    return true;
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

void CurlHttp::getPicture(const std::string& url, engine::PictureCallback done) {
    auto r = std::make_unique<Request>();
    r->picture = true;
    r->method = "GET";
    r->url = url;
    r->pictureDone = std::move(done);
    submit(std::move(r));
}

void CurlHttp::submit(std::unique_ptr<Request> r) {
    r->limit = r->picture ? options_.maxPictureBytes : options_.maxReplyBytes;
    r->deadline = Clock::now() + std::chrono::milliseconds(options_.totalTimeoutMs);
    const bool ready = startWorker();
    if (!ready) {
        r->response.error = "HTTP is unavailable: libcurl could not be loaded";
        r->decoded.error = r->response.error;
    }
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
        inFlight_ -= batch.size();
    }
    for (auto& r : batch) {
        if (r->picture) {
            if (r->pictureDone) r->pictureDone(r->decoded);
        } else if (r->done) {
            r->done(r->response);
        }
    }
}

bool CurlHttp::busy() const {
    std::lock_guard lock(mutex_);
    return inFlight_ > 0;
}

void CurlHttp::finish(std::unique_ptr<Request> r) {
    if (r->picture) {
        const bool good = r->response.ok();
        if (!good) {
            r->decoded.error = !r->response.error.empty() ? r->response.error
                                                          : "HTTP status " + std::to_string(r->response.status);
        }
        std::lock_guard lock(mutex_);
        (good ? decoding_ : finished_).push_back(std::move(r));
        if (good) decodeWake_.notify_one();
        return;
    }
    std::lock_guard lock(mutex_);
    finished_.push_back(std::move(r));
}

void CurlHttp::decodeLoop() {
    const PictureLimits limits{options_.maxPictureSide, options_.maxPictureBytes};
    std::unique_lock lock(mutex_);
    for (;;) {
        decodeWake_.wait(lock, [this] { return stop_ || !decoding_.empty(); });
        if (stop_) return;
        auto r = std::move(decoding_.front());
        decoding_.pop_front();
        lock.unlock();
        DecodedPicture d = decodePicture(r->response.body, limits);
        r->response.body.clear();
        r->response.body.shrink_to_fit();
        r->decoded.picture = std::move(d.picture);
        r->decoded.error = std::move(d.error);
        lock.lock();
        finished_.push_back(std::move(r));
    }
}

void CurlHttp::run() {
    auto* multi = static_cast<CURLM*>(multi_);
    const CurlLibrary& api = *curl_;
    std::map<CURL*, std::unique_ptr<Request>> active;

    // Starts (or restarts, after a redirect) one hop of a request; false when no time is left.
    auto start = [&](std::unique_ptr<Request> r) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(r->deadline - Clock::now()).count();
        if (left <= 0) {
            r->response = {0, "timed out", ""};
            finish(std::move(r));
            return;
        }
        CURL* e = api.easy_init();
        r->easy = e;
        r->response = {};
        r->errorBuffer[0] = 0;
        api.easy_setopt(e, CURLOPT_URL, r->url.c_str());
        api.easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects are followed by the worker, hop by hop, so each one is checked.
        api.easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
        api.easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        // Loopback services (local stand-ins, tests) never go through a proxy.
        api.easy_setopt(e, CURLOPT_NOPROXY, "127.0.0.1,localhost,::1");
        api.easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, std::min<long>(options_.connectTimeoutMs, left));
        api.easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
        api.easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r->limit));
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
    };

    for (;;) {
        std::deque<std::unique_ptr<Request>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stop_) break;
            fresh.swap(incoming_);
        }
        for (auto& r : fresh) start(std::move(r));

        int running = 0;
        api.multi_perform(multi, &running);
        int queued = 0;
        std::deque<std::unique_ptr<Request>> hops;
        while (CURLMsg* msg = api.multi_info_read(multi, &queued)) {
            if (msg->msg != CURLMSG_DONE) continue;
            auto it = active.find(msg->easy_handle);
            if (it == active.end()) continue;
            auto r = std::move(it->second);
            active.erase(it);
            bool redirected = false;
            if (msg->data.result == CURLE_OK) {
                long status = 0;
                char* location = nullptr;
                api.easy_getinfo(r->easy, CURLINFO_RESPONSE_CODE, &status);
                api.easy_getinfo(r->easy, CURLINFO_REDIRECT_URL, &location);
                r->response.status = static_cast<int>(status);
                if (isRedirectStatus(status) && location) {
                    const std::string to = location;
                    const RedirectStep step = redirectStep(r->method, r->url, to, static_cast<int>(status));
                    if (r->hops >= options_.maxRedirects) {
                        r->response = {0, "too many redirects", ""};
                    } else if (!step.follow) {
                        r->response = {0, step.error, ""};
                    } else {
                        ++r->hops;
                        r->url = to;
                        r->method = step.method;
                        if (!step.keepBody) r->body.clear();
                        redirected = true;
                    }
                }
            } else {
                r->response.status = 0;
                r->response.body.clear();
                r->response.error = r->errorBuffer[0] ? r->errorBuffer : api.easy_strerror(msg->data.result);
            }
            api.multi_remove_handle(multi, r->easy);
            api.easy_cleanup(r->easy);
            r->easy = nullptr;
            if (redirected) hops.push_back(std::move(r));
            else finish(std::move(r));
        }
        for (auto& r : hops) start(std::move(r));
        api.multi_poll(multi, nullptr, 0, hops.empty() ? 1000 : 0, nullptr);
    }
    for (auto& [e, r] : active) {
        api.multi_remove_handle(multi, e);
        api.easy_cleanup(e);
    }
}

}  // namespace platform
