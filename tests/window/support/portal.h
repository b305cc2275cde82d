// The local portal servers (tools/portal_server.py) as a child process of a
// window test, and a plain HTTP GET to read what they serve.
#pragma once

#include <QProcess>
#include <QString>

#include <optional>
#include <string>

namespace window_testing {

class PortalServer {
  public:
    // Free ports, chosen by the system.
    static PortalServer OnFreePorts();

    PortalServer(PortalServer&&) = default;
    ~PortalServer();

    // "http://127.0.0.1:PORT" of each server, no trailing slash.
    const std::string& Portal() const { return portal_; }
    const std::string& Maker() const { return maker_; }
    const std::string& Images() const { return images_; }
    // An address on loopback where connections are refused.
    const std::string& Dead() const { return dead_; }
    std::string PortalUrl(const std::string& path) const { return portal_ + path; }

  private:
    PortalServer() = default;
    // The three servers on ports the system picks.
    void Start();

    std::unique_ptr<QProcess> process_;
    std::string portal_, maker_, images_, dead_;
};

struct HttpReply {
    int status = 0;
    std::string content_type;
    std::string body;
};

// GET of an "http://host:port/path" address (HTTP/1.0, no redirects).
std::optional<HttpReply> HttpGet(const std::string& url);

}  // namespace window_testing
