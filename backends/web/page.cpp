#include "page.h"

#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend.h"
#include "beep.h"
#include "gif_file.h"

namespace soridora {
namespace {

// The page's side of each call lives on self.soridoraProgram (program.js).
// A key travels by its name (key_named: "Up", "Enter", "F3", "a"): typed,
// or pressed, counting only at a key wait (a key bar's button, a key with
// no text of its own); a tap by its picture pixel; the pace as the factor
// the pupil chose.
enum PageInput { kNoInput = 0, kKeyTyped = 1, kKeyPressed = 2, kTap = 3 };
EM_JS(int, page_take_input, (char* key, int size, int* tap), {
    const input = soridoraProgram.takeInput();
    if (!input) return 0;
    if ('tap' in input) {
        HEAP32[tap >> 2] = input.tap[0];
        HEAP32[(tap >> 2) + 1] = input.tap[1];
        return 3;
    }
    stringToUTF8('key' in input ? input.key : input.press, key, size);
    return 'key' in input ? 1 : 2;
});
EM_ASYNC_JS(void, page_wait, (double milliseconds), { await soridoraProgram.wait(milliseconds); });
EM_JS(void, page_present, (const std::uint32_t* pixels, int left, int top, int width, int height), {
    soridoraProgram.present(HEAPU8.subarray(pixels, pixels + width * height * 4), left, top, width, height);
});
EM_JS(void, page_open_picture, (int width, int height), { soridoraProgram.openPicture(width, height); });
EM_JS(void, page_beep, (double frequency, double seconds, double fade, double loudness),
      { soridoraProgram.beep(frequency, seconds, fade, loudness); });
EM_JS(void, page_set_icon, (const std::uint32_t* pixels, int width, int height),
      { soridoraProgram.setIcon(HEAPU8.subarray(pixels, pixels + width * height * 4), width, height); });
EM_JS(void, page_show_paused, (int paused), { soridoraProgram.showPaused(paused); });
EM_JS(void, page_say, (const char* text), { soridoraProgram.say(UTF8ToString(text)); });
EM_JS(double, page_take_pace, (), { return soridoraProgram.takePace(); });
EM_JS(void, page_tell_pace, (double pace), { soridoraProgram.showPace(pace); });
EM_JS(void, page_tell_ended, (int status), { soridoraProgram.ended(status); });
// One of the page's texts (soridoraProgram[name]) into `out`; its length in bytes.
EM_JS(int, page_text, (const char* name, char* out, int size), {
    const text = soridoraProgram[UTF8ToString(name)];
    if (size > 0) stringToUTF8(text, out, size);
    return lengthBytesUTF8(text);
});
EM_JS(void, page_tell_notice, (const char* text), { soridoraProgram.notice(UTF8ToString(text)); });
EM_JS(int, page_less_motion, (), { return soridoraProgram.lessMotion; });
EM_JS(int, page_take_record, (), { return soridoraProgram.takeRecord(); });
EM_JS(void, page_show_recording, (int recording), { soridoraProgram.showRecording(recording); });
EM_JS(void, page_save_recording, (const std::uint8_t* bytes, int size),
      { soridoraProgram.saveRecording(HEAPU8.slice(bytes, bytes + size)); });

// The record button's animated GIF, encoded as the window encodes its
// recordings, kept in memory and handed to the page, which saves it, when
// the recording stops.
class PageRecorder final : public Recorder {
public:
    bool recording() const { return recording_ != nullptr; }

    void toggle(const IndexedImage& shown) {
        if (recording_) return stop();
        recording_ = std::make_unique<Recording>();
        recording_->gif.start_from(shown);
        page_show_recording(1);
    }

    void frame(const RecordedFrame& frame) override {
        recording_->gif.frame(frame);
        stop_if_failed();
    }
    void key_wait(std::chrono::nanoseconds at) override {
        recording_->gif.key_wait(at);
        stop_if_failed();
    }

private:
    // Memory that runs out ends the page, as anywhere else in it.
    struct Bytes final : GifOutput {
        bool write(const std::uint8_t* data, std::size_t size) override {
            bytes.insert(bytes.end(), data, data + size);
            return true;
        }
        Result<void> flush() override { return {}; }
        Error failure(const std::string& why) const override { return {why}; }
        std::vector<std::uint8_t> bytes;
    };
    struct Recording {
        Bytes out;
        GifRecording gif{out};
    };

