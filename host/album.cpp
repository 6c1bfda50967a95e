/*
 * Plays each solid of the catalogue once, headless, and writes its stage pictures, GIF and
 * worksheet into one pending folder. make_album() takes the solids from album_solids() in order;
 * run_to_the_end() feeds the same run to both recorders, and worksheet_for() gives the captions.
 * Each solid leaves a section behind for the top index, which is therefore written last, just
 * before the folder's commit(). An error on the way returns before that commit().
 */
#include "album.h"

#include <libintl.h>

#include <string>

#include "catalogue.h"
#include "direct_start.h"
#include "gif_file.h"
#include "headless.h"
#include "lessons.h"
#include "pending_file.h"
#include "pending_folder.h"
#include "recording.h"
#include "run.h"

namespace soridora {
namespace fs = std::filesystem;

const std::vector<AlbumSolid>& album_solids() {
    static const std::vector<AlbumSolid> solids = [] {
        std::vector<AlbumSolid> out;
        // The first stage shows without a key, so a solid of five stages takes four keys to reach
        // its last.
        for (const SolidEntry& solid : solid_catalogue())
            out.push_back({solid.name, solid.japanese, static_cast<int>(solid.stages.size()) - 1,
                           lesson_start(solid.lesson)});
        return out;
    }();
    return solids;
}

Worksheet worksheet_for(const std::optional<DirectStart>& start) {
    if (!start) return {"ソリドーラ", {}};
    // The settings as their screen names them.
    static constexpr SjisText kSpeeds[] = {kSpeedFast, kNormal, kSpeedSlow};
    static constexpr SjisText kSpacings[] = {kSpacingNarrow, kNormal, kSpacingWide};
    static constexpr SjisText kHeights[] = {kHeightLow, kNormal, kHeightHigh};
    const SolidEntry* solid = find_solid(start->solid);
    // A solid the catalogue does not know gets the same bare title as a run without a start.
    if (!solid) return {"ソリドーラ", {}};
    Worksheet sheet{std::string(solid->japanese), {solid->stages.begin(), solid->stages.end()}};
    // Settings count from 1, the tables from 0: speed 1, spacing 2 and height 3 read as fast,
    // normal and high. A value outside 1 to 3 would read past a table.
    sheet.title += "　" + std::string(kSpeeds[start->speed - 1].reads) + "・" +
                   std::string(kSpacings[start->spacing - 1].reads) + "・" + std::string(kHeights[start->height - 1].reads);
    return sheet;
}

namespace {

// Two digits keep the names in stage order when sorted: stage 3 with ".png" gives 03.png.
fs::path stage_name(int stage, const char* extension) {
    char name[16];
    std::snprintf(name, sizeof name, "%02d%s", stage, extension);
    return name;
}

}  // namespace

std::vector<fs::path> album_files(const PictureForm& form) {
    std::vector<fs::path> files{"index.html"};
    for (const AlbumSolid& solid : album_solids()) {
        const fs::path folder(solid.name);
        files.push_back(folder / "index.html");
        files.push_back(folder / (std::string(solid.name) + ".gif"));
        // keys_to_end + 1 is the number of stages again: four keys mean 01 to 05.
        for (int stage = 1; stage <= solid.keys_to_end + 1; ++stage) {
            files.push_back(folder / stage_name(stage, ".png"));
            if (form.svg) files.push_back(folder / stage_name(stage, ".svg"));
        }
    }
    return files;
}

ProgramRun run_to_the_end(const AlbumSolid& solid, std::vector<Recorder*> recorders, std::chrono::nanoseconds pass_time) {
    // Any key but Enter goes on to the next stage.
    HeadlessBackend keys(std::vector<ScriptedInput>(solid.keys_to_end, {false, {HostKey::Kind::Character, 'a'}, {}}));
    RecordingBackend recording(keys, std::move(recorders));
    Trace no_trace(nullptr);
    RunSettings settings;
    settings.pass_time = pass_time;
    settings.clock = &nominal_clock();
    DirectStart start;
    start.solid = solid.name;
    // The scripted keys above only cover the stages; those that lead to the solid go in apart, as
    // the opening.
    settings.opening = keys_to_reach(start);
    return run_program(solid.start, recording, no_trace, settings);
}

Result<void> make_album(const fs::path& target, const PictureForm& form, std::chrono::nanoseconds hold,
                        std::chrono::nanoseconds pass_time) {
    auto folder = PendingFolder::create(target, gettext("the album"));
    if (!folder) return folder.error();
    std::vector<SheetSection> sections;
    for (const AlbumSolid& solid : album_solids()) {
        const std::string name(solid.name);
        if (auto made = (*folder)->make_folder(name); !made) return made;
        StagePictures stages(**folder, name, form);
        const fs::path gif_name = fs::path(name) / (name + ".gif");
        auto gif_file = PendingFile::create(((*folder)->path() / gif_name).string(), gettext("the recording"));
        if (!gif_file) return gif_file.error();
        GifRecording gif(**gif_file, form.look, hold, form.zoom);

        const ProgramRun run = run_to_the_end(solid, {&gif, &stages}, pass_time);
        if (run.failure) return Error{name + ": " + run.failure->reason};
        // The GIF is finished before its commit(), so that a failure in finish() leaves it
        // uncommitted.
        if (auto finished = gif.finish(); !finished) return finished;
        (*folder)->keep(gif_name);
        if (auto committed = (*gif_file)->commit(); !committed) return committed;
        DirectStart start;
        start.solid = name;
        const Worksheet sheet = worksheet_for(start);
        if (auto index = stages.write_index(sheet, gif_name.filename().string()); !index) return index;
        auto section = stages.section(sheet);
        if (!section) return section.error();
        // The top index lies one folder up, so its link is NAME/NAME.gif, where the solid's own
        // index has NAME.gif.
        section->moving = gif_name.string();
        sections.push_back(*section);
    }
    if (auto index = write_into(**folder, "index.html", worksheet_page("ソリドーラ", sections), gettext("the album's index"));
        !index)
        return index;
    return (*folder)->commit();
}

}  // namespace soridora
