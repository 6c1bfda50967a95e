// Writes the desktop entry from its template: every solid of the catalogue
// becomes an action of the entry, a start at that solid, named in English
// and Japanese; @SOLID_ACTIONS@ in the template stands for their list.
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
