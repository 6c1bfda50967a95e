// Folders that appear whole or not at all, for the stages and the album.
// A folder is built under a temporary name beside its target and put in
// place in one step once complete, so that two runs never mix and a run
// that fails or is interrupted leaves the folder from before as it was.
// A folder this program wrote holds a mark listing its files; such a
// folder (or an empty one) is replaced whole.  A folder holding anything
// else, a file, a link or a missing parent is refused: nothing of the
// user's is ever deleted.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "result.h"

namespace soridora {

class PendingFolder {
public:
    // A folder to take the place of `target`; `what` names it in messages
    // ("the stages", translated).  Fails at once where the target could
    // not be replaced or the folder not be made.
    static Result<std::unique_ptr<PendingFolder>> create(const std::filesystem::path& target, std::string what);
    ~PendingFolder();  // an uncommitted folder leaves nothing behind
    PendingFolder(const PendingFolder&) = delete;
    PendingFolder& operator=(const PendingFolder&) = delete;

    // Where its files are written, under the temporary name.
    const std::filesystem::path& path() const { return temporary_; }
    const std::filesystem::path& target() const { return target_; }

    // Makes a folder inside it (relative to path()).
    Result<void> make_folder(const std::filesystem::path& relative);
    // Counts a file written into it (relative to path()) as part of it,
    // from before the file takes its name.
    void keep(const std::filesystem::path& relative);

    // Puts the folder in place of its target, which is removed.
    Result<void> commit();

private:
    PendingFolder(std::filesystem::path target, std::string what) : target_(std::move(target)), what_(std::move(what)) {}
    Error failure(const std::string& why) const;

    std::filesystem::path target_, temporary_;
    std::string what_;
    std::vector<std::string> kept_;  // relative paths, folders before what they hold
    std::vector<std::unique_ptr<std::string>> listed_;  // absolute paths a signal removes
    bool committed_ = false;
};

// Whether `folder` is one this program wrote (its mark lists everything in
// it) or is empty: one that may be replaced whole.  False for anything else.
bool replaceable_folder(const std::filesystem::path& folder);

}  // namespace soridora
