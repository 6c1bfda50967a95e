#include "messages.h"

#include <clocale>
#include <cstdarg>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace soridora {
namespace {

constexpr const char* kDomain = "soridora";

// The folder of catalogues relative to the program: installed, it is
// SORIDORA_LOCALE_FROM_BIN from the program's folder; in the build folder,
// SORIDORA_BUILD_LOCALE beside the program.
std::filesystem::path catalogue_folder() {
    namespace fs = std::filesystem;
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error);
    if (error) return SORIDORA_LOCALE_FROM_BIN;
    for (const char* relative : {SORIDORA_LOCALE_FROM_BIN, SORIDORA_BUILD_LOCALE}) {
        const fs::path folder = program.parent_path() / relative;
        if (fs::is_directory(folder, error)) return folder.lexically_normal();
    }
    return program.parent_path() / SORIDORA_LOCALE_FROM_BIN;
}

}  // namespace

void use_message_catalogue() {
    // Only the messages' category: numbers keep being read the C way.
    std::setlocale(LC_MESSAGES, "");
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

}  // namespace soridora
