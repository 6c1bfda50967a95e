// The GIF images' LZW codes: giflib's way's are giflib's own, byte for
// byte; giflib's decoder reads back every pixel of every way's; and the
// codes kept are never longer than giflib's, shorter where a few pixels
// change in a transparent box.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "gif_lzw.h"

namespace soridora {
namespace {

struct Image {
    // The code size is the number of bits in a pixel: 4 allows the colours 0 to 15. Pixels are
    // stored row by row from the top.
    int width = 0, height = 0, code_size = 4;
    std::vector<std::uint8_t> pixels;
};

// giflib's write callback: UserData is the vector handed to EGifOpen, and returning less than
// length would count as a failed write.
int append(GifFileType* gif, const GifByteType* data, int length) {
    auto& out = *static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out.insert(out.end(), data, data + length);
    return length;
}

// A GIF file of the one image with the codes given, or with giflib's own.
std::vector<std::uint8_t> gif_file(const Image& image, const std::vector<std::uint8_t>* codes = nullptr) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, append, &error);
    if (!gif) throw std::runtime_error(GifErrorString(error));
    // The colour map needs a power of two of entries, here 16 for a code size of 4. They are all
    // black, since the tests compare pixel indices and never colours.
    std::vector<GifColorType> colours(std::size_t(1) << image.code_size, GifColorType{0, 0, 0});
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    bool ok = EGifPutScreenDesc(gif, image.width, image.height, image.code_size, 0, map) == GIF_OK &&
              EGifPutImageDesc(gif, 0, 0, image.width, image.height, false, nullptr) == GIF_OK;
    // The screen descriptor keeps its own copy of the map, so this one is freed whether or not the
    // calls succeeded.
    GifFreeMapObject(map);
    if (codes) {
        GifByteType block[256];
        for (std::size_t at = 0; ok && at < codes->size(); at += 255) {
            // A GIF stores codes in blocks of a length byte and at most 255 bytes: 600 bytes of
            // codes become blocks of 255, 255 and 90.
            block[0] = GifByteType(std::min<std::size_t>(255, codes->size() - at));
            std::memcpy(&block[1], &(*codes)[at], block[0]);
            ok = EGifPutCodeNext(gif, block) == GIF_OK;
        }
        // The null block writes the zero length that ends the image's data.
        ok = ok && EGifPutCodeNext(gif, nullptr) == GIF_OK;
    } else {
        std::vector<GifPixelType> row(std::size_t(image.width));
        for (int y = 0; ok && y < image.height; ++y) {
            // EGifPutLine takes a row it may change, so it gets a copy and the image stays as it
            // was for the later comparisons.
            std::copy_n(&image.pixels[std::size_t(y) * image.width], image.width, row.begin());
            ok = EGifPutLine(gif, row.data(), image.width) == GIF_OK;
        }
    }
    // The close stands before the && so that it runs, and frees giflib's memory, even after an
    // earlier failure.
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;
    if (!ok) throw std::runtime_error("giflib could not write the test image");
    return out;
}

struct Reading {
    // Only a reference is kept, so the bytes must outlive the decoder that reads them.
    const std::vector<std::uint8_t>& bytes;
    std::size_t at = 0;
};

int take(GifFileType* gif, GifByteType* data, int length) {
    auto& reading = *static_cast<Reading*>(gif->UserData);
    // Near the end fewer bytes are given than asked for, and 0 once all are read, which giflib
    // takes as the end of the file.
    const std::size_t n = std::min(std::size_t(length), reading.bytes.size() - reading.at);
    std::memcpy(data, reading.bytes.data() + reading.at, n);
    reading.at += n;
    return int(n);
}

// The image's pixels as giflib's decoder reads them.
std::vector<std::uint8_t> decoded(const std::vector<std::uint8_t>& file) {
    Reading reading{file};
    int error = 0;
    GifFileType* gif = DGifOpen(&reading, take, &error);
    if (!gif) throw std::runtime_error(GifErrorString(error));
    std::vector<std::uint8_t> pixels;
    // A file that does not decode, or holds other than one image, leaves the pixels empty, which
    // no test image equals. RasterBits belong to gif, so they are copied before it is closed.
    if (DGifSlurp(gif) == GIF_OK && gif->ImageCount == 1) {
        const SavedImage& image = gif->SavedImages[0];
        pixels.assign(image.RasterBits, image.RasterBits + image.ImageDesc.Width * image.ImageDesc.Height);
    }
    DGifCloseFile(gif, &error);
    return pixels;
}

