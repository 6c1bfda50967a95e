#include "pending_file.h"

#include <fcntl.h>
#include <libintl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "messages.h"

namespace soridora {
namespace fs = std::filesystem;

std::string reason(int error) {
    // strerror speaks the language of LC_MESSAGES; English is put in the lower case of the other messages.
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

Error cannot_write(const std::string& what, const std::string& path, const std::string& why) {
    // TRANSLATORS: "cannot write the picture out.png: no space left on device"
    std::string text = gettext("cannot write %1 %2: %3");
    const std::string shown_path = shown_value(path, kLongestShownPath);
    for (const auto& [mark, value] : {std::pair{"%1", &what}, std::pair{"%2", &shown_path}, std::pair{"%3", &why}})
        if (const auto at = text.find(mark); at != std::string::npos) text.replace(at, 2, *value);
    return Error{text};
}

namespace {

// The file at the end of a chain of symbolic links, whether it exists or
// not; none for a chain that loops.  Links in the folders on the way need
// not be followed: the file stays in the same folder.
std::optional<std::string> follow_links(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {  // as many as the kernel follows
        struct stat status {};
        if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
        std::array<char, PATH_MAX> link{};
        const ssize_t length = ::readlink(path.c_str(), link.data(), link.size() - 1);
        if (length < 0) return path;
        const fs::path target(std::string(link.data(), std::size_t(length)));
        path = (target.is_absolute() ? target : fs::path(path).parent_path() / target).string();
    }
    return std::nullopt;
}

int connect_to_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    Descriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.valid()) return -1;
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return socket.release();
    const int error = errno;
    socket.reset();
    errno = error;
    return -1;
}

}  // namespace

int DescriptorBuffer::overflow(int c) {
    if (!drain()) return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof())) sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync() { return drain() ? 0 : -1; }

bool DescriptorBuffer::drain() {
    for (const char* next = pbase(); next < pptr() && !error_;) {
        const ssize_t written = ::write(descriptor_, next, std::size_t(pptr() - next));
        if (written >= 0) next += written;
        else if (errno != EINTR) error_ = errno;
    }
    reset_area();
    return !error_;
}

Result<std::unique_ptr<PendingFile>> PendingFile::create(std::string path, std::string what) {
    std::unique_ptr<PendingFile> file(new PendingFile(std::move(path), std::move(what)));
    if (auto opened = file->open(); !opened) return opened.error();
    return file;
}

Result<std::unique_ptr<PendingFile>> PendingFile::create(const NewFileIn& place, std::string what) {
    std::unique_ptr<PendingFile> file(new PendingFile((place.folder / place.meant_name).string(), std::move(what)));
    if (auto opened = file->open_temporary(place.folder, "soridora", -1); !opened) return opened.error();
    return file;
}

Result<void> PendingFile::open() {
    if (path_.empty()) return failure(reason(ENOENT));
    struct stat status {};
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) return failure(reason(errno));
    if (exists && S_ISDIR(status.st_mode)) return failure(gettext("it is a folder"));
    if (exists && !S_ISREG(status.st_mode)) {
        // Written into, as a shell's redirection does; a FIFO waits for its reader.
        descriptor_ = Descriptor(S_ISSOCK(status.st_mode) ? connect_to_socket(path_)
                                                          : ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
        if (!descriptor_.valid()) return failure(reason(errno));
        buffer_.attach(descriptor_.get());
        return {};
    }
    const auto target = follow_links(path_);
    if (!target) return failure(reason(ELOOP));
    target_ = *target;
    const fs::path name = fs::path(target_).filename();
    if (name.empty() || name == "." || name == "..") return failure(gettext("it is a folder"));
    remove_stale_temporaries(target_);
    // A file replaced keeps its permissions; a new one has those the umask allows.
    return open_temporary(fs::path(target_).parent_path(), name.string(), exists ? int(status.st_mode & 0777) : -1);
}

Result<void> PendingFile::open_temporary(const fs::path& folder, const std::string& name, int mode) {
    const SignalsHeld held;
    for (int attempt = 0; attempt < 100 && !descriptor_.valid(); ++attempt) {
        temporary_ = temporary_name(folder, name).string();
        descriptor_ = Descriptor(::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666));
        if (!descriptor_.valid() && errno != EEXIST) break;
    }
    if (!descriptor_.valid()) {
        const int error = errno;
        temporary_.clear();
        return failure(reason(error));
    }
    enlist_file(temporary_.c_str());
    buffer_.attach(descriptor_.get());
    if (mode >= 0 && ::fchmod(descriptor_.get(), mode_t(mode)) != 0) {
        const int error = errno;
        discard();
        return failure(reason(error));
    }
    return {};
}

PendingFile::~PendingFile() {
    if (!committed_) discard();
}

void PendingFile::discard() noexcept {
    descriptor_.reset();
    if (temporary_.empty()) return;
    const SignalsHeld held;
    ::unlink(temporary_.c_str());
    delist(temporary_.c_str());
    temporary_.clear();
}

Result<void> PendingFile::flush() {
    stream_.flush();
    if (const int error = buffer_.error()) return failure(reason(error));
    return {};
}

// The data reaches the disk before the name is moved onto it, so that a
// crash cannot leave an empty file under the target's name.
Result<void> PendingFile::finish() {
    if (!descriptor_.valid()) return {};  // finished already
    if (auto flushed = flush(); !flushed) return flushed;
    if (!temporary_.empty() && ::fsync(descriptor_.get()) != 0) return failure(reason(errno));
    if (!descriptor_.close()) return failure(reason(errno));
    return {};
}

Result<void> PendingFile::commit() {
    if (auto finished = finish(); !finished) return finished;
    if (!temporary_.empty()) {
        const SignalsHeld held;
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) return failure(reason(errno));
        delist(temporary_.c_str());
    }
    committed_ = true;
    return {};
}

Result<bool> PendingFile::commit_new(const std::string& name) {
    path_ = (fs::path(temporary_).parent_path() / name).string();
    if (auto finished = finish(); !finished) return finished.error();
    const SignalsHeld held;
    // Where the file system cannot rename without replacing, a hard link is
    // made instead: it too is made only where no file has the name.
    bool moved = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0;
    if (!moved && (errno == EINVAL || errno == ENOSYS)) {
        moved = ::link(temporary_.c_str(), path_.c_str()) == 0;
        if (moved) ::unlink(temporary_.c_str());
    }
    if (!moved && errno == EEXIST) return false;
    if (!moved) return failure(reason(errno));
    delist(temporary_.c_str());
    committed_ = true;
    return true;
}

namespace {

struct Identity {
    dev_t device = 0;
    ino_t inode = 0;
    std::string name;  // within the folder of that device and inode, for a file yet to be made
    bool operator==(const Identity&) const = default;
};

Identity identity(const std::string& path) {
    const fs::path target = follow_links(path).value_or(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) == 0) return {status.st_dev, status.st_ino, {}};
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    if (::stat(folder.c_str(), &status) == 0) return {status.st_dev, status.st_ino, target.filename().string()};
    std::error_code error;
    return {0, 0, fs::absolute(target, error).lexically_normal().string()};
}

}  // namespace

bool same_file(const std::string& a, const std::string& b) { return identity(a) == identity(b); }

}  // namespace soridora
