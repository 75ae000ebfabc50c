// A loopback stand-in of the cross-promotion service, for development and trying the game:
// answers the "more_game" and "promotional" form posts with example replies, serves pictures
// drawn at start, and answers the connectivity probe's "check". Listens on 127.0.0.1 only.
//
//   tonk-promo-service [--port N] [--token T]
//
// With --token, posts carrying another token get an error reply, as the real service would.
#include <csignal>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "platform/LoopbackServer.h"
#include "platform/desktop/PngFile.h"
#include "state/RgbaImage.h"

namespace {

volatile std::sig_atomic_t stopRequested = 0;

void onSignal(int) { stopRequested = 1; }

std::map<std::string, std::string> decodeForm(const std::string& body) {
    std::map<std::string, std::string> out;
    auto unescape = [](const std::string& s) {
        std::string r;
        for (size_t i = 0; i < s.size(); ++i) {
            if (s[i] == '+') r += ' ';
            else if (s[i] == '%' && i + 2 < s.size() && std::isxdigit(static_cast<unsigned char>(s[i + 1])) &&
                     std::isxdigit(static_cast<unsigned char>(s[i + 2]))) {
                r += static_cast<char>(std::stoi(s.substr(i + 1, 2), nullptr, 16));
                i += 2;
            } else r += s[i];
        }
        return r;
    };
    size_t start = 0;
    while (start < body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string::npos) end = body.size();
        const std::string pair = body.substr(start, end - start);
        const size_t eq = pair.find('=');
        if (eq != std::string::npos) out[unescape(pair.substr(0, eq))] = unescape(pair.substr(eq + 1));
        start = end + 1;
    }
    return out;
}

struct Rgb { float r, g, b; };

// A picture painted from a colour function of (x, y) in 0..1.
template <class Fn> std::string paint(int w, int h, Fn colour) {
    RgbaImage img;
    img.width = w;
    img.height = h;
    img.pixels.resize(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            auto [c, a] = colour((x + 0.5f) / w, (y + 0.5f) / h);
            uint8_t* p = &img.pixels[(size_t(y) * w + x) * 4];
            p[0] = uint8_t(std::clamp(c.r, 0.f, 1.f) * 255);
            p[1] = uint8_t(std::clamp(c.g, 0.f, 1.f) * 255);
            p[2] = uint8_t(std::clamp(c.b, 0.f, 1.f) * 255);
            p[3] = uint8_t(std::clamp(a, 0.f, 1.f) * 255);
        }
    auto bytes = platform::encodePngRgba(img.pixels.data(), w, h);
    return std::string(bytes.begin(), bytes.end());
}

std::pair<Rgb, float> opaque(Rgb c) { return {c, 1.f}; }

// The banner: an evening sky with a row of cards fanned across it.
std::string banner() {
    return paint(640, 360, [](float x, float y) {
        Rgb c{0.10f + 0.5f * y, 0.12f + 0.2f * y, 0.35f - 0.1f * y};
        for (int k = 0; k < 5; ++k) {
            const float cx = 0.22f + 0.14f * k, cy = 0.58f - 0.04f * std::abs(k - 2);
            if (std::abs(x - cx) < 0.05f && std::abs(y - cy) < 0.16f) {
                const bool edge = std::abs(x - cx) > 0.045f || std::abs(y - cy) > 0.15f;
                c = edge ? Rgb{0.1f, 0.1f, 0.1f} : (k % 2 ? Rgb{0.95f, 0.95f, 0.92f} : Rgb{0.85f, 0.15f, 0.2f});
            }
        }
        if (y < 0.12f || y > 0.88f) c = {0.95f, 0.75f, 0.2f};
        return opaque(c);
    });
}

// The close button: a red disc with a white cross, transparent around it.
std::string closeButton() {
    return paint(64, 64, [](float x, float y) {
        const float dx = x - 0.5f, dy = y - 0.5f, d = std::sqrt(dx * dx + dy * dy);
        if (d > 0.48f) return std::pair<Rgb, float>{{0, 0, 0}, 0.f};
        const bool cross = (std::abs(dx - dy) < 0.07f || std::abs(dx + dy) < 0.07f) && d < 0.3f;
        return opaque(cross ? Rgb{1, 1, 1} : Rgb{0.85f, 0.15f, 0.15f});
    });
}

