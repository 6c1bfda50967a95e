/*
 * Turns a recorded run into numbered pictures and an HTML worksheet. During the run, frame keeps
 * the latest picture in canvas_ and operation feeds the vector copy; key_wait writes both out and
 * notes the name. After the run, section pairs those names with captions, and write_index puts
 * them through worksheet_page into the same pending folder. The first failure is stored in
 * failure_, stops further writing and comes back from section. Committing the folder is left to
 * its owner.
 */
#include "stages.h"

#include <libintl.h>

#include <cstdio>

#include "pending_file.h"
#include "png_file.h"

namespace soridora {
namespace fs = std::filesystem;

namespace {

// Works byte by byte, which suits UTF-8, since the bytes of its longer characters never equal
// these ASCII ones. Single quotes pass unchanged, so attributes built from the result must use
// double quotes.
std::string escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '&') out += "&amp;";
        else if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '"') out += "&quot;";
        else out += c;
    }
    return out;
}

// On the screen each picture has its own size, 640 x 400 (a zoomed one is
// as sharp as the display allows), and is never scaled down; on paper two
// fill a row of A4, smoothed rather than thinned out, or drawn sharp from
// the SVG.
constexpr const char* kStyle =
    "body { font-family: sans-serif; margin: 1em; }\n"
    "section + section { break-before: page; }\n"
    "table { border-collapse: collapse; }\n"
    "th { text-align: left; font-size: 1.6em; font-weight: bold; padding: 0 0 0.5em; }\n"
    "td { vertical-align: top; padding: 0 1em 1em 0; }\n"
    "tr { break-inside: avoid; }\n"
    "figure { margin: 0; }\n"
    "figure img { display: block; width: 640px; height: 400px; image-rendering: pixelated; border: 1px solid #888; }\n"
    "figcaption { font-size: 1.3em; padding: 0.2em 0; }\n"
    ".moving { margin: 0 0 1em; }\n"
    "@media print {\n"
    "  @page { size: A4 portrait; margin: 12mm; }\n"
    "  body { margin: 0; }\n"
    "  table { width: 100%; table-layout: fixed; }\n"
    "  td { width: 50%; padding: 0 3mm 4mm 0; }\n"
    "  figure img { width: 100%; height: auto; image-rendering: auto; }\n"
    "  .moving { display: none; }\n"
    "}\n";

}  // namespace

std::string worksheet_page(std::string_view title, const std::vector<SheetSection>& sections) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>" + escaped(title) +
                       "</title>\n<style>\n" + kStyle + "</style>\n</head>\n<body>\n";
    for (const SheetSection& section : sections) {
        // The title is the table's head, which a browser repeats on every printed page.
        page += "<section>\n<table>\n<thead><tr><th colspan=\"2\">" + escaped(section.title) + "</th></tr></thead>\n<tbody>\n";
        if (!section.moving.empty())
            page += "<tr class=\"moving\"><td colspan=\"2\"><figure><img src=\"" + escaped(section.moving) + "\" alt=\"" +
                    escaped(section.title) + "\"></figure></td></tr>\n";
        // An even index opens a row; an odd index or the last figure closes it. With three
        // figures, rows open at 0 and 2 and close at 1 and 2, so a lone last picture still gets a
        // closed row.
        for (std::size_t i = 0; i < section.figures.size(); ++i) {
            if (i % 2 == 0) page += "<tr>";
            const Figure& figure = section.figures[i];
            page += "<td><figure><img src=\"" + escaped(figure.source) + "\" alt=\"" + escaped(figure.caption) +
                    "\"><figcaption>" + escaped(figure.caption) + "</figcaption></figure></td>";
            if (i % 2 == 1 || i + 1 == section.figures.size()) page += "</tr>\n";
        }
        page += "</tbody>\n</table>\n</section>\n";
    }
    page += "</body>\n</html>\n";
    return page;
}

