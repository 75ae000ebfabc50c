#pragma once
// HTTP over libcurl. Transfers run on one worker thread (a curl multi handle); finished
// requests wait in a queue until the main thread's poll() calls their callbacks. The library is
// loaded and the worker started by the first request; without the library every request fails
// as a transport error.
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
        long connectTimeoutMs = 5000;     // giving up on a connection
        long totalTimeoutMs = 15000;      // giving up on a whole request
        size_t maxBodyBytes = 16u << 20;  // larger replies fail instead of filling memory
        std::string userAgent = "tonk";
    };

    CurlHttp();
    explicit CurlHttp(Options options);
    // Stops the worker; callbacks of unfinished requests are never called.
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // Posts the form url-encoded (application/x-www-form-urlencoded).
    void post(const std::string& url, const engine::HttpForm& form, engine::HttpCallback done) override;
    void get(const std::string& url, engine::HttpCallback done) override;
    void poll() override;
    bool busy() const override;

    // The form as an url-encoded body ("a=1&b=x%20y").
    static std::string encodeForm(const engine::HttpForm& form);

    struct Request;  // one transfer (defined with the worker)

private:
    bool startWorker();
    void submit(std::unique_ptr<Request> r);
    void run();

    Options options_;
    mutable std::mutex mutex_;
    std::deque<std::unique_ptr<Request>> incoming_;  // waiting for the worker
    std::deque<std::unique_ptr<Request>> finished_;  // waiting for poll()
    size_t inFlight_ = 0;                            // submitted and not yet delivered
    bool stop_ = false;
    void* multi_ = nullptr;                          // CURLM*, touched by the worker only
    const CurlLibrary* curl_ = nullptr;       // set by the first request
    bool unavailable_ = false;                       // the library could not be loaded
    std::thread worker_;
};

}  // namespace platform
