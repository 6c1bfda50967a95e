#include "pending_file.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <random>
#include <utility>

namespace soridora {
namespace fs = std::filesystem;

namespace {

// The system's reason, in the lower case of the program's other messages.
std::string reason(int error) {
    std::string text = std::strerror(error);
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(text[0])));
    return text;
}

// The signals that remove the temporary files before they end the process.
constexpr int kTerminationSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                       SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// Those signals wait, in the thread that writes the file (the one that runs
// the program), while a temporary file is made, named or removed along
// with its entry in the list below, so that a handler finds every file of
// ours and nothing else.
class SignalsHeld {
public:
    SignalsHeld() {
        sigset_t held;
        sigemptyset(&held);
        for (const int signal : kTerminationSignals) sigaddset(&held, signal);
        pthread_sigmask(SIG_BLOCK, &held, &before_);
    }
    ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// The temporary files not yet committed, where a signal handler finds them.
// The program has a few at a time; one beyond the slots is removed as usual
// but not on a signal.
std::array<std::atomic<const char*>, 32> pending_names{};
static_assert(std::atomic<const char*>::is_always_lock_free, "read in a signal handler");

void enlist(const char* name) {
    for (auto& slot : pending_names)
        if (const char* empty = nullptr; slot.compare_exchange_strong(empty, name)) return;
}

void delist(const char* name) {
    for (auto& slot : pending_names)
        if (const char* mine = name; slot.compare_exchange_strong(mine, nullptr)) return;
}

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

std::string random_letters(std::size_t count) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string text(count, ' ');
    for (char& c : text) c = letters[pick(source)];
    return text;
}

int connect_to_socket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int descriptor = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (descriptor < 0) return -1;
    if (::connect(descriptor, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) return descriptor;
    const int error = errno;
    ::close(descriptor);
    errno = error;
    return -1;
}

bool close_descriptor(int& descriptor) {
    const int closed = ::close(std::exchange(descriptor, -1));
    return closed == 0 || errno == EINTR;  // after EINTR the descriptor is gone all the same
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

PendingFile::PendingFile(std::string path, std::string what) : path_(std::move(path)), what_(std::move(what)) {
    if (path_.empty()) fail(reason(ENOENT));
    struct stat status {};
    const bool exists = ::stat(path_.c_str(), &status) == 0;
    if (!exists && errno != ENOENT) fail(reason(errno));
    if (exists && S_ISDIR(status.st_mode)) fail("it is a folder");
    if (exists && !S_ISREG(status.st_mode)) {
        // Written into, as a shell's redirection does; a FIFO waits for its reader.
        descriptor_ = S_ISSOCK(status.st_mode) ? connect_to_socket(path_)
                                               : ::open(path_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor_ < 0) fail(reason(errno));
        buffer_.attach(descriptor_);
        return;
    }
    const auto target = follow_links(path_);
    if (!target) fail(reason(ELOOP));
    target_ = *target;
    const fs::path name = fs::path(target_).filename();
    if (name.empty() || name == "." || name == "..") fail("it is a folder");
    // A file replaced keeps its permissions; a new one has those the umask allows.
    open_temporary(fs::path(target_).parent_path(), name.string(), exists ? int(status.st_mode & 0777) : -1);
}

PendingFile::PendingFile(const NewFileIn& place, std::string what) : path_(place.folder.string()), what_(std::move(what)) {
    open_temporary(place.folder, "soridora", -1);
}

void PendingFile::open_temporary(const fs::path& folder, const std::string& name, int mode) {
    // Hidden, unique, and short enough for the longest name the target may have.
    const std::string stem = "." + name.substr(0, NAME_MAX - 20) + ".";
    const SignalsHeld held;
    for (int attempt = 0; attempt < 100 && descriptor_ < 0; ++attempt) {
        temporary_ = ((folder.empty() ? fs::path(".") : folder) / (stem + random_letters(8) + ".part")).string();
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (descriptor_ < 0 && errno != EEXIST) break;
    }
    if (descriptor_ < 0) {
        const int error = errno;
        temporary_.clear();
        fail(reason(error));
    }
    enlist(temporary_.c_str());
    buffer_.attach(descriptor_);
    if (mode >= 0 && ::fchmod(descriptor_, mode_t(mode)) != 0) {
        const int error = errno;
        discard();
        fail(reason(error));
    }
}

PendingFile::~PendingFile() {
    if (!committed_) discard();
}

void PendingFile::discard() noexcept {
    if (descriptor_ >= 0) close_descriptor(descriptor_);
    if (temporary_.empty()) return;
    const SignalsHeld held;
    ::unlink(temporary_.c_str());
    delist(temporary_.c_str());
    temporary_.clear();
}

void PendingFile::fail(const std::string& why) const { throw FileError{"cannot write " + what_ + " " + path_ + ": " + why}; }

// The data reaches the disk before the name is moved onto it, so that a
// crash cannot leave an empty file under the target's name.
void PendingFile::finish() {
    if (descriptor_ < 0) return;  // finished already
    stream_.flush();
    if (const int error = buffer_.error()) fail(reason(error));
    if (!temporary_.empty() && ::fsync(descriptor_) != 0) fail(reason(errno));
    if (!close_descriptor(descriptor_)) fail(reason(errno));
}

void PendingFile::commit() {
    finish();
    if (!temporary_.empty()) {
        const SignalsHeld held;
        if (std::rename(temporary_.c_str(), target_.c_str()) != 0) fail(reason(errno));
        delist(temporary_.c_str());
    }
    committed_ = true;
}

bool PendingFile::commit_new(const std::string& name) {
    path_ = (fs::path(temporary_).parent_path() / name).string();
    finish();
    const SignalsHeld held;
    // Where the file system cannot rename without replacing, a hard link is
    // made instead: it too is made only where no file has the name.
    bool moved = ::renameat2(AT_FDCWD, temporary_.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) == 0;
    if (!moved && (errno == EINVAL || errno == ENOSYS)) {
        moved = ::link(temporary_.c_str(), path_.c_str()) == 0;
        if (moved) ::unlink(temporary_.c_str());
    }
    if (!moved && errno == EEXIST) return false;
    if (!moved) fail(reason(errno));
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

void remove_pending_files() noexcept {
    for (auto& slot : pending_names)
        if (const char* name = slot.load()) ::unlink(name);
}

namespace {

void remove_and_end(int signal) {
    remove_pending_files();
    std::signal(signal, SIG_DFL);
    std::raise(signal);  // delivered as the handler returns
}

}  // namespace

void remove_pending_files_on_termination_signals() {
    for (const int signal : kTerminationSignals) {
        struct sigaction action {};
        if (::sigaction(signal, nullptr, &action) != 0 || action.sa_handler == SIG_IGN) continue;
        action = {};
        action.sa_handler = remove_and_end;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
}

}  // namespace soridora
