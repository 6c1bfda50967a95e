// What a tap or click on the picture means while the program waits for a
// key: the keys a pupil would type for it.  The program reads only keys, so
// a tap and the keys it stands for leave the same trace.
#pragma once

#include <vector>

#include "host_key.h"
#include "text_grid.h"

namespace soridora {

class TapMap {
public:
    // The keys for a tap at picture pixel (x, y) where the grid shows `text`;
    // none for a tap on nothing.
    virtual std::vector<HostKey> keys_for_tap(int x, int y, const TextGrid& text) const = 0;

protected:
    ~TapMap() = default;
};

}  // namespace soridora