// The folder holding `relative` must exist already, as no folder is made here.
Result<void> write_into(PendingFolder& folder, const fs::path& relative, const std::string& text, const std::string& what) {
    auto file = PendingFile::create((folder.path() / relative).string(), what);
    if (!file) return file.error();
    (*file)->stream() << text;
    folder.keep(relative);  // before it has its name, so that a signal meanwhile finds it
    return (*file)->commit();
}

// The folder is held by reference and must outlive this object.
StagePictures::StagePictures(PendingFolder& folder, fs::path subfolder, PictureForm form)
    : folder_(folder), subfolder_(std::move(subfolder)), form_(form) {}

void StagePictures::frame(const RecordedFrame& frame) {
    form_.look.render(frame.picture, frame.graphics, frame.changed, canvas_);
}

// Drawing operations are gathered only when an SVG is wanted; otherwise vectors_ stays as it was
// made.
void StagePictures::operation(const ScreenOperation& operation) {
    if (form_.svg) vectors_.operation(operation);
}

// A picture that cannot be written is named at the end; the run goes on.
void StagePictures::key_wait(std::chrono::nanoseconds) {
    if (failure_) return;
    char stem[16];
    // The number comes from the names noted so far, so the first picture is "01". Two digits are
    // the least, not the limit: the hundredth is "100".
    std::snprintf(stem, sizeof stem, "%02zu", names_.size() + 1);
    const fs::path png = subfolder_ / (std::string(stem) + ".png"), svg = subfolder_ / (std::string(stem) + ".svg");
    auto file = PendingFile::create((folder_.path() / png).string(), gettext("the stage picture"));
    if (!file) return void(failure_ = file.error());
    if (auto encoded = encode_png(**file, canvas_, *form_.look.palette, form_.zoom); !encoded) return void(failure_ = encoded.error());
    // Kept before the commit, in the same order as in write_into, so the folder knows of the file
    // before it has its name.
    folder_.keep(png);
    if (auto committed = (*file)->commit(); !committed) return void(failure_ = committed.error());
    if (form_.svg) {
        if (auto written = write_into(folder_, svg, vectors_.svg(form_.look, form_.zoom), gettext("the stage picture"));
            !written)
            return void(failure_ = written.error());
    }
    // Reached only once every file of this stage is committed, so names_ has no gaps and its order
    // is the stage order. With SVG on, the worksheet shows the SVG though the PNG is there too.
    names_.push_back(std::string(stem) + (form_.svg ? ".svg" : ".png"));
}

Result<SheetSection> StagePictures::section(const Worksheet& sheet, const fs::path& from) const {
    if (failure_) return *failure_;
    SheetSection section{sheet.title, {}, {}};
    // Equal paths would give "." and sources such as "./01.png", so they get an empty prefix
    // instead. For subfolder "a/b" seen from "a" the prefix is "b", giving "b/01.png".
    const fs::path prefix = subfolder_ == from ? fs::path() : subfolder_.lexically_relative(from);
    for (std::size_t i = 0; i < names_.size(); ++i) {
        std::string caption = std::to_string(i + 1);
        // A stage with no caption, or an empty one, keeps its bare number. Captions beyond the
        // last picture are not used.
        if (i < sheet.captions.size() && !sheet.captions[i].empty()) caption += "　" + sheet.captions[i];
        section.figures.push_back({(prefix.empty() ? fs::path(names_[i]) : prefix / names_[i]).string(), caption});
    }
    return section;
}

Result<void> StagePictures::write_index(const Worksheet& sheet, const std::string& moving) {
    // The page lies in the subfolder, so its sources are made relative to that, and `moving` must
    // be too. A picture that failed earlier ends this before any index is written.
    auto written = section(sheet, subfolder_);
    if (!written) return written.error();
    written->moving = moving;
    return write_into(folder_, subfolder_ / "index.html", worksheet_page(sheet.title, {*written}),
                      gettext("the stages' index"));
}

}  // namespace soridora
