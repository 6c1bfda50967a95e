// The command line, the exit statuses and the files a headless run writes.
#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <future>
#include <optional>
#include <sstream>
#include <thread>

#include "routines.h"
#include "host.h"
#include "harness.h"
#include "png_file.h"

namespace soridora {
namespace {

namespace fs = std::filesystem;

// Runs the command-line program over tables of arguments and checks its exit status, its messages
// and the files it leaves. host() runs one command and keeps the texts of its latest call in these
// two variables, so a check must read them before the next call; Process starts the program
// separately where runs have to overlap or be ended by a signal. Tables of targets go through
// for_each_row(), which gives each row a working folder, prepares it and hands it to the test's
// own run-and-check step. Expected file contents come from earlier undisturbed runs and are
// compared byte for byte.
std::string last_error, last_output;

// Both texts are replaced on each call, including by a run that writes nothing, so a message from
// an earlier run cannot satisfy a later check.
int host(std::vector<std::string> arguments) {
    const auto run = testing::host_command(std::move(arguments));
    last_error = run.error;
    last_output = run.output;
    return run.status;
}

// The status separates a command line that is wrong in itself (kExitUsage) from a correct one
// whose output cannot be written (kExitFailure). A change in the order of the program's checks can
// therefore turn one into the other: an empty --png name is a usage error, while a missing folder
// is a failure.
TEST(Host, ExitStatusesAndMessages) {
    const struct {
        std::vector<std::string> arguments;
        int status;
        // Empty for the rows that succeed. It also labels a status mismatch, so a row is easiest
        // to find when its message is particular to it.
        std::string message;  // a part of what standard error says
    } cases[] = {
        {{"--bogus"}, kExitUsage, "unknown option '--bogus'"},
        {{"--headless", "--keys", "1 Enterr"}, kExitUsage, "unknown key 'Enterr'"},
        {{"--headless", "--pass-us", "-1"}, kExitUsage, "--pass-us takes a whole number"},
        {{"--scale", "0"}, kExitUsage, "--scale takes a whole number"},
        {{"--headless", "--trace"}, kExitUsage, "--trace needs a value"},
        {{"--keys", "1"}, kExitUsage, "go with --headless"},
        {{"--keys-file", "-"}, kExitUsage, "go with --headless"},
        {{"--headless", "--keys-file", "/nonexistent/keys"}, kExitUsage,
         "cannot read the keys from /nonexistent/keys: no such file or directory"},
        {{"--headless", "--keys-file", "/"}, kExitUsage, "cannot read the keys from /: is a directory"},
        {{"--headless", "--keys-file", ""}, kExitUsage, "--keys-file needs a file name"},
        {{"--headless", "--keys-file", "/dev/zero"}, kExitUsage, "in --keys-file /dev/zero"},  // a file without end
        {{"--headless", "--keys", "Enter@" + std::string(80, '0')}, kExitUsage, "is longer than any key of a key list"},
        {{"--headless", "--keys", "1", "--keys-file", "-"}, kExitUsage, "--keys and --keys-file both give the keys"},
        {{"--album", "a", "--headless", "--keys-file", "-"}, kExitUsage, "--album makes its own runs"},
        {{}, kExitNoDisplay, "try --headless"},
        {{"--headless", "--trace", "/nonexistent/dir/t.trace"}, kExitFailure,
         "cannot write the trace /nonexistent/dir/t.trace: no such file or directory"},
        {{"--headless", "--png", "/nonexistent/x.png"}, kExitFailure,
         "cannot write the picture /nonexistent/x.png: no such file or directory"},
        {{"--headless", "--png", ""}, kExitUsage, "--png needs a file name"},
        {{"--trace", ""}, kExitUsage, "--trace needs a file name"},
        {{"--headless", "--png", "/"}, kExitFailure, "cannot write the picture /: it is a folder"},
        {{"--trace", "/nonexistent/t"}, kExitFailure, "cannot write the trace"},  // before looking for a display
        {{"--headless", "--keys", "3 Enter"}, kExitOk, ""},
        {{"--headless", "--solid", "sphere"}, kExitUsage,
         "unknown solid 'sphere' (the solids are prism, cylinder, pyramid, cone, lifted-prism, lifted-cylinder, "
         "revolved-cylinder, revolved-cone, revolved-sphere)"},
        {{"--headless", "--solid", "cone", "--speed", "4"}, kExitUsage, "--speed takes 1, 2 or 3, not '4'"},
        {{"--headless", "--solid", "cone", "--height", ""}, kExitUsage, "--height takes 1, 2 or 3"},
        {{"--headless", "--spacing", "1"}, kExitUsage, "go with --solid"},
        {{"--headless", "--solid", "cone", "--solid", "prism"}, kExitUsage, "--solid is given twice"},
        {{"--headless", "--pace", "0.1"}, kExitUsage, "--pace takes a factor from 0.25 (slower) to 4 (faster), not '0.1'"},
        {{"--headless", "--pace", "fast"}, kExitUsage, "--pace takes a factor"},
        {{"--headless", "--pace", "2", "--pass-us", "5"}, kExitUsage, "give one"},
        {{"--headless", "--fullscreen"}, kExitUsage, "go with the window"},
        {{"--headless", "--solid", "lifted-cylinder", "--speed", "1", "--spacing", "3", "--height", "1", "--keys", "a"},
         kExitOk, ""},
        {{"--headless", "--record", "run.png"}, kExitUsage, "--record writes a GIF: 'run.png' does not end in .gif"},
        {{"--headless", "--png", "x.png", "--look", "fancy"}, kExitUsage, "unknown look 'fancy'"},
        {{"--headless", "--no-text"}, kExitUsage, "--look and --no-text go with --png"},
        {{"--headless", "--hold", "1", "--png", "x.png"}, kExitUsage, "--hold goes with --record or --album"},
        {{"--headless", "--record", "x.gif", "--hold", "-1"}, kExitUsage, "--hold takes a number of seconds"},
        {{"--album", "a", "--solid", "cone"}, kExitUsage, "--album makes its own runs"},
        {{"--headless", "--record", "/nonexistent/x.gif"}, kExitFailure,
         "cannot write the recording /nonexistent/x.gif: no such file or directory"},
        {{"--headless", "--stages", "/dev/null/stages"}, kExitFailure, "cannot write the stages /dev/null/stages: not a directory"},
        {{"--album", "/dev/null/album"}, kExitFailure, "cannot write the album /dev/null/album"},
        {{"--album", "/dev/null"}, kExitFailure, "cannot write the album /dev/null: it is not a folder"},
        {{"--album", "/proc/self"}, kExitFailure, "cannot write the album /proc/self: it is a link: name the folder itself"},
        {{"--record", "/nonexistent/x.gif"}, kExitFailure, "cannot write the recording"},  // before looking for a display
        // An empty name for any option that takes one, numbers in decimal only.
        {{"--headless", "--record", ""}, kExitUsage, "--record needs a file name"},
        {{"--headless", "--stages", ""}, kExitUsage, "--stages needs a file name"},
        {{"--album", ""}, kExitUsage, "--album needs a file name"},
        {{"--headless", "--record", "x.gif", "--hold", "0x10"}, kExitUsage, "--hold takes a number of seconds from 0 to 60, not '0x10'"},
        {{"--headless", "--record", "x.gif", "--hold", "1e1"}, kExitUsage, "not '1e1'"},
        {{"--headless", "--record", "x.gif", "--hold", "inf"}, kExitUsage, "not 'inf'"},
        {{"--headless", "--record", "x.gif", "--hold", " 1"}, kExitUsage, "not ' 1'"},
        {{"--headless", "--pass-us", "0x10"}, kExitUsage, "--pass-us takes a whole number"},
        {{"--headless", "--png", "x.png", "--zoom", "5"}, kExitUsage, "--zoom takes a whole number from 1 to 4, not '5'"},
        {{"--headless", "--png", "x.png", "--zoom", "0x2"}, kExitUsage, "--zoom takes a whole number from 1 to 4"},
        {{"--headless", "--zoom", "2"}, kExitUsage, "--prompts and --zoom go with --png"},
        {{"--headless", "--prompts"}, kExitUsage, "--prompts and --zoom go with --png"},
        {{"--headless", "--record", "x.gif", "--svg"}, kExitUsage, "--svg goes with --png, --stages or --album"},
        {{"--album", "a", "--record", "x.gif"}, kExitUsage, "--album makes its own runs"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(host(c.arguments), c.status) << c.message;
        // Searching for an empty string succeeds at position 0, so for the rows without a message
        // this line checks nothing; the status alone decides them.
        EXPECT_NE(last_error.find(c.message), std::string::npos) << last_error;
    }
    EXPECT_EQ(host({"--help"}), kExitOk);
    // The help text goes to standard output, unlike the messages above, which are looked for in
    // standard error.
    EXPECT_NE(last_output.find("--headless"), std::string::npos);
}

// --keys-file takes what --keys takes, from a file or the standard input, as
// many keys as it holds: a million of them, 999,001 Pause at the main menu's
// key wait and 998 Down spread among them, so that Enter at the end chooses
// 終了 only if every Down was taken in turn.
TEST(Host, KeysFromAFileOrTheStandardInputAnyNumberOfThem) {
    const fs::path folder = testing::fresh_folder("keys-file");
    // The temporary stream is destroyed at the end of its statement, which flushes and closes the
    // file before its name is handed to a run. Binary mode keeps the \r\n of the second list as
    // written.
    const auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name, std::ios::binary) << text;
        return (folder / name).string();
    };
    // Adds the headless and trace options to the given ones, runs the program and returns the
    // whole trace as text. Each call writes the same run.trace, so the result is a copy that later
    // calls do not disturb. A failed run is reported but does not stop the test.
    const auto trace_of = [&](std::vector<std::string> arguments) {
        const std::string trace = (folder / "run.trace").string();
        arguments.insert(arguments.end(), {"--headless", "--trace", trace});
        EXPECT_EQ(host(arguments), kExitOk) << last_error;
        std::ifstream in(trace);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // This list is run once through --keys, and its trace is the standard for the same keys given
    // in other ways. Close@500 ends the run part of the way through, so the traces also have to
    // agree on the moment of the close.
    const std::string keys = "1 Enter 2 Enter 3 Enter 1 Enter a Close@500";
    const std::string by_option = trace_of({"--keys", keys});
    // Spaces before the first key and a newline after the last must not count as keys.
    EXPECT_EQ(trace_of({"--keys-file", write("keys", "  " + keys + "\n")}), by_option);
    // The same keys again, separated by newlines, a tab and a carriage return with newline, so
    // that each of these has to work as a separator.
    EXPECT_EQ(trace_of({"--keys-file", write("lines", "1\nEnter\t2 Enter\r\n3 Enter 1 Enter\na\nClose@500")}), by_option);
    {
        // The standard input, from a pipe.
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        // A second descriptor for the real standard input, kept so that it can be put back once
        // descriptor 0 has been pointed at the pipe.
        const int saved = ::dup(0);
        ::dup2(ends[0], 0);
        ::close(ends[0]);
        // The whole list goes into the pipe before anyone reads it, which works because its 43
        // bytes fit in the pipe's buffer; a list too big for the buffer would block here for good.
        // The write end is closed next, since the reader meets the end of the input only when no
        // writer is left.
        ASSERT_EQ(::write(ends[1], keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
        ::close(ends[1]);
        const std::string from_input = trace_of({"--keys-file", "-"});
        ::dup2(saved, 0);
        ::close(saved);
        // Reading to the end of the pipe can leave the end-of-file mark set on the stdin stream.
        // Putting descriptor 0 back does not clear it, and later reads through the stream would
        // end at once.
        std::clearerr(stdin);
        EXPECT_EQ(from_input, by_option);
    }

    std::string million;
    // Enough for the full text in one allocation: 999,001 times "Pause " is 5,994,006 bytes, 998
    // times "Down " is 4,990, and "Enter" adds 5, together 5,999,001.
    million.reserve(6'100'000);
    // Tokens 1,000, 2,000 and so on up to 998,000 become Down, which makes 998. Token 999,000 is
    // held back by the second condition, and Enter, added after the loop, is the millionth key.
    for (int token = 1; token < 1'000'000; ++token) million += token % 1000 == 0 && token < 999'000 ? "Down " : "Pause ";
    million += "Enter";
    const std::string trace = trace_of({"--keys-file", write("million", million)});
    // END closes the trace of a run that came to its own end; one stopped by a close request has
    // CLOSE as its last line instead.
    EXPECT_EQ(trace.substr(trace.size() - 4), "END\n");
    // One misspelt key after a million good ones still refuses the whole list, so the end of a
    // long file is checked as well as its start.
    EXPECT_EQ(host({"--headless", "--keys-file", write("bad", million + " Enterr")}), kExitUsage);
    // The message is cut to 200 characters when printed, in case it ever carries the long key list
    // with it.
    EXPECT_NE(last_error.find("unknown key 'Enterr' in --keys-file"), std::string::npos) << last_error.substr(0, 200);
}

// A direct start types the keys a pupil would, one at each key wait, and
// the --keys list goes on from there.
TEST(Host, DirectStartTypesTheKeysToTheSolid) {
    const fs::path dir = testing::fresh_folder("direct-start");
    const struct {
        std::vector<std::string> options;
        // What a pupil would type for the same start: the menu entry, the solid, then speed,
        // spacing and height, each followed by Enter. With --speed 1 --spacing 3 --height 1 the
        // answers are 1, 3 and 1; a setting that is not given is typed as 2. The final "a a" is
        // the part that the started run gets from --keys.
        std::string keys;
    } cases[] = {
        {{"--solid", "cone"}, "1 Enter 4 Enter 2 Enter 2 Enter 2 Enter a a"},
        {{"--solid", "prism", "--speed", "1", "--spacing", "3", "--height", "1"}, "1 Enter 1 Enter 1 Enter 3 Enter 1 Enter a a"},
        {{"--solid", "lifted-prism", "--height", "3"}, "2 Enter 1 Enter 2 Enter 2 Enter 3 Enter a a"},
    };
    for (const auto& c : cases) {
        // The row's options are added after --keys and --trace, so the started keys have to come
        // first because of what --solid means, not because of its place on the command line.
        std::vector<std::string> started = {"--headless", "--keys", "a a", "--trace", (dir / "started").string()};
        started.insert(started.end(), c.options.begin(), c.options.end());
        // Both runs must succeed before the traces are compared; two missing files would read as
        // two empty texts and count as equal.
        ASSERT_EQ(host(started), kExitOk) << last_error;
        ASSERT_EQ(host({"--headless", "--keys", c.keys, "--trace", (dir / "typed").string()}), kExitOk);
        // Equal traces show more than an equal last screen: both runs went through the same key
        // waits and drawing steps in the same order.
        std::ifstream a(dir / "started"), b(dir / "typed");
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(a), {}), std::string(std::istreambuf_iterator<char>(b), {}))
            << c.keys;
    }
}

// Asks for a picture and a trace in one run, then makes the picture impossible to write, to show
// that the two outputs are produced together or not at all.
TEST(Host, HeadlessRunWritesTraceAndPictureWhole) {
    const fs::path dir = testing::fresh_folder("headless-run");
    const std::string png = (dir / "end.png").string(), trace = (dir / "end.trace").string();
    EXPECT_EQ(host({"--headless", "--keys", "Down Down Enter", "--png", png, "--trace", trace}), kExitOk);

    std::ifstream in(trace);
    std::string first, last;
    std::getline(in, first);
    // The first line has already been taken, so the loop only has to remember the latest line;
    // after it, last holds the final line of the trace.
    for (std::string line; std::getline(in, line);) last = line;
    EXPECT_EQ(first, "KEY 3 \"ﾐ\"");
    EXPECT_EQ(last, "END");
    const auto picture = testing::picture(png);
    EXPECT_EQ(picture.width, 640);
    EXPECT_EQ(picture.height, 400);
    // Outputs are first written under temporary names ending in .part, so one of those here would
    // mean that a finished run had not put its file in place.
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".part");

