/*
 * Maps a lesson's name to its main routine by exact comparison, case included.
 */
#include "lessons.h"

#include "catalogue.h"
#include "routines.h"

namespace soridora {

void (*lesson_start(std::string_view lesson))() {
    if (lesson == kMotionLesson) return START;
    if (lesson == kRevolutionLesson) return REVSTART;
    return nullptr;
}

}  // namespace soridora
