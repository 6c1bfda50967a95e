// How the program turns singles into 16-bit integers and texts into numbers.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "conversions.h"

namespace soridora {
namespace {

// 0.49999997 is the float just below a half: adding 0.5 and truncating would make it 1. Values out
// of range stop at the ends and do not wrap, so 40000 gives 32767, not -25536.
TEST(Conversions, SinglesRoundToTheNearest16BitIntegerHalvesToEven) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const struct {
        float value;
        int expected;
    } cases[] = {
        {0.5f, 0},         {1.5f, 2},          {2.5f, 2},        {-0.5f, 0},       {-1.5f, -2},
        {-2.5f, -2},       {0.49999997f, 0},   {2.5000002f, 3},  {-3.7f, -4},      {338.28607f, 338},
        {32767.0f, 32767}, {32767.4f, 32767},  {40000.0f, 32767}, {inf, 32767},    {-32768.0f, -32768},
        {-32768.6f, -32768}, {-1e9f, -32768},  {-inf, -32768},   {nan, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(to_int16(c.value), c.expected) << "from " << c.value;
}

// Leading blanks are skipped and reading stops at the first character that cannot continue the
// number. The expected values are exact in binary, so comparing floats for equality works.
TEST(Conversions, TextsBecomeTheNumberTheyBeginWith) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {
        {"3", 3}, {"  12", 12}, {"-4", -4}, {"+2.5", 2.5f}, {".5", 0.5f}, {"7a", 7}, {"a7", 0}, {"", 0}, {"-", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(number_value(c.text), c.expected) << "from '" << c.text << "'";
}

}  // namespace
}  // namespace soridora
