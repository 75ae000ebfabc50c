#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for client tests and local stand-ins: one thread per
// connection, one request per connection, replies chosen by a handler the caller supplies.
// Replies may carry extra headers (a redirect's Location) or a body sent piece by piece without
// a length (a reply that trickles or never ends).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <stdexcept>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace tonktest {

class LoopbackServer {
public:
    struct Request { std::string method, path, contentType, body; };
    struct Reply {
        Reply(int status = 200, std::string body = {}, int delayMs = 0)
            : status(status), body(std::move(body)), delayMs(delayMs) {}
        // A redirect to `location`.
        static Reply redirect(int status, std::string location) {
            Reply r(status);
            r.headers.emplace_back("Location", std::move(location));
            return r;
        }
        // A body of `piece` sent every `delayMs`, `pieces` times (0: for ever).
        static Reply stream(std::string piece, int delayMs, int pieces = 0) {
            Reply r;
            r.piece = std::move(piece);
            r.pieceDelayMs = delayMs;
            r.pieces = pieces;
            return r;
        }
        Reply& header(std::string name, std::string value) {
            headers.emplace_back(std::move(name), std::move(value));
            return *this;
        }

        int status = 200;
        std::string body;
        int delayMs = 0;                                          // before anything is sent
        std::vector<std::pair<std::string, std::string>> headers;  // beside the length
        // When `piece` is set, the body is that piece sent every `pieceDelayMs`, `pieces` times
        // (0: until the client hangs up), with no Content-Length.
        std::string piece;
        int pieceDelayMs = 0;
        int pieces = 0;
    };
    using Handler = std::function<Reply(const Request&)>;

    // Listens on 127.0.0.1:`port` (0: any free port).
    explicit LoopbackServer(Handler handler, int port = 0) : handler_(std::move(handler)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = htons(static_cast<uint16_t>(port));
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) {
            close(fd_);
            throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
        }
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& w : workers_) w.thread.join();
        close(fd_);
    }

    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
    // The same place under the name "localhost": another host to a client comparing names.
    std::string otherHostUrl(const std::string& path) const {
        return "http://localhost:" + std::to_string(port_) + path;
    }
    int port() const { return port_; }
    // Requests received so far.
    std::vector<Request> requests() const {
        std::lock_guard lock(mutex_);
        return seen_;
    }

    // A port on 127.0.0.1 where nothing listens.
    static int closedPort() {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            // Connections that are over are joined, so a long-running server does not pile them up.
            std::erase_if(workers_, [](Worker& w) {
                if (!*w.done) return false;
                w.thread.join();
                return true;
            });
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            auto done = std::make_shared<std::atomic<bool>>(false);
            workers_.push_back({std::thread([this, c, done] {
                                    serve(c);
                                    *done = true;
                                }),
                                done});
        }
    }

    void serve(int c) {
        std::string in;
        char buf[4096];
        size_t headerEnd = std::string::npos;
        size_t need = 0;
        while (!stop_) {
            pollfd p{c, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            ssize_t n = read(c, buf, sizeof buf);
            if (n <= 0) break;
            in.append(buf, static_cast<size_t>(n));
            if (headerEnd == std::string::npos && (headerEnd = in.find("\r\n\r\n")) != std::string::npos) {
                need = headerEnd + 4 + std::stoul(header(in.substr(0, headerEnd), "content-length", "0"));
            }
            if (headerEnd != std::string::npos && in.size() >= need) break;
        }
        if (headerEnd == std::string::npos) {
            close(c);
            return;
        }
        Request req;
        const std::string head = in.substr(0, headerEnd);
        const size_t sp1 = head.find(' '), sp2 = head.find(' ', sp1 + 1);
        req.method = head.substr(0, sp1);
        req.path = head.substr(sp1 + 1, sp2 - sp1 - 1);
        req.contentType = header(head, "content-type", "");
        req.body = in.substr(headerEnd + 4);
        {
            std::lock_guard lock(mutex_);
            seen_.push_back(req);
        }
        Reply reply = handler_(req);
        for (int waited = 0; waited < reply.delayMs && !stop_; waited += 5)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\n";
        for (const auto& [k, v] : reply.headers) out += k + ": " + v + "\r\n";
        if (reply.piece.empty()) out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        out += "Connection: close\r\n\r\n" + reply.body;
        bool open = sendAll(c, out);
        for (int i = 0; open && !reply.piece.empty() && (reply.pieces == 0 || i < reply.pieces) && !stop_; ++i) {
            for (int waited = 0; waited < reply.pieceDelayMs && !stop_; waited += 5)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            open = sendAll(c, reply.piece);
        }
        close(c);
    }

    bool sendAll(int c, const std::string& out) {
        for (size_t sent = 0; sent < out.size();) {
            if (stop_) return false;
            pollfd p{c, POLLOUT, 0};
            if (::poll(&p, 1, 20) <= 0) continue;  // a reader that stalls leaves us free to stop
            ssize_t n = send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
            if (n <= 0) return false;
            sent += static_cast<size_t>(n);
        }
        return true;
    }

    static std::string header(const std::string& head, const std::string& lowerName, const std::string& def) {
        size_t pos = 0;
        while ((pos = head.find("\r\n", pos)) != std::string::npos) {
            pos += 2;
            size_t colon = head.find(':', pos);
            size_t eol = head.find("\r\n", pos);
            if (colon == std::string::npos || (eol != std::string::npos && colon > eol)) continue;
            std::string name = head.substr(pos, colon - pos);
            for (auto& ch : name) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (name == lowerName) {
                size_t v = head.find_first_not_of(' ', colon + 1);
                return head.substr(v, (eol == std::string::npos ? head.size() : eol) - v);
            }
        }
        return def;
    }

    Handler handler_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::vector<Worker> workers_;  // touched by the acceptor only, joined after it
    mutable std::mutex mutex_;
    std::vector<Request> seen_;
};

}  // namespace tonktest
