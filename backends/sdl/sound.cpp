#include "sound.h"

#include <SDL.h>
#include <alsa/asoundlib.h>
#include <libintl.h>

#include <mutex>
#include <vector>

#include "beep.h"
#include "messages.h"
#include "sdl_handles.h"

namespace soridora {
namespace {

// alsa-lib prints its own errors (a missing sound card, say) on stderr;
// SDL reports the same in one line of its own.
void quiet_alsa(const char*, int, const char*, int, const char*, ...) {}

// Never destroyed: the thread that opens the device may still run as the process ends.
struct Device {
    std::mutex lock;
    SDL_AudioDeviceID id = 0;  // 0 until the device is open
    std::vector<Sint16> samples;
};
Device& device = *new Device;
std::once_flag opening;

int open_device(void*) {
    snd_lib_error_set_handler(quiet_alsa);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec wanted{};
        wanted.freq = 48000;
        wanted.format = AUDIO_S16SYS;
        wanted.channels = 1;
        wanted.samples = 1024;
        SDL_AudioSpec got;
        if (const SDL_AudioDeviceID opened = SDL_OpenAudioDevice(nullptr, 0, &wanted, &got, 0)) {
            const std::lock_guard lock(device.lock);
            device.samples = beep::samples(got.freq);
            device.id = opened;
            SDL_PauseAudioDevice(opened, 0);
            return 0;  // open until the process ends
        }
    }
    say(formatted(gettext("no sound device (%s); the beep stays silent"),
                  sdl_reason(N_("none could be opened")).c_str()));
    // Its device watch would wake ten times a second for nothing.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return 0;
}

}  // namespace

void Sound::open() {
    std::call_once(opening, [] {
        // Devices coming and going are nothing to the window: no event for them wakes it.
        SDL_EventState(SDL_AUDIODEVICEADDED, SDL_IGNORE);
        SDL_EventState(SDL_AUDIODEVICEREMOVED, SDL_IGNORE);
        // SDL's own thread, whose data SDL frees when it ends.
        SDL_DetachThread(SDL_CreateThread(open_device, "sound", nullptr));
    });
}

void Sound::beep() {
    const std::lock_guard lock(device.lock);
    if (!device.id) return;
    SDL_ClearQueuedAudio(device.id);
    SDL_QueueAudio(device.id, device.samples.data(), static_cast<Uint32>(device.samples.size() * sizeof(Sint16)));
}

}  // namespace soridora
