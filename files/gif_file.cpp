#include "gif_file.h"

#include <gif_lib.h>

#include <algorithm>
#include <vector>

#include "pending_file.h"

namespace soridora {
namespace {

constexpr long kShortestDelay = 2;  // hundredths of a second: 50 frames a second
constexpr long kLongestDelay = 65535;

int write_to_stream(GifFileType* gif, const GifByteType* data, int length) {
    auto& out = *static_cast<std::ostream*>(gif->UserData);
    out.write(reinterpret_cast<const char*>(data), length);
    return out ? length : 0;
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

}  // namespace

GifRecording::GifRecording(std::ostream& out, Look look, std::chrono::nanoseconds hold)
    : out_(out), look_(look), hold_(hold) {
    int error = 0;
    gif_ = EGifOpen(&out_, write_to_stream, &error);
    if (!gif_) {
        failed_ = true;
        return;
    }
    EGifSetGifVersion(gif_, true);
    GifColorType colours[16];
    for (int i = 0; i < 16; ++i) colours[i] = {(*look_.palette)[i].r, (*look_.palette)[i].g, (*look_.palette)[i].b};
    ColorMapObject* map = GifMakeMapObject(16, colours);
    check(map ? EGifPutScreenDesc(gif_, kScreenWidth, kScreenHeight, 4, 0, map) : GIF_ERROR);
    GifFreeMapObject(map);
    // Loops for ever.
    static const GifByteType kApplication[] = {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0'};
    static const GifByteType kLoopForEver[] = {1, 0, 0};
    if (failed_) return;
    check(EGifPutExtensionLeader(gif_, APPLICATION_EXT_FUNC_CODE));
    if (!failed_) check(EGifPutExtensionBlock(gif_, sizeof kApplication, kApplication));
    if (!failed_) check(EGifPutExtensionBlock(gif_, sizeof kLoopForEver, kLoopForEver));
    if (!failed_) check(EGifPutExtensionTrailer(gif_));
}

GifRecording::~GifRecording() {
    if (gif_) EGifCloseFile(gif_, nullptr);
}

void GifRecording::check(int giflib_result) {
    if (giflib_result != GIF_OK) failed_ = true;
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
    if (failed_) return;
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
    if (failed_ || !started_) return;
    held_ += hold_;
    latest_ = std::max(latest_, centiseconds(at));
}

void GifRecording::finish() {
    if (started_ && !failed_) write_pending(std::max(latest_ - pending_start_, kShortestDelay));
    int error = 0;
    if (EGifCloseFile(gif_, &error) != GIF_OK) failed_ = true;
    gif_ = nullptr;
    out_.flush();
    if (!out_) failed_ = true;
}

// The box that differs from what the frames so far show; where nothing
// does, one pixel as it is, so that the frame's time still counts.
void GifRecording::write_pending(long delay) {
    Box box = written_any_ ? difference(canvas_, written_, pending_) : kWholeScreen;
    if (box.empty()) box = {pending_.left, pending_.top, pending_.left + 1, pending_.top + 1};
    GraphicsControlBlock control{};
    control.DisposalMode = DISPOSE_DO_NOT;
    control.DelayTime = static_cast<int>(std::min(delay, kLongestDelay));
    control.TransparentColor = NO_TRANSPARENT_COLOR;
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    check(EGifPutExtension(gif_, GRAPHICS_EXT_FUNC_CODE, sizeof extension, extension));
    if (!failed_) check(EGifPutImageDesc(gif_, box.left, box.top, box.width(), box.height(), false, nullptr));
    std::vector<GifPixelType> row(box.width());
    for (int y = box.top; y < box.bottom && !failed_; ++y) {
        const std::size_t at = std::size_t(y) * canvas_.width + box.left;
        std::copy_n(&canvas_.pixels[at], box.width(), row.begin());
        std::copy_n(&canvas_.pixels[at], box.width(), &written_.pixels[at]);
        check(EGifPutLine(gif_, row.data(), box.width()));
    }
    written_any_ = true;
}

void finish_recording(GifRecording& gif, PendingFile& file) {
    gif.finish();
    if (gif.failed()) file.fail("writing failed");
}

}  // namespace soridora
