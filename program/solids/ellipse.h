// The point of the base ellipse at the angle T, centre (X, Y), radii A and B:
// computed in double and handed on as singles.
#pragma once

#include <cmath>

#include "state.h"

namespace soridora {

inline float ellipse_x() { return static_cast<float>(A * std::cos(double{T}) + X); }
inline float ellipse_y() { return static_cast<float>(Y - B * std::sin(double{T})); }

}  // namespace soridora
