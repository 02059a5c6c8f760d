// The minimap: see Minimap.h.
#include "menus/hud/Minimap.h"

#include <cmath>
#include <cstdio>

#include "core/com/UCOM.h"
#include "core/hash/bStringHash.h"
#include "core/math/bAngle.h"
#include "frontend/FEManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GTeamRace.h"
#include "gameplay/RaceParameters.h"
#include "menus/hud/ChoppedMiniMapManager.h"
#include "menus/hud/HudHelpers.h"
#include "platform/input/KeyboardManager.h"
#include "render/FatLineMesh.h"
#include "sim/Sim.h"
#include "sim/interfaces/ICollisionBody.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicleAI.h"
#include "world/TrackInfo.h"

namespace {
// Draws the racers and police on a north-up map. The constructor finds the package's art, clones a
// pool of icons, works out the map's centre and places the race's fixed markers. Update then runs
// with one player: it first brings in the map texture through SetupMinimap, and in the same pass
// converts car positions to screen positions through UpdateElementArt. Police and AI racers draw
// icons from the shared pool through one cursor, so ClearRemainingPlayerCarArt has to close the
// pass by hiding the rest and rewinding it. Local players have icons of their own.
constexpr int kIdMinimapMode = 5046;
// The three-player layout moves the minimap right, further in widescreen.
constexpr float kThreePlayerShift = 230.0f;
// Added on top of kThreePlayerShift, so the widescreen three-player layout moves by 330 in all.
constexpr float kThreePlayerWidescreenShift = 100.0f;
constexpr float kCloneDepthOffset = 100.0f;
// Turns a bATan result into degrees: 65536 units are a full turn, so 16384 gives about 90.
constexpr float kDegreesPerAngleUnit = 0.00549316f;

unsigned int MapObjectHash(const char* name) { return FEHashUpper(name); }
}  // namespace

// A null simable leaves both outputs as they were. Callers here start them at (0, 0), which
// UpdateElementArt then reads as "no place yet" and parks off the map. A position of (10, 5, 20)
// becomes (20, -10).
void GetVehicleVectors(bVector2* pos, bVector2* dir, ISimable* simable)
{
    if (simable == nullptr) return;
    const UMath::Vector3& p = simable->GetPosition();
    if (pos != nullptr) *pos = bVector2(p.z, -p.x);
    ICollisionBody* body = UCOM::QueryInterface<ICollisionBody>(simable);
    if (body == nullptr || dir == nullptr) return;
    const UMath::Vector3& f = body->GetForwardVector();
    *dir = bVector2(f.z, -f.x);
}

