#include "surface_presenter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>

namespace soridora {

struct SurfacePresenter::X11 {
    Display* display;
    Window window;
    GC gc;
    int depth;
    unsigned long red, green, blue;  // the window's visual's masks
};

namespace {

// The bits the display keeps a pixel of `depth` in, or 0 for none.
int bits_per_pixel(Display* display, int depth) {
    int count = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(display, &count);
    int bits = 0;
    for (int i = 0; i < count; ++i)
        if (formats[i].depth == depth) bits = formats[i].bits_per_pixel;
    if (formats) XFree(formats);
    return bits;
}

}  // namespace

// The window's visual asked for once, the one round trip.
SurfacePresenter::SurfacePresenter(SDL_Window* window) : window_(window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    Display* display = info.info.x11.display;
    const Window drawable = info.info.x11.window;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, drawable, &attributes)) return;
    // SDL's own update sends the same pixels to the same window: only
    // where they are laid out as the visual's masks say.
    const Visual& visual = *attributes.visual;
    if ((visual.c_class != TrueColor && visual.c_class != DirectColor) || bits_per_pixel(display, attributes.depth) != 32)
        return;
    x11_.reset(new X11{display, drawable, XCreateGC(display, drawable, 0, nullptr), attributes.depth,
                       visual.red_mask, visual.green_mask, visual.blue_mask});
}

SurfacePresenter::~SurfacePresenter() {
    if (x11_) XFreeGC(x11_->display, x11_->gc);
}

void SurfacePresenter::show(SDL_Surface* surface, const SDL_Rect* rects, int count) {
    if (!put_on_x11(surface, rects, count)) SDL_UpdateWindowSurfaceRects(window_, rects, count);
}

// The surface's pixels lent to an image of Xlib's, which puts them in the
// requests it sends; nothing waits for the server.
bool SurfacePresenter::put_on_x11(SDL_Surface* surface, const SDL_Rect* rects, int count) {
    const SDL_PixelFormat& format = *surface->format;
    if (!x11_ || format.BytesPerPixel != 4 || format.Rmask != x11_->red || format.Gmask != x11_->green ||
        format.Bmask != x11_->blue)
        return false;
    XImage image{};
    image.width = surface->w;
    image.height = surface->h;
    image.format = ZPixmap;
    image.data = static_cast<char*>(surface->pixels);
    image.byte_order = image.bitmap_bit_order = SDL_BYTEORDER == SDL_LIL_ENDIAN ? LSBFirst : MSBFirst;
    image.bitmap_unit = image.bitmap_pad = image.bits_per_pixel = 32;
    image.depth = x11_->depth;
    image.bytes_per_line = surface->pitch;
    image.red_mask = x11_->red, image.green_mask = x11_->green, image.blue_mask = x11_->blue;
    if (!XInitImage(&image)) return false;
    for (int i = 0; i < count; ++i) {
        const int left = std::max(0, rects[i].x), top = std::max(0, rects[i].y);
        const int right = std::min(surface->w, rects[i].x + rects[i].w);
        const int bottom = std::min(surface->h, rects[i].y + rects[i].h);
        if (right > left && bottom > top)
            XPutImage(x11_->display, x11_->window, x11_->gc, &image, left, top, left, top, unsigned(right - left),
                      unsigned(bottom - top));
    }
    XFlush(x11_->display);
    return true;
}

}  // namespace soridora
