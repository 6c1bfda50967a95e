// Termination signals handed to a thread of their own, where the window can
// do what a signal handler may not: push a close request into SDL's queue.
// A program blocked where it never reads that request (a display that does
// not answer) still ends: at a second signal, or when the first is not
// answered in time.
#pragma once

#include <chrono>
#include <csignal>
#include <functional>
#include <thread>

#include "descriptor.h"

namespace soridora {

class SignalWatch {
public:
    // How long a close request may take before the signal ends the program itself.
    static constexpr std::chrono::seconds kAnswerTime{3};

    // While the watch lives, each hang-up, interrupt, quit or terminate
    // signal calls `close` on the watch's thread, which returns false where
    // there is nothing to close yet.  The signal then ends the program at
    // once, as it would have without the watch: through the handler from
    // before, which removes files left unfinished.  A signal ignored when
    // the watch began (nohup) stays ignored.  The handlers from before come
    // back when it ends.  One watch at a time.
    explicit SignalWatch(std::function<bool()> close);
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

private:
    static constexpr int kSignals[] = {SIGHUP, SIGINT, SIGQUIT, SIGTERM};

    [[noreturn]] void end_by(int signal);

    Descriptor reading_, writing_;  // the pipe of the handler's signal numbers to the thread
    struct sigaction previous_[std::size(kSignals)] = {};
    std::thread thread_;
};

}  // namespace soridora
