// The events that start, pause and end in-game cinematics and tune the
// world, lighting and looks while a scene plays.
#include "events/VehicleEventSupport.h"

#include <cstdio>
#include <cstring>

#include "activities/NISActivity.h"
#include "ai/AITarget.h"
#include "anim/AnimCandidateData.h"
#include "anim/AnimLocator.h"
#include "anim/AnimPlayer.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "camera/KIVManager.h"
#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/math/bMatrix.h"
#include "core/umath/VU0.h"
#include "database/DALManager.h"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "frontend/localization/Localization.h"
#include "frontend/FrontendServices.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/RaceDatabase.h"
#include "main/GameFlow.h"
#include "physics/VehicleClass.h"
#include "render/EmitterSystem.h"
#include "render/CinematicTuning.h"
#include "render/LightMaterial.h"
#include "render/ShaperLights.h"
#include "render/RenderFrameServices.h"
#include "render/ScreenEffects.h"
#include "render/View.h"
#include "sim/Sim.h"
#include "sim/SimEffect.h"
#include "sim/interfaces/ICause.h"
#include "sim/interfaces/IModel.h"
#include "sim/interfaces/IVehicle.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sound/SndCamera.h"
#include "world/SceneryGroup.h"

using namespace VehicleEvents;

// Turns scene events into calls on the one running cinematic and into writes to global world,
// light and look settings. EPlayRaceNIS is the centre: it filters the request, creates the
// activity, works out a start place and angle, and loads the scene. Later events reach that scene
// through INIS::mInstance and do nothing when it is null. The look and light events mostly write
// globals directly, and those values stay after the event is gone. Positions in events use another
// axis order than the simulation, so (x, y, z) becomes (-y, z, x) wherever one is handed over.
bool Tweak_TriggerMomentAlways = false;
// Simulation time at which the player last triggered a moment; triggers by other cars leave it
// alone.
float g_TriggerMomentNISTime = 0.0f;
eLightMaterial* TweakLightMaterial = nullptr;

