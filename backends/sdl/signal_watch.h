// Termination signals handed to a thread of their own, where the window can
// do what a signal handler may not: push a close request into SDL's queue.
#pragma once

#include <csignal>
#include <functional>
#include <thread>

namespace soridora {

class SignalWatch {
public:
    // While the watch lives, each hang-up, interrupt, quit or terminate
    // signal calls `on_signal` on the watch's thread; a signal ignored when
    // the watch began (nohup) stays ignored.  The handlers from before come
    // back when it ends.  One watch at a time.
    explicit SignalWatch(std::function<void()> on_signal);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    static constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

    int pipe_[2] = {-1, -1};  // the handler's bytes to the thread
    struct sigaction previous_[std::size(kSignals)] = {};
    std::thread thread_;
};

}  // namespace soridora
