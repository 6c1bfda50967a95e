#!/usr/bin/env python3
"""Writes the seed inputs of the key-storm fuzz target and its dictionary of
keys: one byte per key, as tests/storm.cpp reads them ('0'-'9' are bytes
0-9, Enter 10, Up 11, Down 12, Left 14, Right 15, Esc 16, Space 17, 'a' 18,
'Q' 19, F1-F12 100-111, a close request 127; the top bit, written '^'
after a key here, types it ahead, while the program works).

The seeds are the road to each of the six animations, and whole lessons:
several animations in a row through the menus, each watched to its end,
ending with the program's own end; the last seed is a day of lessons.

    tools/make_fuzz_seeds.py tests/fuzz/corpus tests/fuzz/keys.dict
"""
import pathlib
import sys

KEYS = {str(digit): digit for digit in range(10)}
KEYS.update({'Enter': 10, 'Up': 11, 'Down': 12, 'Left': 14, 'Right': 15, 'Esc': 16, 'Space': 17, 'a': 18, 'Q': 19,
             'Close': 127})
KEYS.update({f'F{number}': 99 + number for number in range(1, 13)})
AHEAD = 0x80

# The keys that go on through the stages of each animation to its end.
STAGES = {('line', 'prism'): 7, ('line', 'cylinder'): 3, ('line', 'pyramid'): 7, ('line', 'cone'): 3,
          ('base', 'prism'): 2, ('base', 'cylinder'): 2}
MENU = {'line': 1, 'base': 2}
ITEM = {('line', 'prism'): 1, ('line', 'cylinder'): 2, ('line', 'pyramid'): 3, ('line', 'cone'): 4,
        ('base', 'prism'): 1, ('base', 'cylinder'): 2}
BACK = {'line': 5, 'base': 3}  # the submenu's last item goes back to the main menu
END = '3 Enter'  # the main menu's "終了"


def choose(kind, solid, speed=2, spacing=2, height=2):
    """Picks a solid in its submenu and answers the three questions."""
    return f'{ITEM[kind, solid]} Enter {speed} Enter {spacing} Enter {height} Enter '


def watch(kind, solid, speed=2, spacing=2, height=2, key='a'):
    """Chooses a solid and watches it to its end."""
    return choose(kind, solid, speed, spacing, height) + f'{key} ' * STAGES[kind, solid]


def submenu(kind, *watched):
    return f'{MENU[kind]} Enter ' + ''.join(watched) + f'{BACK[kind]} Enter '


ROADS = {
    'prism': 'Enter Enter 1 Enter 2 Enter 3 Enter a a a a a a a 5 Enter 3 Enter',
    'cylinder': 'Enter 2 Enter 2 Enter 1 Enter 1 Enter a a a a a a a',
    'pyramid': 'Enter 3 Enter 1 Enter 3 Enter 2 Enter a a a',
    'cone': 'Enter 4 Enter 1 Enter 1 Enter 1 Enter a a a',
    'lifted-prism': '2 Enter Enter 1 Enter 2 Enter 2 Enter a a 3 Enter',
    'lifted-cylinder': '2 Enter 2 Enter 1 Enter 3 Enter 1 Enter a a Up Enter',
    'back-to-main-menu': 'Enter Enter 4 Enter 2 Enter Enter 1 Enter 4 Enter Down Up Up Enter',
}


def whole_course(key='a'):
    """Every solid once, at the usual pace."""
    return (submenu('line', *(watch('line', solid, key=key) for solid in ('prism', 'cylinder', 'pyramid', 'cone'))) +
            submenu('base', watch('base', 'prism', key=key), watch('base', 'cylinder', key=key)) + END)


LESSONS = {
    'lesson-whole-course': whole_course(),
    # One solid at every speed, spacing and height, watched with other keys.
    'lesson-one-solid-three-ways': submenu('line', watch('line', 'pyramid', 1, 1, 1, 'Space'),
                                           watch('line', 'pyramid', 2, 3, 2, 'Enter'),
                                           watch('line', 'pyramid', 3, 2, 3, 'Q')) + END,
    # A change of mind: the settings given up for the main menu, then the lifted bases.
    'lesson-change-of-mind': ('1 Enter 2 Enter 1 Enter 4 Enter ' + submenu('base', watch('base', 'cylinder', 3, 1, 3)) +
                              submenu('line', watch('line', 'cone', 1, 3, 1)) +
                              submenu('base', watch('base', 'prism', 1, 1, 1)) + END),
    # The whole course with the keys of the stages typed ahead, while an
    # animation draws (fewer than the 16 keys the program holds).
    'lesson-typed-ahead': whole_course('a^'),
}
# A day of lessons: the program is started again after each.
LESSONS['lessons-in-a-row'] = ''.join(LESSONS[name] + ' ' for name in LESSONS if name != 'lesson-typed-ahead')


def encode(tokens):
    return bytes(KEYS[token.rstrip('^')] | (AHEAD if token.endswith('^') else 0) for token in tokens.split())


def dictionary():
    """Each key typed when asked for and typed ahead, and the road to each animation."""
    lines = []
    for name, byte in KEYS.items():
        for typed, value in (('', byte), ('ahead ', byte | AHEAD)):
            lines.append(f'# {typed}{name}\n"\\x{value:02x}"')
    for (kind, solid) in STAGES:
        road = encode(f'{MENU[kind]} Enter ' + choose(kind, solid))
        lines.append(f'# to the {kind} {solid}\n"' + ''.join(f'\\x{b:02x}' for b in road) + '"')
    return '\n'.join(lines) + '\n'


def main():
    folder, dictionary_file = pathlib.Path(sys.argv[1]), pathlib.Path(sys.argv[2])
    folder.mkdir(parents=True, exist_ok=True)
    for name, tokens in {**ROADS, **LESSONS}.items():
        (folder / name).write_bytes(encode(tokens))
    dictionary_file.write_text(dictionary())


if __name__ == '__main__':
    main()
