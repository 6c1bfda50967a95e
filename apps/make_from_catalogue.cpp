// Writes the files whose lists of lessons and solids come from the catalogue,
// each from its template:
//   desktop-entry      every lesson but the first and every solid become
//                      actions of the entry, a start at that lesson or solid,
//                      named in English and Japanese; @SOLID_ACTIONS@ in the
//                      template stands for their names
//   manual, manual-ja  the English or the Japanese manual page: its line
//                      `.\" SOLIDS OF THE CATALOGUE` becomes the solids
//                      --solid takes, each with what it is
//   make_from_catalogue KIND TEMPLATE OUTPUT
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "catalogue.h"
#include "pending_file.h"

namespace {

using namespace soridora;

struct Filled {
    std::string_view placeholder;  // in the template
    std::string replacement;       // what takes its place
    std::string appended;          // what follows the template
};

Filled desktop_entry() {
    Filled filled{"@SOLID_ACTIONS@", "", ""};
    // Every lesson but the first, which the entry itself opens, then every solid.
    for (const LessonEntry& lesson : lesson_catalogue().subspan(1)) {
        const std::string name(lesson.name);
        filled.replacement += "lesson-" + name + ";";
        filled.appended += "\n[Desktop Action lesson-" + name + "]\nName=" + std::string(lesson.english) +
                           "\nName[ja]=" + std::string(lesson.japanese) + "\nExec=soridora --lesson " + name + "\n";
    }
    for (const SolidEntry& solid : solid_catalogue()) {
        const std::string name(solid.name);
        filled.replacement += name + ";";
        filled.appended += "\n[Desktop Action " + name + "]\nName=" + std::string(solid.english) +
                           "\nName[ja]=" + std::string(solid.japanese) + "\nExec=soridora --solid " + name + "\n";
    }
    return filled;
}

// The solids in the catalogue's order, a line each: the name in bold, as
// troff writes a hyphen that is no place to break, and what it is, in
// English (lower case, as the sentence goes on) or Japanese; separated by
// commas, the last ended as a clause.
Filled manual(bool japanese) {
    Filled filled{".\\\" SOLIDS OF THE CATALOGUE\n", "", ""};
    const auto solids = solid_catalogue();
    for (std::size_t i = 0; i < solids.size(); ++i) {
        const SolidEntry& solid = solids[i];
        std::string name;
        for (const char c : solid.name) name += c == '-' ? std::string("\\-") : std::string(1, c);
        std::string what(japanese ? solid.japanese : solid.english);
        if (!japanese) what[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(what[0])));
        const bool last = i + 1 == solids.size();
        // Japanese runs on without a blank between the items (\c), with a place to break (\:).
        const char* end = japanese ? (last ? "。" : "、\\:\\c") : (last ? ";" : ",");
        filled.replacement += ".BR " + name + " \" (" + what + ")" + end + "\"\n";
    }
    return filled;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc == 4 ? argv[1] : "";
    Filled filled;
    if (kind == "desktop-entry") filled = desktop_entry();
    else if (kind == "manual" || kind == "manual-ja") filled = manual(kind == "manual-ja");
    else {
        std::fprintf(stderr, "usage: make_from_catalogue desktop-entry|manual|manual-ja TEMPLATE OUTPUT\n");
        return 2;
    }
    std::ifstream template_file(argv[2]);
    std::ostringstream read;
    read << template_file.rdbuf();
    std::string text = read.str();
    const auto at = text.find(filled.placeholder);
    if (!template_file || at == std::string::npos) {
        std::fprintf(stderr, "make_from_catalogue: %s cannot be read or has no %.*s\n", argv[2],
                     static_cast<int>(filled.placeholder.size()), filled.placeholder.data());
        return 1;
    }
    text.replace(at, filled.placeholder.size(), filled.replacement);
    auto output = PendingFile::create(argv[3], "the " + kind);
    if (output) {
        (*output)->stream() << text << filled.appended;
        if (auto committed = (*output)->commit(); committed) return 0;
        else output = committed.error();
    }
    std::fprintf(stderr, "make_from_catalogue: %s\n", output.error().reason.c_str());
    return 1;
}
