// Pictures saved from the window on request: soridora-YYYYMMDD-HHMMSS.png
// (or .gif, for a recording) in the user's pictures folder, never over an
// existing file.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "image.h"
#include "result.h"

namespace soridora {

class PendingFile;

using Environment = std::function<const char*(const char*)>;

// The XDG pictures folder (XDG_PICTURES_DIR of user-dirs.dirs), or the
// working folder where none is set or it does not exist.
std::filesystem::path pictures_folder(const Environment& environment);

// Saves the frame in `folder` under the name of local time `when`, with "-2",
// "-3" and so on added while the name is taken.  Gives the path written.
Result<std::filesystem::path> save_snapshot(const IndexedImage& frame, const std::filesystem::path& folder, std::time_t when);

// The name of a file saved at local time `when`, "soridora-YYYYMMDD-HHMMSS"
// with "-2", "-3" and so on from the second attempt, and `extension` (".gif").
std::string picture_name(std::time_t when, std::string_view extension, int attempt);

// Gives a finished file made in a NewFileIn of `folder` the first of those
// names that no file there has.  Gives its path.
Result<std::filesystem::path> commit_picture(PendingFile& file, const std::filesystem::path& folder, std::time_t when,
                                     std::string_view extension);

}  // namespace soridora
