// The steps every animation shares: the pacing delay, the two sweeps along an
// edge, and the prompt that waits for a key between stages.
#include <cstdint>

#include "conversions.h"
#include "state.h"
#include "operations.h"
#include "solids.h"

namespace soridora {
namespace {

// Draws a line from the moving point to the point `end` gives, then advances
// the moving point and pauses: HS times.
template <class End>
void sweep(End end) {
    count_loop(II, 0, HS - 1, 1, [&] {
        const auto [x, y] = end();
        PsLINE(PX, PY, x, y, to_int16(CC * 2 + 1));
        PX = PX + HX;
        PY = PY + HY;
        DELAY();
    });
}

struct Point {
    float x, y;
};

}  // namespace

void DELAY() {
    TT = number_value(TT_str) * 3000;
    TI = 1;
    // While TI counts in whole numbers the loop's passes are known before it
    // starts, so they are taken in one step and TI is left where the loop
    // would leave it.
    constexpr float kWholeSinglesEnd = 16777216;  // 2^24: TI + 1 is no longer exact
    if (TT >= 1 && TT < kWholeSinglesEnd) {
        const auto passes = static_cast<std::uint64_t>(TT);
        PbCheckTrapMsg(passes);
        TI = static_cast<float>(passes + 1);
        return;
    }
    do {
        PbCheckTrapMsg();
        TI = TI + 1;
    } while (TI <= TT);
}

void SWEEPAPEX() {
    sweep([] { return Point{270, 100}; });
}

void SWEEPUP() {
    sweep([] { return Point{PX, PY - HH}; });
}

void WAITKEY(const SjisText& prompt) {
    PsLOCATE(1, 1);
    PsPRINT5(0, std::string(prompt));
    A_str = PfINPUT241();
}

}  // namespace soridora
