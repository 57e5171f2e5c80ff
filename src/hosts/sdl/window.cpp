#include "hosts/sdl/window.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>

#include "hosts/common/picture_fit.hpp"

namespace rr {

namespace {

// Room left for a title bar and frame when choosing the window's size.
constexpr int decoration_width = 16;
constexpr int decoration_height = 48;

// Changed rows no more than this apart are sent to the display together.
constexpr int span_gap = 8;

// The largest whole multiple of the picture that fits the desktop's usable area.
int initial_scale(const SDL_Rect& usable) {
    return whole_scale(usable.w - decoration_width, usable.h - decoration_height);
}

} // namespace

SdlWindow::SdlWindow(const HostOptions& options) {
    SDL_Rect usable{0, 0, screen_width, screen_height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int scale = options.scale > 0 ? options.scale : initial_scale(usable);
    const int w = screen_width * scale, h = screen_height * scale;
    const int x = usable.x + std::max(0, (usable.w - w) / 2);
    const int y = usable.y + std::max(0, (usable.h - h) / 2);
    const Uint32 flags =
        SDL_WINDOW_RESIZABLE | (options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    window_ = SDL_CreateWindow("ROADRUMBLER", x, y, w, h, flags);
    if (!window_)
        throw std::runtime_error(std::string("cannot create the window: ") + SDL_GetError());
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
    view_.reset();
    SDL_DestroyWindow(window_);
}

void SdlWindow::present(const Screen& screen) {
    if (!frame_.blank && screen.revision() == revision_) return;
    revision_ = screen.revision();
    changed_.clear();
    if (frame_.blank || screen.palette() != frame_.palette) {
        changed_.push_back({0, screen_height - 1});
    } else {
        for (int y = 0; y < screen_height; ++y) {
            const std::size_t at = static_cast<std::size_t>(y) * screen_width;
            if (std::memcmp(screen.data() + at, frame_.pixels.data() + at, screen_width) == 0)
                continue;
            // Rows a few apart are drawn as one: each span costs a request to the display.
            if (!changed_.empty() && y - changed_.back().last <= span_gap)
                changed_.back().last = y;
            else
                changed_.push_back({y, y});
        }
        if (changed_.empty()) return;
    }
    for (const RowSpan& span : changed_) {
        const std::size_t begin = static_cast<std::size_t>(span.first) * screen_width;
        const std::size_t end = static_cast<std::size_t>(span.last + 1) * screen_width;
        std::memcpy(frame_.pixels.data() + begin, screen.data() + begin, end - begin);
    }
    frame_.palette = screen.palette();
    frame_.blank = false;
    view_->show(frame_, changed_);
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
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void SdlWindow::set_fullscreen(bool fullscreen) {
    SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    redraw();
}

int SdlWindow::scale() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return whole_scale(w, h);
}

void SdlWindow::set_icon(int width, int height, std::span<const std::uint8_t> rgba) {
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
