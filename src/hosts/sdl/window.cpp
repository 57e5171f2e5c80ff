#include "hosts/sdl/window.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <utility>

#include "hosts/picture/window_size.hpp"

namespace rr {

namespace {

// What the window is sized by until the window manager tells its frame: a title bar and
// thin borders.
constexpr WindowFrame likely_frame{8, 40, 8, 8};

// How long the window manager may take to tell the frame; without one it never does.
constexpr Uint64 frame_wait_ms = 100;

Box box_of(const SDL_Rect& r) {
    return {r.x, r.y, r.w, r.h};
}

std::vector<DisplayArea> display_areas() {
    std::vector<DisplayArea> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds{0, 0, screen_width, screen_height};
        SDL_GetDisplayBounds(i, &bounds);
        SDL_Rect usable = bounds;
        if (SDL_GetDisplayUsableBounds(i, &usable) != 0) usable = bounds;
        const char* name = SDL_GetDisplayName(i);
        displays.push_back({name && *name ? name : "display " + std::to_string(i + 1),
                            box_of(bounds), box_of(usable)});
    }
    return displays;
}

// Drawable pixels in a unit of the desktop: 1, or 2 on a desktop scaled to 200 %.
double pixels_per_unit(SDL_Window* window) {
    int w = 0, h = 0, pixels_w = 0, pixels_h = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pixels_w, &pixels_h);
    return w > 0 && pixels_w > 0 ? static_cast<double>(pixels_w) / w : 1.0;
}

} // namespace

SdlWindow::SdlWindow(const Settings& options) {
    const std::vector<DisplayArea> displays = display_areas();
    WindowWish wish{options.scale, options.integer_scale, options.window, 1.0};
    WindowChoice choice = choose_window(displays, likely_frame, wish);
    const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow("ROADRUMBLER", choice.box.x, choice.box.y, choice.box.w,
                               choice.box.h, flags);
    if (!window_)
        throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
    windowed_ = choice.box;
    if (options.fullscreen) {
        if (!choice.notice.empty())
            std::fprintf(stderr, "roadrumbler: %s\n", choice.notice.c_str());
    } else {
        unsettled_ = Unsettled{displays, wish, SDL_GetTicks64() + frame_wait_ms};
    }
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    try {
        view_ = make_picture_view(window_, options.integer_scale);
    } catch (...) {
        SDL_DestroyWindow(window_);
        throw;
    }
    redraw();
}

SdlWindow::~SdlWindow() {
    // The view draws into the window, so it goes first.
    view_.reset();
    SDL_DestroyWindow(window_);
}

void SdlWindow::settle() {
    WindowFrame frame;
    const bool told = SDL_GetWindowBordersSize(window_, &frame.top, &frame.left, &frame.bottom,
                                               &frame.right) == 0;
    if (told && frame == WindowFrame{} && SDL_GetTicks64() < unsettled_->until) return;
    if (!fullscreen()) {
        WindowWish& wish = unsettled_->wish;
        wish.pixels_per_unit = pixels_per_unit(window_);
        const WindowChoice choice =
            choose_window(unsettled_->displays, told ? frame : likely_frame, wish);
        SDL_SetWindowSize(window_, choice.box.w, choice.box.h);
        SDL_SetWindowPosition(window_, choice.box.x, choice.box.y);
        windowed_ = choice.box;
        if (!choice.notice.empty())
            std::fprintf(stderr, "roadrumbler: %s\n", choice.notice.c_str());
        SDL_SetWindowMinimumSize(window_,
                                 static_cast<int>(std::ceil(screen_width / wish.pixels_per_unit)),
                                 static_cast<int>(std::ceil(screen_height / wish.pixels_per_unit)));
    }
    unsettled_.reset();
}

bool SdlWindow::present(const Screen& screen) {
    if (unsettled_)
        settle();
    else
        note_windowed();
    const std::vector<RowBand>& changed =
        changed_.find(screen, frame_.pixels, frame_.blank || screen.palette() != frame_.palette);
    if (changed.empty()) return false;
    frame_.palette = screen.palette();
    frame_.blank = false;
    view_->show(frame_, changed);
    return true;
}

void SdlWindow::redraw() {
    view_->redraw(frame_);
}

void SdlWindow::reset_device() {
    view_->reset_device(frame_);
}

void SdlWindow::show_paused(bool paused) {
    frame_.paused = paused;
    redraw();
}

void SdlWindow::show_notice(std::string text) {
    frame_.notice = std::move(text);
    redraw();
}

bool SdlWindow::fullscreen() const {
    // SDL's desktop fullscreen flag contains the plain fullscreen bit, so a nonzero result covers
    // both modes.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::note_windowed() {
    // Minimised, some systems give a place far off the screen.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
}

void SdlWindow::set_fullscreen(bool fullscreen) {
    if (fullscreen) note_windowed();
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redraw();
}

WindowPlace SdlWindow::place() {
    note_windowed();
    return window_place(display_areas(), windowed_);
}

void SdlWindow::set_icon(int width, int height, std::span<const std::uint8_t> rgba) {
    // The buffer must hold exactly four bytes a pixel, 4096 for 32x32; the cast makes the product
    // a std::size_t, so it is not computed in int.
    if (width <= 0 || height <= 0 || rgba.size() != std::size_t(width) * height * 4) return;
    // SDL copies the pixels into the window's own icon; the surface only borrows them.
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba.data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

} // namespace rr
