// The world takeover singleton: records, contexts, resets and the front-end
// preview. The in-race passes are in CustomWorldRace.cpp.
#include "world/CustomWorld.h"

#include <cstring>

#include "core/Korb.hpp"
#include "core/chunk/bChunk.h"
#include "core/chunk/bChunkLoader.h"
#include "core/memory/MemoryOperators.h"
#include "host/os/OSTime.h"
#include "render/RenderFrameServices.h"
#include "render/TextureInfo.h"
#include "world/ScenerySection.h"
#include "world/WorldUnitTables.h"

namespace {
// Keeps the takeover records by scenery GUID, builds a drawing context for each scenery instance
// that has a record, and animates those contexts in the front end. Records must be loaded before
// AllocSceneryCustom looks them up, and the contexts then point into the record map. Walls and
// posters live in separate lists because they animate differently. The SetFrontEnd calls only mark
// contexts with racer 1; UpdateFrontEnd turns that mark into racer 0 and runs the wipe or reveal.
constexpr unsigned int kCTKChunkID = 0x0003B780u;
// A 4-byte key followed by the 20 bytes of CTKHooData.
constexpr int kCTKRecordSize = 24;
}  // namespace

bChunkLoader bChunkLoaderCTKData(kCTKChunkID, CTKDataLoader, CTKDataUnLoader);

// The reveal overshoots to 0.95, dips to 0.6 and returns. The last entry doubles as the mark of a
// finished poster in UpdatePoster and PosterPass.
const float PosterPos[5] = {0.0f, 0.45f, 0.95f, 0.6f, 0.95f};
bool EnableCustomWorld = true;
bool forceDecals = false;
int forceRacerId = 0;
float twkPosterAnimScale = 2.5f;
float twkDistanceOffset = 28.0f;
float twkPosterOffset = 20.0f;
float twkForcedGlowSize = 6.0f;

void CustomWorldContext::Init()
{
    texInfoMask = GetTextureInfo(hashTransition, 1, 0);
    bAssertMsg(texInfoMask != nullptr, "CustomWorldContext texInfoMask is invalid!");
    Reset();
}

void CustomWorldContext::Reset()
{
    currDecal = GetTextureInfo(hashPattern00, 1, 0);
    bAssertMsg(currDecal != nullptr, "CustomWorldContext currDecal is invalid!");
    currDecalOffset = bVector2(0.0f, 0.0f);
    // Must follow the two assignments above: ChangeRacer copies the current picture and offset
    // into the previous ones, so both end up neutral.
    ChangeRacer(-1);
}

// Callers set the new currDecal after this call; set earlier, it would become its own background.
// Without a new texture the old picture simply stays.
void CustomWorldContext::ChangeRacer(int id)
{
    racerId = id;
    prevDecal = currDecal;
    prevDecalOffset = currDecalOffset;
    life = 0.0f;
    progStart = 0.0f;
    progEnd = 0.0f;
}

CustomWorld* CustomWorld::Instance()
{
    static CustomWorld sInstance;
    return &sInstance;
}

CustomWorld::CustomWorld()
    : mAttrib(Attrib::FindCollection(Attrib::StringToKey("colortake"), Attrib::StringToKey("default")), 0),
      mCurrentFirstRacer(-1), mLifeRoadColor(0.0f), mPrevRacerLapPctStart(0.0f), mPrevRacerLapPctEnd(0.0f),
      mPosterPrevRacerLapPct(0.0f), mPrevRacerDistance(0.0f), mRaceDistanceOffset(-1.0f), mRaceLapDistance(0.0f),
      mRacePctStart(0.0f), mRacePctEnd(0.0f), mLapLength(0.0f), mFirstToCheck(0), mFirstToCheckPoster(0),
      mFEWallTex(nullptr), mPrevFEWallTex(nullptr), mFELogoTex(nullptr), mIsPainting(false), mRacerRoadColors(),
      mValidColors(0)
{
    // Fills the two owner texture arrays, which the initialiser list leaves out.
    Reset();
}

