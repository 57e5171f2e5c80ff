// Placeholder until the desktop host lands.
#include <SDL.h>
