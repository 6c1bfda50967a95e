// The picture at every key wait of a run, as numbered PNG files (01.png,
// 02.png, ...; and 01.svg, ... where vectors are asked for) in a folder
// written whole, with an index.html: a worksheet ready to print.
//
// The worksheet is titled with the solid and its settings, shows each
// stage with its number and caption at the picture's own size on the
// screen, and prints on A4: two stages a row, the title on every page, and
// each solid from a new page.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "look.h"
#include "pending_folder.h"
#include "recorder.h"
#include "result.h"
#include "svg_file.h"

namespace soridora {

// What a worksheet says of one run: its title, and a caption for each stage
// (stages beyond the captions are shown with their numbers alone).
struct Worksheet {
    std::string title;
    std::vector<std::string> captions;
};

// A picture on a worksheet: its file, relative to the page, and what it shows.
struct Figure {
    std::string source;
    std::string caption;
};

// One solid's part of a worksheet: its title, its stages, and its moving
// picture where there is one (shown on the screen, left out in print).
struct SheetSection {
    std::string title;
    std::vector<Figure> figures;
    std::string moving;
};

// The page of a worksheet: `title` for the browser's tab, then every section.
std::string worksheet_page(std::string_view title, const std::vector<SheetSection>& sections);

// How stage pictures are written.
struct PictureForm {
    Look look;
    int zoom = 1;      // each pixel a zoom x zoom block
    bool svg = false;  // an SVG beside each PNG
};

class StagePictures final : public Recorder {
public:
    // Writes into `subfolder` (relative, made already; empty for the folder itself) of `folder`.
    StagePictures(PendingFolder& folder, std::filesystem::path subfolder, PictureForm form);

    void frame(const RecordedFrame& frame) override;
    // Writes the picture waited on.
    void key_wait(std::chrono::nanoseconds at) override;
    void operation(const ScreenOperation& operation) override;

    // The section of the worksheet, its pictures' paths relative to `from`
    // (a folder of the folder's, relative to it), or an error naming the
    // first picture that could not be written.
    Result<SheetSection> section(const Worksheet& sheet, const std::filesystem::path& from = {}) const;
    // Writes index.html, the worksheet of this run alone, into the subfolder.
    Result<void> write_index(const Worksheet& sheet, const std::string& moving = {});

private:
    PendingFolder& folder_;
    std::filesystem::path subfolder_;
    PictureForm form_;
    IndexedImage canvas_;
    VectorPicture vectors_;
    std::vector<std::string> names_;  // the pictures written, in order, an SVG where there is one
    std::optional<Error> failure_;
};

// Writes `text` as the file `relative` of the folder, counted as part of it.
Result<void> write_into(PendingFolder& folder, const std::filesystem::path& relative, const std::string& text,
                        const std::string& what);

}  // namespace soridora
