// Where the choice list (CHOOSE) stands on the text grid, from the state it
// draws from: item k on row k * HYS + NY, its number label "<　k> " in the
// seven cells before its caption, which starts at column NX.
#pragma once

#include "conversions.h"
#include "state.h"

namespace soridora {

inline constexpr int kChoiceLabelCells = 7;  // "<", the two-cell number, ">", a blank

inline int choice_row(int item) { return to_int16(item * HYS + NY); }
inline int choice_label_column() { return to_int16(NX - kChoiceLabelCells); }

}  // namespace soridora
