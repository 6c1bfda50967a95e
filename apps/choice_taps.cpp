/*
 * Turns a tap on the picture into the keys that pick an item of a numbered list. list_shown first
 * checks the text grid against the state's item count. Without a list a tap acts as Enter; with
 * one, only a tap on an item's label or words gives its digit and Enter.
 */
#include "choice_taps.h"

#include <iterator>

#include "choice_layout.h"
#include "state.h"

namespace soridora {
namespace {

constexpr int kCellWidth = 8, kCellHeight = 16;

// The list's number labels stand where the state puts them.
bool list_shown(const TextGrid& text) {
    // Also keeps each item a valid index of MSGNEXT, which keys_for_tap reads once this has
    // returned true.
    if (MENUSUNEXT < 1 || MENUSUNEXT >= static_cast<int>(std::size(MSGNEXT))) return false;
    for (int item = 1; item <= MENUSUNEXT; ++item) {
        const int row = choice_row(item), column = choice_label_column();
        if (row < 0 || row >= kTextRows || column < 0 || column >= kTextColumns) return false;
        if (text.cell(column, row).code != '<') return false;
    }
    return true;
}

}  // namespace

std::vector<HostKey> ChoiceListTaps::keys_for_tap(int x, int y, const TextGrid& text) const {
    if (x < 0 || y < 0 || x >= kScreenWidth || y >= kScreenHeight) return {};
    if (!list_shown(text)) return {HostKey{HostKey::Kind::Enter}};
    const int column = x / kCellWidth, row = y / kCellHeight;
    for (int item = 1; item <= MENUSUNEXT; ++item) {
        const int first = choice_label_column(), last = first + kChoiceLabelCells + static_cast<int>(MSGNEXT[item].size());
        if (row == choice_row(item) && column >= first && column < last)
            return {HostKey{HostKey::Kind::Character, static_cast<char>('0' + item)}, HostKey{HostKey::Kind::Enter}};
    }
    // A miss while the list is up presses nothing, so it confirms no choice.
    return {};
}

}  // namespace soridora
