// The environment visual look of the loaded track, as the race load reads it:
// the names of the seven textures the renderer draws a race with.
// Interim: a plain record over no look (every name empty) until the renderer
// binds the track's visual look.
#pragma once

struct VisualLookTextures {
    const char* CarAndPropLayerTexture = "";  // the car and prop render layers
    const char* CarShadowTexture = "";
    const char* WorldReflectionTexture = "";
    const char* RoadTexture = "";
    const char* SunTexture = "";
    const char* ColourCorrectionTexture = "";
    const char* CarReplacementTexture = "";
};

extern VisualLookTextures envVisLook;
