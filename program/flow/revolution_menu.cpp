// The lesson of solids of revolution: the same start-up, title screen and
// settings screen as the program's, under the lesson's own heading, with one
// menu of its solids and 終了.  Its tables are the program's: menu 0 is the
// lesson's menu, and its item 0, which the program's own menus never use,
// holds the lesson's name, for the title screen's heading and for the
// settings screen, which puts it before the solid's.
#include "catalogue.h"
#include "routines.h"
#include "state.h"
#include "texts.h"
#include "operations.h"

namespace soridora {

void REVSTART() {
    set_version_and_keys();
    REVINITMENUS();
    REVLOOP();
}

void REVINITMENUS() {
    MSG[0][0] = kCaptionRevolution;
    const int solids = solids_in_menu(kRevolutionLesson, 0);
    for (int item = 1; item <= solids; ++item) MSG[0][item] = solid_at(kRevolutionLesson, 0, item)->caption;
    MSG[0][solids + 1] = kCaptionQuit;
    MENUSU1_tab[0] = static_cast<std::int16_t>(solids + 1);
}

void REVLOOP() {
    MENU1 = 0;
    for (;;) {
        MENUSU1 = MENUSU1_tab[MENU1];
        REVTITLE();
        if (MENU == MENUSU1) PsEND();
        try {
            SETTINGS();
            solid_at(kRevolutionLesson, MENU1, MENU)->routine();
        } catch (const BackToMainMenu&) {
            // The settings were given up: the lesson's menu again.
        }
    }
}

void REVTITLE() { title_screen(MSG[MENU1][0]); }

}  // namespace soridora
