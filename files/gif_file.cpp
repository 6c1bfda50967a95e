#include "gif_file.h"
#include "gif_lzw.h"

#include <gif_lib.h>
#include <libintl.h>

#include <algorithm>
#include <array>
#include <vector>

namespace soridora {
namespace {

constexpr long kShortestDelay = 2;  // hundredths of a second: 50 frames a second
constexpr long kLongestDelay = 65535;

int write_to_output(GifFileType* gif, const GifByteType* data, int length) {
    return static_cast<GifOutput*>(gif->UserData)->write(data, std::size_t(length)) ? length : 0;
}

// The smallest box within `box` where the two pictures differ; empty where they do not.
Box difference(const IndexedImage& a, const IndexedImage& b, const Box& box) {
    Box out;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t row = std::size_t(y) * a.width;
        int x = box.left;
        while (x < box.right && a.pixels[row + x] == b.pixels[row + x]) ++x;
        if (x == box.right) continue;
        int last = box.right - 1;
        while (a.pixels[row + last] == b.pixels[row + last]) --last;
        out.add({x, y, last + 1, y + 1});
    }
    return out;
}

// Where few pixels of the box change (a slanted line's box), those that
// stay as they were are given as a colour that no changed pixel takes,
// transparent, the background's where it can: long runs of it compress
// to little.  Where most change (an upright line's), the pixels as they
// are compress better.  None where every colour changes.
int transparent_colour(const IndexedImage& now, const IndexedImage& before, const Box& box) {
    std::array<bool, 16> used{};
    long changed = 0;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t row = std::size_t(y) * now.width;
        for (int x = box.left; x < box.right; ++x)
            if (now.pixels[row + x] != before.pixels[row + x]) used[now.pixels[row + x] & 15] = true, ++changed;
    }
    if (changed * 2 >= long(box.width()) * box.height()) return NO_TRANSPARENT_COLOR;
    const auto free = std::find(used.begin(), used.end(), false);
    return free == used.end() ? NO_TRANSPARENT_COLOR : int(free - used.begin());
}

}  // namespace

void GifRecording::Closer::operator()(GifFileType* gif) const { EGifCloseFile(gif, nullptr); }

GifRecording::GifRecording(GifOutput& out, Look look, std::chrono::nanoseconds hold, int zoom)
    : out_(out), look_(look), hold_(hold), zoom_(std::clamp(zoom, 1, 16)) {
    int error = 0;
    gif_.reset(EGifOpen(&out_, write_to_output, &error));
    if (!gif_) {
        failure_ = out_.failure(GifErrorString(error));
        return;
    }
    EGifSetGifVersion(gif_.get(), true);
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {(*look_.palette)[i].r, (*look_.palette)[i].g, (*look_.palette)[i].b};
    ColorMapObject* map = GifMakeMapObject(16, colours);
    check(map ? EGifPutScreenDesc(gif_.get(), kScreenWidth * zoom_, kScreenHeight * zoom_, 4, 0, map) : GIF_ERROR);
    GifFreeMapObject(map);
    // Loops for ever.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForEver[] = {1, 0, 0};
    if (!failure_) check(EGifPutExtensionLeader(gif_.get(), APPLICATION_EXT_FUNC_CODE));
    if (!failure_) check(EGifPutExtensionBlock(gif_.get(), sizeof kApplication, kApplication));
    if (!failure_) check(EGifPutExtensionBlock(gif_.get(), sizeof kLoopForEver, kLoopForEver));
    if (!failure_) check(EGifPutExtensionTrailer(gif_.get()));
}

// A failure of the file names the system's reason; one of giflib's own, giflib's.
void GifRecording::check(int giflib_result) {
    if (failure_ || giflib_result == GIF_OK) return;
    if (auto flushed = out_.flush(); !flushed) failure_ = flushed.error();
    else failure_ = out_.failure(gettext("giflib could not encode it"));
}

// The code size that giflib has written before the image's codes: the
// global colour table's bits, two at least.
int GifRecording::code_size() const { return std::max(2, gif_->SColorMap->BitsPerPixel); }

