// What a screen reader says when the program waits for a key: the item that
// became highlighted where the screen has a choice list (not every item still
// highlighted from the lists before it), else the text on the screen (a
// prompt).  Marks that a reader would say as noise are said as the words they
// stand for, or left out.  In UTF-8.
#pragma once

#include <string>
#include <vector>

#include "text_grid.h"

namespace soridora {

class SpokenText {
public:
    // What to say at this key wait: the highlighted items that were not
    // highlighted at the one before, else the screen's text; nothing where
    // the highlighted items are those of the key wait before.
    std::string at_key_wait(const TextGrid& text);

private:
    struct Item {
        int row;
        int column;
        std::string text;
        bool operator==(const Item&) const = default;
    };
    std::vector<Item> highlighted_;  // at the key wait before
};

}  // namespace soridora
