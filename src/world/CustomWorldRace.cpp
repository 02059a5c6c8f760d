// The world takeover during a race: road colour, wall wipes following the
// leader, poster reveals, per-racer textures and colours, debug commands.
#include <cstdarg>
#include <cstdio>

#include "attrib/AttribSupport.h"
#include "cars/CarPartPack.h"
#include "cars/PresetCar.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "cars/VehicleRenderConn.h"
#include "attrib/Collection.h"
#include "core/Korb.hpp"
#include "render/Color.h"
#include "core/hash/UCrc32.h"
#include "devlink/ScreenPrintf.h"
#include "gameplay/GRaceStatus.h"
#include "main/SkipFEOverride.h"
#include "platform/input/KeyboardManager.h"
#include "render/RenderFrameServices.h"
#include "render/TextureInfo.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/CTKManager.h"
#include "world/CustomWorld.h"
#include "world/WorldUnitTables.h"

namespace {

// Paints the leader's progress onto the walls, posters and road. UpdateGame picks the leader,
// recolours the road, sets the race up on first use, resolves the leader's textures and then runs
// WallPass and PosterPass. Positions are counted in laps, so 2.25 is a quarter into the third lap.
// Both passes walk lists sorted by stretch start, and each resumes from a cursor and compares with
// the position of its previous run. Textures and road colours are cached per racer until
// CustomWorld::Reset.
constexpr unsigned int kLeaderColorDelayKey = 0x0F232B6Du;
constexpr unsigned int kLapDecalOffsetKey = 0x20BCFC28u;
constexpr unsigned int kTakeoverColorKey = 0x5200D04Au;
constexpr unsigned int kDefaultRoadColor = 0xFFFF3232u;

// Insertion sort by stretch start: the lists are short and keep their
// loading order among equal starts.
void SortByTrackPercent(CustomWorld::CustomList& list)
{
    for (size_t i = 1; i < list.size(); ++i) {
        SceneryCustom* moving = list[i];
        size_t j = i;
        while (j > 0 && list[j - 1]->Context.ctkData->trackPercentStart > moving->Context.ctkData->trackPercentStart) {
            list[j] = list[j - 1];
            --j;
        }
        list[j] = moving;
    }
}

// Channels are scaled to 0..1: 0xFFFF3232 becomes about (1, 0.196, 0.196, 1).
Color ColorFromARGB(unsigned int argb)
{
    return Color(static_cast<float>((argb >> 16) & 0xFF) / 255.0f, static_cast<float>((argb >> 8) & 0xFF) / 255.0f,
                 static_cast<float>(argb & 0xFF) / 255.0f, static_cast<float>(argb >> 24) / 255.0f);
}

}  // namespace

// Without the attribute the delay is 0, so a new leader's colour is taken as soon as any time has
// passed.
float CustomWorld::LeaderColorDelay() const
{
    const void* p = mAttrib.IsValid() ? mAttrib.GetAttributePointer(kLeaderColorDelayKey, 0) : nullptr;
    return p != nullptr ? *static_cast<const float*>(p) : 0.0f;
}

// Without the attribute the picture does not shift from lap to lap.
float CustomWorld::LapDecalOffsetX() const
{
    const void* p = mAttrib.IsValid() ? mAttrib.GetAttributePointer(kLapDecalOffsetKey, 0) : nullptr;
    return p != nullptr ? *static_cast<const float*>(p) : 0.0f;
}

