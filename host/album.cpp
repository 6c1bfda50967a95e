#include "album.h"

#include <optional>
#include <string>

#include "catalogue.h"
#include "direct_start.h"
#include "gif_file.h"
#include "headless.h"
#include "lessons.h"
#include "pending_file.h"
#include "recording.h"
#include "run.h"
#include "stages.h"

namespace soridora {
namespace fs = std::filesystem;

const std::vector<AlbumSolid>& album_solids() {
    static const std::vector<AlbumSolid> solids = [] {
        std::vector<AlbumSolid> out;
        for (const SolidEntry& solid : solid_catalogue())
            out.push_back({solid.name, solid.japanese, static_cast<int>(solid.stages.size()) - 1,
                           find_lesson(solid.lesson)->start});
        return out;
    }();
    return solids;
}

void make_album(const fs::path& folder, const Look& look, std::chrono::nanoseconds hold,
                std::chrono::nanoseconds pass_time) {
    make_folder(folder, "the album");
    PendingFile sheet((folder / "index.html").string(), "the album's index");
    std::string body;
    for (const AlbumSolid& solid : album_solids()) {
        const std::string name(solid.name), japanese(solid.japanese);
        StagePictures stages(folder / name, look, japanese);
        PendingFile gif_file((folder / name / (name + ".gif")).string(), "the recording");
        GifRecording gif(gif_file.stream(), look, hold);

        // Any key but Enter goes on to the next stage.
        HeadlessBackend keys(std::vector<ScriptedInput>(solid.keys_to_end, {false, {HostKey::Kind::Character, 'a'}, {}}));
        RecordingBackend recording(keys, {&gif, &stages});
        Trace no_trace(nullptr);
        RunSettings settings;
        settings.pass_time = pass_time;
        settings.clock = &nominal_clock();
        settings.opening = keys_to_reach({name});
        const ProgramRun run = run_program(solid.start, recording, no_trace, settings);
        if (run.failure) throw std::runtime_error(name + ": " + *run.failure);
        finish_recording(gif, gif_file);
        gif_file.commit();
        stages.finish();
        body += "<figure><a href=\"" + name + "/index.html\"><img src=\"" + name + "/" + name + ".gif\" alt=\"" +
                japanese + "\"></a><figcaption>" + japanese + "</figcaption></figure>\n";
    }
    sheet.stream() << html_page("ソリドーラ", body);
    sheet.commit();
}

}  // namespace soridora
