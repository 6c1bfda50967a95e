// The lesson of solids of revolution: the same start-up, title screen and
// settings screen as the program's, under the lesson's own heading, with one
// menu of its solids and 終了.  Its tables are the program's: menu 0 holds the
// lesson's name, which the settings screen puts before the solid's, and menu
// 1 its solids.
#include "routines.h"
#include "state.h"
#include "texts.h"
#include "operations.h"
#include "solids.h"

namespace soridora {
namespace {

void (*const kRevolvedSolids[])() = {REVCYLINDER, REVCONE, REVSPHERE};

}  // namespace

void REVSTART() {
    set_version_and_keys();
    REVINITMENUS();
    REVLOOP();
}

void REVINITMENUS() {
    MSG[0][1] = kCaptionRevolution;
    MENUSU1_tab[0] = 1;
    MSG[1][1] = kCaptionCylinder;
    MSG[1][2] = kCaptionCone;
    MSG[1][3] = kCaptionSphere;
    MSG[1][4] = kCaptionQuit;
    MENUSU1_tab[1] = 4;
}

void REVLOOP() {
    MENU1 = 1;
    for (;;) {
        MENUSU1 = MENUSU1_tab[MENU1];
        REVTITLE();
        if (MENU == MENUSU1) PsEND();
        try {
            SETTINGS();
            kRevolvedSolids[MENU - 1]();
        } catch (const BackToMainMenu&) {
            // The settings were given up: the lesson's menu again.
        }
    }
}

void REVTITLE() { title_screen(MSG[0][MENU1]); }

}  // namespace soridora
