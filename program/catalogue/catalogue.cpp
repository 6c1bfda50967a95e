/*
 * Holds the tables of solids and lessons and answers lookups by name or by menu place with linear
 * searches. The pointers and spans handed out refer to these constant tables, so they stay valid
 * for the whole run. solids_named tries the full names first and the menu captions only after
 * them, and find_solid accepts its answer only when it is a single solid. The menus are filled by
 * counting with solids_in_menu and then fetching each item with solid_at.
 */
#include "catalogue.h"

#include <algorithm>
#include <cctype>

#include "solids.h"

namespace soridora {
namespace {

// The pictures at the key waits, as the routines stop: the base, the first
// generating line, then the side swept over each edge up to the last one.
constexpr std::string_view kAroundPentagon[] = {"底面", "母線", "1 つ目の辺", "2 つ目の辺", "3 つ目の辺", "4 つ目の辺", "できあがり"};
// The base, the first generating line, the line swept once round.
constexpr std::string_view kAroundEllipse[] = {"底面", "母線", "できあがり"};
// The base, then the stack of lifted outlines.
constexpr std::string_view kLifted[] = {"底面", "できあがり"};
// The figure on its axis, each quarter of the turn, then the solid with its outline.
constexpr std::string_view kTurnedRectangle[] = {"回転の軸と長方形", "4 分の 1 回転", "半回転", "4 分の 3 回転", "1 回転", "できあがり"};
constexpr std::string_view kTurnedTriangle[] = {"回転の軸と直角三角形", "4 分の 1 回転", "半回転", "4 分の 3 回転", "1 回転", "できあがり"};
constexpr std::string_view kTurnedSemicircle[] = {"回転の軸と半円", "4 分の 1 回転", "半回転", "4 分の 3 回転", "1 回転", "できあがり"};

constexpr LessonEntry kLessons[] = {
    {kMotionLesson, "母線と底面の移動", "Solids traced by a moving line or base"},
    {kRevolutionLesson, "回転体", "Solids of revolution"},
};

// The two numbers after the caption are main_item and item. Within a menu the items must run from
// 1 without gaps or repeats, since the menus ask solid_at for 1 up to the count and use the result
// unchecked. The prism rows, at 1, 1 and 2, 1, share a caption but not a place.
constexpr SolidEntry kCatalogue[] = {
    {"prism", "角柱（母線の移動）", "A prism traced by a moving line", kMotionLesson, kCaptionPrism, 1, 1,
     kAroundPentagon, GENPRISM},
    {"cylinder", "円柱（母線の移動）", "A cylinder traced by a moving line", kMotionLesson, kCaptionCylinder, 1, 2,
     kAroundEllipse, GENCYLINDER},
    {"pyramid", "角すい（母線の移動）", "A pyramid traced by a moving line", kMotionLesson, kCaptionPyramid, 1, 3,
     kAroundPentagon, GENPYRAMID},
    {"cone", "円すい（母線の移動）", "A cone traced by a moving line", kMotionLesson, kCaptionCone, 1, 4,
     kAroundEllipse, GENCONE},
    {"lifted-prism", "角柱（底面の移動）", "A prism traced by a lifted base", kMotionLesson, kCaptionPrism, 2, 1,
     kLifted, BASEPRISM},
    {"lifted-cylinder", "円柱（底面の移動）", "A cylinder traced by a lifted base", kMotionLesson, kCaptionCylinder,
     2, 2, kLifted, BASECYLINDER},
    {"revolved-cylinder", "円柱（回転体）", "A cylinder traced by a rectangle turned round a side", kRevolutionLesson,
     kCaptionCylinder, 0, 1, kTurnedRectangle, REVCYLINDER},
    {"revolved-cone", "円すい（回転体）", "A cone traced by a right triangle turned round a leg", kRevolutionLesson,
     kCaptionCone, 0, 2, kTurnedTriangle, REVCONE},
    {"revolved-sphere", "球（回転体）", "A sphere traced by a semicircle turned round its diameter", kRevolutionLesson,
     kCaptionSphere, 0, 3, kTurnedSemicircle, REVSPHERE},
};

}  // namespace

bool same_ignoring_case(std::string_view a, std::string_view b) {
    // Giving both ends makes texts of different lengths unequal. The lambda takes unsigned char
    // because tolower is undefined for most negative values, which the bytes of UTF-8 text can be
    // as plain char.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

std::span<const SolidEntry> solid_catalogue() { return kCatalogue; }

std::span<const LessonEntry> lesson_catalogue() { return kLessons; }

const LessonEntry* find_lesson(std::string_view name) {
    for (const LessonEntry& lesson : kLessons)
        if (same_ignoring_case(lesson.name, name) || lesson.japanese == name) return &lesson;
    return nullptr;
}

std::vector<const SolidEntry*> solids_named(std::string_view name) {
    for (const SolidEntry& solid : kCatalogue)
        if (same_ignoring_case(solid.name, name) || solid.japanese == name) return {&solid};
    // A caption shared by several rows returns them all in table order: kCaptionPrism gives prism
    // and lifted-prism, so find_solid yields null for it.
    std::vector<const SolidEntry*> captioned;
    for (const SolidEntry& solid : kCatalogue)
        if (solid.caption.reads == name) captioned.push_back(&solid);
    return captioned;
}

const SolidEntry* find_solid(std::string_view name) {
    const std::vector<const SolidEntry*> named = solids_named(name);
    return named.size() == 1 ? named.front() : nullptr;
}

const SolidEntry* solid_at(std::string_view lesson, int main_item, int item) {
    for (const SolidEntry& solid : kCatalogue)
        if (solid.lesson == lesson && solid.main_item == main_item && solid.item == item) return &solid;
    return nullptr;
}

int solids_in_menu(std::string_view lesson, int main_item) {
    // A menu with no rows counts 0, as does main item 0 of the motion lesson, whose items open
    // menus instead of running solids.
    return static_cast<int>(std::count_if(std::begin(kCatalogue), std::end(kCatalogue), [&](const SolidEntry& solid) {
        return solid.lesson == lesson && solid.main_item == main_item;
    }));
}

}  // namespace soridora
