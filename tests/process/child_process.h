// newstv and the portal servers as child processes of a test, each newstv in
// a home of its own (config, data, state and runtime folders in a scratch
// folder), so that nothing of the machine's user leaks in or out.
#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace process_testing {

// A scratch folder, removed again.
class Scratch {
  public:
    Scratch();
    ~Scratch();
    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Dir(const std::string& name) const;  // made when missing
    std::string Write(const std::string& name, const std::string& text) const;

  private:
    std::filesystem::path path_;
};

// A child process whose output is gathered while the test waits.
class Child {
  public:
    Child() = default;
    Child(Child&&) = default;
    Child& operator=(Child&&) = default;
    ~Child();
    void Start(const QString& program, const QStringList& arguments,
               const QProcessEnvironment& environment, const QString& directory);
    // Gathers output until the condition holds; false when the time ran out.
    bool WaitFor(const std::function<bool()>& condition, int timeout_ms);
    // Waits for the end; false when it did not end in time.
    bool WaitForExit(int timeout_ms);
    void Kill();       // SIGKILL, as a crash would end it
    void Terminate();  // SIGTERM, then SIGKILL if it lingers
    bool Running() const;
    qint64 Pid() const { return process_ ? process_->processId() : 0; }
    int ExitCode() const { return process_->exitCode(); }
    bool Crashed() const { return process_->exitStatus() == QProcess::CrashExit; }
    const std::string& Out() { return Gather(), out_; }
    const std::string& Err() { return Gather(), err_; }

  private:
    void Gather();
    std::unique_ptr<QProcess> process_;
    std::string out_, err_;
};

// newstv with a scratch home. Display: the test's own (Xvfb) or none at all.
class Newstv {
  public:
    enum class Display { None, Inherited };
    explicit Newstv(const Scratch& home);
    QProcessEnvironment Environment(Display display) const;
    // Runs to the end (without a display it cannot open a window).
    Child Run(const QStringList& arguments, Display display = Display::None,
              int timeout_ms = 60000) const;
    void Start(Child& child, const QStringList& arguments,
               const QProcessEnvironment& environment) const;
    std::string ConfigFile() const;  // $XDG_CONFIG_HOME/newstv/newstv.ini
    std::string MovieDir() const;    // its current directory

  private:
    const Scratch& home_;
};

// tools/portal_server.py on free ports, logging every request.
class Portal {
  public:
    explicit Portal(const Scratch& scratch);
    const std::string& PortalUrl() const { return portal_; }
    const std::string& MakerUrl() const { return maker_; }
    const std::string& ImagesUrl() const { return images_; }
    // Requests so far, one per line: "portal GET /path", "maker GET /index.html".
    std::string Requests();
    bool WaitForRequest(const std::string& server, const std::string& path, int timeout_ms);
    // The [show] lines that point newstv at this portal.
    std::string ConfigLines() const;

  private:
    Child child_;
    std::string portal_, maker_, images_;
};

// Lines of text that start with prefix.
int CountLines(const std::string& text, const std::string& prefix);

}  // namespace process_testing
