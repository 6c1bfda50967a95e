// Solids traced by a moving line.  The prism and the pyramid move a line round
// a pentagon, edge by edge; the cylinder and the cone move it round an
// ellipse, far half then near half.  Each pair is one sequence of stages that
// differs only in where the generating line ends.
#include "conversions.h"
#include "ellipse.h"
#include "state.h"
#include "operations.h"
#include "solids.h"

namespace soridora {
namespace {

void set_pentagon() {
    KAKU = 5;
    const float xs[] = {130, 270, 310, 340, 303}, ys[] = {350, 310, 310, 328, 364};
    for (int k = 1; k <= 5; ++k) PX_tab[k] = xs[k - 1], PY_tab[k] = ys[k - 1];
}

// The sweep of the edge from vertex `from` to vertex `to`: the x step is the
// spacing, the step count the x distance over it (truncated), and the y step
// spreads the whole y distance over those steps.
void set_edge(int from, int to) {
    HX = PX_tab[from] > PX_tab[to] ? -HB : HB;
    HS = static_cast<float>(to_int16(PX_tab[to] - PX_tab[from]) / to_int16(HX));
    HY = (PY_tab[to] - PY_tab[from]) / HS;
    PX = PX_tab[from];
    PY = PY_tab[from];
    CC = static_cast<float>(I % 6 + 1);
}

void prompt_in_edge_colour(const SjisText& prompt) {
    PsCOLOR(to_int16(CC), 0, 0, 0, 1);
    WAITKEY(prompt);
}

void trace_pentagon(void (*sweep)(), float first_line_x, float first_line_y) {
    set_pentagon();
    count_loop(I, 1, KAKU - 1, 1, [] { PsLINE(PX_tab[I], PY_tab[I], PX_tab[I + 1], PY_tab[I + 1], 11); });
    const int last = to_int16(KAKU);
    PsLINE(PX_tab[1], PY_tab[1], PX_tab[last], PY_tab[last], 11);
    WAITKEY(kPromptNext);
    PsLINE(130, 350, first_line_x, first_line_y, 11);
    WAITKEY(kPromptNext);
    count_loop(I, 1, KAKU - 1, 1, [&] {
        set_edge(I, I + 1);
        sweep();
        prompt_in_edge_colour(kPromptNext);
    });
    set_edge(last, 1);  // I is one past the last edge here, so CC is 6
    sweep();
    prompt_in_edge_colour(kPromptLast);
}

void set_angle() { T = static_cast<float>(I) / 100.0f; }

struct Point {
    float x, y;
};

// Where the generating line from an ellipse point ends.
using LineTop = Point (*)(Point foot);

void trace_ellipse(float centre_y, LineTop top) {
    A = 100;
    B = 50;
    X = 320;
    Y = centre_y;
    auto plot = [] {
        set_angle();
        PsPSET(ellipse_x(), ellipse_y(), 11);
    };
    count_loop(I, 314, 0, -2, plot);
    count_loop(I, 0, -314, -2, plot);
    WAITKEY(kPromptNext);

    auto generating_line = [top](int colour) {
        const Point foot{ellipse_x(), ellipse_y()};
        const Point end = top(foot);
        PsLINE(foot.x, foot.y, end.x, end.y, colour);
    };
    T = 3.14f;
    generating_line(11);
    WAITKEY(kPromptNext);
    auto sweep_step = [&](int colour) {
        set_angle();
        DELAY();
        generating_line(colour);
    };
    count_loop(I, 314, 0, -2, [&] { sweep_step(11); });
    count_loop(I, 0, -314, -2, [&] { sweep_step(9); });
    WAITKEY(kPromptLast);
}

}  // namespace

void GENPRISM() { trace_pentagon(SWEEPUP, 130, 350 - HH); }
void GENPYRAMID() { trace_pentagon(SWEEPAPEX, 270, 100); }

void GENCYLINDER() {
    trace_ellipse(349, [](Point foot) { return Point{foot.x, static_cast<float>(double{foot.y} - HH)}; });
}

void GENCONE() {
    trace_ellipse(300, [](Point) { return Point{X, static_cast<float>(double{Y} - HH)}; });
}

}  // namespace soridora
