/*
 * Turns a delivered key into the text the program reads, and holds such texts in order of arrival
 * until a key wait pops them. Function keys are looked up in a table the program fills; the other
 * kinds have fixed texts.
 */
#include "keys.h"

#include "operations.h"

namespace soridora {

void FunctionKeys::set(int number, std::string text) {
    // Slot 0 is never written, so it stays empty and can answer for a number out of range; the 13
    // slots leave 1 to 12 to be set.
    if (number >= 1 && number < static_cast<int>(texts_.size())) texts_[number] = std::move(text);
}

const std::string& FunctionKeys::text(int number) const {
    return number >= 1 && number < static_cast<int>(texts_.size()) ? texts_[number] : texts_[0];
}

std::string key_text(const HostKey& key, const FunctionKeys& function_keys) {
    using Kind = HostKey::Kind;
    switch (key.kind) {
        case Kind::Character: return std::string(1, key.character);
        case Kind::Enter: return std::string(kKeyEnter);
        case Kind::Up: return std::string(kKeyUp);
        case Kind::Down: return std::string(kKeyDown);
        case Kind::Right: return std::string(kKeyRight);
        case Kind::Left: return std::string(kKeyLeft);
        case Kind::Escape: return std::string(kKeyEscape);
        case Kind::Space: return std::string(kKeySpace);
        case Kind::Function: return function_keys.text(key.function);
        case Kind::Other: return {};  // means nothing to a list, goes on at a prompt
        case Kind::Pause: return {};  // taken by the runtime before it is a text
    }
    return {};
}

bool KeyQueue::push(std::string text) {
    if (texts_.size() >= kCapacity) return false;
    texts_.push_back(std::move(text));
    return true;
}

std::optional<std::string> KeyQueue::pop() {
    if (texts_.empty()) return std::nullopt;
    // The text has to be moved out before pop_front() destroys the element.
    std::string text = std::move(texts_.front());
    texts_.pop_front();
    return text;
}

}  // namespace soridora
