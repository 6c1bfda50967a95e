/*
 * Types a stream of bytes as keys into one program run after another and gathers what goes wrong
 * in a single Report. The backend draws bytes from the source, turns them into keys, and checks
 * the program's global state at each key wait before it types. Meanwhile the trace flows through a
 * stream buffer that cuts it into lines, each tested for drawings out of bounds. Both checks
 * report through the backend, which stops reading once the source is empty or the limit of
 * violations is reached; it then asks for a close at the next key wait, and the loop ends with
 * that run.
 */
#include "storm.h"

#include <charconv>
#include <cmath>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <utility>

#include "routines.h"
#include "state.h"
#include "headless.h"
#include "run.h"

namespace soridora::storm {
namespace {

using Kind = HostKey::Kind;

// When `close` is set, `key` is left at its default and isn't typed.
struct Key {
    bool close = false;
    HostKey key;
};

// Values 0 to 99 spread evenly over twenty keys, Enter being listed twice; 100 to 111 are function
// keys 1 to 12; 112 to 126 give Enter, Up and Down five values each; 127 closes. For example 0x8D
// loses its top bit, leaving 13, which is Enter. The stored fuzz seeds are read through this
// mapping, so changing a range or the order of a table changes what they type.
Key key_of(std::uint8_t byte) {
    static const HostKey common[] = {
        {Kind::Character, '0'}, {Kind::Character, '1'}, {Kind::Character, '2'}, {Kind::Character, '3'},
        {Kind::Character, '4'}, {Kind::Character, '5'}, {Kind::Character, '6'}, {Kind::Character, '7'},
        {Kind::Character, '8'}, {Kind::Character, '9'}, {Kind::Enter},          {Kind::Up},
        {Kind::Down},           {Kind::Enter},          {Kind::Left},           {Kind::Right},
        {Kind::Escape},         {Kind::Space},          {Kind::Character, 'a'}, {Kind::Character, 'Q'},
    };
    static const HostKey moves[] = {{Kind::Enter}, {Kind::Up}, {Kind::Down}};
    const int value = byte & 0x7F;
    if (value < 100) return {false, common[value % 20]};
    if (value < 112) return {false, {Kind::Function, 0, value - 99}};
    if (value < 127) return {false, moves[value % 3]};
    return {true, {}};
}

// Lines of the trace, handed to a checker as they are written.
class LineSink final : public std::streambuf {
public:
    explicit LineSink(std::function<void(const std::string&)> take) : take_(std::move(take)) {}

protected:
    // No buffer is ever set up, so each character arrives here or through xsputn. A line is handed
    // on at its newline, without it; text after the last newline is not handed on.
    int overflow(int c) override {
        if (c == traits_type::eof()) return 0;
        if (c == '\n') {
            take_(line_);
            line_.clear();
        } else {
            line_ += static_cast<char>(c);
        }
        return c;
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        // The cast keeps a byte of 0xFF from becoming -1 where char is signed, which overflow
        // would take for eof and drop.
        for (std::streamsize i = 0; i < n; ++i) overflow(static_cast<unsigned char>(s[i]));
        return n;
    }

private:
    std::function<void(const std::string&)> take_;
    std::string line_;
};

// The numbers after an operation's name, up to its quoted text if any.
std::vector<double> operands(const std::string& line) {
    std::vector<double> numbers;
    // Cutting at the quote keeps digits inside printed text from being read as operands; with no
    // quote, find gives npos and the whole line is kept.
    std::istringstream words(line.substr(0, line.find('"')));
    std::string word;
    words >> word;
    while (words >> word) {
        double number = NAN;
        const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
        // A word that is a number only in part, such as "12x", counts as NaN, which within()
        // refuses, so a garbled operand fails its check and still holds its place in the list.
        if (error != std::errc{} || end != word.data() + word.size()) number = NAN;
        numbers.push_back(number);
    }
    return numbers;
}

bool within(double value, double low, double high) { return std::isfinite(value) && value >= low && value <= high; }

// What the program draws stays on the surface (a pixel's width of slack for
// lines that end at its edge) in the 16 colours; text stays on the grid.
}  // namespace

std::optional<std::string> drawing_problem(const std::string& line) {
    const std::string name = line.substr(0, line.find(' '));
    const auto n = operands(line);
    // Indexes without a check of its own, so each use below must come after the test of n.size()
    // in the same && chain.
    auto point = [&](std::size_t i) { return within(n[i], -2, 641) && within(n[i + 1], -2, 401); };
    bool fine = true;
    // Operations not named here pass unchecked, PRINT and POLL among them.
    if (name == "LINE") fine = n.size() == 5 && point(0) && point(2) && within(n[4], 0, 15);
    else if (name == "PSET") fine = n.size() == 3 && point(0) && within(n[2], 0, 15);
    else if (name == "CIRCLE") fine = n.size() == 7 && point(0) && within(n[2], 0, 640) && within(n[3], 0, 15);
    else if (name == "SYMBOL") fine = n.size() == 5 && point(0) && within(n[3], 0, 15);
    else if (name == "LOCATE") fine = n.size() == 2 && within(n[0], 0, 79) && within(n[1], 0, 23);
    if (fine) return std::nullopt;
    return "drawn out of bounds: " + line;
}

namespace {

// Besides the three values of a setting, 4 is allowed, the list item that leads back to the main
// menu, and so is a setting with no text.
bool is_setting(const std::string& text) { return text.empty() || (text.size() == 1 && text[0] >= '1' && text[0] <= '4'); }

}  // namespace

std::vector<std::string> state_problems(const Screen& screen) {
    std::vector<std::string> problems;
    // Notes a problem and carries on, so one key wait can yield several.
    auto expect = [&](bool fine, const std::string& what) {
        if (!fine) problems.push_back(what);
    };
    expect(MENU1 >= 0 && MENU1 <= 2, "MENU1 is " + std::to_string(MENU1));
    expect(MENUSUNEXT >= 1 && MENUSUNEXT <= 5, "MENUSUNEXT is " + std::to_string(MENUSUNEXT));
    expect(MENUNEXT >= 1 && MENUNEXT <= MENUSUNEXT,
           "MENUNEXT is " + std::to_string(MENUNEXT) + " in a list of " + std::to_string(MENUSUNEXT));
    expect(is_setting(TT_str) && is_setting(HB_str) && is_setting(HH_str),
           "a setting is '" + TT_str + "' '" + HB_str + "' '" + HH_str + "'");
    // Stops at the first cell that isn't blank, so a full row is reported once and doesn't use up
    // the limit of violations.
    for (int column = 0; column < kTextColumns; ++column)
        if (!(screen.text().cell(column, kTextRows - 1) == Cell{})) {
            problems.push_back("text on the last row");
            break;
        }
    return problems;
}

namespace {

class StormBackend final : public ScriptedBackend {
public:
    // Keeps references to the source and the report, so both must outlive the backend.
    StormBackend(const ByteSource& bytes, Report& report, std::size_t max_violations)
        : bytes_(bytes), report_(report), max_violations_(max_violations) {}

