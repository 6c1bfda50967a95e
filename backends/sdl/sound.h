// The beep, through SDL's audio.  The sound device is opened on a thread of
// its own, once for the whole run, so that no window waits for it: neither
// while a device opens nor, where none opens, while SDL's audio stops again
// (its device watch takes a tenth of a second to end).  A beep asked for
// before the device is open stays silent.
#pragma once

namespace soridora {

class Sound {
public:
    // Starts opening the sound device, the first time it is called; to be
    // called once SDL's video is running.
    static void open();
    // Plays the beep (beep.h) from its start, where a device is open.
    static void beep();
};

}  // namespace soridora
