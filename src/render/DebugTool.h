// The rendering debug tool's switches, read by the layers that draw with
// them; the debug keys step them through their values.
#pragma once

namespace Rendering {

class DebugTool {
public:
    enum eOutputMode { eOutputMode_Off, eOutputMode_Fps, eOutputMode_Prod, eOutputMode_Full };
    enum eAnisoMode { eAnisoMode_Normal, eAnisoMode_1, eAnisoMode_2, eAnisoMode_4 };

    static inline eOutputMode msOutputMode = eOutputMode_Prod;
    static inline int msGamma = 10;
    // 0 normal, 1 diffuse, 2 alpha, 3 light map, 4 light map without decals, 5 overdraw.
    static inline int msWorldTextureMode = 0;
    static inline int msCarDebugMode = 0;    // 0 to 3
    static inline int msCarTextureMode = 0;  // 0 to 6
    static inline eAnisoMode msAnisoMode = eAnisoMode_Normal;
    static inline int msBloomMode = 0;  // 0 or 1

    // Binds the renderer's keys in the keyboard's rendering mode: layer
    // switches, gamma, texture and output modes, pause.
    static void init();
    // Read by the frame-rate display: what the debug overlay shows.
    static int getOutputMode() { return msOutputMode; }
    // Read when textures are bound.
    static eAnisoMode getAnisoMode() { return msAnisoMode; }

    static bool GammaInc();
    static bool GammaDec();
};

}  // namespace Rendering