// The order of steps matters: the icon group must be found before the pool is cloned into it, and
// the track, section size and map centre must be known before the static markers are placed with
// them.
Minimap::Minimap(const char* packageName, int) : HudElement(packageName, HUD_MINIMAP)
{
    pTrackInfo = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);

    char name[40];  // the longest, "MINIMAP_ICON_SPEEDTRAP_" and any int
    std::snprintf(name, sizeof(name), "TRACK_MAP%d", 1);
    TrackmapArt[0] = RegisterMultiImage(MapObjectHash(name));
    if (TrackmapArt[0] != nullptr) {
        const FEMultiImageData* data = reinterpret_cast<const FEMultiImageData*>(TrackmapArt[0]->pData);
        TrackmapArtUVs[0][0] = data->UpperLeft;
        TrackmapArtUVs[1][0] = data->LowerRight;
    }
    MiniMapBackground = RegisterObject(MapObjectHash("ZYL09_MINIMAP_BACK"));
    TrackmapLayout = RegisterObject(MapObjectHash("TRACK_MAP"));
    mPlayerCarPulse = RegisterObject(MapObjectHash("PLAYER_PULSE_GROUP"));
    mPlayerCarIndicator = RegisterObject(MapObjectHash("PLAYERCARINDICATOR"));
    mPlayerCarIndicator2 = RegisterImage(MapObjectHash("PLAYERCARINDICATOR2"));
    mPlayerCarIndicator3 = RegisterImage(MapObjectHash("PLAYERCARINDICATOR3"));
    mPlayerCarIndicator4 = RegisterImage(MapObjectHash("PLAYERCARINDICATOR4"));
    mNumberPlayers = HudUtil::ReadInt(DALManager::kNumLocalRacers, 0);

    // ClonePlayerCarArt returns null without this group, so it has to be looked up before the pool
    // is filled.
    mMasterIconGrp = FE::Object::FindGroup(pPackageName, MapObjectHash("RACE_ICONS_GROUP_FADER"));
    if (mMasterIconGrp != nullptr) {
        FEObjData* data = mMasterIconGrp->GetObjData();
        data->Pivot = FEVector3(0.0f, 0.0f, 0.0f);
        mMasterIconGrp->SetPosition(FEVector3(mTrackMapCentre.x, mTrackMapCentre.y, data->Pos.z), false);
        // Stays hidden until Update finds the race staging over.
        FE::Object::SetVisibility(mMasterIconGrp, false);
    }
    // The width of the map art is the screen length of one normalised unit in UpdateElementArt.
    mChoppedSectionSize = FE::Object::GetSizeX(TrackmapArt[0]);
    // Zero for texture and colour keeps those of the copied art; whoever claims an icon sets both
    // for that frame.
    for (FEObject*& icon : mIcons) icon = ClonePlayerCarArt(0, 0);

    if (TrackmapLayout != nullptr) {
        const FEVector3& at = TrackmapLayout->GetObjData()->Pos;
        mTrackMapCentre = at;
        if (mNumberPlayers == 3) {
            mTrackMapCentre.x += kThreePlayerShift;
            if (HudUtil::ReadInt(HudUtil::kIdWidescreen, 0) != 0) mTrackMapCentre.x += kThreePlayerWidescreenShift;
        }
        // Without the layout object this block is skipped, and centre and size stay zero.
        float w = 0.0f, h = 0.0f;
        FE::Object::GetSize(TrackmapLayout, w, h);
        mTrackMapSize = bVector2(w, h);
    }
    FE::Object::SetCenter(mPlayerCarIndicator, mTrackMapCentre.x, mTrackMapCentre.y);

    mRaceRouteFinishLine = RegisterImage(MapObjectHash("MINIMAP_ICON_FINISHLINE"));
    mZoneGateLine[0] = RegisterImage(MapObjectHash("MINIMAP_ICON_ZONELINE_1"));
    mZoneGateLine[1] = RegisterImage(MapObjectHash("MINIMAP_ICON_ZONELINE_2"));
    for (int i = 0; i < kNumSpeedTraps; ++i) {
        std::snprintf(name, sizeof(name), "MINIMAP_ICON_SPEEDTRAP_%d", i);
        mSpeedTraps[i] = RegisterImage(MapObjectHash(name));
    }
    // Hidden before InitStaticMiniMapItems runs, because that call shows the markers this race
    // uses; hiding them afterwards would lose them.
    for (FEImage* marker : {mRaceRouteFinishLine, mZoneGateLine[0], mZoneGateLine[1], mSpeedTraps[0], mSpeedTraps[1],
                            mSpeedTraps[2]})
        FE::Object::SetVisibility(marker, false);

    mNumberPlayers = HudUtil::ReadInt(DALManager::kNumLocalRacers, 0);
    // Positions the markers through UpdateElementArt, so it needs pTrackInfo, mChoppedSectionSize
    // and mTrackMapCentre already set.
    InitStaticMiniMapItems();
    sInstance = this;
    // The handler is static and flips a shared flag, so it is not tied to this instance.
    KeyboardManager::AddFunction(KeyboardManager::eKey_M, "Enable/Disable Cop On Minimap", EnableCopOnMinimap,
                                 KeyboardManager::eKeyboardMode_Cops);
}

Minimap::~Minimap()
{
    // Cleared only if it still points here: when a newer minimap has already taken the pointer,
    // destroying the older one must not wipe it.
    if (sInstance == this) sInstance = nullptr;
    delete loadedTrackLineMesh;
    loadedTrackLineMesh = nullptr;
    StaticMiniMapItems.DeleteAllElements();
}

bool Minimap::EnableCopOnMinimap()
{
    // While this is off, Update skips the police, so they claim no pool icons and the closing
    // clear hides the ones they had.
    mDisplayCopOnMinimap = !mDisplayCopOnMinimap;
    return mDisplayCopOnMinimap;
}

