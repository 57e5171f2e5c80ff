#pragma once

#include <SDL.h>

#include <optional>
#include <span>
#include <vector>

#include "hosts/picture/picture_scaler.hpp"
#include "hosts/sdl/picture_view.hpp"

namespace rr {

// The picture drawn in software into the window's own pixels, and only the rows that
// changed sent to the display: no renderer, no texture, no second copy.
class SurfaceView : public PictureView {
  public:
    SurfaceView(SDL_Window* window, bool integer_scale);
    ~SurfaceView() override;
    SurfaceView(const SurfaceView&) = delete;
    SurfaceView& operator=(const SurfaceView&) = delete;

    void show(const ShownFrame& frame, std::span<const RowBand> changed) override;
    void redraw(const ShownFrame& frame) override;

  private:
    // The surface to draw on, 32-bit 0xXXRRGGBB: the window's, or a copy in between when the
    // window's pixels are laid out otherwise. Nullptr when the window has none.
    SDL_Surface* target();
    void send(SDL_Surface* window_surface, std::span<const SDL_Rect> rects);

    SDL_Window* window_;
    bool integer_scale_;
    std::optional<PictureScaler> scaler_;
    SDL_Surface* between_ = nullptr;
    std::vector<SDL_Rect> rects_; // kept between shows to avoid reallocating
};

} // namespace rr
