#include "routines.h"
#include "state.h"
#include "texts.h"
#include "operations.h"

namespace soridora {

void START() {
    VER = "2.00";
    PsKEY(3, kFunctionKey3);
    PsKEY(2, kFunctionKey2);
    PsKEY(6, kFunctionKey6);
    PsKEY(10, kFunctionKey10);
    HVER = kVersionDate;
    INITMENUS();
    MAINLOOP();
}

void INITMENUS() {
    MSG[0][1] = kCaptionGeneratingLine;
    MSG[0][2] = kCaptionMovingBase;
    MSG[0][3] = kCaptionQuit;
    MENUSU1_tab[0] = 3;
    MSG[1][1] = kCaptionPrism;
    MSG[1][2] = kCaptionCylinder;
    MSG[1][3] = kCaptionPyramid;
    MSG[1][4] = kCaptionCone;
    MSG[1][5] = kCaptionToMenu;
    MENUSU1_tab[1] = 5;
    MSG[2][1] = kCaptionPrism;
    MSG[2][2] = kCaptionCylinder;
    MSG[2][3] = kCaptionToMenu;
    MENUSU1_tab[2] = 3;
}

}  // namespace soridora
