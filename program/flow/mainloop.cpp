// The main loop and the title screen it shows for every menu.
#include "catalogue.h"
#include "conversions.h"
#include "routines.h"
#include "state.h"
#include "texts.h"
#include "operations.h"

namespace soridora {
namespace {

// Shows submenu MENU1 and runs what is chosen there, until its last item.
void work_submenu() {
    for (;;) {
        MENUSU1 = MENUSU1_tab[MENU1];
        TITLEMENU();
        if (MENU == MENUSU1) return;
        SETTINGS();
        solid_at(kMotionLesson, MENU1, MENU)->routine();
    }
}

}  // namespace

void MAINLOOP() {
    for (;;) {
        MENU1 = 0;
        TITLEMENU();
        if (MENU != 1 && MENU != 2) PsEND();
        MENU1 = MENU;
        try {
            work_submenu();
        } catch (const BackToMainMenu&) {
            // The settings were given up: start over with the main menu.
        }
    }
}

void TITLEMENU() { title_screen(kTitle); }

void title_screen(const std::string& heading) {
    PsCOLOR(7, 0, 7, 4, 15);
    PsCLS();
    star_row(0);
    star_row(3);
    PsSYMBOL40(20, 16, 2, 5, 0, heading);
    PsSYMBOL40(18, 17, 2, 7, 0, heading);
    PsLOCATE(0, 23);
    PsCOLOR(5, 0, 0, 0, 1);
    PsPRINT5(2, kCredit);
    PsCOLOR(4, 0, 0, 0, 1);
    PsPRINT5(2, PfKACNV24(HVER));
    PsPRINT5(2, kMade);
    PsPRINT5(2, VER);
    PsLOCATE(0, 5);
    PsCOLOR(5, 0, 0, 0, 1);
    PsPRINT5(0, kTitleInstruction);
    MENUSU = MENUSU1_tab[MENU1];
    count_loop(I, 1, MENUSU, 1, [] { MSGNEXT[I] = MSG[MENU1][I]; });
    NX = 15;
    NSSU = MENUSU;
    NY = 5;
    HYS = 2;
    CHOOSE();
    MENU = MENUNEXT;
}

void star_row(int row) {
    PsLOCATE(0, row);
    count_loop(I, 1, 40, 1, [] {
        PsCOLOR(4, 0, 0, 4, 1 | 8);
        PsPRINT5(2, "*");
        PsCOLOR(5, 0, 0, 0, 1);
        PsPRINT5(2, "*");
    });
}

}  // namespace soridora
