#include "hosts/sdl/renderer.hpp"

#include <SDL_opengl.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <system_error>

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

// The software renderer draws into the window's own pixels, not through OpenGL.
SDL_Renderer* software_renderer(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    return renderer;
}

} // namespace

SDL_Renderer* create_renderer(SDL_Window* window) {
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    const bool chosen = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
    if (!chosen && !graphics_device()) return software_renderer(window);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer || chosen || !emulated_gl(renderer)) return renderer;
    SDL_DestroyRenderer(renderer);
    return software_renderer(window);
}

} // namespace rr
