/*
 * Sorts an SDL key code into a HostKey by trying groups in turn: named keys, function keys, keypad
 * digits, printable ASCII, then whatever is left. The modifiers matter only for the case of
 * letters.
 */
#include "sdl_keys.h"

namespace soridora {

std::optional<HostKey> host_key(SDL_Keycode code, Uint16 modifiers) {
    using Kind = HostKey::Kind;
    switch (code) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return HostKey{Kind::Enter};
        case SDLK_UP: return HostKey{Kind::Up};
        case SDLK_DOWN: return HostKey{Kind::Down};
        case SDLK_LEFT: return HostKey{Kind::Left};
        case SDLK_RIGHT: return HostKey{Kind::Right};
        case SDLK_ESCAPE: return HostKey{Kind::Escape};
        case SDLK_SPACE: return HostKey{Kind::Space};
        case SDLK_PAUSE: return HostKey{Kind::Pause};
        default: break;
    }
    // Counted from 1: F5 lies 4 past F1 and gives 5.
    if (code >= SDLK_F1 && code <= SDLK_F12) return HostKey{Kind::Function, 0, int(code - SDLK_F1) + 1};
    if (code >= SDLK_KP_1 && code <= SDLK_KP_9) return HostKey{Kind::Character, char('1' + (code - SDLK_KP_1))};
    // SDL numbers keypad 0 after keypad 9, so the range above cannot cover it.
    if (code == SDLK_KP_0) return HostKey{Kind::Character, '0'};
    if (code > ' ' && code < 0x7F) {
        char character = static_cast<char>(code);
        // Shift and Caps Lock cancel out: both held give 'a', either alone 'A'. Only letters
        // change, so Shift with 2 still gives '2'.
        const bool upper = ((modifiers & KMOD_SHIFT) != 0) != ((modifiers & KMOD_CAPS) != 0);
        if (upper && character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
        return HostKey{Kind::Character, character};
    }
    switch (code) {  // modifiers and locks alone give nothing
        case SDLK_LSHIFT: case SDLK_RSHIFT: case SDLK_LCTRL: case SDLK_RCTRL: case SDLK_LALT: case SDLK_RALT:
        case SDLK_LGUI: case SDLK_RGUI: case SDLK_MODE: case SDLK_CAPSLOCK: case SDLK_NUMLOCKCLEAR:
        case SDLK_SCROLLLOCK: case SDLK_UNKNOWN: return std::nullopt;
        default: return HostKey{Kind::Other};
    }
}

}  // namespace soridora
