#include "lessons.h"

#include "catalogue.h"
#include "routines.h"

namespace soridora {
namespace {

constexpr LessonEntry kLessons[] = {
    {kMotionLesson, "母線と底面の移動", "Solids traced by a moving line or base", START},
    {kRevolutionLesson, "回転体", "Solids of revolution", REVSTART},
};

}  // namespace

std::span<const LessonEntry> lesson_catalogue() { return kLessons; }

const LessonEntry* find_lesson(std::string_view name) {
    for (const LessonEntry& lesson : kLessons)
        if (same_ignoring_case(lesson.name, name)) return &lesson;
    return nullptr;
}

}  // namespace soridora