    // A picture that cannot be written is found before the run: no trace is left either.
    fs::remove(trace);
    EXPECT_EQ(host({"--headless", "--trace", trace, "--png", (dir / "missing" / "x.png").string()}), kExitFailure);
    EXPECT_NE(last_error.find("cannot write the picture"), std::string::npos);
    // The trace from the first run was removed beforehand, so a file found here could only come
    // from the refused run.
    EXPECT_FALSE(fs::exists(trace));
    for (const auto& entry : fs::directory_iterator(dir)) EXPECT_NE(entry.path().extension(), ".part");
    fs::remove_all(dir);
}

// Splits a text file into lines without their newlines. A file that cannot be opened gives an
// empty list, which the caller's check on the length then reports.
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
    // Starts the sweep of a prism and ends in a space, so that a Close with its moment can be
    // appended directly.
    const std::string to_prism_sweep = "Enter Enter 1 Enter 1 Enter 1 Enter a a ";
    const struct {
        std::string moment, keys;
        // The last lines of the trace, which show where the close took effect. In the middle of a
        // sweep, Close@123456 falls after 41 whole delays of 3000, or 123,000, and 456 into the
        // next; the line drawn last is therefore at x = 130 + 41 = 171, followed by POLL 456. In
        // the same way Close@4000 while lifting a base leaves POLL 1000 after one whole delay.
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
    const fs::path dir = testing::fresh_folder("close-requests");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moment);
        const fs::path trace = dir / "run.trace", png = dir / "run.png";
        // The rows share these two names, so the files of the row before are removed first;
        // otherwise a run that wrote nothing could pass on them.
        fs::remove(trace), fs::remove(png);
        EXPECT_EQ(host({"--headless", "--keys", c.keys, "--trace", trace.string(), "--png", png.string()}), kExitOk);
        const auto lines = lines_of(trace);
        // Stops the test before the next line steps back from the end of the list, which would
        // leave the list if the trace were shorter than the expected ending.
        ASSERT_GE(lines.size(), c.trace_end.size());
        EXPECT_EQ(std::vector<std::string>(lines.end() - c.trace_end.size(), lines.end()), c.trace_end);
        // An early close must still leave a picture that can be decoded, not merely a file of that
        // name.
        EXPECT_TRUE(read_png(png.string()));
    }
    fs::remove_all(dir);
}

