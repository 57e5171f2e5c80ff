#pragma once

#include <SDL.h>

#include <array>
#include <cstdint>
#include <span>

#include "machine/screen.hpp"

namespace rr {

// The game's window: the 640x480 picture scaled by a whole factor, centred on black.
// Keeps a copy of what it shows so that an unchanged screen costs only a comparison.
class SdlWindow {
  public:
    // Throws std::runtime_error when the window or its renderer cannot be made.
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows `screen` if it differs from what is shown.
    void present(const Screen& screen);
    // Draws the shown picture again, after an expose or a resize.
    void redraw();
    // The renderer lost its textures: make the texture again and show the picture.
    void reset_device();
    void toggle_fullscreen();
    // 8-bit red, green, blue and alpha, row by row; an icon that does not fit is ignored.
    void set_icon(int width, int height, std::span<const std::uint8_t> rgba);

  private:
    void make_texture();
    void upload();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    bool shown_ = false; // whether the copy below has been uploaded yet
    std::uint64_t revision_ = 0;
    std::array<std::uint8_t, screen_width * screen_height> pixels_{};
    Palette palette_{};
};

} // namespace rr
