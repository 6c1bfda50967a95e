// soridora in a web page.
#include <cstdio>

#include "choice_taps.h"
#include "icon.h"
#include "page.h"
#include "routines.h"
#include "run.h"

int main() {
    soridora::set_page_icon(soridora::title_icon());
    const auto page = soridora::open_page();
    const soridora::ChoiceListTaps taps;
    soridora::Trace trace;
    soridora::RunSettings settings;
    settings.pass_time = soridora::page_pass_time();
    settings.taps = &taps;
    const auto run = soridora::run_program(soridora::START, *page, trace, settings);
    if (run.failure) std::fprintf(stderr, "soridora: %s\n", run.failure->c_str());
    const int status = run.failure ? 1 : 0;
    soridora::page_ended(status);
    return status;
}
