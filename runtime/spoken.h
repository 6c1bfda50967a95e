// What a screen reader says when the program waits for a key: where the
// screen has a choice list, the text beside its items that was not there at
// the key wait before (the prompt, the heading of the list just drawn), then
// the item that became highlighted (not every item still highlighted from the
// lists before it); else the text on the screen (a prompt).  Marks that a reader would say as noise are said as the words they
// stand for, or left out.  In UTF-8.
#pragma once

#include <string>
#include <vector>

#include "text_grid.h"

namespace soridora {

class SpokenText {
public:
    // What to say at this key wait: the text beside the lists and the
    // highlighted items that were not so at the one before, else the
    // screen's text; nothing at a list where neither changed.
    std::string at_key_wait(const TextGrid& text);

private:
    struct Run {
        int row;
        int column;
        std::string text;
        bool operator==(const Run&) const = default;
    };
    static std::vector<Run> beside_lists(const TextGrid& text);

    std::vector<Run> highlighted_;  // at the key wait before
    std::vector<Run> beside_;       // the text beside the lists at the key wait before
};

}  // namespace soridora
