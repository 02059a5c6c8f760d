// Scenery culling: sections per view, the box-tree walk, preculler and
// screen-size tests, and the hand-over of the draw records to the views.
#include "world/SceneryCulling.h"

#include <cmath>

#include "camera/Camera.h"
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "render/CinematicTuning.h"
#include "render/RenderFrameServices.h"
#include "render/View.h"
#include "render/eModel.h"
#include "world/CustomWorld.h"
#include "world/PrecullerBooBoo.h"
#include "world/ScenerySection.h"
#include "world/ScenerySectionNumbers.h"
#include "world/VisibleSectionManager.h"

// Chooses the scenery instances each view draws, then hands them to that view. Init points a cull
// object at the start of one static record table, SetupSceneryCullInfo registers views, and
// DoCulling takes them in order through CullView, TreeCull and DrawAScenery, each view appending
// its records after those of the view before. StuffScenery later walks one view's stretch and
// renders it. That order is required, because stuffing relies on the record range that culling
// stores in the view's cull info. The switches and counters here are globals shared by all cull
// objects.
int PrecullerMode = 1;
// 40 mph comes to about 17.9 metres per second, the unit of the camera velocity it is compared
// with in mode 3.
float EnablePrecullingSpeed = 40.0f * 0.44704f;  // 40 mph
bool Key_Enable_PixelCull = true;
int CurrentZoneNumber = -1;
int ScenerySectionToBlink = 0;
bool bInStuffScenery = false;
int gNumberOfObjectRendered = 0;
bool RecordCullingStats = false;
SceneryCullingStatistics SceneryCullingStats;

void DoSceneryDebug() {}
bool bInStuffSmackable = false;

SceneryDrawInfo* GrandSceneryCullInfo::SceneryDrawInfoTable = nullptr;

namespace {

constexpr int kMaxSectionsToDraw = 128;
constexpr int kMaxTreeStack = 64;
constexpr float kPixelRadiusMargin = 3.0f;
constexpr float kMinPixelSize = 15.0f;
constexpr float kSplitScreenLodSize = 34.0f;
constexpr float kFullDetailSize = 26.0f;

constexpr unsigned int kInstanceUsesOwnPosition = 0x10000000u;  // also: a smackable prop
constexpr unsigned int kInstanceNoTransform = 0x400u;
constexpr unsigned int kInstanceRenderFlag = 0x10000u;
// Shifted left by the view's distance from EVIEW_PLAYER1: a distance of 2 tests 0x04000000.
constexpr unsigned int kInstanceHiddenInView1 = 0x01000000u;

// Relies on the order of the view modes: EVIEWMODE_TWOH and every mode after it count as split
// screen.
bool IsSplitScreen() { return ViewMode::GetCurrent() >= EVIEWMODE_TWOH; }

// Adds the section when absent (at count mod max), blanks it when present.
void ToggleIsInTable(short* list, int* count, int max, int value)
{
    const int index = IsInTable(list, *count, value);
    if (index >= 0) {
        // Blanking keeps the other entries and the count in place; CullView skips negative
        // numbers.
        list[index] = -1;
        return;
    }
    // With a full list of 128 the index is 128 % 128 = 0, so the new value replaces the first
    // entry and the count stays at 128.
    list[*count % max] = static_cast<short>(value);
    if (*count < max) ++*count;
}

// Appends a loaded section; false once the list is full.
bool AddLoadedSection(short* list, int* count, int max, int section_number)
{
    // A section that is not loaded is no reason to stop, so it reports success and the caller goes
    // on to the next number.
    if (section_number < 0 || GetScenerySectionHeader(section_number) == nullptr) return true;
    if (*count >= max) return false;
    list[(*count)++] = static_cast<short>(section_number);
    return true;
}

// Without a drivable section under the camera, lists the loaded sections whose sub-number is below
// 10; otherwise the loaded ones of a fixed range, followed by those the drivable section names as
// visible.
int FillSections(short* list, int max, const DrivableScenerySection* drivable)
{
    int count = 0;
    if (drivable == nullptr) {
        for (ScenerySectionHeader* h = ScenerySectionHeaderList.GetHead(); h != ScenerySectionHeaderList.EndOfList();
             h = h->GetNext()) {
            if (GetScenerySectionSubNumber(h->SectionNumber) < 10 && !AddLoadedSection(list, &count, max, h->SectionNumber))
                break;
        }
        return count;
    }
    // These 100 numbers go first, so even if all are loaded a list of 128 has 28 places left for
    // the visible sections.
    for (int n = 2600; n <= 2699; ++n)
        if (!AddLoadedSection(list, &count, max, n)) return count;
    // The stored count is capped at the array's size so that the loop cannot read past
    // VisibleSections.
    const int visible = drivable->NumVisibleSections < DrivableScenerySection::kMaxVisibleSections
                            ? drivable->NumVisibleSections
                            : DrivableScenerySection::kMaxVisibleSections;
    for (int i = 0; i < visible; ++i)
        if (!AddLoadedSection(list, &count, max, drivable->VisibleSections[i])) break;
    return count;
}

}  // namespace

