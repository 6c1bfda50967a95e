/*
 * Decodes a whole GIF into memory, then plays it on one running picture and keeps a copy of that
 * picture after each frame. Each frame also adds one entry to the lists of boxes, delays and
 * transparent colours, so the same index means the same frame in all of them. What giflib
 * allocated is released before read_gif returns, and the result holds only copies.
 */
#include "gif_reader.h"

#include <gif_lib.h>

#include <numeric>
#include <stdexcept>

namespace soridora::testing {

long DecodedGif::total_delay() const { return std::accumulate(delays.begin(), delays.end(), 0L); }

DecodedGif read_gif(const std::string& path) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(path.c_str(), &error);
    if (!gif) throw std::runtime_error("cannot open " + path + ": " + GifErrorString(error));
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &error);
        throw std::runtime_error("cannot read " + path);
    }
    DecodedGif out;
    if (gif->SColorMap)
        for (int i = 0; i < gif->SColorMap->ColorCount; ++i) {
            const GifColorType c = gif->SColorMap->Colors[i];
            out.palette.push_back({c.Red, c.Green, c.Blue});
        }
    IndexedImage picture;
    picture.width = gif->SWidth, picture.height = gif->SHeight;
    // Pixels that no frame has covered yet show colour 0.
    picture.pixels.assign(std::size_t(picture.width) * picture.height, 0);
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage& image = gif->SavedImages[i];
        const GifImageDesc& d = image.ImageDesc;
        out.local_colours |= d.ColorMap != nullptr;
        for (int b = 0; b < image.ExtensionBlockCount; ++b) {
            const ExtensionBlock& block = image.ExtensionBlocks[b];
            // The loop count is in the block after the name: three bytes, a 1 and then the count,
            // low byte first. Zero means for ever, so 1 0 0 sets loops and 1 5 0 does not.
            if (block.Function == APPLICATION_EXT_FUNC_CODE && block.ByteCount == 11 &&
                std::string(reinterpret_cast<const char*>(block.Bytes), 11) == "NETSCAPE2.0")
                out.loops = b + 1 < image.ExtensionBlockCount && image.ExtensionBlocks[b + 1].ByteCount == 3 &&
                            image.ExtensionBlocks[b + 1].Bytes[1] == 0 && image.ExtensionBlocks[b + 1].Bytes[2] == 0;
        }
        GraphicsControlBlock control{};
        // For a frame without a control block giflib fills in delay 0 and transparent colour -1,
        // which no pixel equals, so the whole frame is drawn.
        DGifSavedExtensionToGCB(gif, i, &control);
        out.transparent.push_back(control.TransparentColor);
        for (int y = 0; y < d.Height; ++y)
            for (int x = 0; x < d.Width; ++x)
                if (const GifByteType pixel = image.RasterBits[y * d.Width + x]; pixel != control.TransparentColor)
                    picture.pixels[std::size_t(d.Top + y) * picture.width + d.Left + x] = pixel;
        out.pictures.push_back(picture);
        // Right and bottom are one past the last pixel: left 10 and width 5 give right 15.
        out.boxes.push_back({d.Left, d.Top, d.Left + d.Width, d.Top + d.Height});
        out.delays.push_back(control.DelayTime);
    }
    DGifCloseFile(gif, &error);
    return out;
}

}  // namespace soridora::testing
