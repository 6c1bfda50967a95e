// PNG files of the screen: written as 4-bit palette images with the screen's
// palette (or a look's), read back (palette or RGB) as palette indices.
#pragma once

#include <string>

#include "image.h"
#include "look.h"

namespace soridora {

class PendingFile;

// Encodes the image into a file opened beforehand and moves it into place
// (replacing an older file or not, as PendingFile::commit).  Throws FileError.
void write_png(PendingFile& file, const IndexedImage& image, bool replace = true, const Palette& palette = kPalette);

// Writes to a temporary file beside the target and renames it into place, so
// a failed write leaves nothing half-written.  Throws FileError.
void write_png(const std::string& path, const IndexedImage& image);

// Reads a PNG whose colours all belong to the palette.  Throws FileError
// when the file cannot be read or holds a colour outside the palette.
IndexedImage read_png(const std::string& path, const Palette& palette = kPalette);

}  // namespace soridora
