// The album for worksheets and slides: every solid at the middle speed,
// spacing and height, each in a folder of its own with its stage pictures
// and its GIF, and a contact sheet naming each in Japanese.  The runs are
// made headless on the program's nominal clock, without waiting.
#pragma once

#include <chrono>
#include <filesystem>
#include <string_view>
#include <vector>

#include "look.h"

namespace soridora {

struct AlbumSolid {
    std::string_view name;      // as --solid takes it, and its folder's
    std::string_view japanese;  // on the contact sheet, in UTF-8
    int keys_to_end;            // keys from its first stage to its last, the prompt back to the menu
    void (*start)();            // the main routine of its lesson
};

const std::vector<AlbumSolid>& album_solids();

// Makes the album in `folder`.  Throws FileError at once where the folder
// cannot be written, and for a file that could not be written in the end.
void make_album(const std::filesystem::path& folder, const Look& look, std::chrono::nanoseconds hold,
                std::chrono::nanoseconds pass_time);

}  // namespace soridora
