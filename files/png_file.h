// PNG files of the screen: written as 4-bit palette images with the screen's
// palette (or a look's), each pixel an N x N block at a zoom of N, and read
// back (palette or RGB) as palette indices.
#pragma once

#include <string>

#include "image.h"
#include "look.h"
#include "result.h"

namespace soridora {

class PendingFile;

// Encodes the image, in `palette`'s colours, into a file opened beforehand,
// to be committed by the caller; a failure to write is named by the commit.
Result<void> encode_png(PendingFile& file, const IndexedImage& image, const Palette& palette = kPalette, int zoom = 1);

// Writes the file whole, as PendingFile does.
Result<void> write_png(const std::string& path, const IndexedImage& image);

// Reads a PNG whose colours all belong to the palette; fails when the file
// cannot be read or holds a colour outside the palette.
Result<IndexedImage> read_png(const std::string& path, const Palette& palette = kPalette);

}  // namespace soridora
