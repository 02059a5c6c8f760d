// The front end's pointers and the texture stamp quad.
#include "render/MousePointer.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "menus/customize/CarCustomizeManager.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/View.h"
#include "render/eMath.h"

CMousePointer cMousePoly[4];

void CMousePointer::Render(eView* view, int playerId)
{
    if (!RenderMe || view == nullptr) return;
    TextureInfo* texture = nullptr;
    // The pointer's own texture needs an active customise manager and a non-zero hash. A failed
    // look-up falls through to the player's default pointer.
    if (CarCustomizeManager::IsCustomizeManagerActive() && TextureHash != 0)
        texture = GetTextureInfo(TextureHash, 0, 0);
    if (texture == nullptr) {
        char name[32];
        // Players count from 0 but names from 1: player 0 uses WII_POINTER_P1.
        bSNPrintf(name, sizeof(name), "WII_POINTER_P%u", unsigned(playerId + 1));
        texture = GetTextureInfo(bStringHash(name), 0, 0);
    }
    const float w = W * S, h = H * S;
    const bVector3 corners[4] = {bVector3(0, 0, Z), bVector3(w, 0, Z), bVector3(w, h, Z), bVector3(0, h, Z)};
    bMatrix4 m;
    // A full turn is 65536 units, so 90 degrees give 16384. The cast to 16 bits wraps, which makes
    // 360 equal 0 and -90 equal 49152.
    eCreateRotationZ(&m, static_cast<unsigned short>(int(R * 65536.0f) / 360));
    // The place is added after the rotation, so the quad turns about its (0, 0) corner and that
    // corner lands at X, Y.
    m.v3.x += X;
    m.v3.y += Y;
    for (int i = 0; i < 4; ++i) {
        eMulVector(&Vertices[i], &m, &corners[i]);
        // Only the low byte changes; the upper three keep their colour.
        Colours[i] = (Colours[i] & 0xFFFFFF00u) | (HasInteraction ? 0xFFu : 0x40u);
    }
    view->Render(this, texture, 0);
}

void StampTexture(TextureInfo* texture, TextureInfo* gradient, int use_previous_data, unsigned int color, int width,
                  int height)
{
    if (texture == nullptr) return;
    ePoly quad;
    const float w = float(width > 0 ? width : texture->Width), h = float(height > 0 ? height : texture->Height);
    quad.Vertices[1].x = w;
    quad.Vertices[2].x = w;
    quad.Vertices[2].y = h;
    quad.Vertices[3].y = h;
    for (unsigned int& c : quad.Colours) c = color;
    // Map 1 must be set before the quad is rendered below.
    if (gradient != nullptr) eSetTexture(gradient, 1);
    View::Get(EVIEW_FLAILER)->Render(&quad, texture, use_previous_data);
}
