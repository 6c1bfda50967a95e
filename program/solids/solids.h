// The solid animations and the steps they share.  Like every routine of the
// program they take their inputs from the program state (state/state.h).
#pragma once

#include "texts.h"

namespace soridora {

void DELAY();       // one pacing step: 3000 passes per speed item
void SWEEPAPEX();   // HS lines from the moving point to the apex
void SWEEPUP();     // HS vertical lines of height HH from the moving point
void WAITKEY(const SjisText& prompt);  // the prompt on row 1, then any key

void GENPRISM();      // prism traced by a moving line
void GENPYRAMID();    // pyramid traced by a moving line
void GENCYLINDER();   // cylinder traced by a moving line
void GENCONE();       // cone traced by a moving line
void BASEPRISM();     // prism traced by a lifted base
void BASECYLINDER();  // cylinder traced by a lifted base

void REVCYLINDER();  // cylinder traced by a rectangle turned round one side
void REVCONE();      // cone traced by a right triangle turned round one leg
void REVSPHERE();    // sphere traced by a semicircle turned round its diameter

}  // namespace soridora