bool TogglePreculling()
{
    // From mode 2 or 3 the first toggle goes to 1, not to 0.
    PrecullerMode = PrecullerMode == 1 ? 0 : 1;
    return PrecullerMode == 1;
}

bool TogglePixelCulling() { return Key_Enable_PixelCull = !Key_Enable_PixelCull; }

int IsInTable(const short* list, int count, int value)
{
    for (int i = 0; i < count; ++i)
        if (list[i] == value) return i;
    return -1;
}

float InlinedViewGetPixelSize(const SceneryCullInfo* cull_info, const bVector3* point, float radius)
{
    bVector3 d;
    bSub(&d, point, &cull_info->Position);
    // The sphere counts as behind only when all of it lies behind the camera's plane, which
    // assumes a forward axis of unit length.
    if (bDot(&d, &cull_info->Direction) < -radius) return 0.0f;
    // Distance from the camera to the nearest point of the sphere; negative when the camera is
    // inside it.
    const float e = std::sqrt(bDot(&d, &d)) - radius;
    // Capped at H once that distance is no more than the radius, which also avoids dividing by
    // zero or a negative number. With H 400 and radius 5, a centre 25 away gives 5 * 400 / 20 =
    // 100, and one 8 away gives 400.
    return e > radius ? radius * cull_info->H / e : cull_info->H;
}

void GrandSceneryCullInfo::Init()
{
    // The table is static and allocated once, so building a cull object each frame costs no
    // allocation, but two objects in use together would overwrite each other's records.
    if (SceneryDrawInfoTable == nullptr)
        SceneryDrawInfoTable =
            new (kMemCategory_Render, "SceneryDrawInfoTable", 0) SceneryDrawInfo[kNumSceneryDrawInfos];
    NumCullInfos = 0;
    pFirstDrawInfo = pCurrentDrawInfo = SceneryDrawInfoTable;
    pTopDrawInfo = SceneryDrawInfoTable + kNumSceneryDrawInfos - 1;
}

void GrandSceneryCullInfo::SetupSceneryCullInfo(eView* view, int flags)
{
    // A view refused here gets no cull info, so StuffScenery finds none for it and draws nothing.
    if (NumCullInfos >= MAX_SCENERY_CULL_INFOS) {
        bWarningFail("NumCullInfos < MAX_SCENERY_CULL_INFOS", KORB_FILE, __LINE__);
        return;
    }
    SceneryCullInfo& info = SceneryCullInfos[NumCullInfos++];
    info = SceneryCullInfo{};
    info.pView = view;
    // Bits set here drop instances in DrawAScenery's flag test; the ones below depend on the kind
    // of view, split screen and racing.
    info.ExcludeFlags = flags | 0x18;
    if (view->ID >= EVIEW_PLAYER1 && view->ID <= EVIEW_PLAYER4) info.ExcludeFlags |= 0x8002;
    if (IsSplitScreen()) info.ExcludeFlags |= 0x1;
    if (GRaceStatus::fObj != nullptr && GRaceStatus::fObj->mPlayMode == kPlayMode_Racing) info.ExcludeFlags |= 0x4;
    info.PrecullerSectionNumber = -1;
}