void CustomWorld::UpdateGame(float dt)
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (!EnableCustomWorld || race == nullptr || !race->IsRaceTimeElapsing()) return;
    // WallPass raises this again when it places a wipe.
    mIsPainting = false;

    GRacerInfo* leader = nullptr;
    if (forceDecals) {
        if (forceRacerId >= 0 && forceRacerId < race->mRacerCount && forceRacerId < GRaceStatus::kMaxRacers) {
            leader = &race->mRacerInfo[forceRacerId];
        }
    } else {
        leader = race->GetRaceLeader();
    }
    if (leader == nullptr) {
        bAssertFailPrint("leader", KORB_FILE, __LINE__);
        return;
    }
    const int index = leader->mIndex;
    // The index addresses arrays of eight and the bits of the 8-bit mValidColors.
    if (index < 0 || index >= kMaxRacers) {
        bAssertFailPrint("leader->mIndex < 8", KORB_FILE, __LINE__);
        return;
    }

    mLifeRoadColor += dt;
    // The timer runs from the last road colour change, not from the change of lead. With a delay
    // of 3 s, a racer taking the lead 5 s after the last change recolours the road at once, while
    // one taking it after 1 s has to lead at the 3 s mark.
    if (index != mCurrentFirstRacer && mLifeRoadColor > LeaderColorDelay()) {
        mCurrentFirstRacer = index;
        mLifeRoadColor = 0.0f;
        CTK::Manager::instance()->roadMark().setColor(ColorFromARGB(GetCarPresetCustomPaintColor(leader)));
    }

    if (mSceneryCustoms.empty()) return;
    // Read before SetUpRace replaces the negative marker, since the start position below can only
    // be worked out once the offset and lap length are known.
    const bool setUp = mRaceDistanceOffset < 0.0f;
    if (setUp) SetUpRace();
    UpdateOwnItWallLogoTextures(index);

    GRacerInfo* source = leader;
    // Under the override the forced racer supplies the textures while the first racer entry
    // supplies the position.
    if (forceDecals && index != 0) source = &race->mRacerInfo[0];
    const float dist = source->mRaceDistanceCompleted + mRaceDistanceOffset + twkDistanceOffset;
    // Stretches that begin before this point are not painted on the first lap. With a start at
    // 0.014, a wall at 0.01 is passed over, but on the next lap it counts as 1.01 and is painted.
    if (setUp) mRacePctStart = dist / mLapLength;
    WallPass(index, dist);
    if (!mPosterSceneryCustoms.empty()) PosterPass(index, dist, dt);
}

void CustomWorld::SetUpRace()
{
    // Both passes stop at the first stretch ahead, which only works on sorted lists.
    SortByTrackPercent(mSceneryCustoms);
    SortByTrackPercent(mPosterSceneryCustoms);
    GRaceStatus* race = GRaceStatus::fObj;
    const GRaceParameters* parms = race->mRaceParms;
    mRaceDistanceOffset = parms != nullptr ? parms->GetCTKDistanceOffset() : 0.0f;
    mRaceLapDistance = parms != nullptr ? parms->GetCTKLapDistance() : 0.0f;
    mRacePctEnd = parms != nullptr ? static_cast<float>(parms->GetNumLaps()) : 0.0f;
    // A takeover lap distance replaces the race's own lap length when it is set.
    mLapLength = mRaceLapDistance > 0.0f ? mRaceLapDistance : race->fSubsequentLapLength;
}

