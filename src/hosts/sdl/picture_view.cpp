#include "hosts/sdl/picture_view.hpp"

#include <SDL_opengl.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <stdexcept>
#include <string>
#include <system_error>

#include "hosts/sdl/renderer_view.hpp"
#include "hosts/sdl/surface_view.hpp"

namespace rr {

namespace {

// Whether the machine has a device OpenGL could draw on: a DRM node or the proprietary
// NVIDIA driver's. Without one any OpenGL is emulated on the CPU, and merely loading it
// (Mesa with LLVM) costs some 70 MB of memory and 60 ms of start-up.
bool graphics_device() {
    std::error_code error;
    for (const char* path : {"/dev/dri", "/dev/nvidiactl"})
        if (std::filesystem::exists(path, error)) return true;
    return false;
}

bool emulated_gl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(renderer, &info) != 0 || std::strncmp(info.name, "opengl", 6) != 0)
        return false;
    // The renderer's context is current; ask it who draws.
    using GetString = const GLubyte*(GLAPIENTRY*)(GLenum);
    const auto get_string = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    if (!get_string) return false;
    const auto* name = reinterpret_cast<const char*>(get_string(GL_RENDERER));
    if (!name) return false;
    for (const char* software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (std::strstr(name, software)) return true;
    return false;
}

// The window's renderer on the GPU, never tied to the display's refresh; nullptr where there
// is no graphics device, or the only OpenGL is emulated on the CPU (a virtual machine, Xvfb):
// drawing in software costs a fraction of that. SDL_RENDER_DRIVER, when set, decides.
SDL_Renderer* gpu_renderer(SDL_Window* window) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr) {
        SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
        if (!renderer)
            throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
        return renderer;
    }
    if (!graphics_device()) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer || !emulated_gl(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    return nullptr;
}

} // namespace

std::unique_ptr<PictureView> make_picture_view(SDL_Window* window, bool integer_scale) {
    if (SDL_Renderer* renderer = gpu_renderer(window))
        return std::make_unique<RendererView>(renderer, integer_scale);
    // The window's pixels in the process's own memory, not a texture behind them.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return std::make_unique<SurfaceView>(window, integer_scale);
}

} // namespace rr