void GrandSceneryCullInfo::DecidePreculling(SceneryCullInfo* info)
{
    bool on = false;
    switch (PrecullerMode) {
        case 1: on = true; break;
        // Off for the first 15 frames of every 61, then on for 46.
        case 2: on = TimeManager::RealTimeFrames % 61 >= 15; break;
        case 3: {
            const Camera* camera = info->pView->pCamera;
            if (camera == nullptr) break;
            const bVector3& v = camera->VelocityKey.Position;
            on = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z) >= EnablePrecullingSpeed;
            break;
        }
        default: break;
    }
    // Mode 2 keeps blinking whatever the counter says, while the position check below applies to
    // every mode.
    if (DisablePrecullerCounter > 0 && PrecullerMode != 2) on = false;
    if (gPrecullerBooBooManager.IsSet(&info->Position)) on = false;
    // Uses the position DoCulling has just copied from the camera, so it must run after that copy.
    info->PrecullerSectionNumber = on ? GetPrecullerSectionNumber(info->Position.x, info->Position.y) : -1;
}

void GrandSceneryCullInfo::DoCulling()
{
    pFirstDrawInfo = pCurrentDrawInfo = SceneryDrawInfoTable;
    pTopDrawInfo = SceneryDrawInfoTable + kNumSceneryDrawInfos - 1;
    for (int i = 0; i < NumCullInfos; ++i) {
        SceneryCullInfo* info = &SceneryCullInfos[i];
        const Camera* camera = info->pView->pCamera;
        if (camera != nullptr) {
            info->Position = camera->CurrentKey.Position;
            info->Direction = camera->CurrentKey.Direction;
        }
        info->H = info->pView->H;
        DecidePreculling(info);
    }
    for (int i = 0; i < NumCullInfos; ++i) {
        SceneryCullInfo* info = &SceneryCullInfos[i];
        // Each view starts where the last one stopped and all share the same end. If the first
        // view makes 1500 records, the second starts at index 1500 with 4500 left, so views set up
        // early have first call on the space.
        info->pFirstDrawInfo = info->pCurrentDrawInfo = pCurrentDrawInfo;
        info->pTopDrawInfo = pTopDrawInfo;
        CullView(info);
        pCurrentDrawInfo = info->pCurrentDrawInfo;
    }
}

void GrandSceneryCullInfo::CullView(SceneryCullInfo* cull_info)
{
    short sections[kMaxSectionsToDraw];
    const int count = WhatSectionsShouldWeDraw(sections, kMaxSectionsToDraw, cull_info);
    for (int i = 0; i < count; ++i) {
        if (sections[i] < 0) continue;
        ScenerySectionHeader* header = GetScenerySectionHeader(sections[i]);
        // TreeCull reads node 0 without checking, so a section needs a table with at least one
        // node.
        if (header != nullptr && header->SceneryTreeNodeTable != nullptr && header->NumSceneryTreeNodes > 0)
            header->TreeCull(cull_info);
    }
}

