// soridora in a web page.
#include <cstdio>
#include <string>

#include "choice_taps.h"
#include "direct_start.h"
#include "icon.h"
#include "page.h"
#include "routines.h"
#include "run.h"

namespace {

// ?solid=cone&speed=2&spacing=2&height=2 as --solid and its settings; bad
// values are named in a notice and the program starts at its title.
std::vector<soridora::HostKey> direct_start_from_address() {
    using namespace soridora;
    try {
        if (const std::string pace = page_address_value("pace"); !pace.empty()) pace_value("pace", pace);
        DirectStart start;
        start.solid = page_address_value("solid");
        if (start.solid.empty()) return {};
        for (const auto& [name, setting] : {std::pair{"speed", &start.speed}, std::pair{"spacing", &start.spacing},
                                            std::pair{"height", &start.height}})
            if (const std::string value = page_address_value(name); !value.empty()) *setting = setting_value(name, value);
        return keys_to_reach(start);
    } catch (const DirectStartError& error) {
        page_notice(error.what());
        return {};
    }
}

}  // namespace

int main() {
    soridora::set_page_icon(soridora::title_icon());
    const auto page = soridora::open_page();
    const soridora::ChoiceListTaps taps;
    soridora::Trace trace;
    soridora::RunSettings settings;
    settings.pass_time = soridora::page_pass_time();
    settings.taps = &taps;
    settings.opening = direct_start_from_address();
    const auto run = soridora::run_program(soridora::START, *page, trace, settings);
    if (run.failure) std::fprintf(stderr, "soridora: %s\n", run.failure->c_str());
    const int status = run.failure ? 1 : 0;
    soridora::page_ended(status);
    return status;
}
