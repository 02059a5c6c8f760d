// Scenery culling and drawing: for every active player view, which scenery
// instances to draw and with which detail model. The sections the camera can
// see, a box-tree walk of each against the view, the preculler bits of the
// camera's cell and a screen-size test fill one shared table of draw records
// that the views then draw from.
#pragma once

#include <cstdint>

#include "core/math/bVector.h"

class eModel;
class eView;
struct SceneryInstance;
struct ScenerySectionHeader;

// One instance to draw: the model (its two low bits carry the view state,
// 1 partly inside, 2 wholly inside) and the instance.
struct SceneryDrawInfo {
    uintptr_t pModel;
    SceneryInstance* SceneryInst;

    eModel* GetModel() const { return reinterpret_cast<eModel*>(pModel & ~static_cast<uintptr_t>(3)); }
    int GetVisibleState() const { return static_cast<int>(pModel & 3); }
};

constexpr int MAX_SCENERY_CULL_INFOS = 12;
constexpr int kNumSceneryDrawInfos = 6000;

// The culling of one view over its range of the shared table.
struct SceneryCullInfo {
    eView* pView;
    int ExcludeFlags;
    SceneryDrawInfo* pFirstDrawInfo;
    SceneryDrawInfo* pCurrentDrawInfo;
    SceneryDrawInfo* pTopDrawInfo;  // the last usable record
    bVector3 Position;   // the camera's
    bVector3 Direction;  // the camera's forward axis
    float H;             // the view's projection scale
    int PrecullerSectionNumber;  // -1: no preculling
};

// Built for one frame: the cull infos of the frame's views over the shared
// table of draw records.
class GrandSceneryCullInfo {
public:
    GrandSceneryCullInfo() { Init(); }
    void Init();
    // Adds the view to be culled with these exclusion flags.
    void SetupSceneryCullInfo(eView* view, int flags);
    // Culls every view set up, each into the next stretch of the table.
    void DoCulling();
    void CullView(SceneryCullInfo* cull_info);
    // Draws the view's records (the pass is not used).
    void StuffScenery(eView* view, int pass);
    // The sections the view may see, at most `max`; the count listed.
    int WhatSectionsShouldWeDraw(short* sections_to_draw, int max_sections, SceneryCullInfo* cull_info);

    static SceneryDrawInfo* SceneryDrawInfoTable;

    SceneryCullInfo SceneryCullInfos[MAX_SCENERY_CULL_INFOS];
    int NumCullInfos;
    SceneryDrawInfo* pFirstDrawInfo;
    SceneryDrawInfo* pCurrentDrawInfo;
    SceneryDrawInfo* pTopDrawInfo;

private:
    void DecidePreculling(SceneryCullInfo* cull_info);
};

// The size in pixels of a sphere of `radius` at `point`; 0 behind the camera.
float InlinedViewGetPixelSize(const SceneryCullInfo* cull_info, const bVector3* point, float radius);

// Index of the value in the list, or -1.
int IsInTable(const short* list, int count, int value);

// Preculler state and the developer's switches.
extern int PrecullerMode;  // 0 off, 1 on, 2 blinking, 3 on above a camera speed
// DisablePrecullerCounter (render/LightMaterial.h) turns it off while raised.
extern float EnablePrecullingSpeed;  // metres per second
extern bool Key_Enable_PixelCull;
// Switches the preculler mode between 1 and 0; true when it is now 1.
bool TogglePreculling();
// Inverts pixel culling; its new value.
bool TogglePixelCulling();

// Debug figures.
extern int CurrentZoneNumber;      // drivable section under player 1's camera, -1 for none
extern int ScenerySectionToBlink;  // 0 for none
// Scenery draw records made since the debug statistics last read them.
extern int gNumberOfObjectRendered;
// Set, stuffing the first culled view counts its draw records that have a
// solid and their polygons into SceneryCullingStats.
struct SceneryCullingStatistics {
    int NumDrawRecords = 0;
    int NumPolygons = 0;
};
extern bool RecordCullingStats;
extern SceneryCullingStatistics SceneryCullingStats;

// The scenery's debug drawing, after the scenery is stuffed: nothing in this build.
void DoSceneryDebug();

// Set while the scenery or a smackable prop is being handed to a view.
extern bool bInStuffScenery;
extern bool bInStuffSmackable;