void Minimap::RefreshMapItems()
{
    // Icons are hidden while the items still point to them; deleting an item does not touch its
    // icon, which would otherwise stay on the map.
    for (MiniMapItem* item = StaticMiniMapItems.GetHead(); item != StaticMiniMapItems.EndOfList(); item = item->GetNext())
        FE::Object::SetVisibility(item->pIcon, false);
    StaticMiniMapItems.DeleteAllElements();
    InitStaticMiniMapItems();
}

void Minimap::WorldSpaceToNormalizedSpace(float& x, float& y) const
{
    // A track without a map leaves the point as it is.
    if (pTrackInfo == nullptr || pTrackInfo->TrackMapCalibrationMapWidthMetres == 0.0f) return;
    // Converts x and y in place, so a caller that still needs the world values has to pass copies.
    ConvertWorldSpaceToNormalizedSpace(x, y, pTrackInfo->TrackMapCalibrationUpperLeft.x,
                                       pTrackInfo->TrackMapCalibrationUpperLeft.y,
                                       pTrackInfo->TrackMapCalibrationMapWidthMetres);
}

// Changes only the depth; x and y are taken over from the object's current position.
void Minimap::SetDepth(FEObject* object, float z)
{
    if (object == nullptr) return;
    const FEVector3& at = object->GetObjData()->Pos;
    object->SetPosition(FEVector3(at.x, at.y, z), false);
}

// Copies the COP_AVATAR art into the icon group and leaves it hidden. Returns null if the art, the
// group or the copy is not there, so a pool slot can be null.
FEObject* Minimap::ClonePlayerCarArt(int texture, int colour)
{
    FEObject* art = FE::Object::FindObject(pPackageName, FEHashUpper("COP_AVATAR"));
    if (art == nullptr || mMasterIconGrp == nullptr) return nullptr;
    FEObject* copy = art->Clone(false);
    if (copy == nullptr) return nullptr;
    // A copy keeps its texture's name but not the texture's record: setting
    // the handle again finds it.
    copy->setHandle(texture != 0 ? static_cast<unsigned long>(texture) : copy->Handle);
    if (colour != 0) FE::Object::SetColor(copy, static_cast<unsigned int>(colour));
    // Lifts the copy's depth by 100 over the art it came from.
    SetDepth(copy, copy->GetObjData()->Pos.z + kCloneDepthOffset);
    mMasterIconGrp->Children.AddTail(copy);
    FE::Object::SetVisibility(copy, false);
    RegisterObject(copy);
    return copy;
}

// Hands out the next pool icon and moves the cursor on. Null means that all 30 are taken this
// frame or that the slot's clone failed; callers skip the car in both cases.
FEObject* Minimap::GetClonedPlayerCarArt()
{
    if (mNumIconsPlacedThisUpdate >= kNumIcons) return nullptr;
    return mIcons[mNumIconsPlacedThisUpdate++];
}

// Must follow the last claim of the frame. With 4 police and 3 racers placed the cursor is at 7:
// icons 7 to 29 are hidden and the cursor returns to 0 for the next frame.
void Minimap::ClearRemainingPlayerCarArt()
{
    for (int i = mNumIconsPlacedThisUpdate; i < kNumIcons; ++i) FE::Object::SetVisibility(mIcons[i], false);
    mNumIconsPlacedThisUpdate = 0;
}

// The mask keeps the index within the four-entry table. Entries 1 and 3 are equal, so the flash
// returns to the same colour between the two others.
unsigned int Minimap::GetCurrCopElementColour() const { return kCopColours[mCopBlueColor & 3]; }

