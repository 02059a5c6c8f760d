// The overlay of "Vignetting.fng" that darkens the screen's edges: its Setup
// picks the wide-screen or the 4:3 frame from the console's aspect setting.
#pragma once

#include "menus/MenuScreen.h"

class Vignetting : public MenuScreen {
public:
    explicit Vignetting(ScreenConstructorData* sd);
    ~Vignetting() override;

    // The live overlay; asserted.
    static Vignetting* Get();
    void Setup();

    static inline Vignetting* mInstance = nullptr;
};