namespace {

constexpr int kDALMomentsEnabled = 5056;
constexpr int kDALMomentsBlocked = 3015;
constexpr int kFEGameModeNoMoments = 7;
// Compared squared and on the ground plane only, in PursuerClose.
constexpr float kPursuerRange = 120.0f;
constexpr unsigned int kLookMaterial = 0x93c0eaf6u;

INIS* Cinematic() { return INIS::mInstance; }

// A police car of the AI that targets the player's car within range.
bool PursuerClose(const ISimable& player)
{
    const UMath::Vector3& p = player.GetPosition();
    for (IVehicle* cop : IVehicle::GetList(VEHICLE_AICOPS)) {
        // Inactive police vehicles and those of a class other than CAR do not count as pursuers.
        if (!cop->IsActive() || cop->GetVehicleClass() != VehicleClass::CAR) continue;
        IVehicleAI* ai = cop->GetAIVehiclePtr();
        const AITarget* target = ai != nullptr ? ai->GetTarget() : nullptr;
        // The target is matched to the player by world id. The checks before it keep a cop without
        // an AI, a valid target or a target object from being dereferenced.
        if (target == nullptr || !target->mValid || target->mTargetSimable == nullptr ||
            target->mTargetSimable->GetWorldID() != player.GetWorldID())
            continue;
        const UMath::Vector3& c = cop->GetPosition();
        const float dx = c.x - p.x, dz = c.z - p.z;
        // Height is ignored, and squares are compared to spare a square root. The limit is
        // exclusive: dx 72 and dz 96 give 5184 + 9216 = 14400, exactly 120 squared, which is not
        // close enough.
        if (dx * dx + dz * dz < kPursuerRange * kPursuerRange) return true;
    }
    return false;
}

bool IsGasStationMoment(const char* name)
{
    if (!TheAnimCandidateData) return false;
    const int type = TheAnimCandidateData->GetSceneMomentMarkerType(bStringHash(name));
    // -1 stands for no marker type and must be caught before the name lookup, which takes the type
    // as its argument.
    if (type == -1) return false;
    return std::strcmp(TheAnimCandidateData->GetMomentMarkerName(type), "GasStationMoment") == 0;
}

// Whether a world moment may start; posts that it completes at once when no
// police car chases the player nearby.
bool AdmitMoment(const char* name)
{
    // Starts at 0, so if the lookup leaves it untouched, moments count as disabled. The blocked
    // value below starts at 0 as well, where the same case means not blocked.
    int enabled = 0;
    DALManager::Get().GetInt(kDALMomentsEnabled, enabled);
    if (enabled == 0) return false;
    int blocked = 0;
    DALManager::Get().GetInt(kDALMomentsBlocked, blocked);
    if (blocked != 0) return false;
    if (FEManager::mInstance != nullptr && FEManager::mInstance->IsGameMode(kFEGameModeNoMoments)) return false;
    // The tweak flag and gas station moments skip the chase test, so no early completion is posted
    // for them.
    if (!Tweak_TriggerMomentAlways && !IsGasStationMoment(name)) {
        ISimable* player = FirstPlayerCar();
        // A missing player car counts as no pursuer. Posting the completion does not refuse the
        // moment: the function still returns true and the caller goes on to load the scene.
        if (player == nullptr || !PursuerClose(*player)) MNISComplete(nullptr, CAnimChooser::Moment).Enqueue(EventSys::Hash32("Gameplay"), 0);
    }
    return true;
}

// The scene's start: the player's car, a marker, or for the finish camera the current camera.
void StartPlace(CAnimChooser::eType type, unsigned int marker, UMath::Vector3& position, UMath::Vector3& direction)
{
    // These defaults, the origin facing along z, survive only when neither a player car, a marker
    // nor a camera supplies a place. Each later source overwrites the earlier one.
    position = {0.0f, 0.0f, 0.0f};
    direction = {0.0f, 0.0f, 1.0f};
    if (ISimable* car = FirstPlayerCar()) {
        UMath::Matrix4 m;
        car->GetTransform(m);
        // Row v3 of the transform holds the position and row v0 is taken as the facing direction.
        position = {m.v3.x, m.v3.y, m.v3.z};
        direction = {m.v0.x, m.v0.y, m.v0.z};
    }
    if (marker != 0) {
        GRuntimeInstance* found = GManagerBase::Get()->FindInstance(marker);
        // An instance that is missing or is not a marker leaves the player car's place in force.
        // The type test must precede the cast.
        if (GMarker* m = found != nullptr && found->GetType() == kGameplayObjType_Marker ? static_cast<GMarker*>(found) : nullptr) {
            position = m->mPosition;
            direction = m->mDirection;
        }
    } else if (type == CAnimChooser::FinishCam) {
        // Reached only with a zero marker. If the view, its mover or the camera is missing, the
        // car's place is kept.
        View* view = View::Get(1);
        CameraMover* mover = view != nullptr ? view->GetCameraMover() : nullptr;
        Camera* camera = mover != nullptr ? mover->GetCamera() : nullptr;
        if (camera != nullptr) {
            const bVector3& p = camera->CurrentKey.Position;
            const bVector3& d = camera->CurrentKey.Direction;
            // Camera vectors use the other axis order: a camera at (1, 2, 3) gives the position
            // (-2, 3, 1). The direction is turned the same way.
            position = {-p.y, p.z, p.x};
            direction = {-d.y, d.z, d.x};
        }
    }
}

}  // namespace

// ---- Starting and ending scenes ---------------------------------------------------------------