// Reads a whole file as bytes. A file that is missing or cannot be opened gives an empty string,
// so a comparison with expected contents fails and does not throw.
std::string contents(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Whole files are compared by their bytes, told by size and first difference.
::testing::AssertionResult same_bytes(const std::string& actual, const std::string& expected) {
    if (actual == expected) return ::testing::AssertionSuccess();
    // Both ends are given, so the search stops at the shorter text. For "abc" against "abcd" the
    // position is 3, the length of the shorter one, and the two sizes in the message explain it.
    const auto at = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end()).first - actual.begin();
    return ::testing::AssertionFailure() << actual.size() << " bytes, expected " << expected.size()
                                         << "; they differ from byte " << at;
}

// Replaces any earlier contents. The stream lives only for this statement, so the file is closed
// before the caller goes on.
void write_file(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

// The names in a folder, hidden ones too, sorted.
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order; sorting makes the result comparable with a
    // fixed list, which has to be in sorted order too.
    std::sort(names.begin(), names.end());
    return names;
}

// Counts the entries whose names end in .part, directly in this folder only; those inside its
// subfolders are not seen.
long temporaries_in(const fs::path& folder) {
    const auto names = names_in(folder);
    return std::count_if(names.begin(), names.end(), [](const std::string& name) { return name.ends_with(".part"); });
}
// Polled by the signal test to learn that a run in another process has begun its outputs.
bool any_temporary_file_in(const fs::path& folder) { return temporaries_in(folder) > 0; }

// The row's folder is the working folder, so that paths and messages read as a user types them.
class WorkingFolder {
public:
    // The old folder is stored by the initialiser before the body changes to the new one. The
    // working folder belongs to the whole process, so relative names used by other threads follow
    // the change as well.
    explicit WorkingFolder(const fs::path& folder) : before_(fs::current_path()) { fs::current_path(folder); }
    // Going back in the destructor covers every way out of the scope, including the early continue
    // in for_each_row().
    ~WorkingFolder() { fs::current_path(before_); }

private:
    fs::path before_;
};

