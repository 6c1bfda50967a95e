// The settings screen: speed, spacing and height, each a choice list, asked in
// turn under a heading that names the mode and the solid.
#include "conversions.h"
#include "routines.h"
#include "state.h"
#include "texts.h"
#include "operations.h"

namespace soridora {
namespace {

// Prints a heading line of the settings screen in its colour, the foreground alone.
void heading(int row, int colour, const std::string& text) {
    PsLOCATE(10, row);
    PsCOLOR(colour, 0, 0, 0, 1);
    PsPRINT5(0, text);
}

// One question: its heading, then its list on the rows below the heading's row.
// Returns the chosen item's number text; "4" gives up the settings.
std::string ask(int row, const SjisText& title, const SjisText& first, const SjisText& second,
                const SjisText& third) {
    heading(row, 5, title);
    NX = 28;
    NSSU = 4;
    NY = static_cast<float>(row - 1);
    HYS = 1;
    MSGNEXT[1] = first;
    MSGNEXT[2] = second;
    MSGNEXT[3] = third;
    MSGNEXT[4] = kToMainMenu;
    CHOOSE();
    return number_text(MENUNEXT);
}

}  // namespace

void SETTINGS() {
    PsCLS();
    star_row(0);
    star_row(3);
    const std::string title = MSG[0][MENU1] + "  " + MSG[MENU1][MENU];
    PsSYMBOL40(20, 16, 2, 11, 0, title);
    PsSYMBOL40(18, 17, 2, 15, 0, title);
    heading(5, 7, kSettingsInstruction);

    TT_str = ask(7, kSpeedHeading, kSpeedFast, kNormal, kSpeedSlow);
    if (TT_str == "4") throw BackToMainMenu{};
    HB_str = ask(12, kSpacingHeading, kSpacingNarrow, kNormal, kSpacingWide);
    HB = number_value(HB_str);
    if (HB_str == "4") throw BackToMainMenu{};
    HH_str = ask(17, kHeightHeading, kHeightLow, kNormal, kHeightHigh);
    HH = number_value(HH_str) * 100;
    if (HH_str == "4") throw BackToMainMenu{};
    PsCLS();
}

}  // namespace soridora
