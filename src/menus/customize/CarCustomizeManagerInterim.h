// The car customisation screens' manager, as the renderer reads it.
// Interim: the two flags the display frame reads, until the customisation
// screens are built.
#pragma once

class CarCustomizeManager {
public:
    // True while the car customisation screens run.
    static bool IsCustomizeManagerActive() { return isCustomizeManagerActive; }
    static inline bool isCustomizeManagerActive = false;
    bool mNeedPreview = false;
};

inline CarCustomizeManager gCarCustomizeManager;
