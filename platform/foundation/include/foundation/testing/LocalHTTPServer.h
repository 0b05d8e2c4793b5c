// LocalHTTPServer: an HTTP server on 127.0.0.1 at a free port, serving the routes that its
// maker sets up, from the object's creation to its end. For tests and benchmarks of URL
// loading; link cpp-httplib.
#pragma once

#include <httplib.h>

#include <atomic>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>

class LocalHTTPServer {
  public:
    // Routes are set before the server starts: cpp-httplib's routing is not thread-safe.
    explicit LocalHTTPServer(const std::function<void(httplib::Server&)>& routes) {
        routes(server_);
        server_.set_logger(
            [this](const httplib::Request&, const httplib::Response&) { ++requestCount_; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        if (port_ <= 0) throw std::runtime_error("cannot bind a local HTTP server");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        // stop() does nothing until the accept loop runs; the socket already listens, so
        // connections made meanwhile wait in its backlog.
        while (!server_.is_running()) std::this_thread::yield();
    }
    LocalHTTPServer(const LocalHTTPServer&) = delete;
    LocalHTTPServer& operator=(const LocalHTTPServer&) = delete;
    ~LocalHTTPServer() {
        server_.stop();
        thread_.join();
    }

    int port() const { return port_; }
    std::string url(std::string_view path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
    }
    // The requests answered so far.
    int requestCount() const { return requestCount_.load(); }

  private:
    httplib::Server server_;
    std::atomic<int> requestCount_{0};
    int port_ = 0;
    std::thread thread_;
};
