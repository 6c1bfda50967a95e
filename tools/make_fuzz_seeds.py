#!/usr/bin/env python3
"""Writes the seed inputs of the key-storm fuzz target: the road to each of
the six animations and back, one byte per key ('0'-'9' are bytes 0-9, Enter
10, Up 11, Down 12, 'a' 18).

    tools/make_fuzz_seeds.py tests/fuzz/corpus
"""
import pathlib
import sys

KEYS = {'Enter': 10, 'Up': 11, 'Down': 12, 'a': 18}
SEEDS = {
    'prism': 'Enter Enter 1 Enter 2 Enter 3 Enter a a a a a a a 5 Enter 3 Enter',
    'cylinder': 'Enter 2 Enter 2 Enter 1 Enter 1 Enter a a a a a a a',
    'pyramid': 'Enter 3 Enter 1 Enter 3 Enter 2 Enter a a a',
    'cone': 'Enter 4 Enter 1 Enter 1 Enter 1 Enter a a a',
    'lifted-prism': '2 Enter Enter 1 Enter 2 Enter 2 Enter a a 3 Enter',
    'lifted-cylinder': '2 Enter 2 Enter 1 Enter 3 Enter 1 Enter a a Up Enter',
    'back-to-main-menu': 'Enter Enter 4 Enter 2 Enter Enter 1 Enter 4 Enter Down Up Up Enter',
}


def encode(tokens):
    return bytes(KEYS[t] if t in KEYS else int(t) for t in tokens.split())


def main():
    folder = pathlib.Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, tokens in SEEDS.items():
        (folder / name).write_bytes(encode(tokens))


if __name__ == '__main__':
    main()