void EPlayRaceNIS::OnConstruct()
{
    const CAnimChooser::eType type = CAnimChooser::eTypeStringToEnum(fSceneType);
    // A request without a scene name is dropped, and so is one made while another cinematic
    // exists, which keeps scenes from overlapping.
    if (fSceneName == nullptr || fSceneName[0] == '\0' || INIS::mInstance != nullptr) return;
    if (type == CAnimChooser::Moment && !AdmitMoment(fSceneName)) return;
    // StartPlace prefers a marker to the camera, so the marker is cleared here to make the finish
    // camera start from the current view.
    if (type == CAnimChooser::FinishCam) fStartMarker = EventSys::Hash32(0u);
    if (type == CAnimChooser::Unknown) {
        // Scene data names the type: an unknown one is reported and the event ignored.
        OSReport("EPlayRaceNIS: unknown scene type \"%s\" of scene \"%s\", ignored\n",
                 fSceneType != nullptr ? fSceneType : "", fSceneName);
        return;
    }
    TheKIVManager.SetGenericCameraToPlay("", -1);
    Sim::IActivity* activity =
        Sim::IActivity::CreateInstance(UCrc32(stringhash32("NISActivity")), Sim::Param());
    INIS* nis = UCOM::QueryInterface<INIS>(activity);
    if (nis == nullptr) return;
    // Moments and the finish camera play without race cars being added; the remaining scene types
    // get them before the scene is loaded.
    if (type != CAnimChooser::Moment && type != CAnimChooser::MomentDynamic && type != CAnimChooser::FinishCam)
        nis->AddRaceCars(type, fSceneName);

    UMath::Vector3 position;
    UMath::Vector3 direction;
    StartPlace(type, fStartMarker.Value, position, direction);
    // The angle is in turns, not degrees or radians, which is why the race's rotation offset is
    // divided by 360 below: an offset of 90 degrees adds 0.25.
    float angle = 1.0f - VU0_Atan2(direction.x, direction.z);
    // An intro asked for without a race's event id has no race offsets to take.
    if (type == CAnimChooser::Intro && fEventID != nullptr && fEventID[0] != '\0') {
        // A race that is not in the database leaves the start place and angle without offsets.
        if (GRaceParameters* race = GRaceDatabase::Get().GetRaceFromHash(Attrib::StringHash32(fEventID))) {
            UMath::Vector3 offset;
            race->GetIntroNISPosOffset(offset);
            position = {position.x + offset.x, position.y + offset.y, position.z + offset.z};
            angle += race->GetIntroNISRotOffset() / 360.0f;
        }
    }

    char key[32];
    // At most 31 characters are copied, leaving room for the terminator, so scene names that agree
    // in their first 31 letters share one key. The copy is lowered for the key only; Load below
    // gets the name as the event spelled it.
    std::snprintf(key, sizeof(key), "%.31s", fSceneName);
    for (char* c = key; *c != '\0'; ++c)
        if (*c >= 'A' && *c <= 'Z') *c = static_cast<char>(*c - 'A' + 'a');
    nis->SetSceneAttrib(Attrib::StringToKey(key));
    nis->SavePlayerSpeed();
    nis->SetPreMovie(fPreMovie);
    nis->SetPostMovie(fPostMovie);
    // Attributes, player speed, movies and start place are all handed over before Load is called.
    nis->StartLocation(position, angle);
    nis->Load(type, fSceneName, static_cast<int>(fCameraTrack), true);

    IPlayer* first = IPlayer::First(PLAYER_LOCAL);
    // This is a toggle, so it may be called only while the mode is active; otherwise it would
    // switch the mode on.
    if (first != nullptr && first->InChronovel()) first->ToggleChronovel();
}

void EPlayEndNIS::OnPerform()
{
    // Plays nothing itself: the scene is requested as an "Intro" through EPlayRaceNIS and so
    // passes that event's checks, including the one for a cinematic already present.
    RaceFlow::Post<EPlayRaceNIS>(EventSys::Hash32(0u), fSceneName, "Intro", 0L, 0L, "", "", "");
}

void ETriggerMomentNIS::OnPerform()
{
    // Counts only in single-player mode.
    if (Sim::GetUserMode() != Sim::USER_SINGLE) return;
    IModel* model = IModel::FindInstance(fhModel);
    if (model == nullptr) return;
    // The model is only the effect; whoever set it off is found through its causality, and without
    // such a simable nothing is recorded.
    ICause* cause = ICause::FindInstance(model->GetCausality());
    ISimable* simable = UCOM::QueryInterface<ISimable>(cause);
    if (simable == nullptr) return;
    // The count goes up for any racer that is found, but the time below is stored for the player
    // only.
    if (GRacerInfo* racer = RacerOf(simable)) ++racer->mNumRaceBreakersActivated;
    if (simable->IsPlayer()) g_TriggerMomentNISTime = Sim::GetTime();
}

void ENISFreeze::OnConstruct()
{
    if (INIS* nis = Cinematic()) {
        if (fFreezeAnimation != 0)
            nis->Pause();
        else
            nis->UnPause();
    }
}

void ENISReleaseCarControl::OnPerform()
{
    INIS* nis = Cinematic();
    if (auto* scene = nis != nullptr ? static_cast<CAnimScene*>(nis->GetAnimScene()) : nullptr) scene->EnablePlayerCarControl();
}

void ENISShowHud::OnPerform()
{
    if (INIS* nis = Cinematic()) nis->SetDrawHud(fEnable != 0);
}