    bool exhausted() const { return exhausted_; }
    // Drops problems beyond the limit. The number given is that of the last key typed, 0 before
    // the first.
    void problem(std::string what) {
        if (report_.violations.size() < max_violations_)
            report_.violations.push_back("after key " + std::to_string(report_.keys) + ": " + std::move(what));
    }

    // A byte with its top bit set is typed at the next look, ahead of the
    // program; the others wait for its next key wait.
    std::uint64_t deliver_due(EventSink& sink, std::uint64_t passes) override {
        // At most one byte is read ahead. While a byte without the top bit is held, no other is
        // read, so a later typed-ahead key can't overtake it.
        if (!held_) held_ = next_byte();
        if (held_ && (*held_ & 0x80)) type(sink, *std::exchange(held_, std::nullopt));
        return next_look(passes);
    }

    std::uint64_t deliver_for_key_wait(EventSink& sink, std::uint64_t passes) override {
        ++report_.key_waits;
        for (auto& what : state_problems(Runtime::active().screen())) problem(std::move(what));
        // The held byte goes first to keep the stream's order. A byte read fresh here is typed at
        // once, whatever its top bit. With none left, the close request ends a wait that no key
        // would answer.
        const auto byte = held_ ? std::exchange(held_, std::nullopt) : next_byte();
        if (byte) type(sink, *byte);
        else sink.close_requested();
        return next_look(passes);
    }

private:
    // With no byte held, the next pass reads one; a held byte waits for a key wait.
    std::uint64_t next_look(std::uint64_t passes) const { return held_ || exhausted_ ? kNever : passes + 1; }

    std::optional<std::uint8_t> next_byte() {
        // Reaching the limit counts as running out, and exhausted_ is never cleared, so the source
        // isn't called again.
        if (report_.violations.size() >= max_violations_) exhausted_ = true;
        if (exhausted_) return std::nullopt;
        auto byte = bytes_();
        if (!byte) exhausted_ = true;
        return byte;
    }

    void type(EventSink& sink, std::uint8_t byte) {
        ++report_.keys;
        const Key key = key_of(byte);
        if (key.close) sink.close_requested();
        else sink.key_pressed(key.key);
    }

    const ByteSource& bytes_;
    Report& report_;
    std::size_t max_violations_;
    std::optional<std::uint8_t> held_;  // read at a look, waiting for a key wait
    bool exhausted_ = false;
};

}  // namespace

Report run(const ByteSource& bytes, std::size_t max_violations, void (*start)()) {
    if (!start) start = START;
    Report report;
    // Made once, outside the loop, so a byte still held when a run ends is typed into the next
    // one.
    StormBackend backend(bytes, report, max_violations);
    LineSink sink([&](const std::string& line) {
        if (line.starts_with("LINE ")) ++report.lines;
        if (auto problem = drawing_problem(line)) backend.problem(*problem);
    });
    std::ostream trace_stream(&sink);
    // The end of the source shows only when a further byte is asked for. If the last byte ends the
    // program, one more run starts and is closed at its first key wait.
    while (!backend.exhausted()) {
        ++report.runs;
        Trace trace(&trace_stream);
        const ProgramRun program = run_program(
            [start] {
                // The program's state is global, so without this a run would begin with the menus
                // and settings the run before it left.
                reset_state();
                start();
            },
            backend, trace, {});
        if (program.reason == EndReason::Ended) ++report.ended;
    }
    return report;
}

}  // namespace soridora::storm
