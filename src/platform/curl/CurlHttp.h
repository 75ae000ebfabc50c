#pragma once
// HTTP over libcurl. Transfers run on one worker thread (a curl multi handle), pictures are
// decoded on a second one; finished requests wait in a queue until the main thread's poll()
// calls their callbacks, so nothing here ever blocks a frame.
//
// Every transfer fails closed: a connect timeout, a total timeout that spans the redirects, http
// and https only, at most `maxRedirects` hops followed by us (never by curl, so each hop is
// checked), and a size cap enforced while the bytes arrive. A posted form is sent to the host it
// was addressed to only: a redirect to another host is followed as a plain GET without it.
//
// The library is loaded and the workers started by the first request; without the library every
// request fails as a transport error.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/Http.h"

namespace platform {

struct CurlLibrary;

class CurlHttp : public engine::Http {
public:
    struct Options {
        long connectTimeoutMs = 5000;        // giving up on a connection
        long totalTimeoutMs = 15000;         // giving up on a whole request, redirects included
        int maxRedirects = 3;                // hops followed before a request fails
        size_t maxReplyBytes = 1u << 20;     // text replies larger than this fail
        size_t maxPictureBytes = 8u << 20;   // pictures larger than this fail
        int maxPictureSide = 4096;           // pictures wider or taller than this are refused
        std::string userAgent = "tonk";
    };

    // What a redirect leads to: the next hop's method, whether the form goes along, or a refusal.
    struct RedirectStep {
        bool follow = false;
        std::string method;  // "GET" or "POST"
        bool keepBody = false;
        std::string error;   // why the redirect is refused
    };
    // Decides one redirect of a `method` request from `from` to `to` with HTTP `status`.
    // Only http and https are followed, never from https down to http; a form stays on its host.
    static RedirectStep redirectStep(const std::string& method, const std::string& from, const std::string& to,
                                     int status);

    CurlHttp();
    explicit CurlHttp(Options options);
    // Stops the workers; callbacks of unfinished requests are never called.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // Posts the form url-encoded (application/x-www-form-urlencoded).
    void post(const std::string& url, const engine::HttpForm& form, engine::HttpCallback done) override;
    void get(const std::string& url, engine::HttpCallback done) override;
    void getPicture(const std::string& url, engine::PictureCallback done) override;
    void poll() override;
    bool busy() const override;

    // The form as an url-encoded body ("a=1&b=x%20y").
    static std::string encodeForm(const engine::HttpForm& form);

    struct Request;  // one transfer (defined with the worker)

private:
    bool startWorker();
    void submit(std::unique_ptr<Request> r);
    void run();
    void decodeLoop();
    void finish(std::unique_ptr<Request> r);

    Options options_;
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<Request>> incoming_;  // waiting for the worker
    std::deque<std::unique_ptr<Request>> decoding_;  // pictures waiting for the decoder
    std::deque<std::unique_ptr<Request>> finished_;  // waiting for poll()
    std::condition_variable decodeWake_;
    size_t inFlight_ = 0;                            // submitted and not yet delivered
    bool stop_ = false;
    void* multi_ = nullptr;                          // CURLM*, touched by the worker only
    const CurlLibrary* curl_ = nullptr;              // set by the first request
    bool unavailable_ = false;                       // the library could not be loaded
    std::thread worker_;
    std::thread decoder_;
};

}  // namespace platform
