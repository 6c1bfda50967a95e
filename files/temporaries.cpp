#include "temporaries.h"

#include <dirent.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <climits>
#include <limits>
#include <csignal>
#include <cstdlib>
#include <random>
#include <system_error>
#include <vector>

#include "descriptor.h"

namespace soridora {
namespace fs = std::filesystem;

namespace {

// The signals that remove the temporaries before they end the process.
constexpr int kTerminationSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM, SIGPIPE,
                                       SIGALRM, SIGUSR1, SIGUSR2, SIGXCPU, SIGXFSZ};

// The temporaries not yet committed, where a signal handler finds them:
// files first, then folders in the reverse order of their making, so that
// each is empty by the time it is removed.  A run has a few files pending
// at a time, and a folder a hundred or so; one beyond the slots is removed
// as usual but not on a signal.
struct Slots {
    std::array<std::atomic<const char*>, 256> names{};
};
Slots pending_files, pending_folders;
static_assert(std::atomic<const char*>::is_always_lock_free, "read in a signal handler");

void enlist(Slots& slots, const char* path) {
    for (auto& slot : slots.names)
        if (const char* empty = nullptr; slot.compare_exchange_strong(empty, path)) return;
}

bool delist_from(Slots& slots, const char* path) {
    for (auto& slot : slots.names)
        if (const char* mine = path; slot.compare_exchange_strong(mine, nullptr)) return true;
    return false;
}

std::string random_letters(std::size_t count) {
    static constexpr char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device source;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string text(count, ' ');
    for (char& c : text) c = letters[pick(source)];
    return text;
}

constexpr std::size_t kLongestStem = NAME_MAX - 40;  // room for the dots, the id, the letters and ".part"

std::string stem_of(const std::string& name) { return name.substr(0, kLongestStem); }

bool process_gone(long id) { return id > 0 && ::kill(pid_t(id), 0) != 0 && errno == ESRCH; }

// A folder of ours holds the mark; it is removed whole.
bool remove_stale(const fs::path& path, const struct stat& status) {
    std::error_code error;
    if (S_ISREG(status.st_mode)) return fs::remove(path, error);
    if (!S_ISDIR(status.st_mode) || !fs::is_regular_file(path / kFolderMark, error)) return false;
    return fs::remove_all(path, error) > 0;
}

}  // namespace

SignalsHeld::SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (const int signal : kTerminationSignals) sigaddset(&held, signal);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
}

SignalsHeld::~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }

fs::path temporary_name(const fs::path& folder, const std::string& name) {
    const std::string leaf = "." + stem_of(name) + "." + std::to_string(::getpid()) + "-" + random_letters(8) + ".part";
    return (folder.empty() ? fs::path(".") : folder) / leaf;
}

void enlist_file(const char* path) { enlist(pending_files, path); }
void enlist_folder(const char* path) { enlist(pending_folders, path); }
void delist(const char* path) {
    if (!delist_from(pending_files, path)) delist_from(pending_folders, path);
}

void remove_pending_files() noexcept {
    for (auto& slot : pending_files.names)
        if (const char* name = slot.load()) ::unlink(name);
    for (auto slot = pending_folders.names.rbegin(); slot != pending_folders.names.rend(); ++slot)
        if (const char* name = slot->load()) ::rmdir(name);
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

void remove_stale_temporaries(const fs::path& target) {
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    const std::string name = target.filename().string();
    if (name.empty()) return;
    // ".STEM." then the process's id, "-", eight letters or digits, and ".part".
    const std::string prefix = "." + stem_of(name) + ".", suffix = ".part";
    auto process_of = [&](std::string_view leaf) -> long {
        if (leaf.size() <= prefix.size() + suffix.size() || !leaf.starts_with(prefix) || !leaf.ends_with(suffix)) return 0;
        const std::string_view middle = leaf.substr(prefix.size(), leaf.size() - prefix.size() - suffix.size());
        const auto dash = middle.find('-');
        if (dash == 0 || dash == std::string_view::npos || middle.size() - dash - 1 != 8) return 0;
        const std::string_view id = middle.substr(0, dash), letters = middle.substr(dash + 1);
        const auto digit = [](char c) { return c >= '0' && c <= '9'; };
        const auto letter = [&](char c) { return digit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
        if (!std::all_of(id.begin(), id.end(), digit) || !std::all_of(letters.begin(), letters.end(), letter)) return 0;
        const long number = id.size() > 9 ? 0 : std::stol(std::string(id));
        return number <= std::numeric_limits<pid_t>::max() ? number : 0;  // beyond any process's id: none of ours
    };
    std::vector<std::pair<fs::path, long>> found;
    {
        const Listing listing(::opendir(folder.c_str()));
        if (!listing) return;
        while (const dirent* entry = ::readdir(listing.get()))
            if (const long id = process_of(entry->d_name)) found.emplace_back(folder / entry->d_name, id);
    }
    for (const auto& [path, id] : found) {
        struct stat status {};
        if (id == ::getpid() || !process_gone(id) || ::lstat(path.c_str(), &status) != 0 || status.st_uid != ::geteuid())
            continue;
        remove_stale(path, status);
    }
}

}  // namespace soridora