// Everything a reader gets from a FIFO or a listening socket, read on a
// thread of its own, which is left behind where no writer ever comes.
class Reader {
public:
    // Opening a FIFO for reading blocks until a writer opens it, so this has to happen on another
    // thread. The path is copied into the task, which may outlive the caller's string; a relative
    // path is resolved when the thread opens it, so the working folder must still be the row's at
    // that moment.
    void read_fifo(const std::string& path) {
        start([path] { return contents(path); });
    }
    // Binding and listening happen on the calling thread and only accepting and reading on the
    // other one. A program started after this returns therefore finds the socket ready, whenever
    // the thread gets to run.
    void read_socket(const std::string& path) {
        const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // One byte less than the array is copied, and the structure was zeroed, so the name always
        // ends in a zero byte. A longer path would be cut, which is why the tests that use sockets
        // work under a short folder.
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
        ASSERT_EQ(::listen(listener, 1), 0);
        // The descriptor is captured by value because the thread takes it over: it closes both the
        // connection and the listener once the writer is done.
        start([listener] {
            std::string bytes;
            const int connection = ::accept(listener, nullptr, nullptr);
            char chunk[4096];
            // read() gives 0 when the writer has closed its end and a negative value on an error;
            // both end the loop, with the bytes received so far kept.
            for (ssize_t got; (got = ::read(connection, chunk, sizeof chunk)) > 0;) bytes.append(chunk, std::size_t(got));
            ::close(connection);
            ::close(listener);
            return bytes;
        });
    }
    // What was read by the time the writer closed; nothing after 10 s without.
    std::string bytes() {
        // A run that never opened the target gives an empty string after the wait, which fails the
        // comparison and does not hang the whole test program.
        if (result_.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return "";
        // get() empties the future, so the bytes can be fetched once for each start.
        return result_.get();
    }

private:
    // The future is taken before the task is moved into its thread. A future from a packaged_task
    // does not wait in its destructor, as one from std::async would, so together with detach() a
    // reader whose writer never comes cannot block the end of the test.
    void start(std::function<std::string()> read) {
        std::packaged_task<std::string()> task(std::move(read));
        result_ = task.get_future();
        std::thread(std::move(task)).detach();
    }

    // Replaced by the next start, so the bytes of one target have to be fetched before another
    // target is read.
    std::future<std::string> result_;
};

// A full file system: a small tmpfs in a mount namespace of this process's
// own, filled up.  Returns why there is none, where it cannot be mounted.
std::optional<std::string> mount_full_disk(const fs::path& folder) {
    fs::create_directory(folder);
    // The order matters: first a mount namespace apart from the rest of the system, then every
    // mount in it made private so that changes do not spread back, and only then the tmpfs. The
    // first call that fails stops the chain, leaving its own reason in errno for the text
    // returned.
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k") != 0)
        return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
    // Written while there is still room, so that the failing run has an earlier picture it must
    // leave alone.
    write_file(folder / "old.png", "the picture from before");
    std::ofstream filler(folder / "filler", std::ios::binary);
    const std::string block(4096, 'x');
    // Each block is flushed at once, because a buffered write could seem to succeed on a disk
    // already full. The first write or flush that fails ends the loop.
    while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
    return std::nullopt;
}

// Runs each row of a table of targets in a folder of its own under `root`,
// its working folder, once the row has prepared it; a row that cannot be
// prepared here is left out, and says why.
template <class Row, std::size_t N, class Run>
void for_each_row(const fs::path& root, const Row (&rows)[N], Run run) {
    for (std::size_t i = 0; i < N; ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.target);
        // The folder is named by the row's number, since the target texts contain spaces and
        // slashes.
        const fs::path folder = root / std::to_string(i);
        fs::create_directory(folder);
        // Declared before prepare() is called and alive until the end of the pass, so that
        // preparation, run and checks all use names relative to the same folder.
        const WorkingFolder in(folder);
        // A value here is a reason for leaving the row out, such as a missing right to mount; an
        // empty optional means that the row is ready. Leaving out is printed and does not count as
        // a failure.
        if (const auto why_not = row.prepare()) {
            std::printf("left out, %s: %s\n", row.target.c_str(), why_not->c_str());
            continue;
        }
        run(row);
    }
}

