// The terminal's texts in the user's language.  The English texts in the
// sources are looked up, through gettext, in the program's message catalogue;
// where none matches the locale, they are shown as they are.
#pragma once

#include <libintl.h>

#include <string>

namespace soridora {

// Takes the language of messages from the locale (LC_ALL, LC_MESSAGES, LANG,
// LANGUAGE) and finds the catalogue: where it is installed, or in the build
// folder when the program runs from there.  Messages are written in UTF-8
// whatever the locale's character set.
void use_message_catalogue();

// `format` with its values filled in as printf would.
std::string formatted(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace soridora
