// Solids of revolution: a plane figure stands on a vertical axis, in the plane
// that faces the viewer, and turns round the axis a quarter turn at a time.
// At every step of the turn the figure is drawn where it has got to and
// nothing is erased, so its edges trace the solid: a rectangle turned round
// one side makes a cylinder, a right triangle round one leg a cone, a
// semicircle round its diameter a sphere.
//
// The view is that of the moving line's cylinder and cone: the axis at
// x = 320, a circle round it seen as the ellipse of radii A = 100 and B = 50,
// heights drawn as they are.  The sphere is seen from the height at which its
// equator is that ellipse, so that its outline is a circle of radius A; its
// poles then stand sqrt(A * A - B * B) above and below its centre.
#include <cmath>

#include "conversions.h"
#include "ellipse.h"
#include "state.h"
#include "operations.h"
#include "solids.h"

namespace soridora {
namespace {

constexpr double kQuarterTurn = 1.5707963267948966;
constexpr int kFigureColour = 11, kAxisColour = 14, kOutlineColour = 15;
constexpr int kFarColour = 11, kNearColour = 9;  // the far and the near half of a base, as the program draws them
constexpr int kArcLines = 36;                    // short lines of the semicircle's arc, pole to pole
constexpr float kDash = 8, kDashGap = 4;         // the axis, dashed
constexpr float kAxisBeyond = 30;                // how far the axis reaches past the figure

// Steps of a quarter turn: one degree of the turn per pixel of spacing.
void set_steps() { HS = std::floor(90 / HB); }

// The angle after step II of quarter I.
void set_turn_angle() { T = static_cast<float>(((I - 1) * double{HS} + II) * kQuarterTurn / HS); }

// The axis from `top` to `bottom`, dashed, where it is on the screen.
void axis(float top, float bottom) {
    for (float y = std::fmax(top, 0); y < bottom; y += kDash + kDashGap)
        PsLINE(X, y, X, std::fmin(y + kDash, bottom), kAxisColour);
}

// The foot of the figure runs on along the base ellipse to the angle T.
void run_foot(int colour) {
    const float x = ellipse_x(), y = ellipse_y();
    PsLINE(PX, PY, x, y, colour);
    PX = x;
    PY = y;
}

// The top of an edge of height HH standing on the base ellipse at the angle T.
float edge_top_y() { return static_cast<float>(double{ellipse_y()} - HH); }

// The point of the semicircle at the latitude FI, turned to the angle T.
float pole_height() { return static_cast<float>(std::sqrt(double{A} * A - double{B} * B)); }
float meridian_x() { return static_cast<float>(A * std::cos(double{FI}) * std::cos(double{T}) + X); }
float meridian_y() {
    return static_cast<float>(Y - pole_height() * std::sin(double{FI}) - B * std::cos(double{FI}) * std::sin(double{T}));
}

// The three stages.  `figure` draws the figure at the angle T in a colour,
// all but its side on the axis, which does not move and which `axis_side`
// draws once; `outline` draws the finished solid's outline.
void turn(float axis_top, float axis_bottom, void (*axis_side)(), void (*figure)(int colour), void (*outline)()) {
    axis(axis_top - kAxisBeyond, axis_bottom + kAxisBeyond);
    T = 0;
    axis_side();
    figure(kFigureColour);
    WAITKEY(kPromptNext);

    set_steps();
    PX = ellipse_x();
    PY = ellipse_y();
    count_loop(I, 1, 4, 1, [&] {
        CC = static_cast<float>(I % 6 + 1);
        count_loop(II, 1, HS, 1, [&] {
            set_turn_angle();
            DELAY();
            run_foot(I <= 2 ? kFarColour : kNearColour);
            figure(to_int16(CC * 2 + 1));
        });
        PsCOLOR(to_int16(CC), 0, 0, 0, 1);
        WAITKEY(kPromptNext);
    });

    outline();
    PsCOLOR(9, 0, 0, 0, 1);
    WAITKEY(kPromptLast);
}

void set_view(float centre_y) {
    X = 320;
    Y = centre_y;
    A = 100;
    B = 50;
}

// A base ellipse of the finished solid, its far half first.
void base_ellipse(float centre_y) {
    PsCIRCLE(X, centre_y, A, kFarColour, 0.5f, 0, 0.5f);
    PsCIRCLE(X, centre_y, A, kNearColour, 0.5f, 0.5f, 1);
}

void axis_side_up_to_height() { PsLINE(X, Y, X, Y - HH, kFigureColour); }

}  // namespace

void REVCYLINDER() {
    set_view(349);
    turn(
        Y - HH, Y, axis_side_up_to_height,
        [](int colour) {
            const float x = ellipse_x(), y = ellipse_y(), top = edge_top_y();
            PsLINE(x, y, x, top, colour);
            PsLINE(X, Y, x, y, colour);
            PsLINE(X, Y - HH, x, top, colour);
        },
        [] {
            base_ellipse(Y);
            PsCIRCLE(X, Y - HH, A, kOutlineColour, 0.5f, 0, 1);
            PsLINE(X - A, Y, X - A, Y - HH, kOutlineColour);
            PsLINE(X + A, Y, X + A, Y - HH, kOutlineColour);
        });
}

void REVCONE() {
    set_view(300);
    turn(
        Y - HH, Y, axis_side_up_to_height,
        [](int colour) {
            const float x = ellipse_x(), y = ellipse_y();
            PsLINE(x, y, X, Y - HH, colour);
            PsLINE(X, Y, x, y, colour);
        },
        [] {
            // The sides seen from the apex touch the base where its polar line meets it.
            base_ellipse(Y);
            const double touch_y = Y - double{B} * B / HH, half_width = A * std::sqrt(1 - double{B} * B / (double{HH} * HH));
            PsLINE(X, Y - HH, static_cast<float>(X - half_width), static_cast<float>(touch_y), kOutlineColour);
            PsLINE(X, Y - HH, static_cast<float>(X + half_width), static_cast<float>(touch_y), kOutlineColour);
        });
}

void REVSPHERE() {
    set_view(220);
    turn(
        Y - pole_height(), Y + pole_height(), [] { PsLINE(X, Y + pole_height(), X, Y - pole_height(), kFigureColour); },
        [](int colour) {
            FI = static_cast<float>(-kQuarterTurn);
            MX = meridian_x();
            MY = meridian_y();
            count_loop(JJ, 1, kArcLines, 1, [colour] {
                FI = static_cast<float>(-kQuarterTurn + JJ * 2 * kQuarterTurn / kArcLines);
                const float x = meridian_x(), y = meridian_y();
                PsLINE(MX, MY, x, y, colour);
                MX = x;
                MY = y;
            });
        },
        [] {
            PsCIRCLE(X, Y, A, kOutlineColour, 1, 0, 1);
            base_ellipse(Y);
        });
}

}  // namespace soridora
