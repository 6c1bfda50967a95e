#include "stages.h"

#include <cstdio>

#include "png_file.h"

namespace soridora {
namespace fs = std::filesystem;

void make_folder(const fs::path& folder, const std::string& what) {
    std::error_code error;
    fs::create_directories(folder, error);
    if (error) throw FileError{"cannot write " + what + " " + folder.string() + ": " + error.message()};
}

StagePictures::StagePictures(const fs::path& folder, Look look, std::string title)
    : folder_((make_folder(folder, "the stages"), folder)),
      look_(look),
      title_(std::move(title)),
      index_((folder / "index.html").string(), "the stages' index") {}

void StagePictures::frame(const RecordedFrame& frame) {
    look_.render(frame.picture, frame.graphics, frame.changed, canvas_);
}

// A picture that cannot be written is named at the end; the run goes on.
void StagePictures::key_wait(std::chrono::nanoseconds) {
    if (failure_) return;
    char name[16];
    std::snprintf(name, sizeof name, "%02zu.png", names_.size() + 1);
    try {
        PendingFile file((folder_ / name).string(), "the stage picture");
        encode_png(file, canvas_, *look_.palette);
        file.commit();
        names_.emplace_back(name);
    } catch (const FileError& error) {
        failure_ = error;
    }
}

void StagePictures::finish() {
    if (failure_) throw *failure_;
    std::string body;
    for (std::size_t i = 0; i < names_.size(); ++i)
        body += "<figure><img src=\"" + names_[i] + "\" alt=\"" + std::to_string(i + 1) + "\"><figcaption>" +
                std::to_string(i + 1) + "</figcaption></figure>\n";
    index_.stream() << html_page(title_, body);
    index_.commit();
}

std::string html_page(std::string_view title, std::string_view body) {
    std::string page = "<!DOCTYPE html>\n<html lang=\"ja\">\n<head>\n<meta charset=\"utf-8\">\n<title>";
    page += title;
    page +=
        "</title>\n<style>\n"
        "body { font-family: sans-serif; margin: 1em; }\n"
        "figure { display: inline-block; margin: 0 1em 1em 0; break-inside: avoid; }\n"
        "figure img { width: 320px; image-rendering: pixelated; border: 1px solid #888; }\n"
        "figcaption { font-size: 1.2em; text-align: center; }\n"
        "@media print { figure { width: 45%; } figure img { width: 100%; } }\n"
        "</style>\n</head>\n<body>\n<h1>";
    page += title;
    page += "</h1>\n";
    page += body;
    page += "</body>\n</html>\n";
    return page;
}

}  // namespace soridora
