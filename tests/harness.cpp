#include <gtest/gtest.h>

#include "tests/harness.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "flow/routines.h"
#include "flow/state.h"
#include "screen/headless.h"
#include "screen/png.h"

namespace soridora::testing {

std::size_t Run::count(std::string_view prefix) const { return lines(prefix).size(); }

std::vector<std::string> Run::lines(std::string_view prefix) const {
    std::vector<std::string> found;
    for (const auto& line : trace)
        if (line.compare(0, prefix.size(), prefix) == 0) found.push_back(line);
    return found;
}

std::string Run::joined() const {
    std::string out;
    for (const auto& line : trace) out += line + '\n';
    return out;
}

Run run(void (*routine)(), const std::string& keys, const std::function<void()>& prepare) {
    HeadlessBackend backend(parse_key_script(keys));
    std::ostringstream stream;
    Trace trace(&stream);
    Run result;
    {
        Runtime runtime(backend, trace, std::chrono::nanoseconds(0));
        reset_state();
        if (prepare) prepare();
        try {
            routine();
        } catch (const ProgramEnd& end) {
            result.reason = end.reason;
        }
        result.frame = runtime.screen().compose();
        result.text = runtime.screen().text();
    }
    std::istringstream lines(stream.str());
    for (std::string line; std::getline(lines, line);) result.trace.push_back(line);
    return result;
}

Run run_program(const std::string& keys) { return run(START, keys); }

::testing::AssertionResult matches_golden(const Run& run, const std::string& name) {
    const std::string golden = std::string(SORIDORA_GOLDEN_DIR) + "/" + name + ".png";
    if (const char* update = std::getenv("SORIDORA_UPDATE_GOLDEN"); update && std::string(update) == "1") {
        const std::string problem = write_png(golden, run.frame);
        return problem.empty() ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << problem;
    }
    const auto expected = read_png(golden);
    if (expected && *expected == run.frame) return ::testing::AssertionSuccess();
    std::filesystem::create_directories(SORIDORA_OUTPUT_DIR);
    const std::string actual = std::string(SORIDORA_OUTPUT_DIR) + "/" + name;
    write_png(actual + ".png", run.frame);
    std::ofstream(actual + ".trace") << run.joined();
    return ::testing::AssertionFailure() << (expected ? "the picture differs from " : "cannot read ") << golden
                                         << "\n  actual: " << actual << ".png and " << actual << ".trace";
}

}  // namespace soridora::testing