void ENISStartCountdown::OnPerform()
{
    if (INIS* nis = Cinematic()) nis->StartRaceCountdown(fShowClock != 0);
}

// ---- World, effects and overlays ---------------------------------------------------------------

void ENISStopEffects::OnConstruct()
{
    gEmitterSystem.KillEverything();
    gEmitterSystem.RefreshWorldEffects();
}

void ENISPlayEffect::OnPerform()
{
    if (fEffect == nullptr || fEffect[0] == '\0') return;
    const Attrib::Collection* effect = Attrib::FindCollection(Attrib::StringToKey("effects"), Attrib::StringToKey(fEffect));
    if (effect == nullptr) return;
    const UMath::Vector3 direction{-fMagnitudeY, fMagnitudeZ, fMagnitudeX};
    // Kept in the event's own axis order until the scene transform is done; the swap to simulation
    // order comes last.
    bVector3 p(fPositionX, fPositionY, fPositionZ);
    if (fSceneSpace != 0) {
        bMatrix4 a;
        bMatrix4 b;
        CAnimLocator::GetInitialAnimMatricies(&a, &b, true);
        bMatrix4 m;
        bMulMatrix(&m, &b, &a);
        // The fourth component of 1 makes the matrix's translation apply; with 0 the point would
        // only be rotated.
        const bVector4 v(p.x, p.y, p.z, 1.0f);
        bVector4 q;
        bMulMatrix(&q, &m, &v);
        p = bVector3(q.x, q.y, q.z);
    }
    const UMath::Vector3 position{-p.y, p.z, p.x};
    Sim::Effect::Fire(effect, position, direction, 0, nullptr, nullptr, 0, 0);
}

void ENISOverlayMessage::OnConstruct()
{
    if (fOverlayName == nullptr || fOverlayMessage == nullptr || fOverlayName[0] == '\0' || fOverlayMessage[0] == '\0')
        return;
    // The message is sent as an upper-case hash, while the overlay package is addressed by its
    // plain name.
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(FEHashUpper(fOverlayMessage), fOverlayName, nullptr);
}

void ENISWorldGeometry::OnConstruct()
{
    if (fSceneryGroupName == nullptr || fSceneryGroupName[0] == '\0') return;
    // Enabling takes the group's name, but disabling takes its hash.
    if (fEnable != 0)
        EnableBarrierSceneryGroup(fSceneryGroupName, false, -1);
    else
        DisableSceneryGroup(bStringHash(fSceneryGroupName));
}

void ENISDetail::OnPerform()
{
    const long detail = fSceneryDetail;
    // Only -1 to 3 are accepted. Anything else becomes -1, so a detail of 5 has the same effect as
    // -1.
    ForceAllSceneryDetailLevels = detail >= -1 && detail <= 3 ? static_cast<int>(detail) : -1;
}

void ENISNukeSmack::OnPerform()
{
    UMath::Vector3 centre{-fPositionY, fPositionZ, fPositionX};
    if (fRelativeToStart != 0) {
        const UMath::Vector3& start = NIS_GetLastStartLocation();
        // The start location is already in simulation order, so only the event's offsets are
        // swapped before they are added. Start (10, 0, 20) with offsets (1, 2, 3) gives (8, 3,
        // 21).
        centre = {start.x - fPositionY, start.y + fPositionZ, start.z + fPositionX};
    }
    NIS_NukeSmackablesWithinRange(centre, fRadius);
}

// ---- Looks and lights ------------------------------------------------------------------------

void ENISPixelate::OnPerform()
{
    FacePixelation::mPixelationOn = fEnable != 0;
    // The block size is written only when switching on; switching off leaves the last size in
    // place.
    if (FacePixelation::mPixelationOn) FacePixelation::SetDimensions(fWidth, fHeight);
}

void ENISScreenFlash::OnConstruct()
{
    if (IVisualTreatment* look = IVisualTreatment::Get()) look->TriggerPulse(fLength);
}

namespace {

// A light-material scale a scene overrides, and the value it had before.
struct ScaleOverride {
    bool set = false;
    float saved = 0.0f;

