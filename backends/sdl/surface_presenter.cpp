#include "surface_presenter.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xlibint.h>  // _XSend, for extensions' own requests
#include <X11/Xutil.h>
#undef min  // Xlibint.h's, which std::min would be taken for
#undef max
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <algorithm>

#include "sdl_handles.h"

namespace soridora {

struct SurfacePresenter::X11 {
    Display* display;
    Window window;
    GC gc;
    Visual* visual;
    int depth;
    unsigned long red, green, blue;  // the window's visual's masks
    bool shares_memory;              // the server offers MIT-SHM, and took the segments so far
};

// An image of the window's size in a segment of shared memory that the
// server has attached, and the same pixels as a surface to draw on.
struct SurfacePresenter::Shared {
    Display* display;
    XShmSegmentInfo segment{};
    XImage* image = nullptr;
    SurfaceHandle surface;

    explicit Shared(Display* display) : display(display) {}
    ~Shared() {
        surface.reset();
        if (segment.shmaddr) {
            // The server lets go of the segment after the requests before; it
            // is removed once both sides have.
            if (image) XShmDetach(display, &segment);
            ::shmdt(segment.shmaddr);
        }
        if (image) {
            image->data = nullptr;  // the segment's, not Xlib's to free
            XDestroyImage(image);
        }
    }
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;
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

// Whether the server refused to attach a segment (one on another machine
// cannot); Xlib reports it as an error, asynchronously.
bool attach_refused = false;
int on_attach_error(Display*, XErrorEvent*) {
    attach_refused = true;
    return 0;
}

// The requests made so far sent to the server, nothing read from it:
// XFlush reads the connection twice as well, for what the server sent,
// which the window's wait for events looks at anyway.
void send_requests(Display* display) {
    LockDisplay(display);
    _XSend(display, nullptr, 0);
    UnlockDisplay(display);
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
    // The pixels laid out as the visual's masks say, as the scaler writes them.
    Visual& visual = *attributes.visual;
    if ((visual.c_class != TrueColor && visual.c_class != DirectColor) || bits_per_pixel(display, attributes.depth) != 32)
        return;
    x11_.reset(new X11{display, drawable, XCreateGC(display, drawable, 0, nullptr), &visual, attributes.depth,
                       visual.red_mask, visual.green_mask, visual.blue_mask, XShmQueryExtension(display) == True});
}

SurfacePresenter::~SurfacePresenter() {
    shared_.reset();
    if (x11_) XFreeGC(x11_->display, x11_->gc);
}

// Made again whenever the window's size changes: two round trips, so
// that a segment the server refuses is known at once.
std::unique_ptr<SurfacePresenter::Shared> SurfacePresenter::shared_image(int width, int height) const {
    Display* display = x11_->display;
    auto shared = std::make_unique<Shared>(display);
    XImage* image = XShmCreateImage(display, x11_->visual, unsigned(x11_->depth), ZPixmap, nullptr, &shared->segment,
                                    unsigned(width), unsigned(height));
    if (!image) return nullptr;
    if (image->bits_per_pixel != 32) {
        XDestroyImage(image);
        return nullptr;
    }
    shared->segment.shmid = ::shmget(IPC_PRIVATE, std::size_t(image->bytes_per_line) * std::size_t(height), IPC_CREAT | 0600);
    if (shared->segment.shmid < 0) {
        XDestroyImage(image);
        return nullptr;
    }
    void* memory = ::shmat(shared->segment.shmid, nullptr, 0);
    if (memory == reinterpret_cast<void*>(-1)) {
        ::shmctl(shared->segment.shmid, IPC_RMID, nullptr);
        XDestroyImage(image);
        return nullptr;
    }
    shared->segment.shmaddr = image->data = static_cast<char*>(memory);
    shared->segment.readOnly = False;
    XSync(display, False);  // errors of earlier requests go where they went
    const auto earlier = XSetErrorHandler(on_attach_error);
    attach_refused = false;
    const bool attached = XShmAttach(display, &shared->segment);
    XSync(display, False);
    XSetErrorHandler(earlier);
    // Removed now, so that it goes with the last side to let go, even a killed one.
    ::shmctl(shared->segment.shmid, IPC_RMID, nullptr);
    if (!attached || attach_refused) {
        image->data = nullptr;
        XDestroyImage(image);
        return nullptr;  // the segment is detached by Shared
    }
    shared->image = image;
    const Uint32 format = SDL_MasksToPixelFormatEnum(32, Uint32(x11_->red), Uint32(x11_->green), Uint32(x11_->blue), 0);
    shared->surface.reset(
        SDL_CreateRGBSurfaceWithFormatFrom(image->data, width, height, 32, image->bytes_per_line, format));
    if (!shared->surface) return nullptr;
    return shared;
}

SDL_Surface* SurfacePresenter::surface() {
    if (!x11_ || !x11_->shares_memory) return SDL_GetWindowSurface(window_);
    int width = 0, height = 0;
    SDL_GetWindowSize(window_, &width, &height);  // on X, in pixels
    if (width <= 0 || height <= 0) return nullptr;
    if (!shared_ || shared_->surface->w != width || shared_->surface->h != height) {
        shared_.reset();
        shared_ = shared_image(width, height);
        if (!shared_) {
            x11_->shares_memory = false;
            return SDL_GetWindowSurface(window_);
        }
    }
    return shared_->surface.get();
}

void SurfacePresenter::show(SDL_Surface* surface, const SDL_Rect* rects, int count) {
    if (!put_on_x11(surface, rects, count)) SDL_UpdateWindowSurfaceRects(window_, rects, count);
}

// From shared memory, the server reads the pixels itself; else they are
// lent to an image of Xlib's, which puts them in the requests it sends.
// Nothing waits for the server.
bool SurfacePresenter::put_on_x11(SDL_Surface* surface, const SDL_Rect* rects, int count) {
    if (!x11_) return false;
    const bool shared = shared_ && surface == shared_->surface.get();
    XImage image{};
    if (!shared) {
        const SDL_PixelFormat& format = *surface->format;
        if (format.BytesPerPixel != 4 || format.Rmask != x11_->red || format.Gmask != x11_->green ||
            format.Bmask != x11_->blue)
            return false;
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
    }
    for (int i = 0; i < count; ++i) {
        const int left = std::max(0, rects[i].x), top = std::max(0, rects[i].y);
        const int right = std::min(surface->w, rects[i].x + rects[i].w);
        const int bottom = std::min(surface->h, rects[i].y + rects[i].h);
        if (right <= left || bottom <= top) continue;
        const auto width = unsigned(right - left), height = unsigned(bottom - top);
        if (shared)
            XShmPutImage(x11_->display, x11_->window, x11_->gc, shared_->image, left, top, left, top, width, height,
                         False);
        else
            XPutImage(x11_->display, x11_->window, x11_->gc, &image, left, top, left, top, width, height);
    }
    send_requests(x11_->display);
    return true;
}

}  // namespace soridora
