// The text-entry keyboard's input as the controller input asks it.
// Interim: the keyboard screen is not built, so it never captures input.
#pragma once

class FEKeyboardInput {
public:
    static FEKeyboardInput* GetInterface()
    {
        static FEKeyboardInput keyboard;
        return &keyboard;
    }
    bool IsCapturing() const { return false; }
};