// Calls colour from left to right and from top to bottom; the cases that draw random numbers or
// remember a row rely on that order.
Image filled(int width, int height, int code_size, auto colour) {
    Image image{width, height, code_size, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) image.pixels.push_back(std::uint8_t(colour(x, y)));
    return image;
}

// A cone's step: of a line from the apex, the pixels the line before did
// not cover, in the box around them, the rest transparent.
bool on_line(int x, int y, int foot) { return x == 70 - (y * (70 - foot) + 80) / 160; }
// Both lines start at (70, 0), and the + 80 rounds the division by 160 to the nearest. At y = 80
// the line to foot 3 is at x = 36 and the line to foot 0 at x = 35, so 36 gets colour 11; at y = 0
// they meet and nothing is set. Dividing by zoom makes each pixel a square of that size.
Image sweep_step(int zoom) {
    return filled(71 * zoom, 160 * zoom, 4, [&](int x, int y) {
        return on_line(x / zoom, y / zoom, 3) && !on_line(x / zoom, y / zoom, 0) ? 11 : 0;
    });
}

TEST(GifLzw, GiflibsOwnCodesOrShorterAndEveryPixelReadBack) {
    // The fixed seed gives the same noise, and so the same code lengths, on every run.
    std::mt19937 random(22);
    const struct {
        std::string name;
        Image image;
        bool shorter;  // where trying shorter strings must win
    } cases[] = {
        {"one pixel", filled(1, 1, 4, [](int, int) { return 7; }), false},
        {"one colour (the longest runs)", filled(640, 400, 4, [](int, int) { return 0; }), false},
        {"two colours in turn (each code the string just added)", filled(300, 7, 4, [](int x, int) { return x % 2 ? 3 : 12; }),
         false},
        {"a slanted line's few changed pixels in a transparent box", sweep_step(1), true},
        {"the same zoomed, each pixel 2 x 2", sweep_step(2), true},
        {"slanted lines' pixels over the screen, the table cleared many times",
         filled(640, 400, 4, [](int x, int y) { return on_line(x % 71, y % 160, 3) && !on_line(x % 71, y % 160, 0) ? 9 : 1; }),
         false},
        {"noise that fills the table many times", filled(400, 300, 4, [&](int, int) { return random() % 16; }), false},
        {"noise in blocks of 2 x 2, as zoomed",
         filled(320, 200, 4, [&, row = std::vector<int>(160)](int x, int y) mutable {
             // A new value is drawn only at the top left of each 2 x 2 block; the other three
             // pixels read it back from row, which has one entry for each pair of columns.
             if (y % 2 == 0 && x % 2 == 0) row[std::size_t(x / 2)] = int(random() % 16);
             return row[std::size_t(x / 2)];
         }),
         false},
        {"two-bit pixels", filled(200, 150, 2, [&](int x, int y) { return (x / 7 + y / 5 + int(random() % 2)) % 4; }), false},
        {"eight-bit pixels", filled(200, 150, 8, [&](int, int) { return random() % 256; }), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> giflibs = gif_file(c.image);
        ASSERT_EQ(decoded(giflibs), c.image.pixels);  // the comparison's own ground
        // The default way must give giflib's own codes, so that whole files can be compared byte
        // for byte.
        const auto greedy = gif_lzw_one_way(c.image.pixels, c.image.code_size, {});
        EXPECT_TRUE(gif_file(c.image, &greedy) == giflibs);
        // These ways may come out longer than giflib's; they only have to decode to the same
        // pixels.
        for (const LzwWay way : {LzwWay{1}, LzwWay{8, 16}, LzwWay{100}, LzwWay{0, 8}, LzwWay{0, 0}, LzwWay{3, 1}}) {
            const auto other = gif_lzw_one_way(c.image.pixels, c.image.code_size, way);
            EXPECT_EQ(decoded(gif_file(c.image, &other)), c.image.pixels) << way.shortening << " " << way.tail;
        }
        const auto kept = gif_lzw(c.image.pixels, c.image.code_size);
        const std::vector<std::uint8_t> ours = gif_file(c.image, &kept);
        EXPECT_EQ(decoded(ours), c.image.pixels);
        // Both files have the same headers, so a difference in size comes from the codes alone.
        EXPECT_LE(ours.size(), giflibs.size());
        if (c.shorter) {
            // The twentieth is tested in whole numbers: against 1000 bytes from giflib, ours must
            // be under 950.
            EXPECT_LT(ours.size() * 20, giflibs.size() * 19);  // by a twentieth at least
        }
    }
}

}  // namespace
}  // namespace soridora
