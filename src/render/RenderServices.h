// The renderer's start-up, front-end frame and frame-synchronisation calls.
// Interim: each call is recorded in the graphics call log and does nothing
// else, until the renderer is built; the text layer keeps the text it drew.
#pragma once

#include "core/CoreTypes.h"

namespace Render {
void Init();
}

void __InitGXlite();
void eBeginScene();
void eEndScene();
// Draws nothing while the start-up warning screen is up.
void eDisplayFrame();

namespace VtxAttrMan {
void setVtxAttrFmt();
}

namespace Rendering {

namespace Engine {
void setViewForFE();
}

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
}

}  // namespace Rendering

class FrameSync {
public:
    static FrameSync* instance();
    // Interim: the synchroniser always exists.
    static bool exists() { return true; }
    void newFrame();
    void endFrame();
};

struct GXRenderModeObj {
    u16 fbWidth;
    u16 efbHeight;
    u16 xfbHeight;
    u16 viWidth;
};

namespace VideoOutput {
bool widescreen();
const GXRenderModeObj* renderMode();
}
