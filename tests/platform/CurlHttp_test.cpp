#include "platform/curl/CurlHttp.h"

#include <dlfcn.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "platform/LoopbackServer.h"
#include "platform/TestPictures.h"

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
template <class Pred> bool pumpUntil(engine::Http& http, Pred done) {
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
    opt.maxReplyBytes = 1000;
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

// Routes of a hostile or redirecting service.
LoopbackServer::Reply hostile(const LoopbackServer::Request& r, const LoopbackServer* self) {
    using Reply = LoopbackServer::Reply;
    if (r.path == "/echo") return {200, r.method + " " + r.body};
    if (r.path == "/endless") return Reply::stream(std::string(4096, 'x'), 0);
    if (r.path == "/trickle") return Reply::stream("x", 50);
    if (r.path == "/loop") return Reply::redirect(302, "/loop");
    if (r.path == "/hops/3") return Reply::redirect(302, "/echo");
    if (r.path.rfind("/hops/", 0) == 0)
        return Reply::redirect(302, "/hops/" + std::to_string(std::stoi(r.path.substr(6)) + 1));
    if (r.path == "/elsewhere307") return Reply::redirect(307, self->otherHostUrl("/echo"));
    if (r.path == "/elsewhere302") return Reply::redirect(302, self->otherHostUrl("/echo"));
    if (r.path == "/same307") return Reply::redirect(307, "/echo");
    if (r.path == "/tofile") return Reply::redirect(302, "file:///etc/hostname");
    if (r.path == "/pic.png") return {200, tonktest::pngFile(5, 3)};
    if (r.path == "/huge.png") return {200, tonktest::pngClaiming(100000, 100000)};
    if (r.path == "/cut.png") {
        const std::string png = tonktest::pngFile(64, 64);
        return {200, png.substr(0, png.size() / 2)};
    }
    if (r.path == "/big.png") return {200, tonktest::noisyPngFile(200, 200)};  // over the byte cap
    if (r.path == "/text.png") return {200, "<html>not a picture</html>"};
    return {404, "not here"};
}

struct HostileFixture : ::testing::Test {
    LoopbackServer* self = nullptr;
    LoopbackServer server{[this](const LoopbackServer::Request& r) { return hostile(r, self); }};
    CurlHttp::Options opt = [] {
        CurlHttp::Options o;
        o.connectTimeoutMs = 300;
        o.totalTimeoutMs = 300;
        o.maxReplyBytes = 64 * 1024;
        o.maxPictureBytes = 100 * 1024;
        return o;
    }();
    void SetUp() override { self = &server; }

    engine::HttpResponse post(CurlHttp& http, const std::string& path) {
        Got got;
        http.post(server.url(path), {{"game", "g"}, {"token", "secret-token"}}, got.callback());
        EXPECT_TRUE(pumpUntil(http, [&] { return got.called; }));
        return got.r;
    }
    engine::PictureResponse picture(CurlHttp& http, const std::string& path) {
        bool called = false;
        engine::PictureResponse out;
        http.getPicture(server.url(path), [&](const engine::PictureResponse& r) {
            called = true;
            out = r;
        });
        EXPECT_TRUE(pumpUntil(http, [&] { return called; }));
        return out;
    }
    bool tokenSeenBy(const std::string& method) const {
        for (const auto& r : server.requests())
            if (r.method == method && r.body.find("secret-token") != std::string::npos) return true;
        return false;
    }
};

TEST_F(HostileFixture, EndlessTricklingAndLoopingRepliesFailClosed) {
    CurlHttp http(opt);
    for (const char* path : {"/endless", "/trickle", "/loop", "/tofile"}) {
        SCOPED_TRACE(path);
        auto r = post(http, path);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error, "");
        EXPECT_EQ(r.body, "");
    }
    EXPECT_FALSE(http.busy());
}

TEST_F(HostileFixture, RedirectsAreFollowedAtMostThreeTimes) {
    CurlHttp http(opt);
    auto three = post(http, "/hops/1");  // /hops/1 → 2 → 3 → /echo
    EXPECT_TRUE(three.ok()) << three.error;
    EXPECT_EQ(three.body, "GET ");
    auto four = post(http, "/hops/0");
    EXPECT_FALSE(four.ok());
    EXPECT_EQ(four.error, "too many redirects");
    size_t loops = 0;
    post(http, "/loop");
    for (const auto& r : server.requests()) loops += r.path == "/loop";
    EXPECT_EQ(loops, 4u);  // the first request and three hops
}

TEST_F(HostileFixture, AFormNeverFollowsARedirectToAnotherHost) {
    CurlHttp http(opt);
    for (const char* path : {"/elsewhere307", "/elsewhere302"}) {
        SCOPED_TRACE(path);
        auto r = post(http, path);
        EXPECT_TRUE(r.ok()) << r.error;
        EXPECT_EQ(r.body, "GET ");
    }
    auto reqs = server.requests();
    ASSERT_EQ(reqs.size(), 4u);
    EXPECT_EQ(reqs[1].path, "/echo");
    EXPECT_EQ(reqs[1].body, "");
    EXPECT_EQ(reqs[3].body, "");
    // On its own host a 307 repeats the post, form and all.
    auto same = post(http, "/same307");
    EXPECT_EQ(same.body, "POST game=g&token=secret-token");
}

TEST(CurlHttpRedirect, EachHopIsChecked) {
    struct Case { const char* method; const char* from; const char* to; int status; bool follow; const char* next; bool body; };
    const Case cases[] = {
        {"POST", "http://a/x", "http://a/y", 307, true, "POST", true},
        {"POST", "http://a/x", "https://a/y", 308, true, "POST", true},
        {"POST", "http://a/x", "http://A/y", 307, true, "POST", true},
        {"POST", "http://a/x", "http://a/y", 302, true, "GET", false},
        {"POST", "http://a/x", "http://b/y", 307, true, "GET", false},
        {"POST", "http://a/x", "http://a.b/y", 308, true, "GET", false},
        {"GET", "http://a/x", "http://b/y", 301, true, "GET", false},
        {"GET", "https://a/x", "http://a/y", 302, false, "", false},
        {"GET", "http://a/x", "ftp://a/y", 302, false, "", false},
        {"GET", "http://a/x", "file:///etc/passwd", 302, false, "", false},
        {"GET", "http://a/x", "not a url", 302, false, "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
        auto s = CurlHttp::redirectStep(c.method, c.from, c.to, c.status);
        EXPECT_EQ(s.follow, c.follow);
        EXPECT_EQ(s.method, c.next);
        EXPECT_EQ(s.keepBody, c.body);
        EXPECT_EQ(s.error.empty(), c.follow);
    }
}

TEST_F(HostileFixture, PicturesAreDecodedOrRefused) {
    CurlHttp http(opt);
    auto good = picture(http, "/pic.png");
    ASSERT_TRUE(good.ok()) << good.error;
    EXPECT_EQ(good.picture.width, 5);
    EXPECT_EQ(good.picture.height, 3);
    EXPECT_EQ(good.picture.rgba.size(), 5u * 3 * 4);
    for (const char* path : {"/huge.png", "/cut.png", "/big.png", "/text.png", "/missing.png", "/endless", "/trickle"}) {
        SCOPED_TRACE(path);
        auto r = picture(http, path);
        EXPECT_FALSE(r.ok());
        EXPECT_NE(r.error, "");
        EXPECT_TRUE(r.picture.empty());
    }
    EXPECT_FALSE(http.busy());
}

}  // namespace
