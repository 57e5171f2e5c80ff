/*
 * Creates the window's renderer, replacing it with SDL's software renderer when OpenGL turns out
 * to be emulated on the CPU.
 */
#include "platform/sdl_renderer.hpp"

#include <SDL_opengl.h>

#include <cstring>
#include <initializer_list>

namespace rr {

namespace {

bool emulated_gl(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // Comparing six characters also accepts "opengles" and "opengles2".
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

} // namespace

SDL_Renderer* create_renderer(SDL_Window* window) {
    // Override priority makes this win over an environment variable.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_VSYNC, "0", SDL_HINT_OVERRIDE);
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    // A driver already chosen through the hint is respected, even if it is emulated.
    if (!renderer || SDL_GetHint(SDL_HINT_RENDER_DRIVER) || !emulated_gl(renderer)) return renderer;
    // The first renderer has to go before the same window can be given another.
    SDL_DestroyRenderer(renderer);
    // The software renderer draws into the window's own pixels, not through OpenGL.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    renderer = SDL_CreateRenderer(window, -1, 0);
    // Cleared again so that a later call does not mistake it for a driver chosen from outside.
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    return renderer;
}

} // namespace rr
