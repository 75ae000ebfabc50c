#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 for client tests: one thread per connection, one request
// per connection, replies chosen by a handler the test supplies.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tonktest {

class LoopbackServer {
public:
    struct Request { std::string method, path, contentType, body; };
    struct Reply { int status = 200; std::string body; int delayMs = 0; };
    using Handler = std::function<Reply(const Request&)>;

    explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        if (bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || listen(fd_, 16) != 0) std::abort();
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LoopbackServer() {
        stop_ = true;
        acceptor_.join();
        for (auto& t : workers_) t.join();
        close(fd_);
    }

    // "http://127.0.0.1:PORT" + path.
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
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
            int c = accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            workers_.emplace_back([this, c] { serve(c); });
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
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " X\r\nContent-Length: " +
                          std::to_string(reply.body.size()) + "\r\nConnection: close\r\n\r\n" + reply.body;
        for (size_t sent = 0; sent < out.size() && !stop_;) {
            ssize_t n = send(c, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        close(c);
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
    std::vector<std::thread> workers_;  // touched by the acceptor only, joined after it
    mutable std::mutex mutex_;
    std::vector<Request> seen_;
};

}  // namespace tonktest