void Minimap::Update(IPlayer* player, float outerGroupScale, float dT)
{
    // With the feature switched off or no car to follow, the whole pass is skipped, and the pool
    // keeps its last state.
    if ((CurrentHudFeatures & Mask) == 0 || player == nullptr || player->GetSimable() == nullptr) return;
    MinimapRotateWithPlayer = HudUtil::ReadInt(kIdMinimapMode, MinimapRotateWithPlayer);
    // Setup repeats on each update until SetupMinimap clears the flag, so the map and icon group
    // are not revealed before then.
    if (mInitialMapSetup) {
        SetupMinimap(player);
    } else if (HudUtil::ReadInt(DALManager::kRacerStaging, 0, 0) == 0) {
        // The race start is over: the map and its icons come in.
        FE::Object::SetVisibility(TrackmapLayout, true);
        if (HudUtil::ScriptIs(TrackmapLayout, "HIDE")) HudUtil::RunScript(TrackmapLayout, "FADEIN", false);
        FE::Object::SetVisibility(mMasterIconGrp, true);
    }
    // Zero keeps the map north up: the rotation in UpdateElementArt then changes nothing.
    mPolyRotation = 0.0f;
    mOuterGroupScale = outerGroupScale;

    // At most one colour step per update, and the excess time is dropped. With a dT of 0.02 the
    // counter reaches 0.06 on the third update, steps the colour and restarts at 0. The index
    // wraps after four steps.
    mCopFlashCounter += dT;
    if (mCopFlashCounter >= kCopFlashSeconds) {
        if (++mCopBlueColor > 3) mCopBlueColor = 0;
        mCopFlashCounter = 0.0f;
    }
    IVehicle* vehicle = UCOM::QueryInterface<IVehicle>(player->GetSimable());
    // Police claim from the pool before the AI racers, so if the icons run out it is the racers
    // who go without.
    if (mDisplayCopOnMinimap) UpdateCopElements(vehicle);
    // The fallback of -1 stands for no event, in which case no racer icons are placed.
    if (HudUtil::ReadInt(DALManager::kEventInterface, -1) != -1) UpdateAiRacerElements(VEHICLE_AIRACERS, vehicle);
    UpdatePlayer1Element();
    if (Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN) {
        UpdatePlayer2Element();
        UpdatePlayer3Element();
        UpdatePlayer4Element();
    }
    UpdateRaceElements();
    ClearRemainingPlayerCarArt();
}

// Takes at least two calls. While the manager is loading, the map stays hidden; the call that
// finds loading finished only sets mInitialChopsLoaded, and the next one applies the texture and
// ends the setup. With no manager the same two calls run and the art stays hidden.
void Minimap::SetupMinimap(IPlayer*)
{
    ChoppedMiniMapManager* manager = gChoppedMiniMapManager;
    short chop = 0;
    if (manager != nullptr) manager->LoadMaps(&chop, 1);
    if (!mInitialChopsLoaded) {
        FE::Object::SetVisibility(TrackmapArt[0], false);
        FE::Object::SetVisibility(TrackmapLayout, false);
        if (manager == nullptr || !manager->IsLoading()) mInitialChopsLoaded = true;
    } else {
        if (manager != nullptr && manager->ChopsLoaded[0]) {
            FE::Image::SetTextureHash(TrackmapArt[0], manager->ChopTextureHash(0));
            FE::Object::SetVisibility(TrackmapArt[0], true);
        } else {
            FE::Object::SetVisibility(TrackmapArt[0], false);
        }
        // Setup ends even if the section did not load; the art then stays hidden, as this function
        // is not called again.
        mInitialMapSetup = false;
    }
    FE::Object::SetSize(TrackmapLayout, mSpeedZoomScale, mSpeedZoomScale);
    FE::Object::SetCenter(TrackmapLayout, mTrackMapCentre.x, mTrackMapCentre.y);
}

