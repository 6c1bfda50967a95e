// The routines of the program flow: start-up, the main loop with its title
// screen, the choice list and the settings screen.  They take no arguments and
// return nothing; they work on the program state (state/state.h).
#pragma once

namespace soridora {

void START();      // the main routine: start-up, then the main loop
void INITMENUS();  // fills the menu tables
void MAINLOOP();   // shows the menus and runs what is chosen; never returns
void TITLEMENU();  // the title screen with menu MENU1; leaves the choice in MENU
void CHOOSE();     // the numbered choice list; leaves the choice in MENUNEXT
void SETTINGS();   // speed, spacing and height; leaves TT_str, HB, HH

// Thrown by SETTINGS when "メインメニュ－へ" is chosen: the pending choice of a
// solid is given up and the main loop starts over with the main menu.
struct BackToMainMenu {};

}  // namespace soridora

namespace soridora {

// A row of 80 stars from column 0 of `row`, colours 4 and 5 in turn.
void star_row(int row);

}  // namespace soridora
