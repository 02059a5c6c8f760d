// A model: what the world holds to draw a solid it names by hash, with the
// level of detail its owner chose and its light map.
// Interim: no solids load yet, so a model never connects to one (Solid stays
// null) and builds no display lists; it keeps its name, level and light map.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"

class eSolid;
struct TextureInfo;

class eModel : public bTNode<eModel> {
public:
    eModel() {}
    eModel(unsigned int name_hash, bool use_gd_opt) : UseGDOpt(use_gd_opt) { Init(name_hash); }
    ~eModel() { UnInit(); }
    eModel(const eModel&) = delete;
    eModel& operator=(const eModel&) = delete;

    // Binds the model to the solid of that name (none until solids load).
    void Init(unsigned int name_hash);
    void UnInit();
    void SetLightMapTextureInfo(TextureInfo* texture) { LightMapTextureInfo = texture; }
    // The corners of the box the model's solid spans; false without one.
    // Interim: no solids load, so the box is the one SetBoundingBox gave.
    bool GetBoundingBox(bVector3* min, bVector3* max) const
    {
        if (!HasBoundingBox) return false;
        *min = BoxMin;
        *max = BoxMax;
        return true;
    }
    void SetBoundingBox(const bVector3& min, const bVector3& max)
    {
        BoxMin = min;
        BoxMax = max;
        HasBoundingBox = true;
    }

    unsigned int NameHash = 0;
    eSolid* Solid = nullptr;
    short LodLevel = -1;
    TextureInfo* LightMapTextureInfo = nullptr;
    bool UseGDOpt = false;
    void* GDOptDLLmap = nullptr;  // the light-map display list (never built yet)
    bVector3 BoxMin{0.0f, 0.0f, 0.0f}, BoxMax{0.0f, 0.0f, 0.0f};
    bool HasBoundingBox = false;
};

// Models that have no solid to draw.
extern bTList<eModel> UnattachedModelList;

namespace Rendering {
// Builds the model's light-map display list once its light map is known.
// Interim: display lists are not built, so this does nothing.
void GDOptInitModelLmap(eModel* model);
}  // namespace Rendering
