// A view's list of full-screen effects, as the front end asks for its blur.
// Interim: keeps how often each type was asked for and the last intensity,
// until the renderer's screen effects are built.
#pragma once

enum ScreenEffectType {
    SE_TINT = 0,
    SE_MOTION_BLUR = 1,
    SE_VISUAL_SIG = 2,
    SE_GLARE = 3,
    SE_FE_BLUR = 4,
    SE_NUM_TYPES = 5,
};

class ScreenEffectDB {
public:
    // Adds an effect for the current frame.
    void AddScreenEffect(ScreenEffectType type, float intensity, float, float, float)
    {
        if (type < 0 || type >= SE_NUM_TYPES) return;
        ++mRequests[type];
        mIntensity[type] = intensity;
    }
    int mRequests[SE_NUM_TYPES] = {};
    float mIntensity[SE_NUM_TYPES] = {};
};
