// The command line, the exit statuses and the files a headless run writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "routines.h"
#include "host.h"
#include "harness.h"
#include "png_file.h"

namespace soridora {
namespace {

namespace fs = std::filesystem;

std::string last_error, last_output;

int host(std::vector<std::string> arguments) {
    const auto run = testing::host_command(std::move(arguments));
    last_error = run.error;
    last_output = run.output;
    return run.status;
}

TEST(Host, ExitStatusesAndMessages) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        std::string message;  // a part of what standard error says
    } cases[] = {
        {{"--bogus"}, kExitUsage, "unknown option '--bogus'"},
        {{"--headless", "--keys", "1 Enterr"}, kExitUsage, "unknown key 'Enterr'"},
        {{"--headless", "--pass-us", "-1"}, kExitUsage, "--pass-us takes a whole number"},
        {{"--scale", "0"}, kExitUsage, "--scale takes a whole number"},
        {{"--headless", "--trace"}, kExitUsage, "--trace needs a value"},
        {{"--keys", "1"}, kExitUsage, "go with --headless"},
        {{}, kExitNoDisplay, "try --headless"},
        {{"--headless", "--trace", "/nonexistent/dir/t.trace"}, kExitFailure,
         "cannot write the trace /nonexistent/dir/t.trace: No such file or directory"},
        {{"--headless", "--png", "/nonexistent/x.png"}, kExitFailure,
         "cannot write the picture /nonexistent/x.png: No such file or directory"},
        {{"--headless", "--png", "/"}, kExitFailure, "cannot write the picture /: it is a folder"},
        {{"--trace", "/nonexistent/t"}, kExitFailure, "cannot write the trace"},  // before looking for a display
        {{"--headless", "--keys", "3 Enter"}, kExitOk, ""},
        {{"--headless", "--record", "run.png"}, kExitUsage, "--record writes a GIF: 'run.png' does not end in .gif"},
        {{"--headless", "--png", "x.png", "--look", "fancy"}, kExitUsage, "unknown look 'fancy'"},
        {{"--headless", "--no-text"}, kExitUsage, "--look and --no-text go with --png"},
        {{"--headless", "--hold", "1", "--png", "x.png"}, kExitUsage, "--hold goes with --record or --album"},
        {{"--headless", "--record", "x.gif", "--hold", "-1"}, kExitUsage, "--hold takes a number of seconds"},
        {{"--album", "a", "--solid", "cone"}, kExitUsage, "--album makes its own runs"},
        {{"--headless", "--record", "/nonexistent/x.gif"}, kExitFailure,
         "cannot write the recording /nonexistent/x.gif: No such file or directory"},
        {{"--headless", "--stages", "/dev/null/stages"}, kExitFailure, "cannot write the stages /dev/null/stages"},
        {{"--album", "/dev/null/album"}, kExitFailure, "cannot write the album /dev/null/album"},
        {{"--record", "/nonexistent/x.gif"}, kExitFailure, "cannot write the recording"},  // before looking for a display
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host(c.arguments), c.status) << c.message;
        EXPECT_NE(last_error.find(c.message), std::string::npos) << last_error;
    }
    EXPECT_EQ(host({"--help"}), kExitOk);
    EXPECT_NE(last_output.find("--headless"), std::string::npos);
}

TEST(Host, HeadlessRunWritesTraceAndPictureWhole) {
    const fs::path dir = testing::fresh_folder("host-test");
    const std::string png = (dir / "end.png").string(), trace = (dir / "end.trace").string();
    EXPECT_EQ(host({"--headless", "--keys", "Down Down Enter", "--png", png, "--trace", trace}), kExitOk);

    std::ifstream in(trace);
    std::string first, last;
    std::getline(in, first);
    for (std::string line; std::getline(in, line);) last = line;
    EXPECT_EQ(first, "KEY 3 \"ﾐ\"");
    EXPECT_EQ(last, "END");
    const auto picture = read_png(png);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 400);
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".part");

    // A picture that cannot be written is found before the run: no trace is left either.
    fs::remove(trace);
    EXPECT_EQ(host({"--headless", "--trace", trace, "--png", (dir / "missing" / "x.png").string()}), kExitFailure);
    EXPECT_NE(last_error.find("cannot write the picture"), std::string::npos);
    EXPECT_FALSE(fs::exists(trace));
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".part");
    fs::remove_all(dir);
}

std::vector<std::string> lines_of(const fs::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// A close request at each kind of moment ends the run at once, with status 0
// and the trace and picture written: the trace ends at the very pass or key
// wait where the request came.
TEST(Host, CloseRequestAtEveryKindOfMomentEndsTheRunCleanly) {
    const std::string to_prism_sweep = "Enter Enter 1 Enter 1 Enter 1 Enter a a ";
    const struct {
        std::string moment, keys;
        std::vector<std::string> trace_end;
    } cases[] = {
        {"key wait on the title screen", "Close", {"PRINT 0 \"母線の移動シミュ－レション\"", "CLOSE"}},
        {"confirmation pause of the list", "Enter Close@5000", {"POLL 5000", "CLOSE"}},
        {"settings screen", "Enter Enter Close", {"PRINT 0 \"速い\"", "CLOSE"}},
        {"delay after the first swept line", to_prism_sweep + "Close@1500",
         {"LINE 130 350 130 250 5", "POLL 1500", "CLOSE"}},
        {"middle of a sweep", to_prism_sweep + "Close@123456",
         {"POLL 3000", "LINE 171 338.28607 171 238.28607 5", "POLL 456", "CLOSE"}},
        {"lifting a base", "2 Enter Enter 1 Enter 1 Enter 1 Enter a Close@4000", {"LINE 303 363 130 349 9", "POLL 1000", "CLOSE"}},
    };
    const fs::path dir = testing::fresh_folder("close-test");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        const fs::path trace = dir / "run.trace", png = dir / "run.png";
        fs::remove(trace), fs::remove(png);
        EXPECT_EQ(host({"--headless", "--keys", c.keys, "--trace", trace.string(), "--png", png.string()}), kExitOk);
        const auto lines = lines_of(trace);
        ASSERT_GE(lines.size(), c.trace_end.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - c.trace_end.size(), lines.end()), c.trace_end);
        EXPECT_NO_THROW(read_png(png.string()));
    }
    fs::remove_all(dir);
}

}  // namespace
}  // namespace soridora
