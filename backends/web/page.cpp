#include "page.h"

#include <emscripten.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "beep.h"

namespace soridora {
namespace {

// The page's side of each call lives on self.soridoraProgram (program.js).
// A key travels as one number: a printable character its code, Enter 256,
// Up 257, Down 258, Left 259, Right 260, Esc 261, Space 262, Pause 263, any
// other key 264, F1-F12 301-312; a tap at picture pixel (x, y) as kTap + y * 640 + x;
// a press that counts only at a key wait (a key bar's button, a key with no
// text of its own) as kPress + its key's number.
constexpr int kTap = 0x100000, kPress = 0x200000;
EM_JS(int, page_take_key, (), { return soridoraProgram.takeKey(); });
EM_ASYNC_JS(void, page_wait, (double milliseconds), { await soridoraProgram.wait(milliseconds); });
EM_JS(void, page_present, (const std::uint32_t* pixels, int left, int top, int width, int height), {
    soridoraProgram.present(HEAPU8.subarray(pixels, pixels + width * height * 4), left, top, width, height);
});
EM_JS(void, page_beep, (double frequency, double seconds, double fade, double loudness),
      { soridoraProgram.beep(frequency, seconds, fade, loudness); });
EM_JS(void, page_set_icon, (const std::uint32_t* pixels, int width, int height),
      { soridoraProgram.setIcon(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height); });
EM_JS(void, page_show_paused, (int paused), { soridoraProgram.showPaused(paused); });
EM_JS(void, page_say, (const char* text), { soridoraProgram.say(UTF8ToString(text)); });
EM_JS(double, page_pass_us, (), { return soridoraProgram.passUs(); });
EM_JS(void, page_tell_ended, (int status), { soridoraProgram.ended(status); });
EM_JS(int, page_address_text, (const char* name, char* out, int size), {
    const value = soridoraProgram.addressValue(UTF8ToString(name));
    stringToUTF8(value, out, size);
    return lengthBytesUTF8(value);
});
EM_JS(void, page_tell_notice, (const char* text), { soridoraProgram.notice(UTF8ToString(text)); });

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
        case 263: return HostKey{Kind::Pause};
        case 264: return HostKey{Kind::Other};
        default: break;
    }
    if (code >= 301 && code <= 312) return HostKey{Kind::Function, 0, code - 300};
    return std::nullopt;
}

class PageBackend final : public Backend {
public:
    // The pace chosen on the page takes effect at once.
    void gather_events(EventSink& sink) override {
        while (const int code = page_take_key()) {
            if (code >= kPress) {
                if (const auto key = host_key(code - kPress)) sink.button_pressed(*key);
            } else if (code >= kTap) sink.pointer_pressed((code - kTap) % kScreenWidth, (code - kTap) / kScreenWidth);
            else if (const auto key = host_key(code)) sink.key_pressed(*key);
        }
        if (const double pass_us = page_pass_us(); pass_us != pass_us_) {
            pass_us_ = pass_us;
            sink.pass_time_chosen(to_pass_time(pass_us));
        }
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
    void show_paused(bool paused) override { page_show_paused(paused); }
    void key_wait_spoken(const std::string& text) override {
        if (text == spoken_) return;
        spoken_ = text;
        page_say(text.c_str());
    }

    static std::chrono::nanoseconds to_pass_time(double pass_us) {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double, std::micro>(pass_us));
    }

private:
    double pass_us_ = page_pass_us();
    inline static const PixelColours kColours = rgba_colours();
    std::vector<std::uint32_t> rgba_;  // the changed box in the canvas's byte order
    std::string spoken_;               // what the page's live region says
};

}  // namespace

std::unique_ptr<Backend> open_page() { return std::make_unique<PageBackend>(); }

std::chrono::nanoseconds page_pass_time() { return PageBackend::to_pass_time(page_pass_us()); }

void page_ended(int status) { page_tell_ended(status); }

std::string page_address_value(const char* name) {
    char value[64];
    const int length = page_address_text(name, value, sizeof value);
    return length < int(sizeof value) ? std::string(value, length) : std::string();
}

void page_notice(const std::string& text) { page_tell_notice(text.c_str()); }

void set_page_icon(const IndexedImage& icon) {
    std::vector<std::uint32_t> rgba(icon.pixels.size());
    to_pixels(icon, {0, 0, icon.width, icon.height}, rgba_colours(), rgba.data(), icon.width);
    page_set_icon(rgba.data(), icon.width, icon.height);
}

}  // namespace soridora
