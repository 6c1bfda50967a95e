// The window's keys as HostKeys: a pure function of SDL's key code and
// modifier state, so that it can be tested without a window.
#pragma once

#include <SDL_keyboard.h>

#include <optional>

#include "host_key.h"

namespace soridora {

// Nothing for modifiers and locks alone; keys without a character of their
// own (Page Down, Tab, Home, ...) are Other.
std::optional<HostKey> host_key(SDL_Keycode code, Uint16 modifiers);

}  // namespace soridora