void CustomWorld::LoadCTKChunk(bChunk* chunk)
{
    // Records are packed at 4-byte steps from the payload; a remainder that
    // cannot hold a whole record is ignored.
    const char* data = chunk->GetData();
    // Whole records only: 50 bytes give 2.
    const int count = chunk->GetSize() > 0 ? chunk->GetSize() / kCTKRecordSize : 0;
    for (int i = 0; i < count; ++i) {
        const char* record = data + i * kCTKRecordSize;
        unsigned int key;
        CTKHooData hoo;
        std::memcpy(&key, record, sizeof(key));
        std::memcpy(&hoo, record + 4, sizeof(hoo));
        mCTKHooDataMap[key] = hoo;
    }
}

int CTKDataLoader(bChunk* chunk)
{
    if (chunk->GetID() != kCTKChunkID) return 0;
    CustomWorld::Instance()->LoadCTKChunk(chunk);
    return 1;
}

// The copied records stay in the map until FreeSceneryCustoms clears it.
int CTKDataUnLoader(bChunk* chunk) { return chunk->GetID() == kCTKChunkID ? 1 : 0; }

// Returns null for an instance without a record. The lists own the result, which
// FreeSceneryCustoms deletes.
SceneryCustom* CustomWorld::AllocSceneryCustom(SceneryInstance* instance)
{
    bAssertMsg(instance != nullptr, "sceneryInstance != NULL");
    auto found = mCTKHooDataMap.find(instance->SceneryGUID);
    if (found == mCTKHooDataMap.end()) return nullptr;
    SceneryCustom* custom = new (kMemCategory_Render, "CustomWorld SceneryCustom", 0) SceneryCustom;
    custom->Context.Init();
    custom->Instance = instance;
    // Points into the map, so the entry has to outlive the context.
    custom->Context.ctkData = &found->second;
    if (found->second.animEffect == 0) {
        mSceneryCustoms.push_back(custom);
    } else {
        mPosterSceneryCustoms.push_back(custom);
    }
    if (found->second.maskTexHash != 0) {
        // A mask that is not found leaves the default one set by Init.
        if (TextureInfo* mask = GetTextureInfo(found->second.maskTexHash, 0, 0)) custom->Context.texInfoMask = mask;
    }
    return custom;
}

void CustomWorld::FreeSceneryCustoms()
{
    for (SceneryCustom* custom : mSceneryCustoms) delete custom;
    for (SceneryCustom* custom : mPosterSceneryCustoms) delete custom;
    mSceneryCustoms.clear();
    mPosterSceneryCustoms.clear();
    mCTKHooDataMap.clear();
    Reset();
}

void CustomWorld::Reset()
{
    for (int i = 0; i < kMaxRacers; ++i) {
        mOwnItWallTex[i] = UnresolvedTexture();
        mOwnItWallLogoTex[i] = UnresolvedTexture();
    }
    mValidColors = 0;
    // A negative offset tells UpdateGame that the race still has to be set up.
    mRaceDistanceOffset = -1.0f;
}

// Clears progress only; resolved textures, cached colours and the race set-up stay, as Reset
// handles those.
void CustomWorld::Restart()
{
    for (SceneryCustom* custom : mSceneryCustoms) custom->Context.Reset();
    for (SceneryCustom* custom : mPosterSceneryCustoms) custom->Context.Reset();
    mCurrentFirstRacer = -1;
    mLifeRoadColor = 0.0f;
    mFirstToCheck = 0;
    mFirstToCheckPoster = 0;
    mPrevRacerLapPctStart = 0.0f;
    mPrevRacerLapPctEnd = 0.0f;
    mPosterPrevRacerLapPct = 0.0f;
    mPrevRacerDistance = 0.0f;
    mIsPainting = false;
}

void CustomWorld::UnloadPrevDecal()
{
    if (mPrevFEWallTex == nullptr) return;
    eUnloadStreamingTexture(&mPrevFEWallTex->NameHash, 1);
    mPrevFEWallTex = nullptr;
}

