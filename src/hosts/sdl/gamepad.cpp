/*
 * Turns controller events into game keys and keeps the table of open pads, keyed by SDL's instance
 * id. A button press gives its key at once from handle; a D-pad press is also noted in repeat_,
 * from which the later repeats are drawn. All pads share that one repeat state.
 */
#include "hosts/sdl/gamepad.hpp"

namespace rr {

namespace {

std::optional<KeyCode> dpad_key(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
        return key_up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
        return key_down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
        return key_left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
        return key_right;
    default:
        return std::nullopt;
    }
}

// Falls back on dpad_key, which stays separate because handle needs to know which buttons repeat.
std::optional<KeyCode> button_key(Uint8 button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
    case SDL_CONTROLLER_BUTTON_START:
        return key_enter;
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
        return key_esc;
    default:
        return dpad_key(button);
    }
}

} // namespace

SdlGamepads::SdlGamepads() {
    // A machine without controller support still plays from the keyboard.
    enabled_ = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
}

SdlGamepads::~SdlGamepads() {
    // The pads have to be closed while the subsystem is still up.
    for (const auto& [id, pad] : pads_) SDL_GameControllerClose(pad);
    if (enabled_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

std::optional<KeyCode> SdlGamepads::handle(const SDL_Event& event,
                                           PadRepeat::Clock::time_point now) {
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        // Here which is a device index, but in the removal event it is an instance id, hence the
        // lookup of the id for the table.
        if (SDL_GameController* pad = SDL_GameControllerOpen(event.cdevice.which)) {
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
            // Opening a pad twice only raises SDL's reference count, so a duplicate gives its
            // extra reference back.
            if (!pads_.emplace(id, pad).second) SDL_GameControllerClose(pad);
        }
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        if (const auto it = pads_.find(event.cdevice.which); it != pads_.end()) {
            SDL_GameControllerClose(it->second);
            pads_.erase(it);
            // A direction held on the pulled pad may never get its button-up and would go on
            // repeating.
            repeat_.release_all();
        }
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (const auto key = dpad_key(event.cbutton.button)) repeat_.press(*key, now);
        return button_key(event.cbutton.button);
    case SDL_CONTROLLERBUTTONUP:
        if (const auto key = dpad_key(event.cbutton.button)) repeat_.release(*key);
        break;
    default:
        break;
    }
    return std::nullopt;
}

} // namespace rr
