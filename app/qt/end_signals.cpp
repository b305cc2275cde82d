/*
 * Carries a signal from the handler to the event loop through a pipe, since a handler may call
 * only a few functions and the logging and ending need more. The pipe's ends are shared by the
 * handler and the object, so one EndSignals at a time may exist.
 */
#include "app/qt/end_signals.h"

#include <QCoreApplication>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <string>

#include "kit/application.h"

namespace app::qt {

namespace {

int pipe_ends[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGUSR1, SIGUSR2};

void Caught(int signal) {
    // The interrupted code may be about to read errno, so the handler puts it back.
    const int saved = errno;
    const char byte = static_cast<char>(signal);
    [[maybe_unused]] const auto written = ::write(pipe_ends[1], &byte, 1);
    errno = saved;
}

}  // namespace

EndSignals::EndSignals() {
    if (::pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) != 0) return;  // the default ending then
    notifier_ = std::make_unique<QSocketNotifier>(pipe_ends[0], QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, [] {
        char bytes[16];
        int signal = 0;
        // Reads the pipe dry, or the notifier would fire again; the last signal caught is the one
        // named.
        for (ssize_t got; (got = ::read(pipe_ends[0], bytes, sizeof bytes)) > 0;) {
            signal = bytes[got - 1];
        }
        const char* name = sigabbrev_np(signal);
        if (kit::Application) {
            kit::Log(std::string("show: ended by a signal (SIG") + (name ? name : "?") + ")");
            kit::Application->Terminate();
        } else {
            QCoreApplication::exit(0);
        }
    });
    // Handlers go in last, once the pipe can take their bytes.
    struct sigaction action {};
    action.sa_handler = Caught;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals) ::sigaction(signal, &action, nullptr);
}

EndSignals::~EndSignals() {
    // Handlers are taken out first, so that none writes to a closed descriptor.
    for (const int signal : kSignals) std::signal(signal, SIG_DFL);
    notifier_.reset();
    for (int& end : pipe_ends) {
        if (end >= 0) ::close(end);
        end = -1;
    }
}

}  // namespace app::qt