int GrandSceneryCullInfo::WhatSectionsShouldWeDraw(short* list, int max, SceneryCullInfo* cull_info)
{
    DrivableScenerySection* drivable = TheVisibleSectionManager.FindDrivableSection(&cull_info->Position);
    int count = FillSections(list, max, drivable);
    // The zone number and the blinking follow player 1's view; other views leave both alone.
    if (cull_info->pView->ID == EVIEW_PLAYER1) {
        CurrentZoneNumber = drivable != nullptr ? drivable->SectionNumber : -1;
        // The toggle applies in every second run of five frames, so a listed section vanishes and
        // an unlisted one appears during frames 5 to 9, 15 to 19 and so on.
        if (ScenerySectionToBlink != 0 && ((TimeManager::RealTimeFrames / 5) & 1) != 0) {
            ToggleIsInTable(list, &count, max, ScenerySectionToBlink);
            if (IsScenerySectionDrivable(ScenerySectionToBlink))
                ToggleIsInTable(list, &count, max, GetLODScenerySectionNumber(ScenerySectionToBlink));
        }
    }
    if (count >= max) bReleasePrintf("\"Too many section visible\n\"");
    return count;
}

// Walks the box tree with an explicit stack instead of recursion. State 0 is outside the view, 1
// partly inside and 2 wholly inside.
void ScenerySectionHeader::TreeCull(SceneryCullInfo* cull_info)
{
    struct Pending {
        int node;
        int state;
    };
    Pending stack[kMaxTreeStack];
    int depth = 0;
    // The root starts as partly inside, which forces its box to be tested.
    stack[depth++] = {0, 1};
    while (depth > 0) {
        const Pending pending = stack[--depth];
        const SceneryTreeNode& node = SceneryTreeNodeTable[pending.node];
        int state = pending.state;
        // Children of a box wholly inside inherit state 2 and skip the test, since their boxes lie
        // within it.
        if (state == 1) {
            const bVector3 min(node.BBoxMin[0], node.BBoxMin[1], node.BBoxMin[2]);
            const bVector3 max(node.BBoxMax[0], node.BBoxMax[1], node.BBoxMax[2]);
            state = cull_info->pView->GetVisibleState(&min, &max, nullptr);
        }
        if (state == 0) continue;
        for (int c = 0; c < node.NumChildren; ++c) {
            // Zero or more is an instance number; a negative code is a negated node index, so -7
            // leads to node 7. Node 0 is the root and cannot be named as a child.
            const int code = node.ChildCodes[c];
            if (code >= 0) {
                DrawAScenery(code, cull_info, state);
            } else if (depth < kMaxTreeStack) {
                stack[depth++] = {-code, state};
            } else {
                // The child that does not fit is dropped with everything beneath it; the rest of
                // the walk goes on.
                bWarningFail("depth < kMaxTreeStack", KORB_FILE, __LINE__);
            }
        }
    }
}

