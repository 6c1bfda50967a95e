// Writes the desktop entry from its template: every lesson but the first and
// every solid of the catalogue become actions of the entry, a start at that
// lesson or solid, named in English and Japanese; @SOLID_ACTIONS@ in the
// template stands for their list.
//   make_desktop_entry TEMPLATE OUTPUT
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue.h"
#include "pending_file.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_desktop_entry TEMPLATE OUTPUT\n");
        return 2;
    }
    std::ifstream template_file(argv[1]);
    std::ostringstream read;
    read << template_file.rdbuf();
    std::string entry = read.str();
    constexpr std::string_view kPlaceholder = "@SOLID_ACTIONS@";
    const auto at = entry.find(kPlaceholder);
    if (!template_file || at == std::string::npos) {
        std::fprintf(stderr, "make_desktop_entry: %s cannot be read or has no %s\n", argv[1], kPlaceholder.data());
        return 1;
    }
    std::string names, actions;
    // Every lesson but the first, which the entry itself opens, then every solid.
    for (const soridora::LessonEntry& lesson : soridora::lesson_catalogue().subspan(1)) {
        const std::string name(lesson.name);
        names += "lesson-" + name + ";";
        actions += "\n[Desktop Action lesson-" + name + "]\nName=" + std::string(lesson.english) +
                   "\nName[ja]=" + std::string(lesson.japanese) + "\nExec=soridora --lesson " + name + "\n";
    }
    for (const soridora::SolidEntry& solid : soridora::solid_catalogue()) {
        const std::string name(solid.name);
        names += name + ";";
        actions += "\n[Desktop Action " + name + "]\nName=" + std::string(solid.english) +
                   "\nName[ja]=" + std::string(solid.japanese) + "\nExec=soridora --solid " + name + "\n";
    }
    entry.replace(at, kPlaceholder.size(), names);
    auto output = soridora::PendingFile::create(argv[2], "the desktop entry");
    if (output) {
        (*output)->stream() << entry << actions;
        if (auto committed = (*output)->commit(); committed) return 0;
        else output = committed.error();
    }
    std::fprintf(stderr, "make_desktop_entry: %s\n", output.error().reason.c_str());
    return 1;
}
