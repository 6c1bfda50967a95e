#include "messages.h"

#include <sys/stat.h>
#include <unistd.h>

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <string>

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

std::string formatted(const char* format, ...) {
    std::va_list values, again;
    va_start(values, format);
    va_copy(again, values);
    const int length = std::vsnprintf(nullptr, 0, format, values);
    va_end(values);
    std::string text(length > 0 ? length : 0, '\0');
    if (length > 0) std::vsnprintf(text.data(), text.size() + 1, format, again);
    va_end(again);
    return text;
}

std::string shown_value(std::string_view value) {
    constexpr std::size_t kLongest = 60;
    if (value.size() <= kLongest) return std::string(value);
    std::size_t cut = kLongest;
    while (cut > 0 && (static_cast<unsigned char>(value[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return std::string(value.substr(0, cut)) + "...";
}

void say(std::string_view text) {
    std::fprintf(stderr, "soridora: %.*s\n", static_cast<int>(text.size()), text.data());
}

}  // namespace soridora
