#include "hosts/sdl/surface_view.hpp"

#include "hosts/picture/notice_label.hpp"
#include "hosts/picture/picture_fit.hpp"

namespace rr {

SurfaceView::SurfaceView(SDL_Window* window, bool integer_scale)
    : window_(window), integer_scale_(integer_scale) {}

SurfaceView::~SurfaceView() {
    if (between_) SDL_FreeSurface(between_);
}

SDL_Surface* SurfaceView::target() {
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) return nullptr;
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_RGB888 || format == SDL_PIXELFORMAT_ARGB8888) {
        // send() takes a non-null between_ as the sign that a copy is needed, so it must be
        // cleared once the window's own format can be drawn on directly.
        if (between_) SDL_FreeSurface(between_);
        between_ = nullptr;
        return surface;
    }
    // Remade only when the window's size changes. If creation fails this stays nullptr, and both
    // callers then skip the frame.
    if (!between_ || between_->w != surface->w || between_->h != surface->h) {
        if (between_) SDL_FreeSurface(between_);
        between_ =
            SDL_CreateRGBSurfaceWithFormat(0, surface->w, surface->h, 32, SDL_PIXELFORMAT_ARGB8888);
    }
    return between_;
}

void SurfaceView::send(SDL_Surface* window_surface, std::span<const SDL_Rect> rects) {
    if (between_)
        for (SDL_Rect rect : rects) {
            SDL_Rect to = rect;
            SDL_BlitSurface(between_, &rect, window_surface, &to);
        }
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
}

void SurfaceView::show(const ShownFrame& frame, std::span<const RowBand> changed) {
    SDL_Surface* surface = target();
    if (!surface) return;
    if (frame.paused || !frame.notice.empty() || !scaler_ || scaler_->out_w() != surface->w ||
        scaler_->out_h() != surface->h)
        return redraw(frame);
    const std::array<std::uint32_t, 16> argb = argb_palette(frame.palette);
    const Box& box = scaler_->fit().box;
    rects_.clear();
    if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
    for (const RowBand& span : changed) {
        const PictureScaler::Rows rows =
            scaler_->draw(frame.pixels.data(), argb, static_cast<std::uint32_t*>(surface->pixels),
                          surface->pitch / 4, span.first, span.last);
        if (rows.end > rows.first)
            rects_.push_back({box.x, rows.first, box.w, rows.end - rows.first});
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    if (!rects_.empty()) send(SDL_GetWindowSurface(window_), rects_);
}

void SurfaceView::redraw(const ShownFrame& frame) {
    SDL_Surface* surface = target();
    if (!surface) return;
    if (!scaler_ || scaler_->out_w() != surface->w || scaler_->out_h() != surface->h)
        scaler_.emplace(surface->w, surface->h, integer_scale_);
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    if (!frame.blank) {
        if (SDL_MUSTLOCK(surface)) SDL_LockSurface(surface);
        const Palette palette = frame.paused ? dimmed(frame.palette) : frame.palette;
        scaler_->draw(frame.pixels.data(), argb_palette(palette),
                      static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4, 0,
                      screen_height - 1);
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    }
    if (frame.paused) {
        const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
        for (const Box& b : paused_label(scaler_->fit().box)) {
            const SDL_Rect rect{b.x, b.y, b.w, b.h};
            SDL_FillRect(surface, &rect, white);
        }
    }
    if (!frame.notice.empty()) {
        const NoticeLabel notice = notice_label(scaler_->fit().box, frame.notice);
        const SDL_Rect band{notice.band.x, notice.band.y, notice.band.w, notice.band.h};
        SDL_FillRect(surface, &band, SDL_MapRGB(surface->format, 0, 0, 0));
        const Uint32 white = SDL_MapRGB(surface->format, 255, 255, 255);
        for (const Box& b : notice.ink) {
            const SDL_Rect rect{b.x, b.y, b.w, b.h};
            SDL_FillRect(surface, &rect, white);
        }
    }
    const SDL_Rect whole{0, 0, surface->w, surface->h};
    send(SDL_GetWindowSurface(window_), {&whole, 1});
}

} // namespace rr
