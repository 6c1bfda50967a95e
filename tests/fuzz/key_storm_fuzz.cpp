// Coverage-guided key storms (libFuzzer): each input is a stream of keys,
// one byte each, typed into the whole program; a broken invariant aborts.
#include <cstdio>
#include <cstdlib>

#include "storm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::size_t next = 0;
    const auto report = soridora::storm::run(
        [&]() -> std::optional<std::uint8_t> {
            if (next == size) return std::nullopt;
            return data[next++];
        },
        1);
    if (report.violations.empty()) return 0;
    std::fprintf(stderr, "%s\n", report.violations.front().c_str());
    std::abort();
}
