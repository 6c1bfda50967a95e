/*
 * Puts the global state back by assigning the variables one by one. A variable added to state.h
 * needs its line here too, or it keeps its value through a reset.
 */
#include "state.h"

#include <algorithm>
#include <iterator>

namespace soridora {

void reset_state() {
    MENU1 = MENU = MENUSU1 = MENUSU = 0;
    std::fill(std::begin(MENUSU1_tab), std::end(MENUSU1_tab), 0);
    // The table is filled menu by menu because std::begin of MSG steps over whole rows, not
    // strings.
    for (auto& menu : MSG) std::fill(std::begin(menu), std::end(menu), std::string{});
    std::fill(std::begin(MSGNEXT), std::end(MSGNEXT), std::string{});
    NSSU = NX = NY = HYS = 0;
    MENUNEXT = MENU0NEXT = MENUSUNEXT = 0;
    IN.clear();
    I_str.clear();
    TT_str.clear();
    HB_str.clear();
    HH_str.clear();
    HB = HH = TT = TI = 0;
    PX = PY = HX = HY = HS = CC = KAKU = 0;
    II = 0;
    std::fill(std::begin(PX_tab), std::end(PX_tab), 0.0f);
    std::fill(std::begin(PY_tab), std::end(PY_tab), 0.0f);
    PX1 = PX2 = PX3 = PX4 = PX5 = 0;
    PY1 = PY2 = PY3 = PY4 = PY5 = 0;
    X = Y = A = B = T = 0;
    A_str.clear();
    FI = MX = MY = 0;
    JJ = 0;
    I = 0;
    VER.clear();
    HVER.clear();
}

}  // namespace soridora
