#include "pending_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <libintl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <set>
#include <sstream>

#include "descriptor.h"
#include "pending_file.h"
#include "temporaries.h"

namespace soridora {
namespace fs = std::filesystem;

namespace {

constexpr const char* kMarkFirstLine = "soridora";

// The mark: its first line, then each file and folder ("NAME/") it holds.
bool write_mark(const fs::path& folder, const std::vector<std::string>& kept) {
    std::string text = std::string(kMarkFirstLine) + "\n";
    for (const auto& name : kept) text += name + "\n";
    Descriptor mark(::open((folder / kFolderMark).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (!mark.valid()) return false;
    bool written = ::write(mark.get(), text.data(), text.size()) == ssize_t(text.size());
    written = ::fsync(mark.get()) == 0 && written;
    return mark.close() && written;
}

// The names a folder's mark lists; none where it has no mark.
std::set<std::string> marked(int folder) {
    std::set<std::string> names;
    std::string text;
    {
        const Descriptor mark(::openat(folder, kFolderMark, O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
        if (!mark.valid()) return names;
        char chunk[4096];
        for (ssize_t got; (got = ::read(mark.get(), chunk, sizeof chunk)) > 0;) text.append(chunk, std::size_t(got));
    }
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || line != kMarkFirstLine) return names;
    while (std::getline(lines, line)) names.insert(line);
    return names;
}

// Whether everything in the open folder (as `prefix`) is listed.  The walk
// holds the folder open, so that it sees one folder even where another run
// puts its own in place meanwhile.
bool all_listed(int folder, const std::string& prefix, const std::set<std::string>& names) {
    Descriptor copy(::dup(folder));
    const Listing listing(copy.valid() ? ::fdopendir(copy.get()) : nullptr);
    if (!listing) return false;
    copy.release();  // the listing's now
    bool listed = true;
    while (const dirent* entry = ::readdir(listing.get())) {
        const std::string name = entry->d_name;
        if (name == "." || name == "..") continue;
        if (prefix.empty() && name == kFolderMark) continue;
        struct stat status {};
        if (::fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
            listed = false;
            break;
        }
        if (!S_ISDIR(status.st_mode)) {
            listed = names.contains(prefix + name);
        } else {
            const Descriptor inner(::openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            listed = inner.valid() && names.contains(prefix + name + "/") &&
                     all_listed(inner.get(), prefix + name + "/", names);
        }
        if (!listed) break;
    }
    return listed;
}

// What stands at a folder's place: one that may be replaced, one that may
// not, or one that another run moved away while it was looked at (its
// files vanish as that run removes it).
enum class Found { Replaceable, Foreign, Moved };

Found examine(const fs::path& path) {
    struct stat opened {}, now {};
    bool replaceable = false;
    {
        const Descriptor folder(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (!folder.valid()) return errno == ENOENT ? Found::Moved : Found::Foreign;
        replaceable = ::fstat(folder.get(), &opened) == 0 && all_listed(folder.get(), "", marked(folder.get()));
    }
    if (replaceable) return Found::Replaceable;
    if (::lstat(path.c_str(), &now) != 0 || now.st_ino != opened.st_ino || now.st_dev != opened.st_dev) return Found::Moved;
    return Found::Foreign;
}

// Looks again while other runs keep replacing the folder.
Found examine_settled(const fs::path& path) {
    Found found = examine(path);
    for (int attempt = 0; found == Found::Moved && attempt < 100; ++attempt) found = examine(path);
    return found;
}

}  // namespace

bool replaceable_folder(const fs::path& path) { return examine_settled(path) == Found::Replaceable; }

namespace {

// A replaced folder goes only where it still holds nothing but what its mark lists.
void remove_replaced(const fs::path& folder) {
    std::error_code error;
    if (replaceable_folder(folder)) fs::remove_all(folder, error);
}

}  // namespace

Result<std::unique_ptr<PendingFolder>> PendingFolder::create(const fs::path& given, std::string what) {
    fs::path target = given;  // "st/" is the folder st
    while (target.filename().empty() && target.has_relative_path()) target = target.parent_path();
    std::unique_ptr<PendingFolder> folder(new PendingFolder(target, std::move(what)));
    if (target.empty()) return folder->failure(reason(ENOENT));
    const fs::path name = target.filename();
    if (name.empty() || name == "." || name == "..") return folder->failure(gettext("name the folder itself"));
    struct stat status {};
    if (::lstat(target.c_str(), &status) == 0) {
        if (S_ISLNK(status.st_mode)) return folder->failure(gettext("it is a link: name the folder itself"));
        if (!S_ISDIR(status.st_mode)) return folder->failure(gettext("it is not a folder"));
        if (!replaceable_folder(target)) return folder->failure(gettext("it holds files that Soridora did not write"));
    } else if (errno != ENOENT) {
        return folder->failure(reason(errno));
    }
    remove_stale_temporaries(target);
    const SignalsHeld held;
    folder->temporary_ = temporary_name(target.parent_path(), name.string());
    if (::mkdir(folder->temporary_.c_str(), 0777) != 0) {
        const int error = errno;
        folder->temporary_.clear();
        return folder->failure(reason(error));
    }
    enlist_folder(folder->temporary_.c_str());
    folder->listed_.push_back(std::make_unique<std::string>((folder->temporary_ / kFolderMark).string()));
    enlist_file(folder->listed_.back()->c_str());
    if (!write_mark(folder->temporary_, {})) return folder->failure(reason(errno));
    return folder;
}

PendingFolder::~PendingFolder() {
    if (committed_ || temporary_.empty()) return;
    const SignalsHeld held;
    std::error_code error;
    fs::remove_all(temporary_, error);
    for (const auto& path : listed_) delist(path->c_str());
    delist(temporary_.c_str());
}

Error PendingFolder::failure(const std::string& why) const { return cannot_write(what_, target_.string(), why); }

Result<void> PendingFolder::make_folder(const fs::path& relative) {
    const SignalsHeld held;
    listed_.push_back(std::make_unique<std::string>((temporary_ / relative).string()));
    if (::mkdir(listed_.back()->c_str(), 0777) != 0) return failure(reason(errno));
    enlist_folder(listed_.back()->c_str());
    kept_.push_back(relative.string() + "/");
    return {};
}

void PendingFolder::keep(const fs::path& relative) {
    const SignalsHeld held;
    listed_.push_back(std::make_unique<std::string>((temporary_ / relative).string()));
    enlist_file(listed_.back()->c_str());
    kept_.push_back(relative.string());
}

// The folder takes the target's name in one step: where there is none, a
// rename that replaces nothing; where there is one of ours, an exchange of
// the two, after which the old one, now under the temporary name, is
// removed.  Another run that puts its folder in place meanwhile makes this
// one try again.
Result<void> PendingFolder::commit() {
    if (!write_mark(temporary_, kept_)) return failure(reason(errno));
    const SignalsHeld held;
    bool placed = false;
    for (int attempt = 0; attempt < 1000 && !placed; ++attempt) {
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_NOREPLACE) == 0) {
            placed = true;
            break;
        }
        if (errno != EEXIST && errno != ENOTEMPTY) return failure(reason(errno));
        struct stat status {};
        if (::lstat(target_.c_str(), &status) != 0) continue;  // gone meanwhile
        if (!S_ISDIR(status.st_mode)) return failure(gettext("it is not a folder"));
        const Found found = examine(target_);
        if (found == Found::Moved) continue;
        if (found == Found::Foreign) return failure(gettext("it holds files that Soridora did not write"));
        if (::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, target_.c_str(), RENAME_EXCHANGE) == 0) {
            remove_replaced(temporary_);
            placed = true;
            break;
        }
        if (errno != ENOENT) return failure(reason(errno));
    }
    if (!placed) return failure(reason(EBUSY));
    committed_ = true;
    for (const auto& path : listed_) delist(path->c_str());
    delist(temporary_.c_str());
    return {};
}

}  // namespace soridora
