// The screen and keyboard operations the program calls, and nothing else.
// They act on the runtime that is running.  Coordinates of the drawing
// operations are singles; colours are 0-15.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace soridora {

// Texts of the keys that PfINPUT241 gives for keys without a character of their own.
inline constexpr std::string_view kKeyEnter = "\x0d";
inline constexpr std::string_view kKeyUp = "\x1e";
inline constexpr std::string_view kKeyDown = "\x1f";
inline constexpr std::string_view kKeyRight = "\x1c";
inline constexpr std::string_view kKeyLeft = "\x1d";
inline constexpr std::string_view kKeyEscape = "\x1b";
inline constexpr std::string_view kKeySpace = " ";

void PsCLS();
// mask names the operands given: 1 foreground, 2 background, 4 border, 8 attribute.
void PsCOLOR(int foreground, int background, int border, int attribute, int mask);
void PsLOCATE(int column, int row);
// style 2 keeps the cursor after the text, 0 ends the line.
void PsPRINT5(int style, const std::string& text);
void PsSYMBOL40(float x, float y, int magnification, int colour, int kind, const std::string& text);
void PsLINE(float x1, float y1, float x2, float y2, int colour);
void PsPSET(float x, float y, int colour);
void PsCIRCLE(float x, float y, float radius, int colour, float ratio, float start, float end);
void PsBEEP();
std::string PfINPUT241();
void PsKEY(int number, const std::string& text);
[[noreturn]] void PsEND();

// A pass of a pause.  Most passes need nothing of the runtime but to be
// counted: it grants a budget of them at a time, which a pass only counts
// down here, in the caller's own code, and it takes the count into its
// reckoning at its next operation or at the pass after the budget.
namespace pass_budget {
inline std::uint64_t left = 0;
void take_pass();  // a pass the runtime has to see
}  // namespace pass_budget
inline void PbCheckTrapMsg() {
    if (pass_budget::left) [[likely]]
        --pass_budget::left;
    else
        pass_budget::take_pass();
}
// As many passes as `passes` calls of the one above make, counted in steps
// of the budget rather than one by one.
inline void PbCheckTrapMsg(std::uint64_t passes) {
    while (passes) {
        const std::uint64_t counted = passes < pass_budget::left ? passes : pass_budget::left;
        pass_budget::left -= counted;
        passes -= counted;
        if (passes) {
            pass_budget::take_pass();
            --passes;
        }
    }
}
std::string PfAKCNV24(const std::string& text);
std::string PfKACNV24(const std::string& text);

}  // namespace soridora