// A game icon: a rounded tile in the game's colour with a light ring.
std::string icon(Rgb base) {
    return paint(96, 96, [base](float x, float y) {
        const float dx = std::max(std::abs(x - 0.5f) - 0.32f, 0.f), dy = std::max(std::abs(y - 0.5f) - 0.32f, 0.f);
        if (std::sqrt(dx * dx + dy * dy) > 0.14f) return std::pair<Rgb, float>{{0, 0, 0}, 0.f};
        const float r = std::sqrt((x - 0.5f) * (x - 0.5f) + (y - 0.5f) * (y - 0.5f));
        const bool ring = r > 0.22f && r < 0.29f;
        return opaque(ring ? Rgb{0.97f, 0.95f, 0.85f} : Rgb{base.r * (1.1f - 0.4f * y), base.g * (1.1f - 0.4f * y), base.b * (1.1f - 0.4f * y)});
    });
}

struct Game { const char* name; Rgb colour; };
const Game kGames[] = {
    {"Spades Night", {0.2f, 0.35f, 0.8f}},
    {"Gin Harbour", {0.15f, 0.65f, 0.35f}},
    {"Hearts & Co", {0.85f, 0.2f, 0.3f}},
    {"Solitaire Steps", {0.9f, 0.6f, 0.15f}},
    {"Crazy Eights Club", {0.55f, 0.3f, 0.75f}},
};

// Slashes written "\/" as some servers do, so clients must undo the escaping.
std::string escapedSlashes(const std::string& url) {
    std::string out;
    for (char c : url) out += c == '/' ? std::string("\\/") : std::string(1, c);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int port = 8765;
    std::string token;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--port" && i + 1 < argc) port = std::atoi(argv[++i]);
        else if (a == "--token" && i + 1 < argc) token = argv[++i];
        else {
            std::fprintf(stderr, "usage: %s [--port N] [--token T]\n", argv[0]);
            return a == "--help" ? 0 : 2;
        }
    }
    if (port <= 0 || port > 65535) {
        std::fprintf(stderr, "port out of range\n");
        return 2;
    }

    std::map<std::string, std::string> pictures = {{"/pictures/banner.png", banner()},
                                                   {"/pictures/close.png", closeButton()}};
    for (size_t i = 0; i < std::size(kGames); ++i)
        pictures["/pictures/icon" + std::to_string(i + 1) + ".png"] = icon(kGames[i].colour);

    const std::string base = "http://127.0.0.1:" + std::to_string(port);
    using Reply = tonktest::LoopbackServer::Reply;
    auto handler = [&](const tonktest::LoopbackServer::Request& r) -> Reply {
        std::fprintf(stderr, "%s %s\n", r.method.c_str(), r.path.c_str());
        if (r.method == "GET" && r.path == "/check") return {200, "ok"};
        if (r.method == "GET") {
            if (auto it = pictures.find(r.path); it != pictures.end()) return Reply(200, it->second).header("Content-Type", "image/png");
            if (r.path.rfind("/store/", 0) == 0) return {200, "<html><body>Store page " + r.path.substr(7) + "</body></html>"};
            return {404, "not here"};
        }
        const auto form = decodeForm(r.body);
        auto field = [&](const char* k) { auto it = form.find(k); return it == form.end() ? std::string() : it->second; };
        const bool accepted = field("game") == "vantore_table" && field("method") == "post" &&
                              (token.empty() || field("token") == token);
        if (r.path == "/services/more_game") {
            if (!accepted) return {200, R"({"error":true,"data":[]})"};
            std::string data;
            for (size_t i = 0; i < std::size(kGames); ++i) {
                if (i) data += ',';
                data += std::string(R"({"name":")") + kGames[i].name + R"(","icon":")" +
                        escapedSlashes(base + "/pictures/icon" + std::to_string(i + 1) + ".png") + R"(","link":")" +
                        escapedSlashes(base + "/store/game" + std::to_string(i + 1)) + R"("})";
            }
            return {200, R"(<pre>{"error":false,"data":[)" + data + "]}</pre>"};
        }
        if (r.path == "/services/promotional") {
            if (!accepted) return {200, R"({"error":true,"data":{}})"};
            return {200, R"(<pre>{"error":false,"data":{"background_image":")" + escapedSlashes(base + "/pictures/banner.png") +
                             R"(","close_image":")" + escapedSlashes(base + "/pictures/close.png") +
                             R"(","promotional_id":"42","link":")" + escapedSlashes(base + "/store/offer") +
                             R"(","probabilities":"100"}}</pre>)"};
        }
        return {404, "not here"};
    };

    std::unique_ptr<tonktest::LoopbackServer> server;
    try {
        server = std::make_unique<tonktest::LoopbackServer>(handler, port);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    std::printf("cross-promotion stand-in on %s (Ctrl-C stops it)\n", base.c_str());
    std::printf("run the game with: --set promo.host=%s --set probe.url=%s/", base.c_str(), base.c_str());
    if (!token.empty()) std::printf(" --set promo.token=%s", token.c_str());
    std::printf("\n");
    std::fflush(stdout);
    while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return 0;
}
