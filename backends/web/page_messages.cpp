// The page's messages in the language the browser asks for: the C
// library's gettext fails in the page (Emscripten 3.1), so the page has its
// own, over the catalogue compiled from po/ja.po, built into the program.
#include <cstdint>
#include <cstring>
#include <string_view>

#include "page.h"

// po/ja.po compiled, as bytes (cmake/embed_bytes.cmake).
extern const unsigned char japanese_catalogue[];
extern const std::size_t japanese_catalogue_size;

namespace {

// A catalogue compiled by msgfmt: a table of original texts and one of
// their translations, each entry a length and an offset.
class Catalogue {
public:
    explicit Catalogue(std::string_view bytes) : bytes_(bytes) {}

    const char* translation(const char* text) const {
        constexpr std::uint32_t kMagic = 0x950412de;
        if (word(0) != kMagic) return text;
        const std::uint32_t count = word(8), originals = word(12), translations = word(16);
        for (std::uint32_t i = 0; i < count; ++i) {
            const std::uint32_t length = word(originals + 8 * i), at = word(originals + 8 * i + 4);
            if (at + length < bytes_.size() && std::string_view(bytes_.data() + at, length) == text &&
                word(translations + 8 * i + 4) < bytes_.size())
                return bytes_.data() + word(translations + 8 * i + 4);
        }
        return text;
    }

private:
    std::uint32_t word(std::size_t at) const {
        std::uint32_t value = 0;
        if (at + 4 <= bytes_.size()) std::memcpy(&value, bytes_.data() + at, 4);
        return value;
    }

    std::string_view bytes_;
};

soridora::MessageLanguage language = soridora::MessageLanguage::English;

}  // namespace

void soridora::use_page_messages(MessageLanguage chosen) { language = chosen; }

extern "C" char* gettext(const char* text) {
    static const Catalogue japanese(std::string_view(reinterpret_cast<const char*>(japanese_catalogue), japanese_catalogue_size));
    if (language == soridora::MessageLanguage::English) return const_cast<char*>(text);
    return const_cast<char*>(japanese.translation(text));
}