// Moves each wall's wipe to match the leader's position, where p is the trailing edge of the band
// and pAhead the leading one. A wall's two progress values are equal when it is untouched (0, 0)
// or settled (1, 1).
void CustomWorld::WallPass(int leader, float dist)
{
    const float p = dist / mLapLength;
    // An unchanged position needs no work, except past the race end, where the pass goes on until
    // the cursor is back at the first wall.
    if (!(p != mPrevRacerLapPctStart || (p >= mRacePctEnd && mFirstToCheck != 0))) return;
    const int n = static_cast<int>(mSceneryCustoms.size());
    // The position moved backwards, so the scan starts over from the first wall.
    if (p < mPrevRacerLapPctStart) mFirstToCheck = 0;
    int lap = static_cast<int>(p);
    const bVector2 offset(LapDecalOffsetX() * (mRaceLapDistance > 0.0f ? 0.0f : static_cast<float>(lap)), 0.0f);
    int next = -1;
    bool found = false;
    int i = mFirstToCheck;
    // Just after the line the cursor may still be on walls of the lap before. With 40 walls,
    // cursor 35 and p = 2.05, lap becomes 1 and a wall at 0.95 is tested as 1.95; wrapping to wall
    // 0 brings lap back to 2.
    if (p < static_cast<float>(lap) + 0.2f && i > (3 * n) / 4) lap -= 1;
    const float pAhead = (dist + twkForcedGlowSize) / mLapLength;
    TextureInfo* wallTex = mOwnItWallTex[leader];

    do {
        CustomWorldContext& w = mSceneryCustoms[i]->Context;
        const float start = w.ctkData->trackPercentStart + static_cast<float>(lap);
        const float end = w.ctkData->trackPercentEnd + static_cast<float>(lap);
        bool active = true;
        // A wall in mid-wipe skips these tests, so it gets one more step even after p has passed
        // its end. That step takes progStart to 1 or more, and the next pass settles it.
        if (w.progStart == 0.0f || w.progStart >= 1.0f) {
            if (pAhead > end && p > end) {
                active = false;
                // The cursor moves over passed walls only until a live one turns up, so it never
                // skips a wall still being wiped.
                if (!found) next = (i + 1) % n;
                if (start > mPrevRacerLapPctEnd && mPrevRacerLapPctEnd > 0.0f) {
                    // The whole stretch went by within one update.
                    w.ChangeRacer(leader);
                    if (wallTex != nullptr && wallTex != UnresolvedTexture()) w.currDecal = wallTex;
                    w.currDecalOffset = offset;
                    // ChangeRacer left progStart at 0, so the two ends now differ and the block
                    // below settles the wall in this same pass.
                    w.progEnd = 1.0f;
                }
                if (w.racerId != -1 && w.progStart != w.progEnd) {
                    w.progStart = w.progEnd = 1.0f;
                    // The finished picture becomes the background for the next wipe.
                    w.prevDecal = w.currDecal;
                    w.prevDecalOffset = w.currDecalOffset;
                }
            } else if (pAhead <= end && pAhead < start) {
                break;  // this stretch and the rest lie ahead
            }
        }
        if (active && start >= mRacePctStart) {
            found = true;
            if (start < mRacePctEnd) {
                // Only a wall at rest changes hands. If the lead changes during a wipe, the wall
                // finishes in the picture it began with.
                if (w.racerId != leader && w.progStart == w.progEnd) {
                    w.ChangeRacer(leader);
                    if (wallTex != nullptr && wallTex != UnresolvedTexture()) w.currDecal = wallTex;
                }
                w.currDecalOffset = offset;
                // For a stretch from 2.10 to 2.20 with p = 2.15 and pAhead = 2.16 this gives 0.5
                // and 0.6. The values are not clamped: progStart is negative while only the glow
                // has reached the wall.
                w.progStart = (p - start) / (end - start);
                w.progEnd = (pAhead - start) / (end - start);
                mIsPainting = true;
            }
        }
        // Walls after the wrap belong to the next lap.
        if (++i == n) {
            i = 0;
            ++lap;
        }
    } while (i != mFirstToCheck);

    mPrevRacerLapPctStart = p;
    mPrevRacerLapPctEnd = pAhead;
    if (next != -1) mFirstToCheck = next;
}

// Starts a reveal when the leader crosses a poster's start and steps the reveals it visits.
// twkPosterOffset is added to the wall position, so a positive value triggers posters earlier than
// walls.
void CustomWorld::PosterPass(int leader, float dist, float dt)
{
    const float q = (dist + twkPosterOffset) / mLapLength;
    if (!(q != mPosterPrevRacerLapPct || (q > mRacePctEnd && mFirstToCheckPoster != 0))) return;
    const int m = static_cast<int>(mPosterSceneryCustoms.size());
    if (q < mPosterPrevRacerLapPct) mFirstToCheckPoster = 0;
    int lap = static_cast<int>(q);
    int next = -1;
    int i = mFirstToCheckPoster;
    if (q < static_cast<float>(lap) + 0.2f && i > (3 * m) / 4) lap -= 1;
    TextureInfo* logoTex = mOwnItWallLogoTex[leader];

    do {
        CustomWorldContext& s = mPosterSceneryCustoms[i]->Context;
        // An exact comparison works because UpdatePoster stores this very constant.
        const bool done = s.progEnd == PosterPos[4];
        if (done || s.progStart == 0.0f) {
            const float start = s.ctkData->trackPercentStart + static_cast<float>(lap);
            if (q < start) break;
            if (start < mRacePctEnd) {
                // Laps count from 0, so in a race of 3 laps the last one is lap 2.
                const bool lastLap = static_cast<float>(lap) == mRacePctEnd - 1.0f;
                // The start must lie between the previous position and this one. A previous
                // position of 0 means no earlier pass, so posters already behind do not all fire
                // at once.
                if (mPosterPrevRacerLapPct < start && mPosterPrevRacerLapPct > 0.0f &&
                    (s.ctkData->animEffect == 1 || lastLap)) {
                    // Puts life and both progress values back to 0, which also restarts a poster
                    // finished on an earlier lap.
                    s.ChangeRacer(leader);
                    if (logoTex != nullptr && logoTex != UnresolvedTexture()) s.currDecal = logoTex;
                } else if (done) {
                    next = (i + 1) % m;
                }
            }
        }
        UpdatePoster(s, dt);
        if (++i == m) {
            i = 0;
            ++lap;
        }
    } while (i != mFirstToCheckPoster);

    mPosterPrevRacerLapPct = q;
    if (next != -1) mFirstToCheckPoster = next;
}