    void stop() {
        const Result<void> finished = recording_->gif.finish();
        page_show_recording(0);
        if (finished) page_save_recording(recording_->out.bytes.data(), int(recording_->out.bytes.size()));
        else page_tell_notice(finished.error().reason.c_str());
        recording_.reset();
    }

    // A recording that giflib cannot encode stops at the frame that failed; the program goes on.
    void stop_if_failed() {
        const auto& failure = recording_->gif.failure();
        if (!failure) return;
        page_tell_notice(failure->reason.c_str());
        recording_.reset();
        page_show_recording(0);
    }

    std::unique_ptr<Recording> recording_;
};

class PageBackend final : public Backend {
public:
    // The page lays the picture out at the size it is given here.
    PageBackend() { page_open_picture(shown_.width, shown_.height); }

    // The pace chosen on the page takes effect at once.
    void gather_events(EventSink& sink) override {
        char name[16];
        int tap[2];
        for (int input; (input = page_take_input(name, sizeof name, tap)) != kNoInput;) {
            const std::optional<HostKey> key = key_named(name);
            if (input == kTap) sink.pointer_pressed(tap[0], tap[1]);
            else if (key && input == kKeyPressed) sink.button_pressed(*key);
            else if (key) sink.key_pressed(*key);
        }
        if (page_take_record()) recorder_.toggle(shown_);
        if (const double pace = page_take_pace(); pace >= 0) {
            sink.pace_chosen(pace);
            page_tell_pace(pace);  // the page's control shows the pace in force
        }
    }

    // A negative time waits for a key alone; zero is one turn of the browser's event loop.
    void wait_events(EventSink& sink, std::optional<std::chrono::nanoseconds> timeout) override {
        page_wait(timeout ? std::chrono::duration<double, std::milli>(*timeout).count() : -1.0);
        gather_events(sink);
    }

    void present(const IndexedImage& frame, const Box& changed) override {
        for (int y = changed.top; y < changed.bottom; ++y) {
            const std::size_t row = std::size_t(y) * frame.width;
            std::copy(&frame.pixels[row + changed.left], &frame.pixels[row + changed.right], &shown_.pixels[row + changed.left]);
        }
        rgba_.resize(std::size_t(changed.width()) * changed.height());
        to_pixels(frame, changed, kColours, rgba_.data(), changed.width());
        page_present(rgba_.data(), changed.left, changed.top, changed.width(), changed.height());
    }

    void beep() override { page_beep(beep::kFrequency, beep::kSeconds, beep::kFadeSeconds, beep::kLoudness); }
    void show_paused(bool paused) override { page_show_paused(paused); }
    void key_wait_spoken(const std::string& text) override { page_say(text.c_str()); }
    bool wants_spoken() const override { return true; }
    // The record button's recording while it records.
    Recorder* recorder() override { return recorder_.recording() ? &recorder_ : nullptr; }

private:
    inline static const PixelColours kColours = rgba_colours();
    std::vector<std::uint32_t> rgba_;  // the changed box in the canvas's byte order
    IndexedImage shown_;               // the picture as shown, where a recording starts
    PageRecorder recorder_;
};

}  // namespace

std::unique_ptr<Backend> open_page() { return std::make_unique<PageBackend>(); }

void page_ended(int status) { page_tell_ended(status); }

void show_page_pace(double pace) { page_tell_pace(pace); }

namespace {

std::string page_text(const char* name) {
    std::string text(page_text(name, nullptr, 0), '\0');
    page_text(name, text.data(), static_cast<int>(text.size()) + 1);
    return text;
}

}  // namespace

std::string page_address() { return page_text("address"); }

std::string page_languages() { return page_text("languages"); }

bool page_prefers_less_motion() { return page_less_motion() != 0; }

void page_notice(const std::string& text) { page_tell_notice(text.c_str()); }

void set_page_icon(const IndexedImage& icon) {
    std::vector<std::uint32_t> rgba(icon.pixels.size());
    to_pixels(icon, {0, 0, icon.width, icon.height}, rgba_colours(), rgba.data(), icon.width);
    page_set_icon(rgba.data(), icon.width, icon.height);
}

}  // namespace soridora
