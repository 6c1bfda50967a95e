// The routines of the program flow: start-up, the main loop with its title
// screen, the choice list and the settings screen.  They take no arguments and
// return nothing; they work on the program state (state/state.h).
#pragma once

#include <string>

namespace soridora {

void START();      // the main routine: start-up, then the main loop
void INITMENUS();  // fills the menu tables
void MAINLOOP();   // shows the menus and runs what is chosen; never returns
void TITLEMENU();  // the title screen with menu MENU1; leaves the choice in MENU
void CHOOSE();     // the numbered choice list; leaves the choice in MENUNEXT
void SETTINGS();   // speed, spacing and height; leaves TT_str, HB, HH

// The lesson of solids of revolution, a start of its own beside START: its
// title screen has its own heading and one menu of its solids.
void REVSTART();      // its main routine: start-up, then its menu loop
void REVINITMENUS();  // fills the menu tables with the lesson's menu
void REVLOOP();       // shows the lesson's menu and runs what is chosen; never returns
void REVTITLE();      // its title screen with menu MENU1; leaves the choice in MENU

// Thrown by SETTINGS when "メインメニュ－へ" is chosen: the pending choice of a
// solid is given up and the main loop starts over with the main menu.
struct BackToMainMenu {};

}  // namespace soridora

namespace soridora {

// A row of 80 stars from column 0 of `row`, colours 4 and 5 in turn.
void star_row(int row);

// The title screen under `heading`, with the list of menu MENU1; leaves the choice in MENU.
void title_screen(const std::string& heading);

// The version, its date and the function keys' texts, as every start sets them.
void set_version_and_keys();

}  // namespace soridora
