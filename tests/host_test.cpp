// The command line, the exit statuses and the files a headless run writes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "flow/routines.h"
#include "screen/host.h"
#include "screen/png.h"

namespace soridora {
namespace {

namespace fs = std::filesystem;

std::string last_error, last_output;

int host(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "soridora");
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    ::testing::internal::CaptureStderr();
    ::testing::internal::CaptureStdout();
    const int status = host_main(static_cast<int>(argv.size()), argv.data(), START, [](const HostOptions&) -> std::unique_ptr<Backend> {
        throw NoDisplay{"cannot open a window: no display"};
    });
    last_error = ::testing::internal::GetCapturedStderr();
    last_output = ::testing::internal::GetCapturedStdout();
    return status;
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
        {{"--headless", "--trace", "/nonexistent/dir/t.trace"}, kExitFailure, "cannot write the trace"},
        {{"--headless", "--keys", "3 Enter"}, kExitOk, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host(c.arguments), c.status) << c.message;
        EXPECT_NE(last_error.find(c.message), std::string::npos) << last_error;
    }
    EXPECT_EQ(host({"--help"}), kExitOk);
    EXPECT_NE(last_output.find("--headless"), std::string::npos);
}

TEST(Host, HeadlessRunWritesTraceAndPictureWhole) {
    const fs::path dir = fs::temp_directory_path() / "soridora-host-test";
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string png = (dir / "end.png").string(), trace = (dir / "end.trace").string();
    EXPECT_EQ(host({"--headless", "--keys", "Down Down Enter", "--png", png, "--trace", trace}), kExitOk);

    std::ifstream in(trace);
    std::string first, last;
    std::getline(in, first);
    for (std::string line; std::getline(in, line);) last = line;
    EXPECT_EQ(first, "KEY 3 \"ﾐ\"");
    EXPECT_EQ(last, "END");
    const auto picture = read_png(png);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 400);
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".part");

    EXPECT_EQ(host({"--headless", "--png", (dir / "missing" / "x.png").string()}), kExitFailure);
    EXPECT_NE(last_error.find("cannot write"), std::string::npos);
    fs::remove_all(dir);
}

}  // namespace
}  // namespace soridora