// What each kind of target gets from --png and --trace: written (a regular
// file replaced whole, a device, FIFO or socket written into), or refused
// with a message and nothing of the user's changed.
TEST(Host, EveryKindOfTarget) {
    char root_template[] = "/tmp/soridora-targets-XXXXXX";  // short, for the socket's path
    // mkdtemp() writes the chosen name over the X characters, so the template has to be an array
    // that can be changed, and the path may be taken from it only after this call.
    ASSERT_NE(::mkdtemp(root_template), nullptr);
    const fs::path root = root_template;
    // A plain run into ordinary files gives the bytes that each successful row below must produce
    // again, whatever its target is.
    ASSERT_EQ(host({"--headless", "--png", (root / "title.png").string(), "--trace", (root / "title.trace").string()}),
              kExitOk);
    const std::string title_png = contents(root / "title.png"), title_trace = contents(root / "title.trace");
    ASSERT_TRUE(read_png((root / "title.png").string()));
    // The first name is over the 255 bytes that Linux file systems commonly allow for one name,
    // the second over the 4096 of a whole path. The message shows the first in full, at 300
    // characters, and cuts the second after 300 with dots.
    const std::string long_name(300, 'a'), longer_than_any_path(100'000, 'b');
    // Shared by the FIFO and the socket rows, which works because each row fetches its bytes in
    // its check before the next row is prepared.
    Reader reader;
    auto none = []() -> std::optional<std::string> { return std::nullopt; };

    const struct {
        std::string target;
        std::function<std::optional<std::string>()> prepare;  // in the row's folder; why the row cannot be run
        std::vector<std::string> arguments;
        int status;
        std::string message;            // a part of standard error; none for a file written
        // Compared exactly with a sorted listing, so names must be given in sorted order, and a
        // temporary file left behind fails the row.
        std::vector<std::string> left;  // in the row's folder afterwards
        std::function<void()> check;    // what the files hold
    } rows[] = {
        {"an existing regular file",
         [] {
             write_file("old.png", "the picture from before");
             // A mode that a new file would not have under the common umask of 022, which gives
             // 0644, so the check can tell a kept mode from a fresh one.
             fs::permissions("old.png", fs::perms(0640));
             return std::nullopt;
         },
         {"--png", "old.png", "--trace", "old.trace"}, kExitOk, "", {"old.png", "old.trace"},
         [&] {
             EXPECT_TRUE(same_bytes(contents("old.png"), title_png));
             EXPECT_TRUE(same_bytes(contents("old.trace"), title_trace));
             EXPECT_EQ(fs::status("old.png").permissions(), fs::perms(0640));  // kept from the file replaced
         }},
        {"a user's file named TARGET.part",
         [] {
             // Close to a temporary file's name but without the leading dot and process id that
             // the program's own ones carry, so it must neither be written over nor cleared away.
             write_file("notes.png.part", "the pupil's own notes");
             return std::nullopt;
         },
         {"--png", "notes.png"}, kExitOk, "", {"notes.png", "notes.png.part"},
         [&] {
             EXPECT_TRUE(same_bytes(contents("notes.png"), title_png));
             EXPECT_EQ(contents("notes.png.part"), "the pupil's own notes");
         }},
        {"a FIFO with a reader",
         [&] {
             ::mkfifo("pipe", 0644);
             // The reader has to be on its way before the program runs, since a FIFO is only
             // usable for writing once something has it open for reading.
             reader.read_fifo("pipe");
             return std::nullopt;
         },
         {"--png", "pipe"}, kExitOk, "", {"pipe"},
         [&] {
             EXPECT_TRUE(same_bytes(reader.bytes(), title_png));
             // Moving a finished file over the name would have put a regular file here; the FIFO
             // must still be there, with the bytes passed through it.
             EXPECT_TRUE(fs::is_fifo("pipe"));
         }},
        {"a listening socket",
         [&] {
             reader.read_socket("trace.sock");
             return std::nullopt;
         },
         {"--trace", "trace.sock"}, kExitOk, "", {"trace.sock"},
         [&] {
             EXPECT_TRUE(same_bytes(reader.bytes(), title_trace));
             EXPECT_TRUE(fs::is_socket("trace.sock"));
         }},
        {"a symbolic link to a file",
         [] {
             write_file("real.png", "the picture from before");
             fs::create_symlink("real.png", "link.png");
             return std::nullopt;
         },
         {"--png", "link.png"}, kExitOk, "", {"link.png", "real.png"},
         [&] {
             // The link has to survive with the same destination, while the file behind it gets
             // the new contents.
             EXPECT_EQ(fs::read_symlink("link.png"), "real.png");
             EXPECT_TRUE(same_bytes(contents("real.png"), title_png));
         }},
        {"a symbolic link to a file yet to be made",
         [] {
             fs::create_directory("pictures");
             // The link points at nothing until the run creates the file. Its relative destination
             // counts from the folder that holds the link.
             fs::create_symlink("pictures/made.png", "link.png");
             return std::nullopt;
         },
         {"--png", "link.png"}, kExitOk, "", {"link.png", "pictures"},
         [&] {
             EXPECT_TRUE(same_bytes(contents("pictures/made.png"), title_png));
             // Only the picture may be in the folder the link leads to, so a temporary file left
             // beside the real destination would be noticed there too.
             EXPECT_EQ(names_in("pictures"), std::vector<std::string>{"made.png"});
         }},
        {"/dev/null", none, {"--png", "/dev/null", "--trace", "trace"}, kExitOk, "", {"trace"},
         [] { EXPECT_TRUE(fs::is_character_file("/dev/null")); }},
        {"a folder",
         [] {
             fs::create_directory("folder");
             return std::nullopt;
         },
         {"--png", "folder"}, kExitFailure, "cannot write the picture folder: it is a folder", {"folder"},
         [] { EXPECT_TRUE(fs::is_empty("folder")); }},
        {"a read-only folder",
         []() -> std::optional<std::string> {
             // Permission bits do not hold root back, so the refusal expected here could not
             // happen and the row is left out.
             if (::geteuid() == 0) return "permissions do not stop root";
             fs::create_directory("locked");
             fs::permissions("locked", fs::perms(0555));
             return std::nullopt;
         },
         {"--png", "locked/x.png"}, kExitFailure, "cannot write the picture locked/x.png: permission denied", {"locked"},
         [] {
             EXPECT_TRUE(fs::is_empty("locked"));
             fs::permissions("locked", fs::perms(0755));
         }},
        {"a missing folder", none, {"--png", "missing/x.png", "--trace", "t"}, kExitFailure,
         "cannot write the picture missing/x.png: no such file or directory", {}, [] {}},
        {"a full file system", [] { return mount_full_disk("disk"); }, {"--png", "disk/old.png"}, kExitFailure,
         "cannot write the picture disk/old.png: no space left on device", {"disk"},
         [] {
             // The failed attempt must have given back whatever it had written on the full disk,
             // leaving just the two files from the preparation.
             EXPECT_EQ(names_in("disk"), (std::vector<std::string>{"filler", "old.png"}));
             EXPECT_EQ(contents("disk/old.png"), "the picture from before");
             ::umount2("disk", MNT_DETACH);
         }},
        {"a full device", none, {"--trace", "/dev/full"}, kExitFailure,
         "cannot write the trace /dev/full: no space left on device", {}, [] {}},
        {"a name too long", none, {"--png", long_name, "--trace", "t"}, kExitFailure,
         "cannot write the picture " + long_name + ": file name too long", {}, [] {}},
        {"a name longer than any path, cut in the message", none, {"--png", longer_than_any_path, "--trace", "t"},
         kExitFailure, "cannot write the picture " + longer_than_any_path.substr(0, 300) + "...: file name too long",
         {}, [] {}},
        {"an empty name", none, {"--png", "", "--trace", "t"}, kExitUsage, "--png needs a file name", {}, [] {}},
        {"the same path twice", none, {"--png", "same.out", "--trace", "./same.out"}, kExitUsage,
         "--png same.out and --trace ./same.out are the same file", {}, [] {}},
        {"the same file through a link",
         [] {
             write_file("kept", "the file from before");
             fs::create_symlink("kept", "link");
             return std::nullopt;
         },
         {"--png", "link", "--trace", "kept"}, kExitUsage, "are the same file", {"kept", "link"},
         [] { EXPECT_EQ(contents("kept"), "the file from before"); }},
    };
    // Receives each prepared row while its folder is the working folder. The exit status is looked
    // at first, then the message, the listing and finally the contents, because some checks also
    // undo their row's preparation by unmounting a disk or restoring a mode.
    for_each_row(root, rows, [&](const auto& row) {
        std::vector<std::string> arguments{"--headless"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        EXPECT_EQ(host(arguments), row.status) << last_error;
        // Stricter than a search for an empty text: a run that succeeds must print nothing at all
        // to standard error.
        if (row.message.empty()) EXPECT_EQ(last_error, "");
        else EXPECT_NE(last_error.find(row.message), std::string::npos) << last_error;
        EXPECT_EQ(names_in("."), row.left);
        row.check();
    });
    fs::remove_all(root);
}

// The program run as a process of its own, its standard error into a file;
// the termination signals are at their defaults, whatever the test inherited.
class Process {
public:
    Process(const std::vector<std::string>& arguments, const fs::path& errors) {
        // The program's path comes first, as argv[0], followed by the arguments. These strings
        // must stay alive and unmoved until the spawn, because argv only points into them.
        std::vector<std::string> all{SORIDORA_PROGRAM};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // Pointers are taken only after the last insertion, since a vector that grows moves its
        // strings and would leave earlier pointers dangling. The closing null pointer is what
        // marks the end of the list for posix_spawn().
        for (auto& argument : all) argv.push_back(argument.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_t files;
        posix_spawn_file_actions_init(&files);
        posix_spawn_file_actions_addopen(&files, 1, "/dev/null", O_WRONLY, 0);
        // The error file is emptied at each start, so it holds the messages of one process; the
        // tests print it when a run fails.
        posix_spawn_file_actions_addopen(&files, 2, errors.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        // The set does two jobs in turn: while empty it becomes the child's signal mask, so that
        // nothing is blocked, and then it is filled with the signals to be put back to their
        // defaults. The second use does not alter the first, whose value has been copied.
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) sigaddset(&signals, signal);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        // Without these flags the mask and the defaults set above would be ignored, and a signal
        // ignored by the test program would stay ignored in the child.
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        // posix_spawn() returns the error number itself, so the text for the exception is taken
        // from this value and not from errno.
        const int failed = posix_spawn(&pid_, argv[0], &files, &attributes, argv.data(), environ);
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&files);
        if (failed) throw std::runtime_error(std::string("cannot start the program: ") + std::strerror(failed));
    }
    // Ends and collects a process still running when a failed assertion leaves the test early, so
    // that no stray writer touches the folders of later tests.
    ~Process() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            wait();
        }
    }
    // A copy would make two objects kill and wait for the same process id.
    Process(const Process&) = delete;
    Process& operator=(const Process&) = delete;

    void signal(int number) const { ::kill(pid_, number); }
    pid_t id() const { return pid_; }
    // The status as waitpid gives it.
    int wait() {
        int status = 0;
        ::waitpid(std::exchange(pid_, 0), &status, 0);
        // Holds either an exit code or the signal that ended the process. The tests compare it
        // with 0 for plain success and take it apart with the WIFSIGNALED and WTERMSIG macros
        // otherwise.
        return status;
    }

private:
    // Set to 0 as wait() begins, after which the destructor has nothing left to do. signal(), id()
    // and wait() are meant for the time before that: with 0, kill() would reach the whole process
    // group of the caller.
    pid_t pid_ = 0;
};

