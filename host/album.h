// The album for worksheets and slides: every solid at the middle speed,
// spacing and height, each in a folder of its own with its stage pictures,
// its GIF and its worksheet, and a worksheet of them all.  The runs are
// made headless on the program's nominal clock, without waiting; the
// folder is written whole.
#pragma once

#include <chrono>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "direct_start.h"
#include "recorder.h"
#include "result.h"
#include "run.h"
#include "stages.h"

namespace soridora {

struct AlbumSolid {
    std::string_view name;      // as --solid takes it, and its folder's
    std::string_view japanese;  // on the worksheet, in UTF-8
    int keys_to_end;            // keys from its first stage to its last, the prompt back to the menu
    void (*start)();            // the main routine of its lesson
};

const std::vector<AlbumSolid>& album_solids();

// Runs `solid` headless on the nominal clock from its lesson's title to its
// last prompt, a key at each key wait, at `pass_time` a pass, with the
// recorders given.
ProgramRun run_to_the_end(const AlbumSolid& solid, std::vector<Recorder*> recorders, std::chrono::nanoseconds pass_time);

// The title and captions of a run's worksheet: the solid's Japanese name
// and its settings (「角柱　速い・狭い・高い」), or the program's name for a
// run that starts at the title.
Worksheet worksheet_for(const std::optional<DirectStart>& start);

// The files the album writes in its folder, relative to it.
std::vector<std::filesystem::path> album_files(const PictureForm& form);

// Makes the album in `folder`; fails at once where the folder cannot be
// written, and for a file that could not be written in the end.
Result<void> make_album(const std::filesystem::path& folder, const PictureForm& form, std::chrono::nanoseconds hold,
                        std::chrono::nanoseconds pass_time);

}  // namespace soridora
