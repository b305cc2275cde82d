/*
 * Runs the real program and a Python portal server as child processes and collects what they
 * print. Scratch gives them a folder of their own, which it deletes at the end, so it must outlive
 * the processes that use it. Child wraps the QProcess; its output reaches Out and Err only through
 * Gather, which the waiting and killing calls run. Newstv builds the program's environment from
 * folders in the scratch, and Portal starts the server and reads its addresses from its output.
 */
#include "process/child_process.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <stdexcept>

namespace process_testing {

namespace fs = std::filesystem;

constexpr int kPortalStartMs = 60000;

Scratch::Scratch() {
    static std::atomic<int> counter{0};
    // The process id keeps test programs that run side by side apart, and the counter keeps
    // several scratches in one program apart. A folder left by an earlier process with the same id
    // is emptied first.
    path_ = fs::temp_directory_path() /
            ("newstv-process-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::remove_all(path_);
    fs::create_directories(path_);
}

Scratch::~Scratch() {
    std::error_code ec;
    // The error code form is used because an exception must not leave a destructor.
    fs::remove_all(path_, ec);
}

fs::path Scratch::Dir(const std::string& name) const {
    fs::create_directories(path_ / name);
    return path_ / name;
}

std::string Scratch::Write(const std::string& name, const std::string& text) const {
    // The name may hold folders, as "config/newstv/newstv.ini" does; they are made on the way. The
    // stream is a temporary and closes at the end of its statement, so the file is complete when
    // the path is returned.
    const fs::path file = path_ / name;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
    return file.string();
}

Child::~Child() {
    // process_ is null when the child was never started.
    if (process_ && process_->state() != QProcess::NotRunning) Kill();
}

void Child::Start(const QString& program, const QStringList& arguments,
                  const QProcessEnvironment& environment, const QString& directory) {
    process_ = std::make_unique<QProcess>();
    process_->setProcessEnvironment(environment);
    process_->setWorkingDirectory(directory);
    process_->start(program, arguments);
    if (!process_->waitForStarted(30000)) {
        throw std::runtime_error("cannot start " + program.toStdString());
    }
}

// Each read takes only what is new out of the QProcess, so the texts must be appended to, not
// replaced.
void Child::Gather() {
    if (!process_) return;
    out_ += process_->readAllStandardOutput().toStdString();
    err_ += process_->readAllStandardError().toStdString();
}

bool Child::Running() const {
    return process_ && process_->state() != QProcess::NotRunning;
}

// The condition is tested after fresh output is gathered and before the clock is looked at, so it
// gets at least one try even with a timeout of 0. The end of the child does not end the wait; the
// time may run over by about one 100 ms step.
bool Child::WaitFor(const std::function<bool()>& condition, int timeout_ms) {
    QElapsedTimer clock;
    clock.start();
    while (true) {
        Gather();
        if (condition()) return true;
        if (clock.elapsed() > timeout_ms) return false;
        if (Running()) {
            process_->waitForReadyRead(100);
        } else {
            // With no process running, waitForReadyRead would return at once and the loop would
            // spin.
            QThread::msleep(100);
        }
        QCoreApplication::processEvents();
    }
}

bool Child::WaitForExit(int timeout_ms) {
    const bool ended = WaitFor([this] { return !Running(); }, timeout_ms);
    // Takes in output that came after the last read of the loop.
    Gather();
    return ended;
}

// Needs a child that was started, since process_ is used unchecked; Terminate needs the same.
void Child::Kill() {
    process_->kill();
    process_->waitForFinished(30000);
    Gather();
}

void Child::Terminate() {
    process_->terminate();
    // Terminate only asks the child to end; one that is still there after 30 seconds is killed.
    if (!process_->waitForFinished(30000)) Kill();
    Gather();
}

Newstv::Newstv(const Scratch& home) : home_(home) {
    // The runtime folder is private to its user, as the system makes it.
    fs::permissions(home_.Dir("runtime"), fs::perms::owner_all, fs::perm_options::replace);
    home_.Dir("movies");
}

// Starts from the test's own environment and moves the home and XDG folders into the scratch, so a
// run does not pick up the user's settings from there. Folders are made as they are named.
QProcessEnvironment Newstv::Environment(Display display) const {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    auto folder = [this](const char* name) {
        return QString::fromStdString(home_.Dir(name).string());
    };
    environment.insert("HOME", folder("home"));
    environment.insert("XDG_CONFIG_HOME", folder("config"));
    environment.insert("XDG_DATA_HOME", folder("data"));
    environment.insert("XDG_STATE_HOME", folder("state"));
    environment.insert("XDG_CACHE_HOME", folder("cache"));
    environment.insert("XDG_RUNTIME_DIR", folder("runtime"));
    environment.remove("WAYLAND_DISPLAY");
    environment.remove("NEWSTV_RUFFLE_DIR");
    environment.remove("NEWSTV_SHOW_CLOCK_FILE");  // the system clock unless a test sets one
    // Chromium, inside Qt WebEngine, refuses to run as root with its sandbox on.
    if (::getuid() == 0) environment.insert("QTWEBENGINE_DISABLE_SANDBOX", "1");
    if (display == Display::None) {
        // QT_QPA_PLATFORM goes too, or a platform such as offscreen set for the tests would still
        // give the child a screen.
        environment.remove("DISPLAY");
        environment.remove("QT_QPA_PLATFORM");
    }
    return environment;
}

void Newstv::Start(Child& child, const QStringList& arguments,
                   const QProcessEnvironment& environment) const {
    child.Start(NEWSTV_PROGRAM, arguments, environment, QString::fromStdString(MovieDir()));
}

Child Newstv::Run(const QStringList& arguments, Display display, int timeout_ms) const {
    Child child;
    Start(child, arguments, Environment(display));
    // A child that overstays is killed but still returned, with the output it gave until then.
    if (!child.WaitForExit(timeout_ms)) child.Kill();
    return child;
}

std::string Newstv::ConfigFile() const {
    // Must match the XDG_CONFIG_HOME folder that Environment sets. The path is only named here;
    // nothing is created.
    return (home_.Path() / "config" / "newstv" / "newstv.ini").string();
}

std::string Newstv::MovieDir() const {
    return home_.Dir("movies").string();
}

Portal::Portal(const Scratch& scratch) {
    child_.Start("python3",
                 {QString(NEWSTV_SOURCE_DIR) + "/tools/portal_server.py", "--site",
                  QString::fromStdString((scratch.Path() / "site").string()), "--portal-port", "0",
                  "--maker-port", "0", "--image-port", "0", "--verbose", "--exit-on-stdin-eof"},
                 QProcessEnvironment::systemEnvironment(), QString(NEWSTV_SOURCE_DIR));
    // The addresses are cut out of the output right after this wait, so the server has to print
    // them before "ready".
    if (!child_.WaitFor([this] { return child_.Out().find("ready\n") != std::string::npos; },
                        kPortalStartMs)) {
        throw std::runtime_error("portal server did not start: " + child_.Err());
    }
    const std::string& out = child_.Out();
    auto address = [&out](const std::string& name) {
        const auto at = out.find(name + " http://");
        // Skips the name and one space and stops before the line's end: for "maker" the text
        // starts 6 characters in.
        return out.substr(at + name.size() + 1, out.find('\n', at) - at - name.size() - 1);
    };
    portal_ = address("portal");
    maker_ = address("maker");
    images_ = address("images");
}

// Reduces the server's log to one line a request: portal "GET /x HTTP/1.1" becomes portal GET /x.
// Lines without a quoted request are left out. The whole log is read again on each call, so
// earlier requests stay in the result.
std::string Portal::Requests() {
    std::string requests;
    const std::string& err = child_.Err();
    for (std::size_t at = 0; at < err.size();) {
        const std::size_t end = std::min(err.find('\n', at), err.size());
        const std::string line = err.substr(at, end - at);
        const auto quote = line.find(" \"");
        const auto http = line.find(" HTTP/");
        if (quote != std::string::npos && http != std::string::npos && http > quote) {
            requests +=
                line.substr(0, quote) + " " + line.substr(quote + 2, http - quote - 2) + "\n";
        }
        at = end + 1;
    }
    return requests;
}

bool Portal::WaitForRequest(const std::string& server, const std::string& path, int timeout_ms) {
    // The line end makes the path match whole, so waiting for "/index" is not met by
    // "/index.html".
    const std::string wanted = server + " GET " + path + "\n";
    return child_.WaitFor([&] { return Requests().find(wanted) != std::string::npos; }, timeout_ms);
}

// The ports are chosen anew for each server, so these lines must come from the running one.
std::string Portal::ConfigLines() const {
    return "news-home-url=" + portal_ + "\nadvert-page-url=" + maker_ +
           "/index.html\nchannel-page-url=" + maker_ +
           "/indexauto.html\npopup-title-marker=" + images_ + "/\n";
}

// Counts lines that begin with the prefix: "a\nab\nb" with "a" gives 2. The last line needs no
// line end, and an empty text gives 0.
int CountLines(const std::string& text, const std::string& prefix) {
    int count = 0;
    for (std::size_t at = 0; at < text.size();) {
        if (text.compare(at, prefix.size(), prefix) == 0) ++count;
        const auto end = text.find('\n', at);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return count;
}

}  // namespace process_testing