// Eight runs writing the same picture and trace at once, again and again:
// each file always holds one run's whole output, and each run succeeds.
TEST(Host, WritersOfTheSameFilesAtOnceLeaveOneWholeFile) {
    const fs::path dir = testing::fresh_folder("writers-at-once");
    const std::string sweep = "Enter Enter 1 Enter 1 Enter 1 Enter a a";
    const std::vector<std::string> keys = {"",         "Down",          "Down Down",     sweep,
                                           sweep + " a", sweep + " a a", "Enter Enter", "2 Enter"};
    std::vector<std::string> pictures, traces;
    // Each key list is first run by itself, and its picture and trace are kept as the only outputs
    // that may appear later in the shared folder.
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const fs::path png = dir / ("alone-" + std::to_string(i) + ".png"), trace = dir / ("alone-" + std::to_string(i));
        ASSERT_EQ(host({"--headless", "--keys", keys[i], "--png", png.string(), "--trace", trace.string()}), kExitOk);
        pictures.push_back(contents(png));
        traces.push_back(contents(trace));
    }
    // Kept apart from the reference files and the error files, so that the listing after each
    // round can be compared with exactly two names.
    const fs::path shared = dir / "shared";
    fs::create_directory(shared);
    const std::string png = (shared / "run.png").string(), trace = (shared / "run.trace").string();
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<Process>> writers;
        // All the processes are started before the first is waited for; waiting inside this loop
        // would run them one after another, with no overlap to test.
        for (std::size_t i = 0; i < keys.size(); ++i)
            writers.push_back(std::make_unique<Process>(
                std::vector<std::string>{"--headless", "--keys", keys[i], "--png", png, "--trace", trace},
                dir / ("errors-" + std::to_string(i))));
        for (std::size_t i = 0; i < writers.size(); ++i)
            EXPECT_EQ(writers[i]->wait(), 0) << contents(dir / ("errors-" + std::to_string(i)));
        // Picture and trace are looked up separately, because the last writer of one need not be
        // the last writer of the other. What may not appear is a file mixed from two runs.
        EXPECT_NE(std::find(pictures.begin(), pictures.end(), contents(png)), pictures.end());
        EXPECT_NE(std::find(traces.begin(), traces.end(), contents(trace)), traces.end());
        EXPECT_EQ(names_in(shared), (std::vector<std::string>{"run.png", "run.trace"}));
    }
}

// A signal that ends a headless run takes the temporary files with it and
// leaves the files from before as they were.
TEST(Host, SignalsEndingAHeadlessRunLeaveNoTemporaryFile) {
    const fs::path dir = testing::fresh_folder("headless-signals");
    // There is an earlier picture but no earlier trace, so the end of the test covers both cases:
    // an old file is left alone, and a file that did not exist does not appear.
    write_file(dir / "run.png", "the picture from before");
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGPIPE}) {
        SCOPED_TRACE(strsignal(signal));
        // A sweep at a second per pass, far from its end.
        Process run({"--headless", "--pass-us", "1000000", "--keys", "Enter Enter 1 Enter 1 Enter 1 Enter a a", "--png",
                     (dir / "run.png").string(), "--trace", (dir / "run.trace").string()},
                    dir / "errors");
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The signal is worth sending only once a temporary file exists, for before that there is
        // nothing to clean up. The ten-second limit turns a run that never gets so far into a
        // failure at the next line.
        while (!any_temporary_file_in(dir) && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        ASSERT_TRUE(any_temporary_file_in(dir));
        run.signal(signal);
        const int status = run.wait();
        // The process must have died of the signal itself, as a shell or a calling script expects,
        // and not have turned it into an ordinary exit status.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "status " << status;
        // The errors file is made when the process is started; the run itself has added nothing
        // that remains.
        EXPECT_EQ(names_in(dir), (std::vector<std::string>{"errors", "run.png"}));
        EXPECT_EQ(contents(dir / "run.png"), "the picture from before");
    }
}

// Two outputs that name one file, or a file inside a folder another writes,
// however the names or links lead there: refused before the run, and
// nothing is written.
TEST(Host, EveryOutputOnce) {
    const fs::path root = testing::fresh_folder("outputs-once");
    const WorkingFolder in(root);
    fs::create_directory("pictures");
    // Gives one folder two names, so that pictures/x.gif and link/x.gif look different as text and
    // still lead to the same file.
    fs::create_symlink("pictures", "link");
    const struct {
        std::vector<std::string> arguments;
        std::string message;
    } rows[] = {
        {{"--record", "x.gif", "--trace", "x.gif"}, "--trace x.gif and --record x.gif are the same file"},
        {{"--record", "x.gif", "--png", "./x.gif"}, "--png ./x.gif and --record x.gif are the same file"},
        {{"--record", "pictures/x.gif", "--png", "link/x.gif"}, "are the same file"},
        {{"--png", "p.png", "--svg", "--trace", "p.svg"}, "--svg p.svg and --trace p.svg are the same file"},
        {{"--stages", "st", "--png", "st/01.png"}, "--png st/01.png is inside the folder --stages st writes"},
        {{"--stages", "st", "--trace", "st/index.html"}, "--trace st/index.html is inside the folder --stages st writes"},
        {{"--stages", "st", "--record", "st/deep/x.gif"}, "is inside the folder --stages st writes"},
        {{"--stages", "pictures/st", "--png", "link/st/01.png"}, "is inside the folder --stages pictures/st writes"},
        {{"--stages", "link", "--trace", "pictures/t"}, "is inside the folder --stages link writes"},
        {{"--stages", "st", "--png", "st"}, "are the same file"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> arguments{"--headless"};
        arguments.insert(arguments.end(), row.arguments.begin(), row.arguments.end());
        SCOPED_TRACE(row.message);
        EXPECT_EQ(host(arguments), kExitUsage) << last_error;
        EXPECT_NE(last_error.find(row.message), std::string::npos) << last_error;
        // Checked after each row, so a refusal that had already created an output or a folder is
        // caught at the row that did it.
        EXPECT_EQ(names_in("."), (std::vector<std::string>{"link", "pictures"}));
        EXPECT_TRUE(fs::is_empty("pictures"));
    }
    // The counterpart to the refusals: an album in the same folder, with a pace and a zoom, goes
    // through.
    EXPECT_EQ(host({"--album", "album", "--pass-us", "0", "--zoom", "1"}), kExitOk) << last_error;
}

// The stage pictures and index of a run, by name, from a folder written alone.
std::map<std::string, std::string> folder_bytes(const fs::path& folder) {
    std::map<std::string, std::string> files;
    // Goes down into subfolders, as an album needs, and names each file relative to the top, so
    // that the same output in two different places gives equal maps. Folders themselves are not
    // entered, so an empty one goes unnoticed.
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path().lexically_relative(folder).string()] = contents(entry.path());
    return files;
}

