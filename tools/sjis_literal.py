#!/usr/bin/env python3
"""Prints a C++ string literal of the Shift-JIS (code page 932) bytes of each argument.

    python3 tools/sjis_literal.py 角柱   ->   "\x8a\x70\x92\x8c"
"""
import sys

for text in sys.argv[1:]:
    print('"' + "".join(f"\\x{b:02x}" for b in text.encode("cp932")) + '"')
