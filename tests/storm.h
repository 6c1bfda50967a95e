// Key storms: long streams of arbitrary keys typed into the whole program,
// headless and unpaced, with the program's invariants checked at every key
// it waits for.  Shared by the storm test and the fuzz target.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "screen.h"

namespace soridora::storm {

// Each byte is one key: its low seven bits pick the key (a few values stand
// for a close request of the window), its top bit makes it arrive while the
// program works, typed ahead, instead of at the next key wait.
using ByteSource = std::function<std::optional<std::uint8_t>()>;

struct Report {
    std::uint64_t keys = 0;        // keys and close requests typed
    std::uint64_t runs = 0;        // program runs, restarted whenever one ends
    std::uint64_t ended = 0;       // runs the program ended itself, not closed
    std::uint64_t key_waits = 0;   // moments the invariants were checked
    std::uint64_t lines = 0;       // lines drawn
    std::vector<std::string> violations;
};

// What is wrong with one line of the trace: a drawing off the surface, a
// colour outside the 16, a text position off the grid.
std::optional<std::string> drawing_problem(const std::string& trace_line);

// What is wrong with the program's state at a key wait: a menu, list item
// or setting out of its range, or text on the grid's last row (the program
// uses rows 0 to 23 and never scrolls).
std::vector<std::string> state_problems(const Screen& screen);

// Types every byte of the source into the program from `start` (a lesson's
// main routine), starting it again each time it ends.  Stops early once
// `max_violations` have been found.
Report run(const ByteSource& bytes, std::size_t max_violations = 10, void (*start)() = nullptr);

}  // namespace soridora::storm
