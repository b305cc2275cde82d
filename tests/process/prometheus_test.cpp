// The monitoring kit in a real Prometheus server: the show writes its metrics
// file, a node exporter's textfile collector publishes it, a Prometheus
// server on loopback scrapes it every 5 s with the kit's alert rules loaded.
// While the show runs no alert fires; with the scroll display's renderer
// stopped (SIGSTOP) the frozen alert fires, naming the view, and once the
// renderer runs again (SIGCONT) it resolves. Skipped where Debian's
// prometheus and prometheus-node-exporter are not installed.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "process/child_process.h"

namespace process_testing {
namespace {

namespace fs = std::filesystem;
using Display = Newstv::Display;

constexpr int kStartMs = 120000;    // WebEngine, Prometheus, on a busy machine
constexpr int kArticleMs = 300000;  // the front page steady, the headlines, an article shown
constexpr int kQuietMs = 60000;     // the show watched running normally
// A minute without frames, the next metrics file (30 s), the scrape and the
// rule's wait, on a busy machine.
constexpr int kFireMs = 480000;
// The frozen alert's wait here, for the two minutes of the kit's rule: what
// is tried in a real server is the rule's expression, labels and resolving;
// its duration is tried by the rule tests (monitoring/check.sh).
constexpr std::string_view kFrozenWait = "for: 20s";
constexpr int kResolveMs = 180000;
const char* const kPrometheus = "/usr/bin/prometheus";
const char* const kNodeExporter = "/usr/bin/prometheus-node-exporter";

// A port free on loopback now.
int FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
        port = ntohs(address.sin_port);
    }
    ::close(fd);
    return port;
}

// GET on loopback; "" when nothing answered.
std::string Get(const std::string& url) {
    QProcess curl;
    curl.start("curl", {"-s", "--max-time", "10", QString::fromStdString(url)});
    if (!curl.waitForFinished(20000)) return "";
    return curl.readAllStandardOutput().toStdString();
}

