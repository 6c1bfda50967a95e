#include "window_picture.h"

#include <algorithm>
#include <stdexcept>
#include <string_view>

#include <libintl.h>

#include "labels.h"
#include "messages.h"

namespace soridora {
namespace {

constexpr SDL_Color kRecordingRed{0xFF, 0x40, 0x40, 0xFF};

// The marks' glyph pixels, so that they stand at least a fortieth of the
// window's height (a label is 20 glyph pixels tall).
int mark_scale(int window_height) { return std::max(1, (window_height + 799) / 800); }

}  // namespace

// The picture in the window's own pixel format, so that scaling it only mixes bytes.
WindowPicture::WindowPicture(SDL_Window* window, int fixed_scale)
    : window_(window), presenter_(window), fixed_scale_(fixed_scale) {
    const SDL_Surface* target = presenter_.surface();
    const Uint32 format = target && target->format->BytesPerPixel == 4 ? target->format->format
                                                                       : Uint32{SDL_PIXELFORMAT_ARGB8888};
    picture_ = make_surface(kScreenWidth, kScreenHeight, format);
    if (!picture_) throw std::runtime_error(std::string(gettext("cannot make the picture: ")) + sdl_reason(N_("out of memory")));
    colours_ = pixel_colours([this](Rgb c) { return SDL_MapRGB(picture_->format, c.r, c.g, c.b); });
}

void WindowPicture::present(const IndexedImage& frame, const Box& changed, bool whole) {
    auto* pixels = static_cast<Uint8*>(picture_->pixels) + changed.top * picture_->pitch + changed.left * 4;
    to_pixels(frame, changed, colours_, reinterpret_cast<std::uint32_t*>(pixels), picture_->pitch / 4);
    show(whole ? std::nullopt : std::optional<Box>(changed));
}

// Read back from the window's pixels, each of which is one of the 16
// colours: so no copy of each frame is kept for the rare picture saved.
IndexedImage WindowPicture::shown() const {
    IndexedImage image;
    for (int y = 0; y < kScreenHeight; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(picture_->pixels) +
                                                                 std::size_t(y) * picture_->pitch);
        for (int x = 0; x < kScreenWidth; ++x) {
            const auto colour = std::find(colours_.begin(), colours_.end(), row[x]);
            image.pixels[std::size_t(y) * kScreenWidth + x] =
                static_cast<std::uint8_t>(colour == colours_.end() ? 0 : colour - colours_.begin());
        }
    }
    return image;
}

void WindowPicture::mark(const Marks& marks) {
    if (marks == marks_) return;
    marks_ = marks;
    relabel();
}

std::optional<std::pair<int, int>> WindowPicture::to_picture(int x, int y) const {
    int points = 0;
    SDL_GetWindowSize(window_, &points, nullptr);
    if (points <= 0 || target_width_ <= 0) return std::nullopt;
    int picture_x = 0, picture_y = 0;
    if (!placement_.to_picture(x * target_width_ / points, y * target_width_ / points, picture_x, picture_y))
        return std::nullopt;
    return std::pair(picture_x, picture_y);
}

// A window whose pixels are not 32 bits is drawn through a surface that is.
SDL_Surface* WindowPicture::canvas(SDL_Surface* target) {
    if (target->format->BytesPerPixel == 4) return target;
    if (!staging_ || staging_->w != target->w || staging_->h != target->h)
        staging_ = make_surface(target->w, target->h, picture_->format->format);
    return staging_.get();
}

// Black where the picture does not reach.
void WindowPicture::fill_margins(SDL_Surface* canvas) const {
    const Placement& p = placement_;
    const SDL_Rect margins[] = {{0, 0, canvas->w, p.top},
                                {0, p.top + p.height, canvas->w, canvas->h - p.top - p.height},
                                {0, p.top, p.left, p.height},
                                {p.left + p.width, p.top, canvas->w - p.left - p.width, p.height}};
    const Uint32 black = SDL_MapRGB(canvas->format, 0, 0, 0);
    for (const SDL_Rect& margin : margins)
        if (margin.w > 0 && margin.h > 0) SDL_FillRect(canvas, &margin, black);
}

// Draws a part of the picture (all of it, on black, when none is named) and
// the marks over it into the window.
void WindowPicture::show(std::optional<Box> part) {
    SDL_Surface* target = presenter_.surface();
    if (!target) return;
    if (!part || !scaler_ || target->w != target_width_ || target->h != target_height_) {
        placement_ = place_picture(target->w, target->h, fixed_scale_);
        scaler_.emplace(placement_);
        target_width_ = target->w, target_height_ = target->h;
        part.reset();
    }
    SDL_Surface* drawn_on = canvas(target);
    if (!part) fill_margins(drawn_on);
    const Box drawn = part ? scaler_->target_of(*part) : Box{0, 0, target->w, target->h};
    scaler_->draw(static_cast<const std::uint32_t*>(picture_->pixels), picture_->pitch / 4, part.value_or(kWholeScreen),
                  static_cast<std::uint32_t*>(drawn_on->pixels), drawn_on->pitch / 4);
    SDL_Rect rects[3] = {{drawn.left, drawn.top, drawn.width(), drawn.height()}};
    int count = 1;
    // The notice or the pause over the corner, the recording's mark below.
    const int scale = mark_scale(target->h);
    int top = 4 * scale;
    label_ = {};
    const std::string_view label = marks_.paused ? window_texts::kPaused : std::string_view(marks_.notice);
    if (!label.empty()) {
        rects[count] = draw_label(drawn_on, 4 * scale, top, scale, label);
        SDL_UnionRect(&label_, &rects[count], &label_);
        top += rects[count++].h + 2 * scale;
    }
    if (marks_.recording) {
        rects[count] = draw_label(drawn_on, 4 * scale, top, scale, window_texts::kRecording, kRecordingRed);
        SDL_UnionRect(&label_, &rects[count++], &label_);
    }
    for (int i = 0; i < count; ++i) {
        if (drawn_on != target) SDL_BlitSurface(drawn_on, &rects[i], target, &rects[i]);
    }
    presenter_.show(target, rects, count);
}

// The marks changed: what lay under the old ones is drawn again, and the new ones over it.
void WindowPicture::relabel() {
    SDL_Surface* target = presenter_.surface();
    if (!target || !scaler_ || label_.w == 0) return show(label_.w ? std::nullopt : std::optional<Box>(Box{}));
    SDL_Surface* drawn_on = canvas(target);
    SDL_FillRect(drawn_on, &label_, SDL_MapRGB(drawn_on->format, 0, 0, 0));
    const Placement& p = placement_;
    const Box under{std::max(0, (label_.x - p.left) * kScreenWidth / p.width - 1),
                    std::max(0, (label_.y - p.top) * kScreenHeight / p.height - 1),
                    std::min(kScreenWidth, (label_.x + label_.w - p.left) * kScreenWidth / p.width + 2),
                    std::min(kScreenHeight, (label_.y + label_.h - p.top) * kScreenHeight / p.height + 2)};
    SDL_Rect erased = label_;
    label_ = {};
    show(under);
    if (drawn_on != target) SDL_BlitSurface(drawn_on, &erased, target, &erased);
    presenter_.show(target, &erased, 1);
}

}  // namespace soridora
