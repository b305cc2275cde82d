/*
 * Runs the portal servers as a Python child process and fetches pages over a plain socket. Start
 * launches the script, gathers its output until "ready" and takes the addresses from it, so a
 * PortalServer from OnFreePorts has its addresses filled in. The destructor kills the child.
 * HttpGet needs no PortalServer and blocks until the peer closes the connection.
 */
#include "window/support/portal.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QUrl>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace window_testing {

namespace {

constexpr int kStartTimeoutMs = 120000;  // a loaded machine starts Python slowly

}  // namespace

PortalServer PortalServer::OnFreePorts() {
    PortalServer server;
    server.Start();
    return server;
}

void PortalServer::Start() {
    process_ = std::make_unique<QProcess>();
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start("python3", {QString(NEWSTV_SOURCE_DIR) + "/tools/portal_server.py", "--site",
                                QString(NEWSTV_BINARY_DIR) + "/demo-site", "--portal-port", "0",
                                "--maker-port", "0", "--image-port", "0",
                                // A test that dies (a crash) takes its server with it.
                                "--exit-on-stdin-eof"});
    QElapsedTimer clock;
    clock.start();
    QByteArray output;
    // Output can arrive in pieces, so it is gathered and searched as a whole. The short wait in
    // the loop lets the time-out and an early exit of the child be noticed.
    while (!output.contains("ready\n")) {
        if (clock.elapsed() > kStartTimeoutMs || process_->state() == QProcess::NotRunning) {
            throw std::runtime_error("portal server did not start: " + output.toStdString());
        }
        process_->waitForReadyRead(200);
        output += process_->readAllStandardOutput();
    }
    for (const QByteArray& line : output.split('\n')) {
        const QList<QByteArray> parts = line.split(' ');
        // Only a name, one space and an address make two parts; "ready" gives one and is skipped.
        if (parts.size() != 2) continue;
        const std::string address = parts[1].toStdString();
        if (parts[0] == "portal") portal_ = address;
        if (parts[0] == "maker") maker_ = address;
        if (parts[0] == "images") images_ = address;
        if (parts[0] == "dead") dead_ = address;
    }
}

PortalServer::~PortalServer() {
    // Null after a move, so the object moved from leaves the running child alone.
    if (!process_) return;
    process_->kill();
    process_->waitForFinished(5000);
}

std::optional<HttpReply> HttpGet(const std::string& address) {
    const QUrl url(QString::fromStdString(address));
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return std::nullopt;
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(static_cast<uint16_t>(url.port(80)));
    ::inet_pton(AF_INET, url.host().toStdString().c_str(), &peer.sin_addr);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&peer), sizeof peer) != 0) {
        ::close(fd);
        return std::nullopt;
    }
    QString path = url.path(QUrl::FullyEncoded);
    if (path.isEmpty()) path = "/";
    if (url.hasQuery()) path += "?" + url.query(QUrl::FullyEncoded);
    const std::string request =
        "GET " + path.toStdString() + " HTTP/1.0\r\nHost: " + url.host().toStdString() + "\r\n\r\n";
    ::send(fd, request.data(), request.size(), 0);
    std::string raw;
    char chunk[65536];
    // The request asks for no keep-alive, so the end of the reply is the peer closing the
    // connection: recv then returns 0.
    for (ssize_t n; (n = ::recv(fd, chunk, sizeof chunk, 0)) > 0;) raw.append(chunk, n);
    ::close(fd);
    const auto end = raw.find("\r\n\r\n");
    if (end == std::string::npos) return std::nullopt;
    HttpReply reply;
    const std::string head = raw.substr(0, end);
    reply.body = raw.substr(end + 4);
    // "HTTP/1.0 200 OK" is cut after its first space to "200 OK", and atoi stops at the next
    // space, giving 200.
    reply.status = std::atoi(head.substr(head.find(' ') + 1).c_str());
    const auto type = head.find("Content-Type: ");
    if (type != std::string::npos) {
        // The name with its colon and space is 14 characters. For the last header the search for
        // the line end gives npos, and substr stops at the end of head.
        reply.content_type = head.substr(type + 14, head.find("\r\n", type) - type - 14);
    }
    return reply;
}

}  // namespace window_testing
