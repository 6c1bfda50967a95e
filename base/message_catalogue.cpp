// Finding the message catalogue and the user's language, apart from the
// messages themselves so that a program with a gettext of its own (the
// page) links without the C library's.
#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <string>

#include "messages.h"

namespace soridora {
namespace {

constexpr const char* kDomain = "soridora";

bool is_folder(const std::string& path) {
    struct stat status;
    return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// The folder of catalogues: installed, it is SORIDORA_LOCALE_FROM_BIN from
// the program's folder; in the build folder, SORIDORA_BUILD_LOCALE beside
// the program; SORIDORA_LOCALE_FROM_BIN itself where the program cannot tell
// its folder (in a page, whose catalogues are at an absolute path).
std::string catalogue_folder() {
    char program[4096];
    const ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0) return SORIDORA_LOCALE_FROM_BIN;
    std::string folder(program, static_cast<std::size_t>(length));
    folder.erase(folder.rfind('/') + 1);
    for (const char* relative : {SORIDORA_LOCALE_FROM_BIN, SORIDORA_BUILD_LOCALE})
        if (is_folder(folder + relative)) return folder + relative;
    return folder + SORIDORA_LOCALE_FROM_BIN;
}

}  // namespace

void use_message_catalogue() {
    // The character set too, so that the system's own reasons (strerror)
    // come in the user's language; numbers stay the C way.
    std::setlocale(LC_ALL, "");
    std::setlocale(LC_NUMERIC, "C");
    bindtextdomain(kDomain, catalogue_folder().c_str());
    bind_textdomain_codeset(kDomain, "UTF-8");
    bind_textdomain_codeset("libc", "UTF-8");  // the system's reasons (strerror), in the same language
    textdomain(kDomain);
}

}  // namespace soridora
