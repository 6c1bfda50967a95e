/*
 * Runs a program on a backend that reaches the browser through small JavaScript calls. Keys are
 * taken from the page one at a time and passed to the sink; a wait suspends the program until the
 * page's wait is over, then takes the keys that have come. A frame goes out as RGBA bytes.
 * run_in_page sets up the runtime around the program, turns the way it ends into a status and
 * reports that to the page.
 */
#include "screen/web/page.h"

#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <vector>

#include "screen/backend.h"
#include "screen/runtime.h"

namespace soridora {
namespace {

// The page's side of each call lives on window.soridoraPage (index.html).
// A key travels as one number: a printable character its code, Enter 256,
// Up 257, Down 258, Left 259, Right 260, Esc 261, Space 262, F1-F12 301-312.
EM_JS(int, page_take_key, (), { return soridoraPage.takeKey(); });
EM_ASYNC_JS(void, page_wait, (double milliseconds), { await soridoraPage.wait(milliseconds); });
// The pointer reaches JavaScript as a byte offset into HEAPU8, hence 4 bytes a pixel; subarray
// gives a view of that memory, not a copy.
EM_JS(void, page_present, (const std::uint32_t* pixels, int width, int height),
      { soridoraPage.present(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height); });
EM_JS(void, page_beep, (), { soridoraPage.beep(); });
EM_JS(double, page_pass_us, (), { return soridoraPage.passUs(); });
EM_JS(void, page_ended, (int status), { soridoraPage.ended(status); });

std::optional<HostKey> host_key(int code) {
    using Kind = HostKey::Kind;
    if (code > ' ' && code < 0x7F) return HostKey{Kind::Character, static_cast<char>(code)};
    switch (code) {
        case 256: return HostKey{Kind::Enter};
        case 257: return HostKey{Kind::Up};
        case 258: return HostKey{Kind::Down};
        case 259: return HostKey{Kind::Left};
        case 260: return HostKey{Kind::Right};
        case 261: return HostKey{Kind::Escape};
        case 262: return HostKey{Kind::Space};
        default: break;
    }
    if (code >= 301 && code <= 312) return HostKey{Kind::Function, 0, code - 300};
    return std::nullopt;
}

class PageBackend final : public Backend {
public:
    void gather_events(EventSink& sink) override {
        // Code 0 means no key is left and ends the loop; a code that host_key does not know is
        // dropped and the loop goes on.
        while (const int code = page_take_key())
            if (const auto key = host_key(code)) sink.key_pressed(*key);
    }

    // A negative time waits for a key alone.
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        page_wait(timeout ? std::chrono::duration<double, std::milli>(*timeout).count() : -1.0);
        gather_events(sink);
    }

    void present(const IndexedImage& frame) override {
        rgba_.resize(frame.pixels.size());
        for (std::size_t i = 0; i < frame.pixels.size(); ++i) {
            const Rgb colour = kPalette[frame.pixels[i] & 15];
            // WebAssembly memory is little-endian, so red goes in the lowest byte: pure red
            // becomes 0xFF0000FF, stored as FF 00 00 FF.
            rgba_[i] = colour.r | colour.g << 8 | colour.b << 16 | 0xFF000000u;
        }
        page_present(rgba_.data(), frame.width, frame.height);
    }

    bool wants_frames() const override { return true; }
    std::chrono::nanoseconds frame_interval() const override { return std::chrono::nanoseconds(1'000'000'000 / 60); }
    bool polls_cheaply() const override { return false; }
    void beep() override { page_beep(); }

private:
    std::vector<std::uint32_t> rgba_;  // the frame in the canvas's byte order
};

}  // namespace

int run_in_page(void (*program)()) {
    PageBackend backend;
    Trace trace;
    int status = 0;
    {
        // The inner block destroys the runtime before the page hears that the program has ended.
        const auto pass_time = std::chrono::duration<double, std::micro>(page_pass_us());
        Runtime runtime(backend, trace, std::chrono::duration_cast<std::chrono::nanoseconds>(pass_time));
        try {
            program();
        } catch (const ProgramEnd&) {
        } catch (const std::exception& error) {
            // Only this path sets status 1; ProgramEnd and a plain return leave it 0.
            std::fprintf(stderr, "soridora: %s\n", error.what());
            status = 1;
        }
    }
    page_ended(status);
    return status;
}

}  // namespace soridora
