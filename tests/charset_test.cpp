// Shift-JIS texts: the program's texts byte for byte, the width conversions,
// the trace's decoding and the font's coverage.
#include <gtest/gtest.h>
#include <iconv.h>

#include "texts.h"
#include "charset.h"
#include "font.h"

namespace soridora {
namespace {

std::string to_cp932(std::string_view utf8) {
    iconv_t converter = iconv_open("CP932", "UTF-8");
    EXPECT_NE(converter, reinterpret_cast<iconv_t>(-1));
    std::string in(utf8), out(in.size() * 2 + 4, '\0');
    char* in_ptr = in.data();
    char* out_ptr = out.data();
    std::size_t in_left = in.size(), out_left = out.size();
    EXPECT_NE(iconv(converter, &in_ptr, &in_left, &out_ptr, &out_left), static_cast<std::size_t>(-1)) << utf8;
    iconv_close(converter);
    out.resize(out.size() - out_left);
    return out;
}

TEST(ProgramTexts, StoredBytesAreTheCodePage932FormOfTheTextAsItReads) {
    for (const SjisText& text : kAllTexts) EXPECT_EQ(text.bytes, to_cp932(text.reads)) << text.reads;
}

TEST(ProgramTexts, DashAndLongVowelStayDistinct) {
    EXPECT_NE(std::string_view(kCaptionToMenu.bytes).find("\x81\x7c"), std::string_view::npos);
    EXPECT_NE(std::string_view(kPromptNext.bytes).find("\x81\x5b"), std::string_view::npos);
    EXPECT_EQ(trace_text("\x81\x7c\x81\x5b"), "－ー");
}

TEST(ProgramTexts, EveryCharacterHasItsGlyph) {
    for (const SjisText& text : kAllTexts) {
        for (std::size_t pos = 0; pos < text.bytes.size();) {
            const SjisChar ch = next_char(text.bytes, pos);
            EXPECT_TRUE(Font::shinonome().has_glyph(ch.code)) << text.reads << " at byte " << pos;
            EXPECT_EQ(Font::shinonome().glyph(ch.code).width, ch.cells * 8);
        }
    }
}

// The font keeps only the kanji of the texts, but every character a key,
// a number or a width conversion can put on the screen must still be drawn.
TEST(Font, EveryOneByteCharacterAndItsTwoByteTwinHasItsGlyph) {
    const Font& font = Font::shinonome();
    for (int code = 0x20; code <= 0xDF; ++code) {
        if (code >= 0x7F && code <= 0xA0) continue;
        const std::string one_byte(1, static_cast<char>(code));
        EXPECT_TRUE(font.has_glyph(static_cast<std::uint16_t>(code))) << code;
        const std::string twin = to_full_width(one_byte);
        if (twin == one_byte) continue;
        ASSERT_EQ(twin.size(), 2u) << code;
        const auto twin_code = static_cast<std::uint16_t>(static_cast<std::uint8_t>(twin[0]) << 8 | static_cast<std::uint8_t>(twin[1]));
        EXPECT_TRUE(font.has_glyph(twin_code)) << code;
        EXPECT_EQ(font.glyph(twin_code).width, 16) << code;
    }
}

TEST(Font, CharacterWithoutGlyphShowsABoxOfItsWidth) {
    const Font& font = Font::shinonome();
    for (const std::uint16_t code : {std::uint16_t{0x80}, std::uint16_t{0x8740}, std::uint16_t{0xFC4B}}) {
        EXPECT_FALSE(font.has_glyph(code));
        const Glyph& box = font.glyph(code);
        EXPECT_EQ(box.width, code > 0xFF ? 16 : 8);
        EXPECT_TRUE(box.pixel(1, 2) && box.pixel(box.width - 2, 13) && !box.pixel(box.width / 2, 7));
    }
}

TEST(Charset, TraceTextDecodesAndEscapes) {
    const struct {
        std::string_view sjis, utf8;
    } cases[] = {
        {"\x0d", "\\x0d"},           {"a\"b\\", "a\\x22b\\x5c"}, {"\x1e\x1f", "\\x1e\\x1f"},
        {"\xd0\xcb", "ﾐﾋ"},          {"\x8a\x70\x92\x8c", "角柱"},  {"\x80\xa0", "\\x80\\xa0"},
        {"A\x81", "A\\x81"},  // a lead byte with nothing after it
    };
    for (const auto& c : cases) EXPECT_EQ(trace_text(c.sjis), c.utf8) << c.utf8;
}

TEST(Charset, WidthConversions) {
    EXPECT_EQ(to_full_width(" 3"), "\x81\x40\x82\x52");
    EXPECT_EQ(to_full_width("12"), "\x82\x50\x82\x51");
    EXPECT_EQ(to_full_width("\xb1\x8a\x70"), "\x83\x41\x8a\x70");  // ｱ becomes ア; 角 stays
    EXPECT_EQ(to_one_byte("\x82\x60\x83\x41\x81\x40"), "A\xb1 ");
    EXPECT_EQ(to_one_byte(kVersionDate.bytes), kVersionDate.bytes);  // 年, 月 and 日 have no one-byte form
}

}  // namespace
}  // namespace soridora
