// Solids traced by a lifted base: the base figure is drawn again and again HB
// pixels higher, never erased, so the stack of outlines builds the side.
#include <cmath>

#include "conversions.h"
#include "state.h"
#include "operations.h"
#include "solids.h"

namespace soridora {
namespace {

void pentagon(int c12, int c23, int c34, int c45, int c51) {
    PsLINE(PX1, PY1, PX2, PY2, c12);
    PsLINE(PX2, PY2, PX3, PY3, c23);
    PsLINE(PX3, PY3, PX4, PY4, c34);
    PsLINE(PX4, PY4, PX5, PY5, c45);
    PsLINE(PX5, PY5, PX1, PY1, c51);
}

void ellipse() {
    PsCIRCLE(PX, PY, 100, 9, 0.4f, 0.5f, 1);
    PsCIRCLE(PX, PY, 100, 11, 0.4f, 0, 0.5f);
}

// The stages both share around `draw_base` and a `lift` of the base by HB.
template <class Draw, class Lift, class DrawLifted>
void lift_base(Draw draw_base, Lift lift, DrawLifted draw_lifted) {
    draw_base();
    WAITKEY(kPromptNext);
    HS = std::floor(HH / HB);
    count_loop(I, 1, HS, 1, [&] {
        lift();
        DELAY();
        draw_lifted();
    });
    PsCOLOR(9, 0, 0, 0, 1);
    WAITKEY(kPromptLast);
}

}  // namespace

void BASEPRISM() {
    PsCLS();
    PX1 = 130, PY1 = 350;
    PX2 = 270, PY2 = 310;
    PX3 = 310, PY3 = 310;
    PX4 = 340, PY4 = 328;
    PX5 = 303, PY5 = 364;
    lift_base([] { pentagon(11, 11, 11, 11, 11); },
              [] {
                  PY1 = PY1 - HB;
                  PY2 = PY2 - HB;
                  PY3 = PY3 - HB;
                  PY4 = PY4 - HB;
                  PY5 = PY5 - HB;
              },
              [] { pentagon(5, 3, 11, 7, 9); });
}

void BASECYLINDER() {
    PsCLS();
    PX = 320;
    PY = 340;
    lift_base(ellipse, [] { PY = PY - HB; }, ellipse);
}

}  // namespace soridora