namespace {
// The racer's simable; null when the race has no such racer or it has no car.
ISimable* RacerSimable(int racerIndex)
{
    GRaceStatus* race = GRaceStatus::fObj;
    if (race == nullptr || racerIndex < 0 || racerIndex >= race->mRacerCount || racerIndex >= GRaceStatus::kMaxRacers)
        return nullptr;
    return race->mRacerInfo[racerIndex].GetSimable();
}
}  // namespace

// Requires an index from 0 to 7, which UpdateGame has checked.
void CustomWorld::UpdateOwnItWallLogoTextures(int racerIndex)
{
    if (mOwnItWallTex[racerIndex] != UnresolvedTexture()) return;
    unsigned int wallHash = defaultCTKHash;
    unsigned int logoHash = defaultLogoHash;
    // The car's own composite takeover and logo textures, once its ride is described.
    const ISimable* simable = RacerSimable(racerIndex);
    const VehicleRenderConn* conn = simable != nullptr ? VehicleRenderConn::Find(simable->GetWorldID()) : nullptr;
    if (conn != nullptr && conn->mRideInfo != nullptr) {
        wallHash = conn->mRideInfo->mCompositeCTKHash;
        logoHash = conn->mRideInfo->mCompositeLogoHash;
    }
    // Even a null result replaces the unresolved marker, so the lookup runs once per racer until
    // Reset; the passes then keep the picture already on the wall.
    mOwnItWallTex[racerIndex] = GetTextureInfo(wallHash, 0, 0);
    mOwnItWallLogoTex[racerIndex] = GetTextureInfo(logoHash, 0, 0);
}

unsigned int GetPaletteTakeoverColor(const char* paletteName)
{
    if (paletteName == nullptr) return 0;
    char name[64];
    // The buffer leaves room for 59 characters of the name after the prefix.
    std::snprintf(name, sizeof(name), "plt_%s", paletteName);  // the part's text is data, never a format
    const Attrib::Collection* palette =
        Attrib::FindCollection(Attrib::StringToKey("color_palette"), stringhash32(name));
    if (palette == nullptr) return 0;
    const void* p = palette->GetData(kTakeoverColorKey, 0);
    return p != nullptr ? *static_cast<const unsigned int*>(p) : 0;
}

unsigned int CustomWorld::GetCarPresetCustomPaintColor(GRacerInfo* racerInfo)
{
    const int i = racerInfo->mIndex;
    // One bit per racer: racer 3 uses 0x08.
    if (mValidColors & (1u << i)) return mRacerRoadColors[i];
    // The palette is named by the part in the car's third attachment slot.
    const char* palette = nullptr;
    // Any link of this chain may be missing; palette then stays null and the default colour is
    // used.
    ISimable* simable = RacerSimable(i);
    const IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    const VehicleCustomizations* custom = vehicle != nullptr ? vehicle->GetCustomizations() : nullptr;
    const DBCarPart* part = custom != nullptr ? custom->GetInstalledPart(CARSLOTID_ATTACHMENT2) : nullptr;
    if (part != nullptr) palette = part->GetAppliedAttributeString(BSTRINGHASH_PALETTE, nullptr);
    unsigned int colour = GetPaletteTakeoverColor(palette);
    // A stored colour of 0 counts as none. The default is cached like any other colour.
    if (colour == 0) colour = kDefaultRoadColor;
    mRacerRoadColors[i] = colour;
    mValidColors |= static_cast<unsigned char>(1u << i);
    return colour;
}

namespace {
// Preset cars that carry both takeover attachments (logo and wall).
bool IsTakeoverPreset(const PresetCar* preset)
{
    return preset->PartNameHashes[CARSLOTID_ATTACHMENT0] != 0 && preset->PartNameHashes[CARSLOTID_ATTACHMENT1] != 0;
}
}  // namespace

int CustomWorld::GetPresetCarCount() const
{
    int count = 0;
    for (PresetCar* p = PresetCarList.GetHead(); p != PresetCarList.EndOfList(); p = p->GetNext())
        if (IsTakeoverPreset(p)) ++count;
    return count;
}

