// The backend in a web page (Emscripten): the picture goes to the page's
// canvas, keys come from the page's key events, the beep through Web Audio.
// Blocking waits hand control back to the browser (Asyncify) until a key
// arrives or the time is up.  The page's own script is screen/web/index.html.
#pragma once

namespace soridora {

// Runs the program in the page with the pass time the page asks for (its
// ?pass-us= parameter, else 10 microseconds), then tells the page that the
// program has ended.  Returns the exit status.
int run_in_page(void (*program)());

}  // namespace soridora
