/*
 * Looks the requested solid up in the catalogue and derives from its entry both the lesson
 * function and the menu keys, so an unknown name gives nullptr and an empty list alike.
 */
#include "direct_start.h"

#include "catalogue.h"
#include "lessons.h"

namespace soridora {

void (*lesson_start(const DirectStart& start))() {
    const SolidEntry* solid = find_solid(start.solid);
    return solid ? lesson_start(solid->lesson) : nullptr;
}

std::vector<HostKey> keys_to_reach(const DirectStart& start) {
    const SolidEntry* solid = find_solid(start.solid);
    if (!solid) return {};
    const HostKey enter{HostKey::Kind::Enter};
    auto digit = [](int value) { return HostKey{HostKey::Kind::Character, static_cast<char>('0' + value)}; };
    std::vector<HostKey> keys;
    if (solid->main_item != 0) keys = {digit(solid->main_item), enter};  // a lesson whose main menu opens the solid's
    // With main_item 0, item 3 and default settings the keys are 3, 2, 2, 2, each followed by
    // Enter.
    keys.insert(keys.end(), {digit(solid->item), enter, digit(start.speed), enter, digit(start.spacing), enter,
                             digit(start.height), enter});
    return keys;
}

}  // namespace soridora