// The image's codes in blocks of at most 255 bytes, then the empty block that ends them.
void GifRecording::write_codes(const std::vector<std::uint8_t>& codes) {
    GifByteType block[256];
    for (std::size_t at = 0; at < codes.size() && !failure_; at += 255) {
        block[0] = GifByteType(std::min<std::size_t>(255, codes.size() - at));
        std::copy_n(&codes[at], block[0], &block[1]);
        check(at == 0 ? EGifPutCode(gif_.get(), code_size(), block) : EGifPutCodeNext(gif_.get(), block));
    }
    if (!failure_) check(EGifPutCodeNext(gif_.get(), nullptr));
}

void GifRecording::flush() {
    if (auto flushed = out_.flush(); !flushed && !failure_) failure_ = flushed.error();
}

long GifRecording::centiseconds(std::chrono::nanoseconds at) {
    if (!origin_) origin_ = at;
    const auto recorded = at - *origin_ + held_;
    return static_cast<long>((recorded.count() + 5'000'000) / 10'000'000);
}

void GifRecording::start_from(const IndexedImage& picture) {
    canvas_ = picture;
    pending_ = kWholeScreen;
    started_ = true;
}

void GifRecording::frame(const RecordedFrame& frame) {
    if (failure_) return;
    const long now = centiseconds(frame.at);
    if (!started_) {
        look_.render(frame.picture, frame.graphics, kWholeScreen, canvas_);
        pending_ = kWholeScreen;
        pending_start_ = latest_ = now;
        started_ = true;
        return;
    }
    if (now - pending_start_ >= kShortestDelay) {
        write_pending(now - pending_start_);
        pending_ = {};
        pending_start_ = now;
    }
    look_.render(frame.picture, frame.graphics, frame.changed, canvas_);
    pending_.add(frame.changed);
    latest_ = std::max(latest_, now);
}

void GifRecording::key_wait(std::chrono::nanoseconds at) {
    if (failure_ || !started_) return;
    held_ += hold_;
    latest_ = std::max(latest_, centiseconds(at));
}

Result<void> GifRecording::finish() {
    if (started_ && !failure_) write_pending(std::max(latest_ - pending_start_, kShortestDelay));
    if (gif_ && !failure_) {
        int error = 0;
        check(EGifCloseFile(gif_.release(), &error));
        flush();
    }
    if (failure_) return *failure_;
    return {};
}

// The box that differs from what the frames so far show, its unchanged
// pixels transparent; where nothing differs, one pixel as it is, so that
// the frame's time still counts.
void GifRecording::write_pending(long delay) {
    Box box = written_any_ ? difference(canvas_, written_, pending_) : kWholeScreen;
    if (box.empty()) box = {pending_.left, pending_.top, pending_.left + 1, pending_.top + 1};
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(std::min(delay, kLongestDelay));
    control.TransparentColor = written_any_ ? transparent_colour(canvas_, written_, box) : NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif_.get(), GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));
    check(EGifPutImageDesc(gif_.get(), box.left * zoom_, box.top * zoom_, box.width() * zoom_, box.height() * zoom_, false,
                           nullptr));
    const std::size_t width = std::size_t(box.width()) * zoom_;
    std::vector<std::uint8_t> pixels(width * box.height() * zoom_);
    const int transparent = control.TransparentColor;
    for (int y = box.top; y < box.bottom; ++y) {
        const std::size_t at = std::size_t(y) * canvas_.width + box.left;
        std::uint8_t* row = &pixels[std::size_t(y - box.top) * zoom_ * width];
        for (int x = 0; x < box.width(); ++x) {
            const std::uint8_t now = canvas_.pixels[at + x];
            const bool stays = now == written_.pixels[at + x] && transparent != NO_TRANSPARENT_COLOR;
            std::fill_n(&row[std::size_t(x) * zoom_], zoom_, stays ? std::uint8_t(transparent) : now);
        }
        for (int copy = 1; copy < zoom_; ++copy) std::copy_n(row, width, row + copy * width);
        std::copy_n(&canvas_.pixels[at], box.width(), &written_.pixels[at]);
    }
    write_codes(gif_lzw(pixels, code_size()));
    flush();  // the frame reaches the file now
    written_any_ = true;
}

}  // namespace soridora
