// soridora in a web page.
#include "choice_taps.h"
#include "icon.h"
#include "messages.h"  // say
#include "page.h"
#include "routines.h"
#include "run.h"
#include "settings.h"

int main() {
    using namespace soridora;
    set_page_icon(title_icon());
    const auto page = open_page();
    // The messages in the browser's language, chosen once, before any is said.
    use_page_messages(message_language(page_languages()));
    // The address's settings are the command line's: a refusal is shown, and
    // the program starts at its title as it would with none.
    const Result<Settings> asked = read_settings(address_pairs(page_address()), Source::Address);
    if (!asked) page_notice(asked.error().reason);
    Settings settings = asked ? *asked : Settings{};
    settings.less_motion = page_prefers_less_motion();
    const ChoiceListTaps taps;
    Trace trace;
    RunSettings run;
    run.pass_time = pass_time(settings);
    show_page_pace(pace_at_pass_time(run.pass_time));
    run.taps = &taps;
    void (*const start)() = lesson_start(settings) ? lesson_start(settings) : START;
    if (settings.start) run.opening = keys_to_reach(*settings.start);
    const ProgramRun ran = run_program(start, *page, trace, run);
    if (ran.failure) say(ran.failure->reason);
    const int status = ran.failure ? 1 : 0;
    page_ended(status);
    return status;
}