// Maps a map-plane position to the screen: normalise, take the offset from the target, scale,
// rotate, then stretch by the section size and add the map centre. With the target at (0, 0),
// scale 1, no rotation, section size 200 and centre (300, 200), a normalised (0.25, 0.5) lands at
// (350, 300).
void Minimap::UpdateElementArt(bVector2* pos, bVector2* dir, FEObject* icon, bool, bool, bool rotate)
{
    if (pos == nullptr) return;
    // A car at the world's origin has no place yet: parked far off the map.
    if (std::fabs(pos->x) < 1.0f && std::fabs(pos->y) < 1.0f) *pos = TRAIL_DEFAULT_POS;
    // Works on copies so that the caller's position stays in world units; the finish line and gate
    // positions are members that are kept.
    float nx = pos->x, ny = pos->y;
    WorldSpaceToNormalizedSpace(nx, ny);
    const float ex = mSpeedZoomScale * (nx - mTrackTargetNormalized.x);
    const float ey = mSpeedZoomScale * (ny - mTrackTargetNormalized.y);
    const float r = mPolyRotation * 0.0174533f;
    // The cosine is taken as the sine a quarter turn further on, 1.5708 being half of pi.
    const float sn = std::sin(r), cs = std::sin(r + 1.5708f);
    const float x = (ex * cs + ey * sn) * mChoppedSectionSize + mTrackMapCentre.x;
    const float y = (ey * cs - ex * sn) * mChoppedSectionSize + mTrackMapCentre.y;
    FE::Object::SetCenter(icon, x, y);
    // Placing an icon also shows it, which is what brings back pool icons and markers that were
    // hidden before.
    FE::Object::SetVisibility(icon, true);
    // The heading's angle runs anticlockwise in the map plane, whose y the
    // conversion above turns to run up the screen; the screen's rotation
    // turns clockwise (its y runs down), so the angle goes in negated, or an
    // icon would point the mirror way of its car's travel.
    if (rotate && dir != nullptr)
        FE::Object::SetRotationZ(icon, -static_cast<float>(bATan(dir->x, dir->y)) * kDegreesPerAngleUnit - mPolyRotation);
}

// With MinimapShowNonPursuitCops set, every active police car gets an icon while the pool lasts,
// and the pursuit tests are skipped. With it clear, the player must be in a pursuit, and only cars
// that were within the engagement radius are shown, provided MinimapShowPursuitCops is set.
void Minimap::UpdateCopElements(IVehicle* playerVehicle)
{
    if (!MinimapShowNonPursuitCops) {
        IVehicleAI* ai = playerVehicle != nullptr ? playerVehicle->GetAIVehiclePtr() : nullptr;
        if (ai == nullptr || ai->GetPursuit() == nullptr) return;
    }
    const unsigned int texture = bStringHash("MINIMAP_ICON_COP");
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS)) {
        if (cop == nullptr || !cop->IsActive()) continue;
        if (!MinimapShowNonPursuitCops) {
            IPursuitAI* pursuit = UCOM::QueryInterface<IPursuitAI>(cop);
            if (pursuit == nullptr || !pursuit->WasWithinEngagementRadius() || !MinimapShowPursuitCops) continue;
        }
        FEObject* icon = GetClonedPlayerCarArt();
        if (icon == nullptr) continue;
        FE::Image::SetTextureHash(dynamic_cast<FEImage*>(icon), texture);
        // Set again each frame, both for the flash and because the slot may have held a racer in
        // the last one.
        FE::Object::SetColor(icon, GetCurrCopElementColour());
        bVector2 pos{0.0f, 0.0f}, dir{0.0f, 0.0f};
        GetVehicleVectors(&pos, &dir, cop->GetSimable());
        // Police icons are not turned to their heading, unlike those of racers and players.
        UpdateElementArt(&pos, &dir, icon, false, false, false);
    }
}

void Minimap::UpdateAiRacerElements(eVehicleList list, IVehicle*)
{
    const unsigned int texture = bStringHash("MINIMAP_ICON_P1AVATAR");
    // AI racers are numbered after the local players: with 2 local players the first one placed
    // here reads its race position at index 2.
    int racerIndex = mNumberPlayers;
    for (IVehicle* racer : IVehicle::GetList(list)) {
        if (racer == nullptr || !racer->IsActive()) continue;
        FEObject* icon = GetClonedPlayerCarArt();
        if (icon == nullptr) continue;
        ISimable* simable = racer->GetSimable();
        unsigned int colour = kAiRacerColour;
        if (GRaceStatus::IsTeamRace()) {
            GTeamRace* teams = GRaceStatus::Get().GetTeamRace();
            // NUM_TEAMS serves as "no team". It is also the result when there is no team race
            // object, so the test below guards the use of teams as well.
            const GTeamRace::Team team = teams != nullptr ? teams->GetWhichTeam(simable) : GTeamRace::NUM_TEAMS;
            if (team < GTeamRace::NUM_TEAMS) colour = teams->TEAM_COLORS[team];
        }
        FE::Object::SetColor(icon, colour);
        if (GRaceStatus::IsEliminationRace()) {
            GEliminationRace* elimination = GRaceStatus::Get().GetEliminationRace();
            GRacerInfo* info = GRaceStatus::Get().GetRacerInfo(simable);
            if (elimination != nullptr)
                HudUtil::RunScript(icon, elimination->ShouldDisplayOnMinimap(info) ? "SHOW" : "HIDE", false);
        }
        FE::Image::SetTextureHash(dynamic_cast<FEImage*>(icon), texture);
        const int place = HudUtil::ReadInt(HudUtil::kIdPosition, 0, racerIndex++);
        // Depth follows race position: place 3 gives 32 + 12 = 44, while a local player in place 3
        // is set to 12.
        SetDepth(icon, static_cast<float>(MinimapAIZDepthMin + 4 * place));
        bVector2 pos{0.0f, 0.0f}, dir{0.0f, 0.0f};
        GetVehicleVectors(&pos, &dir, simable);
        UpdateElementArt(&pos, &dir, icon, false, false, true);
    }
}

