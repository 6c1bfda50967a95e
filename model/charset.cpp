/*
 * Walks Shift-JIS strings one character at a time and converts them to UTF-8 or between one-byte
 * and two-byte forms. Each conversion loops over next_char, which moves the position on by one or
 * two bytes, and looks the resulting code up in generated tables. The width tables are built on
 * first use, shared by both width conversions and only read afterwards.
 */
#include "charset.h"

#include <array>
#include <unordered_map>

#include "font_data.h"

namespace soridora {
namespace {

struct Tables {
    std::array<std::uint16_t, 256> full_width{};  // one byte -> two-byte twin, 0 when none
    std::unordered_map<std::uint16_t, std::uint8_t> one_byte;

    Tables() {
        for (std::size_t i = 0; i < font_data::kWidthPairCount; ++i) {
            const auto& pair = font_data::kWidthPairs[i];
            // If a byte occurs in several pairs the last one wins here, while emplace keeps the
            // first pair for a repeated two-byte code.
            full_width[pair.one_byte] = pair.two_byte;
            one_byte.emplace(pair.two_byte, pair.one_byte);
        }
    }
};

const Tables& tables() {
    static const Tables instance;
    return instance;
}

void append_escaped(std::string& out, std::uint8_t byte) {
    static const char digits[] = "0123456789abcdef";
    out += "\\x";
    out += digits[byte >> 4];
    out += digits[byte & 15];
}

void append_code(std::string& out, std::uint16_t code) {
    // Codes up to 0xFF go out as a single byte, so no zero lead byte gets into the string.
    if (code > 0xFF) out += static_cast<char>(code >> 8);
    out += static_cast<char>(code & 0xFF);
}

}  // namespace

bool is_lead_byte(std::uint8_t byte) {
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

// pos must be below text.size() on entry. The trail byte is taken whatever its value; unicode_of
// gives 0 for a pair whose trail is out of range.
SjisChar next_char(std::string_view text, std::size_t& pos) {
    const auto lead = static_cast<std::uint8_t>(text[pos++]);
    if (is_lead_byte(lead) && pos < text.size()) {
        const auto trail = static_cast<std::uint8_t>(text[pos++]);
        return {static_cast<std::uint16_t>(lead << 8 | trail), 2};
    }
    return {lead, 1};
}

std::uint32_t unicode_of(std::uint16_t code) {
    if (code <= 0xFF) return font_data::kOneByteScalars[code];
    const int lead = code >> 8, trail = code & 0xFF;
    // Rejecting these bytes keeps both indices below inside the 60 by 188 table.
    if (!is_lead_byte(static_cast<std::uint8_t>(lead)) || trail < 0x40 || trail == 0x7F || trail > 0xFC) return 0;
    // The table's rows skip the bytes 0xA0-0xDF between the two lead ranges, its columns the byte 0x7F.
    const int row = lead <= 0x9F ? lead - 0x81 : lead - 0xE0 + (0xA0 - 0x81);
    // Trail 0x7E gives column 62 and 0x80 gives 63, so the columns stay contiguous; likewise lead
    // 0x9F gives row 30 and 0xE0 row 31.
    const int column = trail < 0x7F ? trail - 0x40 : trail - 0x41;
    return font_data::kTwoByteScalars[row][column];
}

std::string trace_text(std::string_view sjis) {
    std::string out;
    for (std::size_t pos = 0; pos < sjis.size();) {
        const SjisChar ch = next_char(sjis, pos);
        const std::uint32_t scalar = unicode_of(ch.code);
        // Scalar 0 fails this test too, so a character without a mapping is escaped byte by byte:
        // 0x81 0x20 becomes \x81\x20.
        if (scalar >= 0x20 && scalar != '"' && scalar != '\\') {
            append_utf8(out, scalar);
        } else {
            if (ch.code > 0xFF) append_escaped(out, static_cast<std::uint8_t>(ch.code >> 8));
            append_escaped(out, static_cast<std::uint8_t>(ch.code & 0xFF));
        }
    }
    return out;
}

std::string to_full_width(std::string_view sjis) {
    std::string out;
    for (std::size_t pos = 0; pos < sjis.size();) {
        const SjisChar ch = next_char(sjis, pos);
        // Only a one-cell code is sure to fit the 256 entries, so the width is tested before
        // indexing.
        const std::uint16_t twin = ch.cells == 1 ? tables().full_width[ch.code] : 0;
        append_code(out, twin ? twin : ch.code);
    }
    return out;
}

std::string to_one_byte(std::string_view sjis) {
    std::string out;
    const auto& one_byte = tables().one_byte;
    for (std::size_t pos = 0; pos < sjis.size();) {
        const SjisChar ch = next_char(sjis, pos);
        const auto twin = ch.cells == 2 ? one_byte.find(ch.code) : one_byte.end();
        append_code(out, twin != one_byte.end() ? twin->second : ch.code);
    }
    return out;
}

// The lead byte tells the sequence length and each later byte carries six bits: 0x3042 becomes E3
// 81 82.
void append_utf8(std::string& out, std::uint32_t scalar) {
    if (scalar < 0x80) {
        out += static_cast<char>(scalar);
    } else if (scalar < 0x800) {
        out += static_cast<char>(0xC0 | (scalar >> 6));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else if (scalar < 0x10000) {
        out += static_cast<char>(0xE0 | (scalar >> 12));
        out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (scalar >> 18));
        out += static_cast<char>(0x80 | ((scalar >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((scalar >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (scalar & 0x3F));
    }
}

}  // namespace soridora
