// The window's keys as HostKeys: a pure function of SDL's key code and
// modifier state, so that it can be tested without a window.
#pragma once

#include <SDL_keyboard.h>

#include <optional>

#include "host_key.h"

namespace soridora {

// Nothing for modifiers alone and keys without a character.
std::optional<HostKey> host_key(SDL_Keycode code, Uint16 modifiers);

}  // namespace soridora