// Returns null and changes no setting when n is out of range. The returned text belongs to
// SkipFEPlayerPresetRide and lasts only until that is changed.
const char* CustomWorld::SetPresetCar(int n)
{
    int at = 0;
    for (PresetCar* p = PresetCarList.GetHead(); p != PresetCarList.EndOfList(); p = p->GetNext()) {
        if (!IsTakeoverPreset(p)) continue;
        // Counts takeover presets only, so n = 1 picks the second of them, however many others lie
        // between.
        if (at++ != n) continue;
        // The record's names fill their fields, not always with a terminator.
        char text[sizeof(p->PresetName) + 1];
        std::snprintf(text, sizeof(text), "%.*s", static_cast<int>(sizeof(p->CarTypeName)), p->CarTypeName);
        SkipFEPlayerCar = text;
        std::snprintf(text, sizeof(text), "%.*s", static_cast<int>(sizeof(p->PresetName)), p->PresetName);
        SkipFEPlayerPresetRide = text;
        return SkipFEPlayerPresetRide.c_str();
    }
    return nullptr;
}

// ---- debug commands ----------------------------------------------------------

namespace {
// The attribute lets the compiler check the arguments against the format.
void CTKMessage(const char* format, ...) __attribute__((format(printf, 1, 2)));
void CTKMessage(const char* format, ...)
{
    char text[128];
    va_list args;
    va_start(args, format);
    // Longer messages are cut at 127 characters.
    std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    ScreenPrintf(-300, -10, 3.0f, 0xFFFF0000u, "%s", static_cast<const char*>(text));
}
}  // namespace

bool Kybd_ToggleOverrideMode()
{
    forceDecals = !forceDecals;
    CTKMessage("CTK Override decals = %s", forceDecals ? "On" : "Off");
    return true;
}

bool Kybd_ChangePattern()
{
    if (GRaceStatus* race = GRaceStatus::fObj) {
        // The count check also avoids a modulo by zero. With 8 racers, 7 is followed by 0.
        if (race->mRacerCount > 0) forceRacerId = (forceRacerId + 1) % race->mRacerCount;
    }
    CTKMessage("CTK Change pattern to racerId = %d", forceRacerId);
    return true;
}

// Changes the distance between the two edges of the wall wipe, in steps of 1 from 0 to 30.
void CTKSp(bool up)
{
    twkForcedGlowSize += up ? 1.0f : -1.0f;
    if (twkForcedGlowSize < 0.0f) twkForcedGlowSize = 0.0f;
    if (twkForcedGlowSize > 30.0f) twkForcedGlowSize = 30.0f;
    CTKMessage("CTK Glow Size %f", static_cast<double>(twkForcedGlowSize));
}

// Shifts the point where walls and posters react, since both passes start from this distance.
// Negative values place it further back.
void CTKDl(bool up)
{
    twkDistanceOffset += up ? 1.0f : -1.0f;
    if (twkDistanceOffset < -20.0f) twkDistanceOffset = -20.0f;
    if (twkDistanceOffset > 50.0f) twkDistanceOffset = 50.0f;
    CTKMessage("CTK Distance Offset %f", static_cast<double>(twkDistanceOffset));
}

bool Kybd_SpMin() { CTKSp(false); return true; }
bool Kybd_SpMax() { CTKSp(true); return true; }
bool Kybd_DlMin() { CTKDl(false); return true; }
bool Kybd_DlMax() { CTKDl(true); return true; }

void CustomWorld_AddKeyboardFunctions()
{
    const auto mode = KeyboardManager::eKeyboardMode_CTK;
    KeyboardManager::AddFunction(KeyboardManager::eKey_O, "Toggle Override Mode", Kybd_ToggleOverrideMode, mode);
    KeyboardManager::AddFunction(KeyboardManager::eKey_P, "Change Pattern", Kybd_ChangePattern, mode);
    // J and K step the glow size; N and M step the distance offset.
    KeyboardManager::AddFunction(KeyboardManager::eKey_J, "Anim Speed-", Kybd_SpMin, mode);
    KeyboardManager::AddFunction(KeyboardManager::eKey_K, "Anim Speed+", Kybd_SpMax, mode);
    KeyboardManager::AddFunction(KeyboardManager::eKey_N, "Building Delay-", Kybd_DlMin, mode);
    KeyboardManager::AddFunction(KeyboardManager::eKey_M, "Building Delay+", Kybd_DlMax, mode);
}
