// A tiny HTTP/1.1 server on 127.0.0.1 for download tests: fixed answers by
// path, each connection on a thread of its own; all end with the object.
// Names ending in ".localhost" reach it too, since curl resolves them to
// the loopback address itself.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pt::testing {

class LocalHttpServer {
  public:
    struct Answer {
        Answer(int s = 200, std::string b = {}, std::string loc = {}, bool h = false,
               bool u = false)
            : status(s), body(std::move(b)), location(std::move(loc)), held(h), unsized(u) {}
        int status;
        std::string body;
        std::string location;  // for redirects
        bool held;             // answered only after Release()
        bool unsized;          // no Content-Length: the body ends as the connection closes
    };

    LocalHttpServer() {
        listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (listener_ < 0) throw std::runtime_error("socket() failed");
        int yes = 1;
        ::setsockopt(listener_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;  // any free port
        if (::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
            ::listen(listener_, 8) != 0)
            throw std::runtime_error("bind/listen on 127.0.0.1 failed");
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { Serve(); });
    }
    ~LocalHttpServer() {
        stop_ = true;
        Release();
        thread_.join();
        ::close(listener_);
    }
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    int Port() const { return port_; }
    void Set(const std::string& path, Answer answer) {
        std::lock_guard lock(mutex_);
        answers_[path] = std::move(answer);
    }
    // Lets held answers go out.
    void Release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        gate_.notify_all();
    }
    // The Host headers of the requests served so far, in order.
    std::vector<std::string> Hosts() const {
        std::lock_guard lock(mutex_);
        return hosts_;
    }
    // True once a request for `path` has arrived (it may still be held).
    bool WaitForRequest(const std::string& path, std::chrono::seconds timeout) {
        std::unique_lock lock(mutex_);
        return arrived_.wait_for(lock, timeout, [&] { return seen_.count(path) > 0; });
    }

  private:
    void Serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            int client = ::accept(listener_, nullptr, nullptr);
            if (client < 0) continue;
            // Each connection on its own thread, so a held answer blocks no other.
            connections_.emplace_back([this, client] {
                Handle(client);
                ::close(client);
            });
        }
        for (auto& t : connections_) t.join();
    }
    void Handle(int client) {
        std::string request;
        char buf[4096];
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (request.find("\r\n\r\n") == std::string::npos &&
               std::chrono::steady_clock::now() < deadline && !stop_) {
            pollfd p{client, POLLIN, 0};
            if (::poll(&p, 1, 50) <= 0) continue;
            ssize_t n = ::recv(client, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.append(buf, static_cast<size_t>(n));
        }
        size_t sp1 = request.find(' ');
        size_t sp2 = request.find(' ', sp1 + 1);
        if (sp1 == std::string::npos || sp2 == std::string::npos) return;
        std::string path = request.substr(sp1 + 1, sp2 - sp1 - 1);
        std::string host;
        if (size_t h = request.find("\r\nHost: "); h != std::string::npos)
            host = request.substr(h + 8, request.find("\r\n", h + 8) - h - 8);
        Answer answer{404, "not here", "", false};
        {
            std::unique_lock lock(mutex_);
            hosts_.push_back(host);
            seen_[path] = true;
            arrived_.notify_all();
            if (auto it = answers_.find(path); it != answers_.end()) answer = it->second;
            if (answer.held)
                gate_.wait_for(lock, std::chrono::seconds(30), [this] { return released_; });
        }
        std::string head = "HTTP/1.1 " + std::to_string(answer.status) + " X\r\n";
        if (!answer.unsized)
            head += "Content-Length: " + std::to_string(answer.body.size()) + "\r\n";
        head += "Connection: close\r\n";
        if (!answer.location.empty()) head += "Location: " + answer.location + "\r\n";
        std::string out = head + "\r\n" + answer.body;
        size_t sent = 0;
        while (sent < out.size()) {
            ssize_t n = ::send(client, out.data() + sent, out.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<size_t>(n);
        }
    }

    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    mutable std::mutex mutex_;
    std::condition_variable gate_, arrived_;
    bool released_ = false;
    std::map<std::string, Answer> answers_;
    std::map<std::string, bool> seen_;
    std::vector<std::string> hosts_;
    std::vector<std::thread> connections_;  // only touched by the serving thread
    std::thread thread_;
};

}  // namespace pt::testing
