#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hosts/picture/changed_rows.hpp"
#include "hosts/picture/window_size.hpp"
#include "hosts/sdl/picture_view.hpp"
#include "machine/screen.hpp"
#include "settings/settings.hpp"

namespace rr {

// The game's window: the 640x480 picture scaled as fit_picture places it, centred on black.
// Keeps a copy of what it shows so that an unchanged screen costs only a comparison, and
// only the rows that changed are drawn again.
class SdlWindow {
  public:
    // Opens as choose_window decides from options.scale, options.integer_scale and
    // options.window, sized and placed again once the window manager has told the frame it
    // puts around it; in fullscreen when options.fullscreen. A scale too large for the
    // screen is said on stderr.
    // Throws std::runtime_error when the window or its picture cannot be made.
    explicit SdlWindow(const Settings& options);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows `screen` if it differs from what is shown; whether it did.
    bool present(const Screen& screen);
    // Draws the shown picture again, after an expose or a resize.
    void redraw();
    // The renderer lost its textures: make them again and show the picture.
    void reset_device();
    // The shown picture dimmed with PAUSED over it, or as it is.
    void show_paused(bool paused);
    // A line of text over the picture's foot; none when empty.
    void show_notice(std::string text);
    void set_fullscreen(bool fullscreen);
    bool fullscreen() const;
    // Where the window is, or was when last seen in a window (before it went fullscreen or
    // was minimised), as it is remembered.
    WindowPlace place();
    SDL_Window* sdl_window() const { return window_; }
    // 8-bit red, green, blue and alpha, row by row; an icon that does not fit is ignored.
    void set_icon(int width, int height, std::span<const std::uint8_t> rgba);

  private:
    // Sizes and places the window for its frame once that is known; called by each present.
    void settle();
    // Keeps where the window is while it is in a window on the screen.
    void note_windowed();

    SDL_Window* window_ = nullptr;
    Box windowed_{}; // the window's inside on the desktop when it was last seen in a window
    // What the window was asked to be, until the window manager has told its frame or the
    // time to wait for that is over (without a window manager it never tells).
    struct Unsettled {
        std::vector<DisplayArea> displays;
        WindowWish wish;
        Uint64 until;
    };
    std::optional<Unsettled> unsettled_;
    std::unique_ptr<PictureView> view_;
    ShownFrame frame_;
    // Changed rows no more than 8 apart are sent to the display together: each band costs a
    // request to it.
    ChangedRows changed_{8};
};

} // namespace rr
