// One input queued on an animation target between two simulated frames.
#pragma once

#include <cstdint>

#include "fyt/FytInputTypes.h"

namespace Qx::fytaux::runtime {

// The enumerators are spelled INTPUT, as the game has always had them.
enum FYTAUX_INPUT_TYPE : int32_t {
    FYTAUX_INTPUT_TYPE_BUTTON = 0,
    FYTAUX_INTPUT_TYPE_MOUSE_POSITION = 1,
    FYTAUX_INTPUT_TYPE_ANALOG_INPUT = 2,
    FYTAUX_INTPUT_TYPE_CUSTOM = 3,
    FYTAUX_INTPUT_TYPE_INVALID = 4,
};

struct FytAuxInputStore {
    FYTAUX_INPUT_TYPE eType = FYTAUX_INTPUT_TYPE_INVALID;
    union {
        struct {
            FytInputType eInput;
            FytInputState eState;
            FytInputController eController;
        } Button;
        struct {
            uint32_t nX;
            uint32_t nY;
        } MousePosition;
        struct {
            FytAnalogStickInfo Input;
        } AnalogInput;
    };
};

}  // namespace Qx::fytaux::runtime
