// The picture at every key wait of a run, as numbered PNG files in a folder
// (01.png, 02.png, ...) with an index.html that shows them in order with
// their numbers, ready to print.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "look.h"
#include "pending_file.h"
#include "recorder.h"

namespace soridora {

class StagePictures final : public Recorder {
public:
    // Makes the folder where there is none.  Throws FileError at once when
    // the folder cannot be made or written.
    StagePictures(const std::filesystem::path& folder, Look look, std::string title);

    void frame(const RecordedFrame& frame) override;
    // Writes the picture waited on.
    void key_wait(std::chrono::nanoseconds at) override;

    // Writes the index.  Throws FileError naming the first picture or the
    // index that could not be written.
    void finish();

    // The pictures written, in order.
    const std::vector<std::string>& names() const { return names_; }

private:
    std::filesystem::path folder_;
    Look look_;
    std::string title_;
    PendingFile index_;
    IndexedImage canvas_;
    std::vector<std::string> names_;
    std::optional<FileError> failure_;
};

// A page for printing: `title` as its heading, then `body` (HTML).
std::string html_page(std::string_view title, std::string_view body);

// Makes the folder where there is none; throws FileError naming `what` when it cannot.
void make_folder(const std::filesystem::path& folder, const std::string& what);

}  // namespace soridora
