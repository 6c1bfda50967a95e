// Every Japanese text of the program, as the Shift-JIS bytes it stores and
// shows, each beside the text as it reads.  The two dashes differ: "－"
// (0x81 0x7C, full-width minus) and "ー" (0x81 0x5B, long vowel mark).
#pragma once

#include <string>
#include <string_view>

namespace soridora {

// Both views only point at their characters, which is enough for string literals, as these last
// for the whole run; a view of a temporary string would dangle. The length is taken up to the
// first zero byte, so a text cannot contain one.
struct SjisText {
    // Even ASCII is written as escapes, because a hex escape takes in every hex digit after it: in
    // kVersionDate a plain 12 after \x4e would be read as \x4e12. A second byte can equal an ASCII
    // code, as 0x5C (backslash) does in kTitle, so the bytes cannot be searched one at a time.
    std::string_view bytes;  // Shift-JIS, as stored and shown
    std::string_view reads;  // the same text in UTF-8, for the reader of this file

    // Implicit, so that a constant can go wherever a std::string is wanted. It copies the
    // Shift-JIS bytes; the UTF-8 reading is left behind.
    operator std::string() const { return std::string(bytes); }
};

// Menu captions.
inline constexpr SjisText kCaptionGeneratingLine{"\x95\xea\x90\xfc\x82\xcc\x88\xda\x93\xae\x83\x56\x83\x7e\x83\x85\x81\x7c\x83\x8c\x83\x56\x83\x87\x83\x93", "母線の移動シミュ－レション"};
inline constexpr SjisText kCaptionMovingBase{"\x92\xea\x96\xca\x82\xcc\x88\xda\x93\xae\x83\x56\x83\x7e\x83\x85\x81\x7c\x83\x8c\x83\x56\x83\x87\x83\x93", "底面の移動シミュ－レション"};
inline constexpr SjisText kCaptionQuit{"\x8f\x49\x97\xb9", "終了"};
inline constexpr SjisText kCaptionPrism{"\x8a\x70\x92\x8c", "角柱"};
inline constexpr SjisText kCaptionCylinder{"\x89\x7e\x92\x8c", "円柱"};
inline constexpr SjisText kCaptionPyramid{"\x8a\x70\x82\xb7\x82\xa2", "角すい"};
inline constexpr SjisText kCaptionCone{"\x89\x7e\x82\xb7\x82\xa2", "円すい"};
inline constexpr SjisText kCaptionToMenu{"\x83\x81\x83\x6a\x83\x85\x81\x7c\x82\xd6", "メニュ－へ"};

// The lesson of solids of revolution: its heading and the one solid of its own.
inline constexpr SjisText kCaptionRevolution{"\x89\xf1\x93\x5d\x91\xcc\x83\x56\x83\x7e\x83\x85\x83\x8c\x81\x5b\x83\x56\x83\x87\x83\x93", "回転体シミュレーション"};
inline constexpr SjisText kCaptionSphere{"\x8b\x85", "球"};

// Start-up.
inline constexpr SjisText kVersionDate{"\x39\x38\x94\x4e\x31\x32\x8c\x8e\x30\x35\x93\xfa", "98年12月05日"};
// The four key texts are half-width katakana of one byte each, unlike the two-byte full-width
// characters, so a length in bytes is not twice the number of characters.
inline constexpr SjisText kFunctionKey3{"\xd0", "ﾐ"};
inline constexpr SjisText kFunctionKey2{"\xcb", "ﾋ"};
inline constexpr SjisText kFunctionKey6{"\xc1", "ﾁ"};
inline constexpr SjisText kFunctionKey10{"\xca", "ﾊ"};

// Title screen.
inline constexpr SjisText kTitle{"\x81\x40\x83\x5c\x83\x8a\x83\x68\x81\x5b\x83\x89", "　ソリドーラ"};
// Holds both dashes, 0x81 0x5B and later 0x81 0x7C, where kSettingsInstruction has only the first;
// the bytes of their shared words therefore do not match.
inline constexpr SjisText kTitleInstruction{"\x95\xd7\x8b\xad\x82\xb7\x82\xe9\x82\xb1\x82\xc6\x82\xf0\x81\x40\x81\xaa\x81\xab\x82\xc5\x91\x49\x82\xd1\x81\x43\x83\x47\x83\x93\x83\x5e\x81\x5b\x83\x4c\x81\x7c\x82\xf0\x89\x9f\x82\xb5\x82\xdc\x82\xb5\x82\xe5\x82\xa4", "勉強することを　↑↓で選び，エンターキ－を押しましょう"};
// The closing blank belongs to the text and counts in its length: five two-byte characters and one
// single byte make 11.
inline constexpr SjisText kCredit{"\x83\x88\x83\x8b\x83\x7d\x8d\x48\x96\x5b\x20", "ヨルマ工房 "};
inline constexpr SjisText kMade{"\x8d\xec\x90\xac\x20\x56\x65\x72", "作成 Ver"};
inline constexpr SjisText kMarkedSign{"\x81\xa5", "▼"};

// Settings screen.
inline constexpr SjisText kSettingsInstruction{"\x81\xaa\x81\xab\x83\x4c\x81\x5b\x82\xc5\x91\x49\x82\xd1\x81\x43\x83\x47\x83\x93\x83\x5e\x81\x5b\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xdc\x82\xb5\x82\xe5\x82\xa4", "↑↓キーで選び，エンターキーを押しましょう"};
inline constexpr SjisText kSpeedHeading{"\x88\xda\x93\xae\x91\xac\x93\x78", "移動速度"};
inline constexpr SjisText kSpeedFast{"\x91\xac\x82\xa2", "速い"};
// The name is tied to no setting: the spacing and height texts below give only their two extremes.
inline constexpr SjisText kNormal{"\x95\x81\x92\xca", "普通"};
inline constexpr SjisText kSpeedSlow{"\x92\x78\x82\xa2", "遅い"};
inline constexpr SjisText kToMainMenu{"\x83\x81\x83\x43\x83\x93\x83\x81\x83\x6a\x83\x85\x81\x7c\x82\xd6", "メインメニュ－へ"};
inline constexpr SjisText kSpacingHeading{"\x89\xa1\x95\x9d\x8a\xd4\x8a\x75", "横幅間隔"};
inline constexpr SjisText kSpacingNarrow{"\x8b\xb7\x82\xa2", "狭い"};
inline constexpr SjisText kSpacingWide{"\x8d\x4c\x82\xa2", "広い"};
inline constexpr SjisText kHeightHeading{"\x97\xa7\x91\xcc\x8d\x82\x82\xb3", "立体高さ"};
inline constexpr SjisText kHeightLow{"\x92\xe1\x82\xa2", "低い"};
inline constexpr SjisText kHeightHigh{"\x8d\x82\x82\xa2", "高い"};

// Prompts of the animations.
inline constexpr SjisText kPromptNext{"\x83\x47\x83\x93\x83\x5e\x81\x5b\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb5\x82\xdc\x82\xb5\x82\xe5\x82\xa4", "エンターキーを押しましょう"};
// The turning solids show this once, after the outline; their earlier stages end with kPromptNext.
inline constexpr SjisText kPromptLast{"\x83\x47\x83\x93\x83\x5e\x81\x5b\x83\x4c\x81\x5b\x82\xf0\x89\x9f\x82\xb7\x82\xc6\x81\x43\x83\x81\x83\x6a\x83\x85\x81\x5b\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7", "エンターキーを押すと，メニューに戻ります"};

// Kept by hand: a text declared above but not entered here is missing without any complaint from
// the compiler. The elements copy the views, not the bytes. The two revolution texts stand last,
// so an index does not follow the order of declaration.
inline constexpr SjisText kAllTexts[] = {
    kCaptionGeneratingLine, kCaptionMovingBase, kCaptionQuit, kCaptionPrism,
    kCaptionCylinder, kCaptionPyramid, kCaptionCone, kCaptionToMenu,
    kVersionDate, kFunctionKey3, kFunctionKey2, kFunctionKey6,
    kFunctionKey10, kTitle, kTitleInstruction, kCredit,
    kMade, kMarkedSign, kSettingsInstruction, kSpeedHeading,
    kSpeedFast, kNormal, kSpeedSlow, kToMainMenu,
    kSpacingHeading, kSpacingNarrow, kSpacingWide, kHeightHeading,
    kHeightLow, kHeightHigh, kPromptNext, kPromptLast,
    kCaptionRevolution, kCaptionSphere,
};

}  // namespace soridora
