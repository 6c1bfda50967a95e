/*
 * Finds the folder for saved pictures and stores a frame there under a name made from the local
 * time. save_snapshot makes a pending file in the folder, encodes the PNG into it and leaves the
 * naming to commit_picture. That function asks picture_name for one candidate after another until
 * commit_new accepts one.
 */
#include "snapshot.h"

#include <libintl.h>

#include <fstream>

#include "pending_file.h"
#include "png_file.h"

namespace soridora {
namespace fs = std::filesystem;

namespace {

// The value of XDG_PICTURES_DIR in a user-dirs.dirs file: a quoted path,
// absolute or starting with $HOME.
std::string configured_pictures(std::istream& dirs, const std::string& home) {
    const std::string key = "XDG_PICTURES_DIR=\"";
    for (std::string line; std::getline(dirs, line);) {
        // The key must open the line, so a commented-out setting is passed over. The first line
        // that matches decides, even if its value turns out unusable.
        if (line.rfind(key, 0) != 0) continue;
        const auto end = line.find('"', key.size());
        if (end == std::string::npos) return {};
        std::string value = line.substr(key.size(), end - key.size());
        if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
        return value.empty() || value[0] != '/' ? std::string{} : value;
    }
    return {};
}

}  // namespace

fs::path pictures_folder(const Environment& environment) {
    const char* home = environment("HOME");
    const char* config = environment("XDG_CONFIG_HOME");
    fs::path dirs;
    // An empty variable counts as unset. With neither variable the path stays empty, the stream
    // does not open, and the working folder is used.
    if (config && *config) dirs = fs::path(config) / "user-dirs.dirs";
    else if (home && *home) dirs = fs::path(home) / ".config" / "user-dirs.dirs";
    std::ifstream in(dirs);
    const fs::path folder = in ? configured_pictures(in, home ? home : "") : std::string{};
    std::error_code error;
    // The overloads taking an error code are used so that an unreadable path does not throw.
    if (!folder.empty() && fs::is_directory(folder, error)) return folder;
    return fs::current_path(error);
}

std::string picture_name(std::time_t when, std::string_view extension, int attempt) {
    char stamp[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // Attempt 1 adds nothing and attempt 2 adds "-2"; callers count from 1.
    const std::string suffix = attempt == 1 ? "" : "-" + std::to_string(attempt);
    return "soridora-" + std::string(stamp) + suffix + std::string(extension);
}

// The file is written once, under a temporary name, and then given the
// first free name: two windows saving in the same second get one each.
Result<fs::path> commit_picture(PendingFile& file, const fs::path& folder, std::time_t when, std::string_view extension) {
    for (int attempt = 1;; ++attempt) {
        const std::string name = picture_name(when, extension, attempt);
        const auto committed = file.commit_new(name);
        // An error ends the search, as another name might fail the same way for ever; only a false
        // result moves on to the next name.
        if (!committed) return committed.error();
        if (*committed) return folder / name;
    }
}

Result<fs::path> save_snapshot(const IndexedImage& frame, const fs::path& folder, std::time_t when) {
    auto file = PendingFile::create(NewFileIn{folder, picture_name(when, ".png", 1)}, gettext("the picture"));
    if (!file) return file.error();
    if (auto encoded = encode_png(**file, frame); !encoded) return encoded.error();
    return commit_picture(**file, folder, when, ".png");
}

}  // namespace soridora
