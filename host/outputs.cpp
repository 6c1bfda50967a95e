/*
 * Gathers the paths a run's settings would write and compares them pair by pair. Paths are made
 * absolute and their links followed first, so two spellings of one place count as one. An output
 * that is a folder also claims what lies below it. The first collision ends the search and becomes
 * the error.
 */
#include "outputs.h"

#include <filesystem>

#include "messages.h"
#include "pending_file.h"
#include "settings.h"
#include "svg_file.h"

namespace soridora {
namespace fs = std::filesystem;

namespace {

// The path with the links of its existing part followed.
fs::path resolved(const std::string& path) {
    std::error_code error;
    const fs::path absolute = fs::absolute(path, error).lexically_normal();
    // An output need not exist yet, so only the part that exists is resolved and the rest is
    // appended; if that fails, the absolute path serves.
    const fs::path canonical = fs::weakly_canonical(absolute, error);
    return error ? absolute : canonical;
}

// Whether `inner` lies inside `folder` (or is it).
bool within(const fs::path& inner, const fs::path& folder) {
    // For the folder /a/b, /a/b/c gives "c", /a/b itself gives ".", and /a/x gives "../x", which
    // is outside.
    const fs::path relative = inner.lexically_relative(folder);
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

std::vector<Output> outputs_of(const Settings& options) {
    std::vector<Output> outputs;
    if (!options.png_path.empty()) outputs.push_back({"--png", options.png_path});
    if (!options.png_path.empty() && options.svg) outputs.push_back({"--svg", svg_beside(options.png_path)});
    if (!options.trace_path.empty()) outputs.push_back({"--trace", options.trace_path});
    if (!options.record_path.empty()) outputs.push_back({"--record", options.record_path});
    if (!options.stages_path.empty()) outputs.push_back({"--stages", options.stages_path, true});
    if (!options.album_path.empty()) outputs.push_back({"--album", options.album_path, true});
    return outputs;
}

Result<void> check_each_output_once(const std::vector<Output>& outputs) {
    for (std::size_t i = 0; i < outputs.size(); ++i)
        for (std::size_t j = i + 1; j < outputs.size(); ++j) {
            const Output &a = outputs[i], &b = outputs[j];
            const fs::path at_a = resolved(a.path), at_b = resolved(b.path);
            if (same_file(a.path, b.path) || at_a == at_b)
                return Error{formatted(gettext("%s %s and %s %s are the same file"), a.option.c_str(),
                                       shown_value(a.path).c_str(), b.option.c_str(), shown_value(b.path).c_str())};
            // Both orders are tried, since either output may be the folder and the message must
            // name the inner one first.
            for (const auto& [folder, other, folder_at, other_at] : {std::tuple{&a, &b, &at_a, &at_b}, std::tuple{&b, &a, &at_b, &at_a}})
                if (folder->folder && within(*other_at, *folder_at))
                    return Error{formatted(gettext("%s %s is inside the folder %s %s writes"), other->option.c_str(),
                                           shown_value(other->path).c_str(), folder->option.c_str(),
                                           shown_value(folder->path).c_str())};
        }
    return {};
}

}  // namespace soridora
