#pragma once

#include <SDL.h>

#include "hosts/sdl/picture_view.hpp"

namespace rr {

// The picture on a renderer: the frame in a 640x480 texture, enlarged by the whole factor
// with nearest-neighbour into a second texture, and that filtered down to the picture's box.
class RendererView : public PictureView {
  public:
    // Takes the renderer. Throws std::runtime_error when the texture cannot be made.
    RendererView(SDL_Renderer* renderer, bool integer_scale);
    ~RendererView() override;
    RendererView(const RendererView&) = delete;
    RendererView& operator=(const RendererView&) = delete;

    void show(const ShownFrame& frame, std::span<const RowBand> changed) override;
    void redraw(const ShownFrame& frame) override;
    void reset_device(const ShownFrame& frame) override;

  private:
    void make_textures();
    void upload(const ShownFrame& frame);
    // The texture the frame is enlarged into, made for `factor`; nullptr without them.
    SDL_Texture* enlarged(int factor);

    SDL_Renderer* renderer_;
    bool integer_scale_;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* enlarged_ = nullptr;
    int enlarged_factor_ = 0;
};

} // namespace rr
