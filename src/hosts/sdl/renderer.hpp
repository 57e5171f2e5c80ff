#pragma once

#include <SDL.h>

namespace rr {

// Makes the window's renderer, never tied to the display's refresh. The GPU's when there
// is one; where there is no graphics device, or the only OpenGL is emulated on the CPU (a
// virtual machine, Xvfb), SDL's own software renderer instead, which draws the same
// picture at a fraction of the cost.
// SDL_RENDER_DRIVER, when set, decides. Gives nullptr on failure, with SDL's error set.
SDL_Renderer* create_renderer(SDL_Window* window);

} // namespace rr