// Where --stages may write, and what it leaves: a folder replaced whole, or
// a refusal that names the folder and why, with nothing of the user's changed.
TEST(Host, StagesFolderWrittenWholeOrRefused) {
    char root_template[] = "/tmp/soridora-folders-XXXXXX";
    ASSERT_NE(::mkdtemp(root_template), nullptr);
    const fs::path root = root_template;
    // The prism stands for the longer run and the cone for the shorter. Writing the cone over the
    // prism's folder would leave surplus pictures behind if the folder were filled in place and
    // not replaced.
    const std::vector<std::string> prism{"--headless", "--solid", "prism", "--keys", "a a a a a a"};
    const std::vector<std::string> cone{"--headless", "--solid", "cone", "--keys", "a a"};
    // Takes the arguments by value, so the prism and cone lists stay as they are and can be used
    // again with another folder.
    auto with = [](std::vector<std::string> arguments, const std::string& folder) {
        arguments.insert(arguments.end(), {"--stages", folder});
        return arguments;
    };
    ASSERT_EQ(host(with(cone, (root / "cone").string())), kExitOk) << last_error;
    ASSERT_EQ(host(with(prism, (root / "prism").string())), kExitOk) << last_error;
    const auto cone_files = folder_bytes(root / "cone"), prism_files = folder_bytes(root / "prism");
    ASSERT_EQ(cone_files.size(), 5u);  // three stages, the index and the mark

    auto none = []() -> std::optional<std::string> { return std::nullopt; };
    const struct {
        std::string target;
        std::function<std::optional<std::string>()> prepare;  // why the row cannot be run
        std::string folder;
        int status;
        std::string message;
        std::function<void()> check;
    } rows[] = {
        {"an earlier, longer run's folder", [&] { fs::copy(root / "prism", "st"); return std::nullopt; }, "st", kExitOk, "",
         [&] { EXPECT_EQ(folder_bytes("st"), cone_files); }},
        {"an empty folder", [] { fs::create_directory("st"); return std::nullopt; }, "st", kExitOk, "",
         [&] { EXPECT_EQ(folder_bytes("st"), cone_files); }},
        {"a folder named with a slash at its end", [&] { fs::copy(root / "prism", "st"); return std::nullopt; }, "st/",
         kExitOk, "", [&] { EXPECT_EQ(folder_bytes("st"), cone_files); }},
        {"a folder of the user's own",
         [] {
             fs::create_directory("st");
             write_file("st/notes.txt", "a pupil's notes");
             return std::nullopt;
         },
         "st", kExitFailure, "cannot write the stages st: it holds files that Soridora did not write",
         [] { EXPECT_EQ(folder_bytes("st"), (std::map<std::string, std::string>{{"notes.txt", "a pupil's notes"}})); }},
        {"an earlier run's folder with a file of the user's added",
         [&] {
             fs::copy(root / "prism", "st");
             write_file("st/notes.txt", "a pupil's notes");
             return std::nullopt;
         },
         "st", kExitFailure, "it holds files that Soridora did not write",
         [&] {
             // A refusal must leave the earlier run's files as well as the added one, so the
             // expected contents are all of the prism's files plus the notes.
             auto expected = prism_files;
             expected["notes.txt"] = "a pupil's notes";
             EXPECT_EQ(folder_bytes("st"), expected);
         }},
        {"a file", [] { write_file("st", "a file"); return std::nullopt; }, "st", kExitFailure,
         "cannot write the stages st: it is not a folder", [] { EXPECT_EQ(contents("st"), "a file"); }},
        {"a link to a folder",
         [&] {
             fs::copy(root / "prism", "real");
             fs::create_symlink("real", "st");
             return std::nullopt;
         },
         "st", kExitFailure, "cannot write the stages st: it is a link: name the folder itself",
         [&] { EXPECT_EQ(folder_bytes("real"), prism_files); }},
        {"a missing parent", none, "missing/st", kExitFailure,
         "cannot write the stages missing/st: no such file or directory", [] { EXPECT_FALSE(fs::exists("missing")); }},
        {"a path under /proc", none, "/proc/self/st", kExitFailure, "cannot write the stages /proc/self/st: ", [] {}},
        {"a read-only parent",
         []() -> std::optional<std::string> {
             if (::geteuid() == 0) return "permissions do not stop root";
             fs::create_directory("locked");
             fs::permissions("locked", fs::perms(0555));
             return std::nullopt;
         },
         "locked/st", kExitFailure, "cannot write the stages locked/st: permission denied",
         [] {
             EXPECT_TRUE(fs::is_empty("locked"));
             fs::permissions("locked", fs::perms(0755));
         }},
        {"a read-only file system",
         []() -> std::optional<std::string> {
             fs::create_directory("disk");
             // Mounted read-only from the start, so it stays empty. The steps before the mount
             // keep it out of the rest of the system, as in mount_full_disk().
             if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                 ::mount("tmpfs", "disk", "tmpfs", MS_RDONLY, "size=64k") != 0)
                 return std::string("cannot mount a tmpfs here: ") + std::strerror(errno);
             return std::nullopt;
         },
         "disk/st", kExitFailure, "cannot write the stages disk/st: read-only file system",
         [] {
             EXPECT_TRUE(fs::is_empty("disk"));
             ::umount2("disk", MNT_DETACH);
         }},
        {"a disk that fills in the middle",
         [&]() -> std::optional<std::string> {
             if (auto why_not = mount_full_disk("disk")) return why_not;
             // The full disk is emptied again so that an earlier stages folder fits on it; the
             // space then left is taken up by a new filler.
             fs::remove("disk/filler");
             fs::remove("disk/old.png");
             fs::copy(root / "prism", "disk/st");
             // Room for about one more picture.
             std::ofstream filler("disk/filler", std::ios::binary);
             const std::string block(1024, 'x');
             while (filler.write(block.data(), std::streamsize(block.size())) && filler.flush()) {}
             filler.close();
             // Shortening the filler, once it is closed and its size is final, frees a few
             // kilobytes. The run can therefore begin its new folder and fails only while writing
             // it, which is a different path from failing at the start.
             fs::resize_file("disk/filler", fs::file_size("disk/filler") - 6 * 1024);
             return std::nullopt;
         },
         "disk/st", kExitFailure, "cannot write the stage picture disk/.st.",
         [&] {
             // The row's message stops at the temporary folder's name, whose remainder differs
             // from run to run, so the reason after it is looked for separately.
             EXPECT_NE(last_error.find("no space left on device"), std::string::npos) << last_error;
             // The new folder is built beside the old one, so running out of space must leave the
             // prism's files complete.
             EXPECT_EQ(folder_bytes("disk/st"), prism_files);
             EXPECT_EQ(names_in("disk"), (std::vector<std::string>{"filler", "st"}));
             ::umount2("disk", MNT_DETACH);
         }},
    };
    for_each_row(root, rows, [&](const auto& row) {
        // Each row writes the cone's run, whatever was in the folder before, so one set of
        // expected files serves all the rows that succeed.
        EXPECT_EQ(host(with(cone, row.folder)), row.status) << last_error;
        if (row.message.empty()) EXPECT_EQ(last_error, "");
        else EXPECT_NE(last_error.find(row.message), std::string::npos) << last_error;
        for (const auto& name : names_in(".")) EXPECT_FALSE(name.ends_with(".part")) << name;
        row.check();
    });
    fs::remove_all(root);
}

// Runs of two kinds writing one folder at once, again and again: the folder
// always holds one run's whole output, and each run succeeds.
void writers_at_once(const std::string& option, const std::vector<std::vector<std::string>>& kinds, int writers,
                     int rounds) {
    // The option is part of the folder's name, so the stages test and the album test do not share
    // a folder.
    const fs::path dir = testing::fresh_folder("folder-writers" + option);
    std::vector<std::map<std::string, std::string>> alone;
    // One undisturbed run of each kind gives the only folders that may be found after a round.
    for (std::size_t k = 0; k < kinds.size(); ++k) {
        auto arguments = kinds[k];
        arguments.insert(arguments.end(), {option, (dir / ("alone-" + std::to_string(k))).string()});
        ASSERT_EQ(host(arguments), kExitOk) << last_error;
        alone.push_back(folder_bytes(dir / ("alone-" + std::to_string(k))));
    }
    // Not created here: the first round's writers have to make it, and later rounds replace what
    // the round before left, so both cases are raced.
    const fs::path shared = dir / "shared";
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::unique_ptr<Process>> running;
        for (int i = 0; i < writers; ++i) {
            // The kinds take turns: with twelve writers and two kinds, the even numbers run the
            // first and the odd ones the second, six of each.
            auto arguments = kinds[std::size_t(i) % kinds.size()];
            arguments.insert(arguments.end(), {option, shared.string()});
            running.push_back(std::make_unique<Process>(arguments, dir / ("errors-" + std::to_string(i))));
        }
        for (int i = 0; i < writers; ++i)
            EXPECT_EQ(running[std::size_t(i)]->wait(), 0) << contents(dir / ("errors-" + std::to_string(i)));
        // Names and contents are compared as a whole, so a folder with files from both kinds, or
        // with some missing, matches neither reference.
        EXPECT_NE(std::find(alone.begin(), alone.end(), folder_bytes(shared)), alone.end());
        // The temporary folders are made beside the target, which is why the parent is searched
        // and not the shared folder.
        for (const auto& name : names_in(dir)) EXPECT_FALSE(name.ends_with(".part")) << name;
    }
}

