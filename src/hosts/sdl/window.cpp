#include "hosts/sdl/window.hpp"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <string>

#include "hosts/common/frame_convert.hpp"
#include "hosts/sdl/renderer.hpp"

namespace rr {

namespace {

// Room left for a title bar and frame when choosing the window's size.
constexpr int decoration_width = 16;
constexpr int decoration_height = 48;

std::runtime_error sdl_failure(const char* what) {
    return std::runtime_error(std::string(what) + ": " + SDL_GetError());
}

// The largest whole multiple of the picture that fits the desktop's usable area.
int initial_scale(const SDL_Rect& usable) {
    const int across = (usable.w - decoration_width) / screen_width;
    const int down = (usable.h - decoration_height) / screen_height;
    return std::max(1, std::min(across, down));
}

} // namespace

SdlWindow::SdlWindow() {
    SDL_Rect usable{0, 0, screen_width, screen_height};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    const int scale = initial_scale(usable);
    const int w = screen_width * scale, h = screen_height * scale;
    const int x = usable.x + std::max(0, (usable.w - w) / 2);
    const int y = usable.y + std::max(0, (usable.h - h) / 2);
    window_ = SDL_CreateWindow("ROADRUMBLER", x, y, w, h, SDL_WINDOW_RESIZABLE);
    if (!window_) throw sdl_failure("cannot create the window");
    SDL_SetWindowMinimumSize(window_, screen_width, screen_height);
    renderer_ = create_renderer(window_);
    if (!renderer_) {
        SDL_DestroyWindow(window_);
        throw sdl_failure("cannot create a renderer");
    }
    SDL_RenderSetLogicalSize(renderer_, screen_width, screen_height);
    SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
    make_texture();
    if (!texture_) {
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        throw sdl_failure("cannot create the screen texture");
    }
    redraw();
}

SdlWindow::~SdlWindow() {
    SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
    SDL_DestroyWindow(window_);
}

void SdlWindow::make_texture() {
    if (texture_) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                 screen_width, screen_height);
    if (texture_) SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
}

void SdlWindow::present(const Screen& screen) {
    if (shown_ && screen.revision() == revision_) return;
    revision_ = screen.revision();
    if (shown_ && screen.palette() == palette_ &&
        std::memcmp(screen.data(), pixels_.data(), pixels_.size()) == 0)
        return;
    std::memcpy(pixels_.data(), screen.data(), pixels_.size());
    palette_ = screen.palette();
    upload();
    redraw();
}

void SdlWindow::upload() {
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(texture_, nullptr, &locked, &pitch) != 0) return;
    // The texture is ARGB8888, the layout convert_frame writes; SDL keeps its rows 4-byte aligned.
    convert_frame(pixels_.data(), palette_, static_cast<std::uint32_t*>(locked),
                  pitch / static_cast<int>(sizeof(std::uint32_t)));
    SDL_UnlockTexture(texture_);
    shown_ = true;
}

void SdlWindow::redraw() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    if (shown_) SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

void SdlWindow::reset_device() {
    make_texture();
    if (shown_) upload();
    redraw();
}

void SdlWindow::toggle_fullscreen() {
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    redraw();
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
