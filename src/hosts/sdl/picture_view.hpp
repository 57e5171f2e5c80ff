#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "hosts/picture/changed_rows.hpp"
#include "machine/screen.hpp"

namespace rr {

// What the window shows: the screen's attributes and palette as last presented, whether the
// game is paused (the picture dimmed, PAUSED over it), and the host's notice over its foot.
struct ShownFrame {
    std::array<std::uint8_t, screen_width * screen_height> pixels{};
    Palette palette{};
    bool blank = true; // nothing presented yet: black
    bool paused = false;
    std::string notice; // none when empty
};

// Draws the frame into the window, scaled as fit_picture places it.
class PictureView {
  public:
    virtual ~PictureView() = default;
    // Shows `frame`, of which only the screen's rows in `changed` differ from the last show.
    virtual void show(const ShownFrame& frame, std::span<const RowBand> changed) = 0;
    // Shows all of `frame` afresh, after an expose, a resize, a pause or a notice.
    virtual void redraw(const ShownFrame& frame) = 0;
    // The renderer lost its textures.
    virtual void reset_device(const ShownFrame& frame) { redraw(frame); }
};

// On the GPU when there is one; else in software, straight into the window's pixels.
// Throws std::runtime_error when SDL_RENDER_DRIVER names a renderer that cannot be made.
std::unique_ptr<PictureView> make_picture_view(SDL_Window* window, bool integer_scale);

} // namespace rr
