#include "signal_watch.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace soridora {
namespace {

constexpr char kSignalled = 's', kStop = 'x';
std::atomic<int> signal_pipe{-1};

void pass_on(int) {
    const int saved = errno;
    const int descriptor = signal_pipe.load();
    if (descriptor >= 0 && ::write(descriptor, &kSignalled, 1) < 0) {
        // the pipe is full: the thread has signals enough to read
    }
    errno = saved;
}

void send(int descriptor, char byte) {
    while (::write(descriptor, &byte, 1) < 0 && errno == EINTR) {}
}

}  // namespace

SignalWatch::SignalWatch(std::function<void()> on_signal) {
    if (::pipe2(pipe_, O_CLOEXEC) != 0) throw std::runtime_error(std::string("cannot watch signals: ") + std::strerror(errno));
    // A handler never blocks on a full pipe: a signal already on its way is enough.
    ::fcntl(pipe_[1], F_SETFL, O_NONBLOCK);
    thread_ = std::thread([this, on_signal = std::move(on_signal)] {
        for (char byte = 0;;) {
            const ssize_t got = ::read(pipe_[0], &byte, 1);
            if (got < 0 && errno == EINTR) continue;
            if (got != 1 || byte == kStop) return;
            on_signal();
        }
    });
    signal_pipe = pipe_[1];
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        ::sigaction(kSignals[i], nullptr, &previous_[i]);
        if (previous_[i].sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = pass_on;
        action.sa_flags = SA_RESTART;
        sigemptyset(&action.sa_mask);
        ::sigaction(kSignals[i], &action, nullptr);
    }
}

SignalWatch::~SignalWatch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    signal_pipe = -1;
    ::fcntl(pipe_[1], F_SETFL, 0);
    send(pipe_[1], kStop);
    thread_.join();
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

}  // namespace soridora
