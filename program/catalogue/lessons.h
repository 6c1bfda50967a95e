// The lessons: each a start of the program of its own, with its own title
// screen and menus, over the solids the catalogue gives it.
#pragma once

#include <span>
#include <string_view>

namespace soridora {

struct LessonEntry {
    std::string_view name;      // on the command line and in the page's address: "revolution"
    std::string_view japanese;  // UTF-8: "回転体"
    std::string_view english;   // "Solids of revolution"
    void (*start)();            // its main routine, from start-up to its end
};

// Every lesson; the first is the one a run starts with when none is asked for.
std::span<const LessonEntry> lesson_catalogue();

// The lesson of that name, ignoring case; null for any other text.
const LessonEntry* find_lesson(std::string_view name);

}  // namespace soridora
