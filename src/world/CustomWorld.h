// The world takeover: the race leader's marks painted over the track. Scenery
// instances flagged as customisable carry a takeover record (a stretch of the
// lap and an effect). Walls are wiped with the leader's texture as the leader
// drives past; posters pop the leader's logo when the leader reaches them; the
// road takes the leader's colour once the lead has been held long enough. In
// the front end the same contexts preview a chosen wall texture and logo.
// Every update computes the values the renderer reads from each instance's
// context when it draws it.
#pragma once

#include <vector>

#include "attrib/Instance.h"
#include "core/containers/QxSTLAllocator.h"
#include "core/containers/XMap.h"
#include "core/memory/MemCategory.h"
#include "core/math/bVector.h"
#include "world/CTKManager.h"

struct bChunk;
struct SceneryInstance;
struct TextureInfo;
class GRacerInfo;

// A takeover record as stored in the track's takeover chunk (after its key).
struct CTKHooData {
    float trackPercentStart;  // start of the stretch, as a fraction of a lap
    float trackPercentEnd;
    float animSpeedMult;
    unsigned int maskTexHash;  // 0: the default mask
    unsigned int animEffect;   // 0 wall, 1 poster on every lap, else poster on the last lap
};
static_assert(sizeof(CTKHooData) == 20);

// What the renderer reads for one customised instance.
struct CustomWorldContext {
    CTKHooData* ctkData;
    int racerId;  // -1 none; in the front end 1 = a new texture was requested
    float life;
    float progStart;
    float progEnd;
    TextureInfo* texInfoMask;
    TextureInfo* currDecal;
    TextureInfo* prevDecal;
    bVector2 currDecalOffset;
    bVector2 prevDecalOffset;

    void Init();
    void Reset();
    // The current picture becomes the background of the next wipe.
    void ChangeRacer(int id);
};

struct SceneryCustom {
    CustomWorldContext Context;
    SceneryInstance* Instance;
};

// A racer texture not looked up yet.
inline TextureInfo* UnresolvedTexture() { return reinterpret_cast<TextureInfo*>(~static_cast<unsigned long>(0)); }

// The poster reveal curve.
extern const float PosterPos[5];
extern bool EnableCustomWorld;
extern bool forceDecals;
extern int forceRacerId;
extern float twkPosterAnimScale;
extern float twkDistanceOffset;
extern float twkPosterOffset;
extern float twkForcedGlowSize;

class CustomWorld {
public:
    static constexpr int kMaxRacers = 8;
    typedef std::vector<SceneryCustom*, xcore::qxstl_std_allocator<SceneryCustom*, _kCategoryIndex_Render, 0>>
        CustomList;

    static CustomWorld* Instance();

    // Copies the chunk's records into the record map (a later key wins).
    void LoadCTKChunk(bChunk* chunk);
    SceneryCustom* AllocSceneryCustom(SceneryInstance* instance);
    void FreeSceneryCustoms();
    void Reset();
    void Restart();
    void UpdateGame(float dt);
    void UpdateFrontEnd();
    void SetFrontEndWallTex(unsigned int hash, bool show);
    void SetFrontEndLogoTex(unsigned int hash, bool show);
    void UnloadPrevDecal();
    void UpdatePoster(CustomWorldContext& context, float dt);
    void UpdateOwnItWallLogoTextures(int racerIndex);
    unsigned int GetCarPresetCustomPaintColor(GRacerInfo* racerInfo);
    int GetPresetCarCount() const;
    const char* SetPresetCar(int n);

    xcore::xmap<unsigned int, CTKHooData, _kCategoryIndex_Render, 0> mCTKHooDataMap;
    CustomList mSceneryCustoms;
    CustomList mPosterSceneryCustoms;
    Attrib::Instance mAttrib;
    int mCurrentFirstRacer;
    float mLifeRoadColor;
    float mPrevRacerLapPctStart;
    float mPrevRacerLapPctEnd;
    float mPosterPrevRacerLapPct;
    float mPrevRacerDistance;
    float mRaceDistanceOffset;
    float mRaceLapDistance;
    float mRacePctStart;
    float mRacePctEnd;
    float mLapLength;
    int mFirstToCheck;
    int mFirstToCheckPoster;
    TextureInfo* mFEWallTex;
    TextureInfo* mPrevFEWallTex;
    TextureInfo* mFELogoTex;
    TextureInfo* mOwnItWallTex[kMaxRacers];
    TextureInfo* mOwnItWallLogoTex[kMaxRacers];
    bool mIsPainting;
    unsigned int mRacerRoadColors[kMaxRacers];
    unsigned char mValidColors;

private:
    CustomWorld();
    void SetUpRace();
    void WallPass(int leader, float dist);
    void PosterPass(int leader, float dist, float dt);
    float LeaderColorDelay() const;
    float LapDecalOffsetX() const;

    CTK::TickClock mFEClock;
};

// The takeover chunk (0x0003B780): its records go into the record map.
int CTKDataLoader(bChunk* chunk);
int CTKDataUnLoader(bChunk* chunk);

// The takeover colour of the palette a car part names ("plt_" and the name;
// the name is cut to fit), or 0 when there is none.
unsigned int GetPaletteTakeoverColor(const char* paletteName);

// Debug commands, bound in the takeover keyboard mode.
bool Kybd_ToggleOverrideMode();
bool Kybd_ChangePattern();
bool Kybd_SpMin();
bool Kybd_SpMax();
bool Kybd_DlMin();
bool Kybd_DlMax();
void CTKSp(bool up);
void CTKDl(bool up);
// Binds the debug commands to O, P, J, K, N and M.
void CustomWorld_AddKeyboardFunctions();
