#include "signal_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>
#include <string>

#include "messages.h"

namespace soridora {
namespace {

constexpr char kStop = 0;  // no signal has number 0
std::atomic<int> signal_pipe{-1};

void pass_on(int signal) {
    const int saved = errno;
    const int descriptor = signal_pipe.load();
    const char byte = static_cast<char>(signal);
    if (descriptor >= 0 && ::write(descriptor, &byte, 1) < 0) {
        // the pipe is full: the thread has signals enough to read
    }
    errno = saved;
}

void send(int descriptor, char byte) {
    while (::write(descriptor, &byte, 1) < 0 && errno == EINTR) {}
}

// The next byte from the pipe within `timeout` (none: however long it
// takes); nothing when the time passed first.
std::optional<char> next_byte(int descriptor, std::optional<std::chrono::milliseconds> timeout) {
    pollfd readable{descriptor, POLLIN, 0};
    for (;;) {
        const int ready = ::poll(&readable, 1, timeout ? static_cast<int>(timeout->count()) : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready == 0) return std::nullopt;
        char byte = kStop;
        const ssize_t got = ::read(descriptor, &byte, 1);
        if (got < 0 && errno == EINTR) continue;
        return got == 1 ? byte : kStop;
    }
}

}  // namespace

SignalWatch::SignalWatch(std::function<bool()> close) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0)
        throw std::runtime_error(formatted(gettext("cannot watch signals: %s"), std::strerror(errno)));
    reading_ = Descriptor(ends[0]);
    writing_ = Descriptor(ends[1]);
    // A handler never blocks on a full pipe: a signal already on its way is enough.
    ::fcntl(writing_.get(), F_SETFL, O_NONBLOCK);
    thread_ = std::thread([this, close = std::move(close)] {
        const std::optional<char> first = next_byte(reading_.get(), std::nullopt);
        if (!first || *first == kStop) return;
        if (!close()) end_by(*first);
        const std::optional<char> second = next_byte(reading_.get(), kAnswerTime);
        if (second && *second == kStop) return;
        end_by(second.value_or(*first));
    });
    signal_pipe = writing_.get();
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

void SignalWatch::end_by(int signal) {
    for (std::size_t i = 0; i < std::size(kSignals); ++i)
        if (kSignals[i] == signal) ::sigaction(signal, &previous_[i], nullptr);
    ::raise(signal);
    ::signal(signal, SIG_DFL);  // a handler from before that returned
    ::raise(signal);
    std::_Exit(128 + signal);
}

SignalWatch::~SignalWatch() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) ::sigaction(kSignals[i], &previous_[i], nullptr);
    signal_pipe = -1;
    ::fcntl(writing_.get(), F_SETFL, 0);
    send(writing_.get(), kStop);
    thread_.join();
}

}  // namespace soridora
