// The terminal's texts in the user's language.  The English texts in the
// sources are looked up, through gettext, in the program's message catalogue;
// where none matches the locale, they are shown as they are.  Every line the
// program says on its error output goes through say().
#pragma once

#include <libintl.h>

#include <cstddef>
#include <string>
#include <string_view>

// Marks a text for translation where it is written; gettext() translates it
// where it is shown.
#define N_(text) text

namespace soridora {

// Takes the language and character set from the locale (LC_ALL, LC_MESSAGES,
// LANG, LANGUAGE), numbers staying the C way, and finds the catalogue: where
// it is installed, or in the build folder when the program runs from there.
// Messages are written in UTF-8 whatever the locale's character set.
void use_message_catalogue();

// The languages the messages can be said in: the sources' own, and the
// catalogue's.
enum class MessageLanguage { English, Japanese };

// The language to say the messages in for a user's languages, most wanted
// first, as BCP 47 tags separated by commas ("ja-JP,en-US", a browser's
// navigator.languages): the first that is English or Japanese; Japanese, the
// page's own language, where none is.
MessageLanguage message_language(std::string_view preferred);

// `format` with its values filled in as printf would.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

// A value as a message quotes it: control characters as \xNN or \uNNNN,
// and a long one cut, at a character's bound, to its first `longest` bytes
// so shown and "...".
std::string shown_value(std::string_view value, std::size_t longest = 60);

// The longest path a message shows whole: room for a file name as long as a
// file system takes (255 bytes) in a folder, the line still readable.
inline constexpr std::size_t kLongestShownPath = 300;

// Says one message on the error output: "soridora: " and the text (whose
// lines after the first, where it has more, go on as they are).
void say(std::string_view text);

}  // namespace soridora
