/*
 * Starts the motion lesson: the version and function keys are set and the menu tables filled
 * before MAINLOOP, which reads those tables and does not return.
 */
#include "catalogue.h"
#include "routines.h"
#include "state.h"
#include "texts.h"
#include "operations.h"

namespace soridora {

void START() {
    set_version_and_keys();
    INITMENUS();
    MAINLOOP();
}

void set_version_and_keys() {
    VER = "2.00";
    PsKEY(3, kFunctionKey3);
    PsKEY(2, kFunctionKey2);
    PsKEY(6, kFunctionKey6);
    PsKEY(10, kFunctionKey10);
    HVER = kVersionDate;
}

void INITMENUS() {
    MSG[0][1] = kCaptionGeneratingLine;
    MSG[0][2] = kCaptionMovingBase;
    MSG[0][3] = kCaptionQuit;
    MENUSU1_tab[0] = 3;
    // Each submenu: its solids from the catalogue, then the way back.
    for (int menu = 1; menu <= 2; ++menu) {
        const int solids = solids_in_menu(kMotionLesson, menu);
        for (int item = 1; item <= solids; ++item) MSG[menu][item] = solid_at(kMotionLesson, menu, item)->caption;
        MSG[menu][solids + 1] = kCaptionToMenu;
        // The way back counts as an item, so menu 1 with its 4 solids stores 5, and choosing item
        // 5 is what leaves the submenu.
        MENUSU1_tab[menu] = static_cast<std::int16_t>(solids + 1);
    }
}

}  // namespace soridora
