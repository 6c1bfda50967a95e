// The window's keys: SDL's key codes and modifiers to the keys the program reads.
#include <gtest/gtest.h>

#include "sdl_keys.h"

namespace soridora {
namespace {

using Kind = HostKey::Kind;

// Each row runs host_key once and compares the whole optional, so kind, character and function
// number must all agree. Shift and Caps Lock each turn a letter into its capital, and together
// they cancel: 'a' with KMOD_CAPS | KMOD_SHIFT is 'a' again. Shift leaves the semicolon as it is.
TEST(WindowKeys, KeyCodesAndModifiersBecomeHostKeys) {
    const struct {
        // SDL gives the same code for a key whether or not Shift is held, so the case of a letter
        // can come only from the modifiers.
        SDL_Keycode code;
        Uint16 modifiers;
        // std::nullopt is for keys that only modify or lock, such as Shift and Num Lock: pressing
        // one counts as no key at all. Kind::Other is still a key, one with no kind of its own,
        // such as Tab or Page Down.
        std::optional<HostKey> expected;
    } cases[] = {
        {SDLK_RETURN, KMOD_NONE, HostKey{Kind::Enter}},
        {SDLK_KP_ENTER, KMOD_NONE, HostKey{Kind::Enter}},
        {SDLK_UP, KMOD_NONE, HostKey{Kind::Up}},
        {SDLK_DOWN, KMOD_SHIFT, HostKey{Kind::Down}},
        {SDLK_LEFT, KMOD_NONE, HostKey{Kind::Left}},
        {SDLK_RIGHT, KMOD_NONE, HostKey{Kind::Right}},
        {SDLK_ESCAPE, KMOD_NONE, HostKey{Kind::Escape}},
        {SDLK_SPACE, KMOD_NONE, HostKey{Kind::Space}},
        {SDLK_PAUSE, KMOD_NONE, HostKey{Kind::Pause}},
        {SDLK_F1, KMOD_NONE, HostKey{Kind::Function, 0, 1}},
        {SDLK_F12, KMOD_NONE, HostKey{Kind::Function, 0, 12}},
        {SDLK_KP_0, KMOD_NONE, HostKey{Kind::Character, '0'}},
        {SDLK_KP_1, KMOD_NONE, HostKey{Kind::Character, '1'}},
        {SDLK_KP_9, KMOD_NUM, HostKey{Kind::Character, '9'}},
        {SDLK_3, KMOD_NONE, HostKey{Kind::Character, '3'}},
        {SDLK_a, KMOD_NONE, HostKey{Kind::Character, 'a'}},
        {SDLK_a, KMOD_LSHIFT, HostKey{Kind::Character, 'A'}},
        {SDLK_a, KMOD_RSHIFT, HostKey{Kind::Character, 'A'}},
        {SDLK_a, KMOD_CAPS, HostKey{Kind::Character, 'A'}},
        {SDLK_a, KMOD_CAPS | KMOD_SHIFT, HostKey{Kind::Character, 'a'}},
        {SDLK_SEMICOLON, KMOD_SHIFT, HostKey{Kind::Character, ';'}},
        {SDLK_PAGEDOWN, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_PAGEUP, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_HOME, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_END, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_TAB, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_BACKSPACE, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_INSERT, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_DELETE, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_KP_PLUS, KMOD_NONE, HostKey{Kind::Other}},
        {SDLK_LSHIFT, KMOD_LSHIFT, std::nullopt},
        {SDLK_NUMLOCKCLEAR, KMOD_NUM, std::nullopt},
        {SDLK_LGUI, KMOD_LGUI, std::nullopt},
        {SDLK_LCTRL, KMOD_LCTRL, std::nullopt},
        {SDLK_RALT, KMOD_RALT, std::nullopt},
        {SDLK_CAPSLOCK, KMOD_CAPS, std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(host_key(c.code, c.modifiers), c.expected) << SDL_GetKeyName(c.code);
}

}  // namespace
}  // namespace soridora
