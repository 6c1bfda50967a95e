// CHOOSE: a vertical list of numbered captions.  The arrows move the current
// item round the list, a digit key marks an item directly, Enter confirms.
// In the browse state a key that means nothing beeps; in the marked state
// (after a digit, until an arrow) it is ignored silently.
#include "choice_layout.h"
#include "conversions.h"
#include "routines.h"
#include "state.h"
#include "texts.h"
#include "operations.h"

namespace soridora {
namespace {

constexpr int kLabelColour = 4, kCaptionColour = 6, kMarkedColour = 4;
constexpr int kEnd = 0, kKeep = 2;


// Sets foreground and attribute together, as every look does.
void look(int colour, int attribute) { PsCOLOR(colour, 0, 0, attribute, 1 | 8); }

void redraw_caption(int item, int colour, int attribute, int style) {
    PsLOCATE(to_int16(NX), choice_row(item));
    look(colour, attribute);
    PsPRINT5(style, MSGNEXT[item]);
}

void plain(int item, int style = kEnd) { redraw_caption(item, kCaptionColour, 4, style); }
void current(int item) { redraw_caption(item, kCaptionColour, 5, kEnd); }
void marked(int item) { redraw_caption(item, kMarkedColour, 5, kEnd); }

bool is_item_digit() { return IN >= "1" && IN <= number_text(MENUSUNEXT); }

void draw_list() {
    const float count = to_int16(NSSU);
    count_loop(I, 1, count, 1, [] {
        PsLOCATE(choice_label_column(), choice_row(I));
        look(kLabelColour, 4);
        I_str = number_text(I);
        if (I <= 9) I_str = " " + I_str;
        PsPRINT5(kKeep, "<" + PfAKCNV24(I_str) + "> ");
        PsCOLOR(kCaptionColour, 0, 0, 0, 1);
        PsPRINT5(kKeep, MSGNEXT[I]);
    });
    MENUSUNEXT = static_cast<std::int16_t>(I - 1);
}

void move() {
    if (MENUNEXT < 1) MENUNEXT = MENUSUNEXT;
    if (MENUNEXT > MENUSUNEXT) MENUNEXT = 1;
    plain(MENU0NEXT);
    current(MENUNEXT);
    MENU0NEXT = MENUNEXT;
}

void mark() {
    plain(MENU0NEXT);
    marked(MENUNEXT);
    PsSYMBOL40(624, 378, 1, 11, -1, kMarkedSign);
}

}  // namespace

void CHOOSE() {
    draw_list();
    MENUNEXT = MENU0NEXT = 1;
    current(MENUNEXT);

    bool is_marked = false;
    for (;;) {
        IN = PfINPUT241();
        if (is_item_digit()) {
            // In the browse state MENU0NEXT already names the current item.
            MENU0NEXT = MENUNEXT;
            MENUNEXT = to_int16(number_value(IN));
            mark();
            is_marked = true;
        } else if (IN == kKeyEnter) {
            break;
        } else if (IN == kKeyUp || IN == kKeyDown) {
            MENU0NEXT = MENUNEXT;
            MENUNEXT = static_cast<std::int16_t>(MENUNEXT + (IN == kKeyUp ? -1 : 1));
            move();
            is_marked = false;
        } else if (!is_marked) {
            PsBEEP();
        }
    }

    plain(MENU0NEXT, kKeep);
    marked(MENUNEXT);
    count_loop(I, 1, 20000, 1, [] { PbCheckTrapMsg(); });
    PsCOLOR(0, 0, 0, 4, 8);
}

}  // namespace soridora
