// Taps as the program's keys, beside the choice list they read (the runtime
// asks through taps.h alone): on an item of the choice list being run (its
// whole band, blank rows split between neighbours), the item's digit and Enter; anywhere on the picture at a prompt, Enter; else
// nothing.  Where the items stand is read from the program state that the
// choice list draws from, and the list counts as shown only while its
// number labels are on the text grid.
#pragma once

#include "taps.h"

namespace soridora {

class ChoiceListTaps final : public TapMap {
public:
    std::vector<HostKey> keys_for_tap(int x, int y, const TextGrid& text) const override;
};

}  // namespace soridora
