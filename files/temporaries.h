// The temporary names that files and folders are written under before they
// are moved into place, and what removes them: a termination signal for
// this process's own, a later run for those of a run that was killed.
// The process's id is part of each name, so that a later run can tell that
// the process that made it is gone.
#pragma once

#include <signal.h>

#include <filesystem>
#include <string>

namespace soridora {

// Termination signals wait while an object lives, in the thread that makes
// it, so that a temporary is made, named or removed together with its entry
// in the lists below.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// The file that marks a folder as one this program wrote, listing what it holds.
inline constexpr const char* kFolderMark = ".soridora";

// ".NAME.PID-RANDOM.part" in `folder`, NAME cut short enough for any name.
std::filesystem::path temporary_name(const std::filesystem::path& folder, const std::string& name);

// A file (or, for folders, an empty folder) removed by a termination signal
// until delisted.  `path` must stay valid while listed.
void enlist_file(const char* path);
void enlist_folder(const char* path);
void delist(const char* path);

// Removes the temporaries of this process that are not yet committed;
// safe in a signal handler.
void remove_pending_files() noexcept;

// Hang-up, interrupt, quit and terminate signals remove the temporaries
// and then end the process as they would have; a signal ignored when the
// program started (nohup) stays ignored.
void remove_pending_files_on_termination_signals();

// Removes, beside `target`, the temporaries of earlier runs that were
// killed before they could: those named after the target whose process is
// gone, that belong to this user, and (for a folder) that a run of this
// program marked as its own.
void remove_stale_temporaries(const std::filesystem::path& target);

}  // namespace soridora