    // A value from 0 to 2 overrides the parameter; one outside that range ends the override and
    // restores the old value. With 0.5 in place, 1.5 saves 0.5 and writes 1.5, then 0.8 writes 0.8
    // and still keeps 0.5, and -1 brings 0.5 back.
    void Apply(float& parameter, float value)
    {
        // Saved only while no override is active; otherwise a second override would save the first
        // one's value and the original would be lost.
        if (!set) saved = parameter;
        if (value >= 0.0f && value <= 2.0f) {
            parameter = value;
            set = true;
        } else if (set) {
            parameter = saved;
            set = false;
        }
    }
};

// These outlive a single event, so a later ENISVisualLook can undo what an earlier one set. Each
// must stay paired with one parameter: facing with the maximum scale, grazing with the minimum.
ScaleOverride sFacingScale;
ScaleOverride sGrazingScale;

}  // namespace

void ENISVisualLook::OnConstruct()
{
    if (IVisualTreatment* look = IVisualTreatment::Get()) {
        look->DesaturationTarget = fDesaturation;
        look->ColourBloomIntensityTarget = fColourBloom;
    }
    // Looked up anew on each event, even when there is no visual treatment. The global is null
    // after a failed lookup.
    TweakLightMaterial = elGetLightMaterial(kLookMaterial, 1);
    if (TweakLightMaterial == nullptr) return;
    sFacingScale.Apply(TweakLightMaterial->feData.EnvmapMaxScale, fFacingScale);
    sGrazingScale.Apply(TweakLightMaterial->feData.EnvmapMinScale, fGrazingScale);
}

void ENISLightMaterial::OnPerform()
{
    static const unsigned int kMaterials[] = {0xd14e0894u, 0x012960f8u, 0xd1fe2c21u, 0x31b8bd1fu, 0x8282cfa8u};
    // Indices 0 to 4 pick from the table; a negative or larger one falls back to the "DEFAULT"
    // material instead of reading past the end.
    const unsigned int key = fMaterial >= 0 && fMaterial < 5 ? kMaterials[fMaterial] : bStringHash("DEFAULT");
    eLightMaterial* found = elGetLightMaterial(key, 1);
    if (found == nullptr) return;
    eLightMaterialData* material = &found->feData;
    // The eye values go into the minimum environment-map fields and the teeth values into the
    // maximum ones, whichever material was picked.
    material->EnvmapMinScale = fEyeScale;
    material->EnvmapMinR = fEyeR;
    material->EnvmapMinG = fEyeG;
    material->EnvmapMinB = fEyeB;
    material->EnvmapMaxScale = fTeethScale;
    material->EnvmapMaxR = fTeethR;
    material->EnvmapMaxG = fTeethG;
    material->EnvmapMaxB = fTeethB;
}

void ENISLightRigs::OnPerform()
{
    // Rigs 2 and 3 are named explicitly; any other number, not just 1, selects the first character
    // rig.
    eShaperLightRig& rig = fRig == 2 ? ShaperLightsCharacter2 : fRig == 3 ? ShaperLightsCarsInGame1 : ShaperLightsCharacter1;
    // Scenes number lights from 1 to 4 and the array starts at 0, so light 4 is Lights[3]. Other
    // numbers are dropped before the array is touched.
    if (fLight < 1 || fLight > 4) return;
    // A light's first word is its on flag here: 1 places it in camera space.
    eShaperLight& light = rig.Lights[fLight - 1];
    light.CameraSpace = fMode == 1 ? LIGHT_CAMERA_SPACE : LIGHT_WORLD_SPACE;
    light.Theta = fTheta;
    light.Phi = fPhi;
    light.Red = fRed;
    light.Green = fGreen;
    light.Blue = fBlue;
    light.Scale = fIntensity;
}

void ENISCopLights::OnConstruct()
{
    gTWEAKER_NISLightEnabled = fEnable != 0;
    // Switching off leaves the intensity and position globals at their last values.
    if (!gTWEAKER_NISLightEnabled) return;
    gTWEAKER_NISLightIntensity = fLightIntensity;
    gTWEAKER_NISLightPosX = fLightPosX;
    gTWEAKER_NISLightPosY = fLightPosY;
    gTWEAKER_NISLightPosZ = fLightPosZ;
}

// Stays in force after the event until the global is written again.
void ENISAeroDynamics::OnConstruct() { gNIS_AeroDynamics = fAerodynamics; }

void ENISRoadNoise::OnConstruct() { Tweak_DisableRoadNoise = static_cast<int>(fDisableRoadNoise); }