// The kit's alert rules with the frozen alert's wait shortened; empty when
// the file does not read as expected.
std::string RulesWithShortFrozenWait() {
    std::ifstream in(NEWSTV_SOURCE_DIR "/monitoring/newstv-alerts.yml", std::ios::binary);
    std::string rules((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto alert = rules.find("- alert: NewstvWindowFrozen");
    const auto wait = rules.find("for: 2m", alert);
    const auto next = rules.find("- alert:", alert + 1);
    if (alert == std::string::npos || wait == std::string::npos || wait > next) return {};
    return rules.replace(wait, std::string_view("for: 2m").size(), kFrozenWait);
}

struct Alert {
    std::string name, state, window, view;
};

// The alerts Prometheus holds now (pending or firing).
std::vector<Alert> Alerts(int port) {
    const std::string body = Get("http://127.0.0.1:" + std::to_string(port) + "/api/v1/alerts");
    const QJsonArray alerts = QJsonDocument::fromJson(QByteArray::fromStdString(body))
                                  .object()["data"]
                                  .toObject()["alerts"]
                                  .toArray();
    std::vector<Alert> result;
    for (const QJsonValue& value : alerts) {
        const QJsonObject labels = value.toObject()["labels"].toObject();
        result.push_back({labels["alertname"].toString().toStdString(),
                          value.toObject()["state"].toString().toStdString(),
                          labels["window"].toString().toStdString(),
                          labels["view"].toString().toStdString()});
    }
    return result;
}

std::string Describe(const std::vector<Alert>& alerts) {
    std::string text;
    for (const Alert& a : alerts) {
        text += a.name + " " + a.state + " " + a.window + "/" + a.view + "\n";
    }
    return text.empty() ? "no alerts" : text;
}

TEST(MonitoringKit, TheFrozenAlertFiresInPrometheusForAStoppedArticleAndResolves) {
    if (!fs::exists(kPrometheus) || !fs::exists(kNodeExporter)) {
        GTEST_SKIP() << "Debian's prometheus and prometheus-node-exporter are not installed "
                        "(scripts/setup.sh installs them): the kit is not run in a real server";
    }
    Scratch scratch;
    Newstv newstv(scratch);
    Portal portal(scratch);
    const fs::path textfiles = scratch.Dir("node-exporter");
    scratch.Write("config/newstv/newstv.ini", "[show]\n" + portal.ConfigLines() + "metrics-file=" +
                                                  (textfiles / "newstv.prom").string() + "\n");

    const int exporter_port = FreePort();
    Child exporter;
    exporter.Start(kNodeExporter,
                   {"--web.listen-address=127.0.0.1:" + QString::number(exporter_port),
                    "--collector.disable-defaults", "--collector.textfile",
                    "--collector.textfile.directory=" + QString::fromStdString(textfiles.string())},
                   QProcessEnvironment::systemEnvironment(),
                   QString::fromStdString(scratch.Path()));
    const int prometheus_port = FreePort();
    const std::string rules = RulesWithShortFrozenWait();
    ASSERT_FALSE(rules.empty()) << "the frozen alert's rule is not as this test knows it";
    scratch.Write("newstv-alerts.yml", rules);
    scratch.Write("prometheus.yml",
                  "global:\n  scrape_interval: 5s\n  evaluation_interval: 5s\n"
                  "rule_files:\n  - " +
                      (scratch.Path() / "newstv-alerts.yml").string() +
                      "\n"
                      "scrape_configs:\n  - job_name: newstv-screens\n    static_configs:\n"
                      "      - targets: ['127.0.0.1:" +
                      std::to_string(exporter_port) + "']\n");
    Child prometheus;
    prometheus.Start(
        kPrometheus,
        {"--config.file=" + QString::fromStdString((scratch.Path() / "prometheus.yml").string()),
         "--storage.tsdb.path=" + QString::fromStdString(scratch.Dir("tsdb").string()),
         "--web.listen-address=127.0.0.1:" + QString::number(prometheus_port)},
        QProcessEnvironment::systemEnvironment(), QString::fromStdString(scratch.Path()));
    const std::string ready = "http://127.0.0.1:" + std::to_string(prometheus_port) + "/-/ready";
    ASSERT_TRUE(
        prometheus.WaitFor([&] { return Get(ready).find("Ready") != std::string::npos; }, kStartMs))
        << prometheus.Err();

    Child show;
    newstv.Start(show, {}, newstv.Environment(Display::Inherited));
    ASSERT_TRUE(show.WaitFor(
        [&] { return show.Err().find("show: article shown") != std::string::npos; }, kArticleMs))
        << show.Err();
    // Scraped: Prometheus sees the show's frame series.
    const std::string query = "http://127.0.0.1:" + std::to_string(prometheus_port) +
                              "/api/v1/query?query=newstv_window_frozen";
    ASSERT_TRUE(show.WaitFor([&] { return Get(query).find("scroll_display") != std::string::npos; },
                             kQuietMs * 2))
        << Get(query) << exporter.Err();

    // Running normally: no alert, pending or firing.
    std::vector<Alert> alerts;
    show.WaitFor(
        [&] {
            alerts = Alerts(prometheus_port);
            return !alerts.empty();
        },
        kQuietMs);
    EXPECT_TRUE(alerts.empty()) << Describe(alerts) << show.Err();

    // The scroll display's renderer stops: the article is frozen on screen.
    const std::string& err = show.Err();
    const std::string pid_line = "web view Form1.WebBrowser2: renderer pid ";
    const auto at = err.rfind(pid_line);
    ASSERT_NE(at, std::string::npos) << err;
    const pid_t pid = static_cast<pid_t>(std::atol(err.c_str() + at + pid_line.size()));
    ASSERT_GT(pid, 0);
    auto firing = [&] {
        alerts = Alerts(prometheus_port);
        for (const Alert& a : alerts) {
            if (a.name == "NewstvWindowFrozen" && a.state == "firing") return true;
        }
        return false;
    };
    ::kill(pid, SIGSTOP);
    const bool fired = show.WaitFor(firing, kFireMs);
    ::kill(pid, SIGCONT);
    ASSERT_TRUE(fired) << Describe(alerts) << show.Err();
    for (const Alert& a : alerts) {
        if (a.name != "NewstvWindowFrozen") continue;
        EXPECT_EQ(a.window, "main");
        EXPECT_EQ(a.view, "scroll_display");
    }

    // Drawing again: the alert resolves.
    EXPECT_TRUE(show.WaitFor([&] { return !firing(); }, kResolveMs)) << Describe(alerts);
    EXPECT_NE(show.Err().find("frames: main window's scroll display draws again"),
              std::string::npos)
        << show.Err();
    show.Terminate();
    EXPECT_FALSE(show.Crashed()) << show.Err();
}

}  // namespace
}  // namespace process_testing

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
