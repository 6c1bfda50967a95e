// soridora in a web page.
#include <cstdio>

#include "page.h"
#include "routines.h"
#include "run.h"

int main() {
    const auto page = soridora::open_page();
    soridora::Trace trace;
    const auto run = soridora::run_program(soridora::START, *page, trace, soridora::page_pass_time());
    if (run.failure) std::fprintf(stderr, "soridora: %s\n", run.failure->c_str());
    const int status = run.failure ? 1 : 0;
    soridora::page_ended(status);
    return status;
}
