#include "platform/curl/CurlHttp.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/LoopbackServer.h"

namespace {
using platform::CurlHttp;
using tonktest::LoopbackServer;

const std::string kBytes("\x89PNG\r\n\x1a\n\0\0\xff\xfe", 12);

LoopbackServer::Reply route(const LoopbackServer::Request& r) {
    if (r.path == "/text") return {200, "hello"};
    if (r.path == "/bytes") return {200, kBytes};
    if (r.path == "/echo") return {200, r.method + " " + r.body};
    if (r.path == "/slow") return {200, "late", 3000};
    if (r.path == "/big") return {200, std::string(5000, 'x')};
    return {404, "not here"};
}

// Polls on this thread until `done` holds; bounded so a fault fails instead of hanging.
template <class Pred> bool pumpUntil(CurlHttp& http, Pred done) {
    for (int i = 0; i < 10000 && !done(); ++i) {
        http.poll();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

struct Got {
    bool called = false;
    engine::HttpResponse r;
    std::thread::id thread;
    engine::HttpCallback callback() {
        return [this](const engine::HttpResponse& resp) {
            called = true;
            r = resp;
            thread = std::this_thread::get_id();
        };
    }
};

TEST(CurlHttp, GetsTextBytesAndStatus) {
    LoopbackServer server(route);
    CurlHttp http;
    struct Case { const char* path; int status; std::string body; bool ok; };
    const Case cases[] = {
        {"/text", 200, "hello", true},
        {"/bytes", 200, kBytes, true},
        {"/missing", 404, "not here", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        Got got;
        http.get(server.url(c.path), got.callback());
        ASSERT_TRUE(pumpUntil(http, [&] { return got.called; }));
        EXPECT_EQ(got.r.status, c.status);
        EXPECT_EQ(got.r.body, c.body);
        EXPECT_EQ(got.r.error, "");
        EXPECT_EQ(got.r.ok(), c.ok);
    }
    EXPECT_FALSE(http.busy());
}

bool curlLoaded() {
    void* h = dlopen("libcurl.so.4", RTLD_LAZY | RTLD_NOLOAD);
    if (h) dlclose(h);
    return h != nullptr;
}

// Runs that never make a request never map libcurl (each test runs in a process of its own).
TEST(CurlHttp, LibraryIsLoadedByTheFirstRequestOnly) {
    if (curlLoaded()) GTEST_SKIP() << "an earlier test in this process loaded libcurl";
    LoopbackServer server(route);
    {
        CurlHttp idle;
        EXPECT_FALSE(idle.busy());
        idle.poll();
    }
    EXPECT_FALSE(curlLoaded());
    CurlHttp http;
    Got got;
    http.get(server.url("/text"), got.callback());
    EXPECT_TRUE(curlLoaded());
    ASSERT_TRUE(pumpUntil(http, [&] { return got.called; }));
    EXPECT_EQ(got.r.body, "hello");
}

TEST(CurlHttp, PostSendsTheFormUrlEncoded) {
    LoopbackServer server(route);
    CurlHttp http;
    Got got;
    http.post(server.url("/echo"), {{"user id", "a&b=c"}, {"token", "Zq7+/é"}, {"empty", ""}}, got.callback());
    ASSERT_TRUE(pumpUntil(http, [&] { return got.called; }));
    const std::string body = "user%20id=a%26b%3Dc&token=Zq7%2B%2F%C3%A9&empty=";
    EXPECT_EQ(got.r.body, "POST " + body);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].contentType, "application/x-www-form-urlencoded");
}

TEST(CurlHttp, CallbacksRunOnlyInsidePollOnTheCallingThread) {
    LoopbackServer server(route);
    CurlHttp http;
    Got got;
    http.get(server.url("/text"), got.callback());
    EXPECT_TRUE(http.busy());
    // Give the transfer every chance to finish; without poll() nothing may be delivered.
    for (int i = 0; i < 2000 && server.requests().empty(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_FALSE(got.called);
    EXPECT_TRUE(http.busy());
    ASSERT_TRUE(pumpUntil(http, [&] { return got.called; }));
    EXPECT_EQ(got.thread, std::this_thread::get_id());
    EXPECT_FALSE(http.busy());
}

TEST(CurlHttp, FailuresArriveAsTransportErrors) {
    LoopbackServer server(route);
    CurlHttp::Options opt;
    opt.totalTimeoutMs = 300;
    opt.maxBodyBytes = 1000;
    CurlHttp http(opt);
    const std::string urls[] = {
        "http://127.0.0.1:" + std::to_string(LoopbackServer::closedPort()) + "/",  // refused
        server.url("/slow"),                                                      // timed out
        server.url("/big"),                                                       // over the size limit
        "file:///etc/hostname",                                                   // not http
    };
    for (const auto& url : urls) {
        SCOPED_TRACE(url);
        Got got;
        http.get(url, got.callback());
        ASSERT_TRUE(pumpUntil(http, [&] { return got.called; }));
        EXPECT_EQ(got.r.status, 0);
        EXPECT_NE(got.r.error, "");
        EXPECT_EQ(got.r.body, "");
        EXPECT_FALSE(got.r.ok());
    }
}

TEST(CurlHttp, ManyRequestsInFlightAllComplete) {
    LoopbackServer server(route);
    CurlHttp http;
    int done = 0, good = 0;
    for (int i = 0; i < 20; ++i)
        http.get(server.url(i % 2 ? "/text" : "/bytes"), [&](const engine::HttpResponse& r) {
            ++done;
            good += r.ok();
        });
    ASSERT_TRUE(pumpUntil(http, [&] { return done == 20; }));
    EXPECT_EQ(good, 20);
}

TEST(CurlHttp, DestroyedClientNeverCallsBack) {
    LoopbackServer server(route);
    bool called = false;
    {
        CurlHttp http;
        http.get(server.url("/slow"), [&](const engine::HttpResponse&) { called = true; });
        http.poll();
    }
    EXPECT_FALSE(called);
}

}  // namespace
