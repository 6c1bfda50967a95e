// Keys as the program reads them: the one-byte key texts of the keys a
// backend delivers, using the function-key texts the program gave, and the
// queue of keys typed ahead of the program.
#pragma once

#include <array>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "host_key.h"

namespace soridora {

// The texts that function keys 1 to 12 give; empty until the program sets one.
class FunctionKeys {
public:
    void set(int number, std::string text);
    const std::string& text(int number) const;

private:
    std::array<std::string, 13> texts_{};
};

std::string key_text(const HostKey& key, const FunctionKeys& function_keys);

// Keys typed ahead of the program.  Bounded: a key that arrives while the queue
// is full is dropped.
class KeyQueue {
public:
    static constexpr std::size_t kCapacity = 16;

    bool push(std::string text);
    std::optional<std::string> pop();
    bool empty() const { return texts_.empty(); }
    std::size_t size() const { return texts_.size(); }

private:
    std::deque<std::string> texts_;
};

}  // namespace soridora
