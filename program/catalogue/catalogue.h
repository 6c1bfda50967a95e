// The catalogue of solids: each solid once, with what the rest of the system
// needs to know of it.  A new solid is a row here, its routine, its texts
// and its golden picture; the menus, the direct start, the album, the usage
// text, the desktop entry's actions and the tests' tables follow from it.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "texts.h"

namespace soridora {

// The lessons, each with its own title screen and menus (lessons.h has
// their main routines).  The program's first lesson: solids traced by a
// moving line or by a lifted base.
inline constexpr std::string_view kMotionLesson = "motion";
// Solids of revolution: a plane figure turned round an axis.
inline constexpr std::string_view kRevolutionLesson = "revolution";

struct LessonEntry {
    std::string_view name;      // on the command line and in the page's address: "revolution"
    std::string_view japanese;  // UTF-8: "回転体"
    std::string_view english;   // "Solids of revolution"
};

// Every lesson; the first is the one a run opens when none is asked for.
std::span<const LessonEntry> lesson_catalogue();

// The lesson of that name, ignoring case, or of its Japanese name; null for
// any other text.
const LessonEntry* find_lesson(std::string_view name);

struct SolidEntry {
    std::string_view name;      // on the command line and in the page's address: "cone"
    std::string_view japanese;  // in full, unambiguous, UTF-8: "円すい（母線の移動）"
    std::string_view english;   // the same in English: "A cone traced by a moving line"
    std::string_view lesson;    // the lesson whose menus hold it
    SjisText caption;           // as its menu shows it: "円すい"
    int main_item;              // the main menu's item that opens its menu; 0: the main menu holds it
    int item;                   // its item in that menu
    std::span<const std::string_view> stages;  // what the picture at each key wait shows, the last one finished
    void (*routine)();                         // the animation the menu item runs
};

// Every solid, lesson by lesson, each lesson's in the order of its menus.
std::span<const SolidEntry> solid_catalogue();

// The solids a name can mean: the one of a command-line name, ignoring case,
// or of a full Japanese name; for a menu caption, every solid whose menu
// shows it (角柱: the prism traced by a moving line and the lifted one).
// Empty for any other text.
std::vector<const SolidEntry*> solids_named(std::string_view name);

// The one solid a name means (solids_named); null for a caption that several
// solids share, and for any other text.
const SolidEntry* find_solid(std::string_view name);

// The solid at item `item` of the menu that item `main_item` of the lesson's
// main menu opens (of the main menu itself for 0); null where that item runs
// no solid.
const SolidEntry* solid_at(std::string_view lesson, int main_item, int item);

// Whether two names are the same, ignoring the case of ASCII letters.
bool same_ignoring_case(std::string_view a, std::string_view b);

// How many solids that menu holds (its items before "back to the menu").
int solids_in_menu(std::string_view lesson, int main_item);

}  // namespace soridora
