// Render textures, profiler and debug tool (interim; see RenderTexture.h).
#include "render/RenderTexture.h"

#include <cstring>

namespace Rendering {

RenderTexture::~RenderTexture() { delete[] mPixels; }

void RenderTexture::init(int, int, int width, int height, int, int, const char* name)
{
    delete[] mPixels;
    mWidth = width > 0 ? width : 0;
    mHeight = height > 0 ? height : 0;
    mName = name;
    mPixels = new unsigned char[static_cast<unsigned>(mWidth * mHeight * 4)];
    std::memset(mPixels, 0, static_cast<unsigned>(mWidth * mHeight * 4));
}

void RenderTexture::setSrc(int, int, int, int) {}
void RenderTexture::setDst(int, int, bool) {}
void RenderTexture::setClearColor(bool, unsigned int) {}
void RenderTexture::copyEFB() {}

Profiler* Profiler::instance()
{
    static Profiler sProfiler;
    return &sProfiler;
}

int DebugTool::getOutputMode() { return 0; }

}  // namespace Rendering
