/*
 * Writes indexed pictures as 16-colour PNGs and turns PNGs back into palette indices. Writing goes
 * from write_png through encode_png to encode, which sends libpng's output to the pending file's
 * stream; write_png then commits, while a direct caller of encode_png commits for itself. A libpng
 * error during writing jumps back to the setjmp in encode. Reading uses libpng's simplified
 * interface and matches palette colours exactly, with no nearest match.
 */
#include "png_file.h"

#include <libintl.h>
#include <png.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <vector>

#include "pending_file.h"

namespace soridora {
namespace {

// A write that fails ends the encoding at once; the file names the reason.
void write_to_stream(png_structp png, png_bytep data, png_size_t length) {
    auto& out = *static_cast<std::ostream*>(png_get_io_ptr(png));
    // png_error does not return: it calls quiet_error, which jumps back into encode.
    if (!out.write(reinterpret_cast<const char*>(data), std::streamsize(length))) png_error(png, "writing failed");
}

// libpng's own messages stay quiet: the failure is reported once, by the caller.
void quiet_error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void quiet_warning(png_structp, png_const_charp) {}

void flush_stream(png_structp png) { static_cast<std::ostream*>(png_get_io_ptr(png))->flush(); }

bool encode(std::ostream& out, const IndexedImage& image, const Palette& colours, int zoom) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, quiet_error, quiet_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    const int width = image.width * zoom;
    // Two pixels share a byte, rounded up, so a width of 5 takes 3 bytes. The vector is made
    // before setjmp so that a jump back does not skip its destructor.
    std::vector<png_byte> row((width + 1) / 2);
    // Gives 0 when first called and 1 when quiet_error jumps here, so this branch is the clean-up
    // for an error in any libpng call below.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, write_to_stream, flush_stream);
    png_set_compression_level(png, 3);  // quicker than the default, for files about a fifth larger
    png_set_IHDR(png, info, width, image.height * zoom, 4, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_color palette[16];
    for (int i = 0; i < 16; ++i) palette[i] = {colours[i].r, colours[i].g, colours[i].b};  // the palette itself, not pixels
    png_set_PLTE(png, info, palette, 16);
    png_write_info(png, info);
    for (int y = 0; y < image.height; ++y) {
        // The pixels are ORed in, so what the row before left must go first.
        std::fill(row.begin(), row.end(), 0);
        // The left pixel of a pair goes in the high four bits. At zoom 2, x = 0 and x = 1 both
        // read pixel 0, so colour 12 fills byte 0 with 0xCC.
        for (int x = 0; x < width; ++x)
            row[x / 2] |= static_cast<png_byte>((image.at(x / zoom, y) & 15) << (x % 2 ? 0 : 4));
        for (int copy = 0; copy < zoom; ++copy) png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    // flush_stream raises no libpng error, so the stream's own state is checked as well.
    return bool(out);
}

std::optional<std::uint8_t> palette_index(const png_byte* rgb, const Palette& palette) {
    for (std::size_t i = 0; i < palette.size(); ++i)
        if (palette[i].r == rgb[0] && palette[i].g == rgb[1] && palette[i].b == rgb[2])
            return static_cast<std::uint8_t>(i);
    return std::nullopt;
}

}  // namespace

// The zoom is held to 1 to 16. When the stream itself has failed this still returns success,
// leaving the error to the commit, so a caller must not take success here as a file written.
Result<void> encode_png(PendingFile& file, const IndexedImage& image, const Palette& palette, int zoom) {
    if (!encode(file.stream(), image, palette, std::clamp(zoom, 1, 16)) && file.stream())
        return file.failure(gettext("libpng could not encode it"));
    return {};
}

Result<void> write_png(const std::string& path, const IndexedImage& image) {
    auto file = PendingFile::create(path, gettext("the picture"));
    if (!file) return file.error();
    if (auto encoded = encode_png(**file, image); !encoded) return encoded;
    return (*file)->commit();
}

Result<IndexedImage> read_png(const std::string& path, const Palette& palette) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    auto fail = [&](const std::string& why) -> Error {
        png_image_free(&png);
        // TRANSLATORS: "cannot read the picture golden.png: ..."
        std::string text = gettext("cannot read the picture %1: %2");
        text.replace(text.find("%1"), 2, path);
        text.replace(text.find("%2"), 2, why);
        return Error{text};
    };
    if (!png_image_begin_read_from_file(&png, path.c_str())) return fail(png.message);
    // libpng converts whatever the file holds to three bytes a pixel, so the order of the file's
    // own palette does not matter. The format must be set before PNG_IMAGE_SIZE, which depends on
    // it.
    png.format = PNG_FORMAT_RGB;
    std::vector<png_byte> rgb(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return fail(png.message);
    IndexedImage image;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.pixels.resize(std::size_t(image.width) * image.height);
    for (std::size_t i = 0; i < image.pixels.size(); ++i) {
        const auto index = palette_index(&rgb[i * 3], palette);
        // The message turns the flat index back into a position: at width 640, i = 1285 is (5, 2).
        if (!index)
            return fail("the colour at (" + std::to_string(i % image.width) + ", " + std::to_string(i / image.width) +
                        ") is not one of the 16");
        image.pixels[i] = *index;
    }
    return image;
}

}  // namespace soridora