// Unlike pool icons, a player's indicator is a fixed object, passed in by the caller. Does nothing
// when the player or the icon is missing.
void Minimap::UpdatePlayerElement(IPlayer* player, int racerIndex, FEObject* icon, unsigned int colour)
{
    if (player == nullptr || icon == nullptr) return;
    ISimable* simable = player->GetSimable();
    SetDepth(icon, static_cast<float>(4 * HudUtil::ReadInt(HudUtil::kIdPosition, 0, racerIndex)));
    bVector2 pos{0.0f, 0.0f}, dir{0.0f, 0.0f};
    GetVehicleVectors(&pos, &dir, simable);
    UpdateElementArt(&pos, &dir, icon, false, false, true);
    if (GRaceStatus::IsEliminationRace()) {
        GEliminationRace* elimination = GRaceStatus::Get().GetEliminationRace();
        GRacerInfo* info = GRaceStatus::Get().GetRacerInfo(simable);
        if (elimination != nullptr) {
            // A player acting as the police in an elimination race takes the flashing colour in
            // place of the player colour, which is why the colour is applied last.
            if (elimination->IsEliminationRacePlayableCop(info)) colour = GetCurrCopElementColour();
            HudUtil::RunScript(icon, elimination->ShouldDisplayOnMinimap(info) ? "SHOW" : "HIDE", false);
        }
    }
    FE::Object::SetColor(icon, colour);
}

namespace {
// The local player at a place of the list; null past its end.
IPlayer* LocalPlayer(unsigned int index)
{
    const auto& players = IPlayer::GetList(PLAYER_LOCAL);
    return index < players.size() ? players[index] : nullptr;
}
IPlayer* LastLocalPlayer()
{
    const auto& players = IPlayer::GetList(PLAYER_LOCAL);
    return players.size() > 0 ? players[players.size() - 1] : nullptr;
}
}  // namespace

void Minimap::UpdatePlayer1Element() { UpdatePlayerElement(LocalPlayer(0), 0, mPlayerCarIndicator, kPlayerColours[0]); }

void Minimap::UpdatePlayer2Element()
{
    // Both lookups pick the same player while the list holds exactly mNumberPlayers entries. They
    // differ only when it does not: the highest-numbered player is taken from the end of the list.
    IPlayer* player = mNumberPlayers == 2 ? LastLocalPlayer() : LocalPlayer(1);
    UpdatePlayerElement(player, 1, mPlayerCarIndicator2, kPlayerColours[1]);
}

void Minimap::UpdatePlayer3Element()
{
    // Skipped for two players or fewer, whatever the length of the player list.
    if (mNumberPlayers <= 2) return;
    IPlayer* player = mNumberPlayers == 3 ? LastLocalPlayer() : LocalPlayer(2);
    UpdatePlayerElement(player, 2, mPlayerCarIndicator3, kPlayerColours[2]);
}

void Minimap::UpdatePlayer4Element()
{
    if (mNumberPlayers != 4) return;
    UpdatePlayerElement(LastLocalPlayer(), 3, mPlayerCarIndicator4, kPlayerColours[3]);
}
