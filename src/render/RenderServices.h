// The renderer's start-up, front-end frame and frame-synchronisation calls.
// Interim: each call is recorded in the graphics call log and does nothing
// else, until the renderer is built; the text layer keeps the text it drew.
// The calls the game flow makes around loading are kept in the call log.
#pragma once

#include "core/CallLog.h"
#include "core/CoreTypes.h"
#include "render/FrameSync.h"
#include "render/GraphicsStartUp.h"
#include "render/RenderState.h"
#include "render/VtxAttrMan.h"
#include "render/VideoOutput.h"

namespace Render {
// Interim: of the module's start-up only the engine's start-up and the
// animation engine run until the render module's own lands.
void Init();
}

void eBeginScene();
void eEndScene();
// Draws nothing while the start-up warning screen is up.
void eDisplayFrame();
// Frames drawn so far.
// Interim: the display frame does not count its frames yet; it stays 0.
extern unsigned int eFrameCounter;

namespace Rendering {

enum LayerType { LAYER_TEXT = 39 };

class PacketText {
public:
    void setText(const unsigned short* text);
    const unsigned short* mText = nullptr;
};

class LayerText {
public:
    PacketText* createPacket(int flags);
    void render();
    // The text of the last packet rendered (wide, null-terminated).
    unsigned short mLastRendered[1024] = {};
    PacketText mPacket;
};

namespace LayerManager {
void update();
LayerText* get(LayerType type);
// Tell every render layer that a track was loaded or is going.
void enterTrack();
void leaveTrack();
void renderScreenshot();
}

enum LayerMemoryModes { LayerMemoryMode_NONE = 0, LayerMemoryMode_FE = 1, LayerMemoryMode_GAME = 2 };

// The per-frame render packet memory.
class LayerMemory {
public:
    static LayerMemory* instance();
    void setupLayerMemory(LayerMemoryModes mode)
    {
        CallLog::Record("Rendering::LayerMemory::setupLayerMemory(%d)", mode);
        mMode = mode;
    }
    LayerMemoryModes mMode = LayerMemoryMode_NONE;
};

// Interim: the display-list pools are not built; swapping them does nothing.
namespace PacketDisplayList {
void swapPool();
}

}  // namespace Rendering
