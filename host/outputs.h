// Every output of a run once: no two options may write the same file, nor
// one a file inside a folder that another writes, whatever names or links
// lead there.  Checked before the run, so that no output is lost to another.
#pragma once

#include <string>
#include <vector>

#include "result.h"

namespace soridora {

struct Settings;

struct Output {
    std::string option;  // "--png"; "--svg" for the SVG beside it
    std::string path;
    bool folder = false;  // written whole, with everything in it
};

// The files and folders the options write.
std::vector<Output> outputs_of(const Settings& settings);

// Refuses the first two outputs that collide, naming them.
Result<void> check_each_output_once(const std::vector<Output>& outputs);

}  // namespace soridora
