// The program state: every variable and table of the program, global, under
// its own name.  Where one name stands for two variables the number keeps the
// bare name, its text twin is NAME_str and its table twin NAME_tab.  Tables
// are indexed as the program indexes them: menus from 0, items and vertices
// from 1 (element 0 of an item or vertex table is never used).
#pragma once

#include <cstdint>
#include <string>

namespace soridora {

// Menus and the choice list.
inline std::int16_t MENU1 = 0;        // current menu: 0 main, 1 generating line, 2 moving base
inline std::int16_t MENU = 0;         // item chosen in the menu shown last
inline std::int16_t MENUSU1 = 0;      // item count of the submenu being worked
inline std::int16_t MENUSU1_tab[3]{};  // item count of each menu
inline std::int16_t MENUSU = 0;       // item count of the menu on the title screen
inline std::string MSG[3][6];         // captions: menu 0-2, item 1-5
inline std::string MSGNEXT[6];        // captions of the next choice list, item 1-5
inline float NSSU = 0;                // number of items of the next choice list
inline float NX = 0;                  // text column of its captions
inline float NY = 0;                  // row base: item k on row NY + k * HYS
inline float HYS = 0;                 // rows from one item to the next
inline std::int16_t MENUNEXT = 0;     // current item; on return the chosen one
inline std::int16_t MENU0NEXT = 0;    // item current before the latest change
inline std::int16_t MENUSUNEXT = 0;   // item count of the list being run
inline std::string IN;                // last key taken by the choice list
inline std::string I_str;             // number label of the item being listed

// Settings.
inline std::string TT_str;  // speed item "1"-"3" ("4": back to the main menu)
inline std::string HB_str;  // spacing item, likewise
inline std::string HH_str;  // height item, likewise
inline float HB = 0;        // spacing in pixels: 1, 2 or 3
inline float HH = 0;        // height in pixels: 100, 200 or 300
inline float TT = 0;        // passes of one delay
inline float TI = 0;        // pass counter of the delay

// Sweeps and animations.
inline float PX = 0, PY = 0;            // the moving point; the lifted ellipse's centre
inline float HX = 0, HY = 0;            // advance of the moving point per step
inline float HS = 0;                    // steps of the current sweep or lift
inline std::int16_t II = 0;             // step counter of a sweep
inline float CC = 0;                    // colour number of the edge being swept
inline float KAKU = 0;                  // vertices of the base polygon
inline float PX_tab[6]{}, PY_tab[6]{};  // vertices 1-5 of the base polygon
inline float PX1 = 0, PX2 = 0, PX3 = 0, PX4 = 0, PX5 = 0;  // the pentagon that is lifted
inline float PY1 = 0, PY2 = 0, PY3 = 0, PY4 = 0, PY5 = 0;
inline float X = 0, Y = 0;  // centre of the base ellipse
inline float A = 0, B = 0;  // its horizontal and vertical radius
inline float T = 0;         // angle of the current point of the ellipse
inline std::string A_str;   // the key taken at a prompt, never examined

// Solids of revolution.
inline float FI = 0;           // latitude of the current point of the turning semicircle
inline std::int16_t JJ = 0;    // counter of the short lines of its arc
inline float MX = 0, MY = 0;   // the arc's point before the current one

// Shared.
inline std::int16_t I = 0;  // counter of most loops
inline std::string VER;     // version
inline std::string HVER;    // date of the version

// Sets every variable back to 0 or the empty text, as at the start of a run.
void reset_state();

}  // namespace soridora
