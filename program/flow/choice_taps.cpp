#include "choice_taps.h"

#include <algorithm>
#include <iterator>

#include "choice_layout.h"
#include "state.h"

namespace soridora {
namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;

// The list's number labels stand where the state puts them.
bool list_shown(const TextGrid& text) {
    if (MENUSUNEXT < 1 || MENUSUNEXT >= static_cast<int>(std::size(MSGNEXT))) return false;
    for (int item = 1; item <= MENUSUNEXT; ++item) {
        const int row = choice_row(item), column = choice_label_column();
        if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return false;
        if (text.cell(column, row).code != '<') return false;
    }
    return true;
}

}  // namespace

// An item's target is its whole band: from its label's column to the end of
// the list's longest caption, and from half way to the item above to half
// way to the item below (the first and the last reach as far out as the
// others), so that the blank rows between items are split between them.
std::vector<HostKey> ChoiceListTaps::keys_for_tap(int x, int y, const TextGrid& text) const {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return {};
    if (!list_shown(text)) return {HostKey{HostKey::Kind::Enter}};
    std::size_t longest = 0;
    for (int item = 1; item <= MENUSUNEXT; ++item) longest = std::max(longest, MSGNEXT[item].size());
    const int left = choice_label_column() * kCellWidth;
    const int right = left + (kChoiceLabelCells + static_cast<int>(longest)) * kCellWidth;
    if (x < left || x >= right) return {};
    const auto middle = [](int item) { return choice_row(item) * kCellHeight + kCellHeight / 2; };
    const int half_step = MENUSUNEXT > 1 ? (middle(2) - middle(1)) / 2 : kCellHeight / 2;
    for (int item = 1; item <= MENUSUNEXT; ++item) {
        const int top = item == 1 ? middle(1) - half_step : (middle(item - 1) + middle(item)) / 2;
        const int bottom = item == MENUSUNEXT ? middle(item) + half_step : (middle(item) + middle(item + 1)) / 2;
        if (y >= top && y < bottom)
            return {HostKey{HostKey::Kind::Character, static_cast<char>('0' + item)}, HostKey{HostKey::Kind::Enter}};
    }
    return {};
}

}  // namespace soridora