// Advances one reveal by its life. With the default scale and a speed of 1, life 0.1 gives a =
// 0.25 and 5a = 1.25, so a quarter of the way from 0.45 to 0.95: 0.575. The reveal ends at 5a = 4,
// after 0.32 s.
void CustomWorld::UpdatePoster(CustomWorldContext& context, float dt)
{
    if (!(context.progStart < PosterPos[4]) || context.racerId == -1) return;
    const float a = context.life * twkPosterAnimScale * context.ctkData->animSpeedMult;
    context.life += dt;
    int k = static_cast<int>(5.0f * a);
    if (k < 0) k = 0;
    if (k > 4) k = 4;
    // Entry 4 has no successor to blend with. Setting progEnd here is what PosterPass tests for a
    // finished poster.
    if (k == 4) {
        context.progStart = PosterPos[4];
        context.progEnd = PosterPos[4];
        return;
    }
    float r = 5.0f * a - static_cast<float>(k);
    if (r < 0.0f) r = 0.0f;
    if (r > 1.0f) r = 1.0f;
    context.progStart = (1.0f - r) * PosterPos[k] + r * PosterPos[k + 1];
}

void CustomWorld::UpdateFrontEnd()
{
    if (!EnableCustomWorld) return;
    float dt = mFEClock.Step(OSGetTick());
    if (dt < 0.0f) dt = 0.0f;
    // The cap keeps a long gap between updates from jumping the wipe ahead.
    if (dt > 0.025f) dt = 0.025f;
    const float rate = 0.75f * dt;

    TextureInfo* toUnload = nullptr;
    for (SceneryCustom* custom : mSceneryCustoms) {
        CustomWorldContext& c = custom->Context;
        if (c.racerId == 1) {
            if (c.currDecal != nullptr && c.currDecal->NameHash != hashPattern00 && c.currDecal != mFEWallTex) {
                // The old picture is still the background of the coming wipe, so it is noted here
                // and not unloaded yet.
                toUnload = c.currDecal;
            }
            c.ChangeRacer(0);
            // Gives the wipe a band 0.18 wide; both ends then move by the same step until progEnd
            // stops at 1.
            c.progEnd = 0.18f;
            if (mFEWallTex != nullptr) c.currDecal = mFEWallTex;
        }
        if (c.racerId == -1) continue;
        if (c.progStart < 1.0f) {
            const float step = rate * c.ctkData->animSpeedMult;
            c.progStart = c.progStart + step < 1.0f ? c.progStart + step : 1.0f;
            c.progEnd = c.progEnd + step < 1.0f ? c.progEnd + step : 1.0f;
        }
        if (c.progStart >= 1.0f && c.prevDecal != c.currDecal) {
            UnloadPrevDecal();
            // Equal decals keep this branch from running again until the next change.
            c.prevDecal = c.currDecal;
        }
    }
    if (toUnload != nullptr) {
        // mPrevFEWallTex holds a single texture, so one still waiting there is released first.
        UnloadPrevDecal();
        mPrevFEWallTex = toUnload;
    }
    for (SceneryCustom* custom : mPosterSceneryCustoms) {
        CustomWorldContext& c = custom->Context;
        if (c.racerId == 1) {
            c.ChangeRacer(0);
            if (mFELogoTex != nullptr) c.currDecal = mFELogoTex;
        }
        UpdatePoster(c, dt);
    }
}

void CustomWorld::SetFrontEndWallTex(unsigned int hash, bool show)
{
    if (show) {
        mFEWallTex = GetTextureInfo(hash, 1, 0);
        for (SceneryCustom* custom : mSceneryCustoms) custom->Context.racerId = 1;
        return;
    }
    UnloadPrevDecal();
    TextureInfo* neutral = GetTextureInfo(hashPattern00, 1, 0);
    for (SceneryCustom* custom : mSceneryCustoms) {
        custom->Context.currDecal = neutral;
        custom->Context.prevDecal = neutral;
    }
}

void CustomWorld::SetFrontEndLogoTex(unsigned int hash, bool show)
{
    if (show) {
        mFELogoTex = GetTextureInfo(hash, 1, 0);
        for (SceneryCustom* custom : mPosterSceneryCustoms) custom->Context.racerId = 1;
        return;
    }
    TextureInfo* neutral = GetTextureInfo(hashPattern00, 1, 0);
    for (SceneryCustom* custom : mPosterSceneryCustoms) {
        CustomWorldContext& c = custom->Context;
        // Posters showing another logo are left alone.
        if (c.currDecal == nullptr || c.currDecal->NameHash != hash) continue;
        c.progStart = 0.0f;
        c.currDecal = neutral;
        c.prevDecal = neutral;
        c.racerId = -1;
    }
}
