// Model submission: a producer hands a view a model and its matrix; the view
// culls it and fills packets in the layer the frame's stuffing flags name.
// Nothing is drawn here.
#pragma once

#include "core/math/bVector.h"

class eModel;
class eSolid;
class eView;
struct TextureInfo;
struct CustomWorldContext;
namespace Rendering {
struct CarRenderParams;
}

// Routes the solid's strips into packets: 1 when it was routed (also when a
// car pass emitted nothing), 0 when it was dropped.
int epRenderStrips(eView* view, eModel* model, eSolid* solid, bMatrix4* local_world, unsigned int flags,
                   bMatrix4* matrix, void* light_cache, CustomWorldContext* pCustomWorldContext, int model_lod,
                   float shader_lod, TextureInfo* lmap_tex_info, Rendering::CarRenderParams* pCarParams);

// The 3 x 4 graphics-processor form (column vectors) of a row-vector matrix.
void eToGXMtx(const bMatrix4& m, float out[3][4]);

// Debug switches, all off: only one test solid, only the n-th scenery solid,
// only the scenery.
extern bool bOnlyRenderTestSolid;
extern unsigned int SolidTestHash;
extern const char* sSolidTestName;
extern bool bOnlyRenderSolidNumber;
extern int iSceneryCount;
extern int iSceneryTest;
extern bool bOnlyStuffScenery;
extern bool epRenderStrips_ps_NoLighting;
extern bool epRenderStrips_psReset;
