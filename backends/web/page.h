// The backend in a web page (Emscripten): the picture goes to the page's
// canvas, keys come from the page's key events, the beep through Web Audio.
// Blocking waits hand control back to the browser (Asyncify) until a key
// arrives or the time is up.  The page's own script is index.html beside this.
#pragma once

#include <chrono>
#include <memory>
#include <string>

#include "backend.h"

namespace soridora {

std::unique_ptr<Backend> open_page();

// The pace the page's address asks for (?pass-us=N), else 10 microseconds a pass.
std::chrono::nanoseconds page_pass_time();

// Tells the page that the program has ended, with its exit status.
void page_ended(int status);

// A setting of the page's address (?solid=cone: "cone"), or the empty text.
std::string page_address_value(const char* name);

// One line shown over the picture for a few seconds.
void page_notice(const std::string& text);

// The icon of the page's tab.
void set_page_icon(const IndexedImage& icon);

}  // namespace soridora
