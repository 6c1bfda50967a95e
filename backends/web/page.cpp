#include "page.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "backend.h"
#include "beep.h"

namespace soridora {
namespace {

// The page's side of each call lives on self.soridoraProgram (program.js).
// A key travels as one number: a printable character its code, Enter 256,
// Up 257, Down 258, Left 259, Right 260, Esc 261, Space 262, F1-F12 301-312.
EM_JS(int, page_take_key, (), { return soridoraProgram.takeKey(); });
EM_ASYNC_JS(void, page_wait, (double milliseconds), { await soridoraProgram.wait(milliseconds); });
EM_JS(void, page_present, (const std::uint32_t* pixels, int left, int top, int width, int height), {
    soridoraProgram.present(HEAPU8.subarray(pixels, pixels + width * height * 4), left, top, width, height);
});
EM_JS(void, page_beep, (double frequency, double seconds, double fade, double loudness),
      { soridoraProgram.beep(frequency, seconds, fade, loudness); });
EM_JS(double, page_pass_us, (), { return soridoraProgram.passUs(); });
EM_JS(void, page_tell_ended, (int status), { soridoraProgram.ended(status); });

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
        while (const int code = page_take_key())
            if (const auto key = host_key(code)) sink.key_pressed(*key);
    }

    // A negative time waits for a key alone; zero is one turn of the browser's event loop.
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        page_wait(timeout ? std::chrono::duration<double, std::milli>(*timeout).count() : -1.0);
        gather_events(sink);
    }

    void present(const IndexedImage& frame, const Box& changed) override {
        rgba_.resize(std::size_t(changed.width()) * changed.height());
        to_pixels(frame, changed, kColours, rgba_.data(), changed.width());
        page_present(rgba_.data(), changed.left, changed.top, changed.width(), changed.height());
    }

    void beep() override { page_beep(beep::kFrequency, beep::kSeconds, beep::kFadeSeconds, beep::kLoudness); }

private:
    inline static const PixelColours kColours = rgba_colours();
    std::vector<std::uint32_t> rgba_;  // the changed box in the canvas's byte order
};

}  // namespace

std::unique_ptr<Backend> open_page() { return std::make_unique<PageBackend>(); }

std::chrono::nanoseconds page_pass_time() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double, std::micro>(page_pass_us()));
}

void page_ended(int status) { page_tell_ended(status); }

}  // namespace soridora
