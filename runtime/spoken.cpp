#include "spoken.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "charset.h"

namespace soridora {
namespace {

bool is_kana(std::uint32_t scalar) { return scalar >= 0x3041 && scalar <= 0x30FF; }

bool is_blank(std::uint32_t scalar) { return scalar == ' ' || scalar == 0x3000; }

// A character as a reader should say it: the full-width minus after kana is
// the long vowel mark it stands for on this screen, the full-width comma the
// Japanese one, arrows the directions they name, other full-width letters and
// signs their plain twins; lines, blocks and shapes are left out (0).
std::uint32_t said_as(std::uint32_t scalar, std::uint32_t before) {
    if (scalar == 0xFF0D && (is_kana(before) || before == 0x30FC)) return 0x30FC;  // ー
    if (scalar == 0xFF0C) return 0x3001;                                          // 、
    if (scalar == 0x3000) return ' ';
    if (scalar >= 0xFF01 && scalar <= 0xFF5E) return scalar - 0xFEE0;
    switch (scalar) {
        case 0x2190: return 0x5DE6;  // ← 左
        case 0x2191: return 0x4E0A;  // ↑ 上
        case 0x2192: return 0x53F3;  // → 右
        case 0x2193: return 0x4E0B;  // ↓ 下
        default: break;
    }
    if (scalar >= 0x2500 && scalar <= 0x25FF) return 0;
    return scalar;
}

// Whether a reader has a word to say in `said`: a row of stars or other
// ASCII signs alone is the screen's decoration.
bool has_words(const std::string& said) {
    return std::any_of(said.begin(), said.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x80 || std::isalnum(byte);
    });
}

// The runs of cells that `taken` keeps in one row, left of column `end`, as
// read: each run starts at its first character that is not blank and ends at
// its last; a run with no words in it is left out.
template <typename Keep>
void row_runs(const TextGrid& text, int row, int end, Keep taken, auto&& found) {
    std::string run;
    int start = -1;
    std::size_t kept = 0;  // the length of the run up to its last character that is not blank
    std::uint32_t before = 0;
    const auto end_run = [&] {
        run.resize(kept);
        if (has_words(run)) found(start, run);
        run.clear(), start = -1, kept = 0, before = 0;
    };
    for (int column = 0; column < end; ++column) {
        const Cell& cell = text.cell(column, row);
        if (cell.part == Cell::Part::Trail) continue;
        if (!taken(cell)) {
            end_run();
            continue;
        }
        const std::uint32_t scalar = unicode_of(cell.code);
        const std::uint32_t said = scalar ? said_as(scalar, before) : 0;
        before = scalar;
        if (said == 0 || (run.empty() && is_blank(said))) continue;
        if (start < 0) start = column;
        append_utf8(run, said);
        if (!is_blank(said)) kept = run.size();
    }
    end_run();
}

// The column of a row's first choice label ("<１>", an item's number), or
// the row's end where it has none.
int first_label_column(const TextGrid& text, int row) {
    for (int column = 0; column < kTextColumns; ++column)
        if (text.cell(column, row).code == '<') return column;
    return kTextColumns;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

}  // namespace

// Where the screen has a choice list, its text beside the items is what it
// asks and what each list is about (the prompt above the lists, a list's
// heading left of its first item); the rows below the last item hold no
// question (the maker's line on the title screen).
std::vector<SpokenText::Run> SpokenText::beside_lists(const TextGrid& text) {
    int last_list_row = -1;
    for (int row = 0; row < kTextRows; ++row)
        if (first_label_column(text, row) < kTextColumns) last_list_row = row;
    std::vector<Run> runs;
    for (int row = 0; row <= last_list_row; ++row)
        row_runs(text, row, first_label_column(text, row), [](const Cell& cell) { return cell.attribute != kAttributeReverse; },
                 [&](int column, const std::string& run) { runs.push_back({row, column, run}); });
    return runs;
}

std::string SpokenText::at_key_wait(const TextGrid& text) {
    std::vector<Run> highlighted;
    for (int row = 0; row < kTextRows; ++row)
        row_runs(text, row, kTextColumns, [](const Cell& cell) { return cell.attribute == kAttributeReverse; },
                 [&](int column, const std::string& run) { highlighted.push_back({row, column, run}); });
    std::vector<Run> beside = beside_lists(text);
    const auto is_new = [](const std::vector<Run>& before) {
        return [&before](const Run& run) { return std::find(before.begin(), before.end(), run) == before.end(); };
    };
    if (!highlighted.empty()) {
        std::vector<std::string> lines;
        for (const Run& run : beside)
            if (is_new(beside_)(run)) lines.push_back(run.text);
        for (const Run& item : highlighted)
            if (is_new(highlighted_)(item)) lines.push_back(item.text);
        highlighted_ = std::move(highlighted);
        beside_ = std::move(beside);
        return joined(lines);
    }
    highlighted_.clear();
    beside_ = std::move(beside);
    std::vector<std::string> lines;
    for (int row = 0; row < kTextRows; ++row) {
        std::string line;
        row_runs(text, row, kTextColumns, [](const Cell&) { return true; }, [&](int, const std::string& run) { line = run; });
        if (!line.empty()) lines.push_back(line);
    }
    return joined(lines);
}

}  // namespace soridora
