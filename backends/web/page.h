// The backend in a web page (Emscripten): the picture goes to the page's
// canvas, keys come from the page's key events, the beep through Web Audio.
// Blocking waits hand control back to the browser (Asyncify) until a key
// arrives or the time is up.  The page's own script is index.html beside this.
#pragma once

#include <memory>
#include <string>

#include "backend.h"
#include "messages.h"

namespace soridora {

std::unique_ptr<Backend> open_page();

// Shows the pace the program starts at on the page's control, as a factor
// of the usual pace (0: each stage at once).
void show_page_pace(double pace);

// Tells the page that the program has ended, with its exit status.
void page_ended(int status);

// The query of the page's address ("?solid=cone&pace=2"), or the empty text:
// the settings of the run, read as the command line's options are.
std::string page_address();

// The browser's languages, most wanted first, as BCP 47 tags separated by
// commas ("ja-JP,ja,en-US").
std::string page_languages();

// Whether the pupil's system asks for less motion (prefers-reduced-motion).
bool page_prefers_less_motion();

// Says the messages (gettext's texts) in that language from now on: the
// page's own gettext over the compiled catalogues (page_messages.cpp), since
// the C library's fails in a page.
void use_page_messages(MessageLanguage language);

// One line shown over the picture for a few seconds.
void page_notice(const std::string& text);

// The icon of the page's tab.
void set_page_icon(const IndexedImage& icon);

}  // namespace soridora
