// soridora: the program in its window, or headless for tests and pictures.
#include "choice_taps.h"
#include "host.h"
#include "icon.h"
#include "routines.h"
#include "window.h"

int main(int argc, char** argv) {
    const soridora::ChoiceListTaps taps;
    return soridora::host_main(
        argc, argv, soridora::START,
        [](const soridora::Settings& settings) {
            return soridora::open_window(
                {settings.scale, soridora::title_icon(), settings.fullscreen, soridora::report_no_display});
        },
        &taps);
}
