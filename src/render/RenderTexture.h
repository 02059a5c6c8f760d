// Render textures (copies of the frame buffer), the renderer's profiler and debug tool.
// Interim: a texture keeps its set-up; copies leave the pixel buffer cleared.
#pragma once

namespace Rendering {

enum eRenderTarget {
    eRT_Invalid = -1,
    eRT_ScreenI8, eRT_ScreenBlur, eRT_ScreenTopLeft, eRT_Bloom, eRT_CarPicking, eRT_CarStamping,
    eRT_LogoStamping, eRT_CarBlur, eRT_CarPreview,
    eRT_ShadowMapP1, eRT_ShadowMapP2, eRT_ShadowMapP3, eRT_ShadowMapP4,
    eRT_SunVisibilityP1, eRT_SunVisibilityP2, eRT_SunVisibilityP3, eRT_SunVisibilityP4,
    eRT_Grayscale, eRT_FEAA1, eRT_FEAA2, eRT_FEAA3, eRT_FEAA4,
    eRT_CarReflectionP1, eRT_CarReflectionP2, eRT_CarReflectionP3, eRT_CarReflectionP4,
    eRT_Count,
};
static_assert(eRT_CarReflectionP4 == 25 && eRT_Count == 26);

enum eVFilter { eVFilter_Invalid = -1, eVFilter_Off, eVFilter_Blur, eVFilter_Bloom, eVFilter_ShadowMap, eVFilter_Count };

class RenderTexture {
public:
    ~RenderTexture();
    void init(int rt, int format, int width, int height, int vfilter, int filter, const char* name);
    void setSrc(int left, int top, int width, int height);
    void setDst(int width, int height, bool boxFilter);
    void setClearColor(bool clear, unsigned int colour);
    // Copies the frame-buffer rectangle into the texture.
    void copyEFB();
    unsigned char* mPixels = nullptr;
    int mWidth = 0;
    int mHeight = 0;
    const char* mName = nullptr;
};

class Profiler {
public:
    enum eCategory { CATEGORY_TOTAL = 0 };
    static Profiler* instance();
    // Interim: the profiler keeps no sections yet; starting it does nothing.
    static void init() {}
    // Graphics time of one category in milliseconds.
    float getCategoryTime(eCategory category) const { (void)category; return 0.0f; }
    void ouputOnScreen() {}
};

namespace DebugTool {
int getOutputMode();
}

}  // namespace Rendering
