// Shift-JIS text as the program stores it: byte strings in which a lead byte
// (0x81-0x9F, 0xE0-0xFC) and the byte after it form one two-cell character and
// every other byte is a one-cell character.  Width follows the byte count.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace soridora {

bool is_lead_byte(std::uint8_t byte);

struct SjisChar {
    std::uint16_t code;  // the byte, or lead << 8 | trail
    int cells;           // 1 or 2
};

// Reads the character at text[pos] and advances pos past it.  A lead byte at the
// very end of the text stands alone as a one-cell character.
SjisChar next_char(std::string_view text, std::size_t& pos);

// Unicode scalar of a character, or 0 when code page 932 has none for it.
std::uint32_t unicode_of(std::uint16_t code);

// Appends a Unicode scalar to `out` in UTF-8.
void append_utf8(std::string& out, std::uint32_t scalar);

// The text as UTF-8 for traces: bytes below 0x20, '"', '\\' and bytes that
// decode to nothing are written as \xNN.
std::string trace_text(std::string_view sjis);

// Every one-byte character that has a two-byte twin becomes that twin; the rest
// stays as it was.
std::string to_full_width(std::string_view sjis);

// Every two-byte character that has a one-byte twin becomes that twin.
std::string to_one_byte(std::string_view sjis);

}  // namespace soridora
