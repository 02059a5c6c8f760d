// Render textures (copies of the frame buffer), the renderer's profiler and debug tool.
// Interim: a texture keeps its set-up; copies leave the pixel buffer cleared.
#pragma once

namespace Rendering {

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
    // Graphics time of one category in milliseconds.
    float getCategoryTime(eCategory category) const { (void)category; return 0.0f; }
    void ouputOnScreen() {}
};

namespace DebugTool {
int getOutputMode();
}

}  // namespace Rendering
