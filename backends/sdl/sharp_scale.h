// Scaling the 640 x 400 picture to any size while it stays sharp: first by
// the largest whole factor that fits, each pixel a block (nearest neighbour),
// then smoothly (bilinear) to the final size.  Text stays crisp, no column of
// pixels is twice as wide as its neighbour, and at a whole multiple of the
// picture's size every pixel is an exact copy.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "image.h"

namespace soridora {

// Where the picture stands in an area: its size and top left corner, and the
// whole factor it is first scaled by.
struct Placement {
    int left = 0, top = 0, width = kScreenWidth, height = kScreenHeight;
    int whole = 1;

    // The picture pixel under point (x, y) of the area, or none off the picture.
    bool to_picture(int x, int y, int& picture_x, int& picture_y) const;
};

// The largest 640:400 area that fits `width` x `height`, centred; with a
// fixed whole factor, the picture at that factor, centred, where it fits.
Placement place_picture(int width, int height, int fixed_factor);

// Draws the picture's pixels onto a target of 32-bit pixels with 8-bit
// channels (any byte order) at `placement`, from tables made once for it.
class SharpScaler {
public:
    explicit SharpScaler(const Placement& placement);

    // The target rectangle whose pixels depend on the picture's `box`.
    Box target_of(const Box& box) const;
    // Redraws that rectangle from `picture` (640 x 400, `picture_stride`
    // pixels a row) into `target` (`target_stride` pixels a row).
    void draw(const std::uint32_t* picture, int picture_stride, const Box& box, std::uint32_t* target,
              int target_stride) const;

private:
    // For each target column (or row): the two picture columns it blends and
    // the weight of the second, out of 256.
    struct Tap {
        int first, second, weight;
    };
    static std::vector<Tap> taps(int target_size, int picture_size, int whole);
    // The targets, first and past the last, that read picture pixels [from, to).
    static std::pair<int, int> span(const std::vector<Tap>& taps, int from, int to);

    Placement placement_;
    std::vector<Tap> columns_, rows_;
    mutable std::vector<std::uint32_t> across_[2];  // picture rows scaled across, for draw

};

}  // namespace soridora