// Twelve processes in each of ten rounds. The two kinds give different numbers of pictures, so a
// leftover from the longer run is visible in the shorter one's folder.
TEST(Host, WritersOfOneStagesFolderAtOnceLeaveOneRunsFolder) {
    writers_at_once("--stages",
                    {{"--headless", "--solid", "prism", "--keys", "a a a a a a"}, {"--headless", "--solid", "cone", "--keys", "a a"}},
                    12, 10);
}

// Six processes in each of four rounds. An album makes its own runs and takes no keys or solid, so
// the two kinds differ in their look.
TEST(Host, WritersOfOneAlbumAtOnceLeaveOneRunsAlbum) {
    writers_at_once("--album", {{"--look", "screen"}, {"--look", "print"}}, 6, 4);
}

std::vector<std::string> temporary_names_in(const fs::path& folder) {
    std::vector<std::string> names = names_in(folder);
    // Removing the other names keeps the order, so the result is still sorted and can be compared
    // with a sorted list.
    std::erase_if(names, [](const std::string& name) { return !name.ends_with(".part"); });
    return names;
}

// A run killed outright (its picture's temporary file made, the run paced
// on the real clock) leaves its temporary; the next run beside the same
// target removes it.
TEST(Host, TemporaryOfAKilledRunIsRemovedByTheNext) {
    const fs::path dir = testing::fresh_folder("killed-run");
    const std::string png = (dir / "run.png").string();
    {
        Process killed({"--headless", "--pass-us", "1000000", "--keys", "Enter Enter 1 Enter 1 Enter 1 Enter a a", "--png", png},
                       dir / "errors");
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (temporary_names_in(dir).empty() && std::chrono::steady_clock::now() < give_up)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // SIGKILL cannot be caught, so the program gets no chance to clean up, unlike with the
        // signals in the test above.
        killed.signal(SIGKILL);
        // A process that has ended but has not been waited for still holds its id, so the next run
        // could take it for a live one and keep its temporary file.
        killed.wait();
    }
    ASSERT_EQ(temporary_names_in(dir).size(), 1u);  // nothing ran to remove it
    EXPECT_EQ(host({"--headless", "--png", png}), kExitOk) << last_error;
    EXPECT_EQ(names_in(dir), (std::vector<std::string>{"errors", "run.png"}));
}

// Which temporaries beside a target a run takes for those of its own
// killed runs: named after the target with the id of a process that is
// gone, and, for a folder, holding the mark of one this program wrote.
TEST(Host, TemporariesRemovedOnlyWhereTheyAreAKilledRunsOwn) {
    const fs::path dir = testing::fresh_folder("temporaries-beside");
    pid_t gone = 0;
    {
        Process ended({"--version"}, dir / "errors");
        // The id has to be read before wait(), which sets the stored one to 0; only after the wait
        // does the number belong to no process.
        gone = ended.id();
        ended.wait();
    }
    // The parent of the test program serves as the live process: it is running, and it is not this
    // process.
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    // Makes a folder that looks like a temporary one, with a picture inside and, if asked, the
    // mark file. Without the mark the contents may be a user's, and the name alone must not be
    // enough to remove them.
    auto folder = [&](const std::string& name, bool marked) {
        fs::create_directory(dir / name);
        write_file(dir / name / "01.png", "a picture");
        if (marked) write_file(dir / name / ".soridora", "soridora\n");
    };
    folder(".st." + dead + "-abcdEFGH.part", true);        // a killed run's: removed
    folder(".st." + alive + "-abcdEFGH.part", true);       // a live process's: kept
    folder(".st." + dead + "-unmarked.part", false);       // no mark: kept
    write_file(dir / (".st." + dead + "-filesABC.part"), "a killed run's file");  // removed
    folder(".other." + dead + "-abcdEFGH.part", true);     // another target's: kept
    write_file(dir / (".run.png." + dead + "-abcdEFGH.part"), "a killed run's picture");
    // One run with two targets, so that the clearing is checked beside a stages folder and beside
    // a picture at once.
    ASSERT_EQ(host({"--headless", "--solid", "cone", "--keys", "a a", "--stages", (dir / "st").string(), "--png",
                    (dir / "run.png").string()}), kExitOk)
        << last_error;
    std::vector<std::string> kept{".other." + dead + "-abcdEFGH.part", ".st." + alive + "-abcdEFGH.part",
                                  ".st." + dead + "-unmarked.part"};
    // The order of the names depends on the digits of the two process ids, so the list has to be
    // sorted here and cannot be written down in order.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(temporary_names_in(dir), kept);
}

// The descriptors this process has open.
std::size_t open_descriptors() {
    // Listing the folder opens a descriptor of its own, which is counted too. It is there in both
    // counts, so the difference between them is not affected.
    return static_cast<std::size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

// Every run, written or refused, closes what it opened: the files, the keys'
// file, and the folders and listings looked through when a stages folder or
// an album (folders in a folder) replaces an earlier run's.
TEST(Host, RunsLeaveNoDescriptorOpen) {
    const fs::path dir = testing::fresh_folder("descriptors");
    const std::string keys = (dir / "keys").string(), stages = (dir / "stages").string(), album = (dir / "album").string();
    // Chooses entry 1 at each question, which leads to a solid, and adds two keys for its drawing,
    // so the runs have stages and a recording to write.
    std::ofstream(keys) << "1 Enter 1 Enter 1 Enter 1 Enter 1 Enter a a";
    const std::vector<std::vector<std::string>> runs = {
        {"--headless", "--keys-file", keys, "--png", (dir / "run.png").string(), "--trace", (dir / "trace").string(),
         "--record", (dir / "run.gif").string()},
        {"--headless", "--keys-file", keys, "--stages", stages},
        {"--headless", "--keys-file", keys, "--stages", stages},  // over the earlier run's
        {"--headless", "--keys-file", (dir / "none").string()},
        {"--headless", "--keys-file", dir.string()},
        {"--headless", "--keys", "a", "--png", (dir / "none" / "run.png").string()},
        {"--album", album},
        {"--album", album},  // over the earlier album, its folders looked through
    };
    for (const auto& arguments : runs) {
        const std::size_t before = open_descriptors();
        // The status is not looked at, because some of these runs are meant to be refused; both
        // kinds have to close what they opened.
        host(arguments);
        EXPECT_EQ(open_descriptors(), before) << arguments[2] << " " << arguments.back() << ": " << last_error;
    }
    // Shows that the album runs really wrote their folders, so that the equal counts do not merely
    // come from refusals.
    EXPECT_TRUE(fs::exists(fs::path(album) / "prism" / "01.png"));
}

}  // namespace
}  // namespace soridora