void ScenerySectionHeader::DrawAScenery(int instance_number, SceneryCullInfo* cull_info, int state)
{
    SceneryInstance* instance = &pSceneryInstance[instance_number];
    const SceneryInfo& info = pSceneryInfo[instance->SceneryInfoNumber];
    // Takeover instances are drawn whatever the camera cell or size says.
    const bool custom_visible = instance->Custom != nullptr;

    if (!custom_visible && cull_info->PrecullerSectionNumber >= 0 && PrecullerInfoTable != nullptr) {
        const int p = cull_info->PrecullerSectionNumber;
        const tPrecullerInfo& bits = PrecullerInfoTable[instance->PrecullerInfoIndex];
        // A set bit means hidden from that camera cell. Cell 21 is tested in byte 2, bit 5.
        if ((bits.VisibilityBits[p >> 3] & (1u << (p & 7))) != 0) return;
    }

    const float* at = (instance->InstanceFlags & kInstanceUsesOwnPosition) != 0 ? instance->Position : info.Center;
    const bVector3 point(at[0], at[1], at[2]);
    // The margin enlarges the sphere, so small instances pass the size tests a little sooner than
    // their own radius would allow.
    const float size = InlinedViewGetPixelSize(cull_info, &point, info.Radius + kPixelRadiusMargin);
    if (Key_Enable_PixelCull && size <= kMinPixelSize && !custom_visible) return;

    // The low byte takes part, with bits 6 and 7 inverted: those two exclude an instance when
    // clear, the others when set. Flags 0x41 become 0x81, which passes exclusions of 0x1A but is
    // dropped once split screen adds 0x1.
    if ((((instance->InstanceFlags & 0xFF) ^ 0xC0) & static_cast<unsigned int>(cull_info->ExcludeFlags)) != 0) return;

    eModel* model;
    // At size 30 a single view takes pModel[0] and a split-screen view draws nothing; from 34 up
    // split screen takes pModel[2].
    if (IsSplitScreen())
        model = size >= kSplitScreenLodSize ? info.pModel[2] : nullptr;
    else
        model = size >= kFullDetailSize ? info.pModel[0] : info.pModel[2];
    // The top pointer is itself a usable record, hence the greater-than test. Once the table is
    // full, further instances are left out without a warning.
    if (model == nullptr || cull_info->pCurrentDrawInfo > cull_info->pTopDrawInfo) return;

    SceneryDrawInfo* record = cull_info->pCurrentDrawInfo++;
    // Packing the state into the two low bits needs models aligned to at least four bytes;
    // GetModel masks the bits off again.
    record->pModel = reinterpret_cast<uintptr_t>(model) | static_cast<uintptr_t>(state);
    record->SceneryInst = instance;
    ++gNumberOfObjectRendered;
}

void GrandSceneryCullInfo::StuffScenery(eView* view, int /*pass*/)
{
    SceneryCullInfo* info = nullptr;
    for (int i = 0; i < NumCullInfos && info == nullptr; ++i)
        if (SceneryCullInfos[i].pView == view) info = &SceneryCullInfos[i];
    if (info == nullptr) return;
    const bool counting = RecordCullingStats && info == &SceneryCullInfos[0];
    // Starts the figures afresh each time the first view is stuffed, so they cover one call and do
    // not add up.
    if (counting) SceneryCullingStats = SceneryCullingStatistics();
    for (SceneryDrawInfo* record = info->pFirstDrawInfo; record < info->pCurrentDrawInfo; ++record) {
        eModel* model = record->GetModel();
        if (model->Solid == nullptr) continue;
        if (counting) {
            // Counted before the per-view hiding test below, so instances hidden from this view
            // are included.
            ++SceneryCullingStats.NumDrawRecords;
            SceneryCullingStats.NumPolygons += model->Solid->NumPolys;
        }
        const SceneryInstance* instance = record->SceneryInst;
        unsigned int flags = (instance->InstanceFlags & kInstanceRenderFlag) != 0 ? 0x40000u : 0u;
        if (record->GetVisibleState() == 2) flags |= 4;
        if (view->ID >= EVIEW_PLAYER1 && view->ID <= EVIEW_PLAYER4 &&
            (instance->InstanceFlags & (kInstanceHiddenInView1 << (view->ID - EVIEW_PLAYER1))) != 0)
            continue;
        bMatrix4 matrix;
        if ((instance->InstanceFlags & kInstanceNoTransform) != 0) {
            eIdentity(&matrix);
        } else {
            instance->GetRotation(&matrix);
            bFill(&matrix.v3, instance->Position[0], instance->Position[1], instance->Position[2], 1.0f);
        }
        const bool smackable = (instance->InstanceFlags & kInstanceUsesOwnPosition) != 0;
        // Set before each Render call so that code running inside it can tell scenery from
        // smackable props; both are cleared after the loop.
        bInStuffScenery = !smackable;
        bInStuffSmackable = smackable;
        // A takeover instance is drawn with its decals.
        CustomWorldContext* custom = instance->Custom != nullptr ? &instance->Custom->Context : nullptr;
        view->Render(model, &matrix, flags, nullptr, nullptr, nullptr, custom);
    }
    bInStuffScenery = false;
    bInStuffSmackable = false;
}
