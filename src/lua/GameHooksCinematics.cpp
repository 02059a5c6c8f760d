// The cinematic and camera hooks (see GameHooksCinematics.h).
#include "lua/GameHooksCinematics.h"

#include "anim/AnimChooser.h"
#include "camera/CameraAI.h"
#include "camera/CameraAnchor.h"
#include "camera/DrivingCameraMover.h"
#include "camera/KIVManager.h"
#include "core/Korb.hpp"
#include "events/RaceFlowPlayers.h"
#include "events/generated/EventClasses.h"
#include "events/messages/Messages.h"
#include "gameplay/GManager.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRuntimeInstance.h"
#include "lua/GameHooksSound.h"
#include "lua/LuaBinding.h"
#include "render/View.h"
#include "sim/Sim.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WorldEffectConn.h"

namespace GameHooksCinematics {

namespace {

const EventSys::Hash32 kGameplayPort = EventSys::Hash32("Gameplay");

// Scripts name the movies played around a scene, and the cinematic opens
// them as files of the movie folder: a name that is not a plain file name
// plays no movie at all.
const char* PlayableMovie(const char* name)
{
    if (name == nullptr || name[0] == '\0') return "";
    if (RaceFlow::IsSafeMovieName(name)) return name;
    OSReport("NIS.Play: movie name \"%.63s\" refused\n", name);
    return "";
}

// The car's placement in render axes, moved back along its heading so the
// camera starts behind it rather than inside it.
bMatrix4 CameraStartOf(const IRigidBody& body)
{
    UMath::Matrix4 frame;
    body.GetMatrix4(frame);
    bMatrix4 m = WorldConn::ToRender(frame);
    const bVector3 p = WorldConn::ToRender(body.GetPosition());
    m.v3 = bVector4(p.x - kResetCameraBehind * m.v0.x, p.y - kResetCameraBehind * m.v0.y,
                    p.z - kResetCameraBehind * m.v0.z, 1.0f);
    return m;
}

}  // namespace

// Nothing plays: the script goes on as if the scene had finished.
static void ReportSceneDone(const char* sceneName, const char* sceneType)
{
    MNISComplete(sceneName, CAnimChooser::eTypeStringToEnum(sceneType)).Enqueue(kGameplayPort, 0);
    if (GManagerBase::mObj != nullptr) GManager::Get().RefreshWorldParticleEffects();
}

void NIS_Play(GRuntimeInstance* startMarker, const char* sceneName, const char* sceneType, int cameraTrack,
              const char* preMovie, const char* postMovie, const char* eventID)
{
    // Scenes take over the one screen; split-screen play skips them.
    static bool kDisableNIS = false;
    kDisableNIS = Sim::GetUserMode() == Sim::USER_SPLIT_SCREEN;
    if (kDisableNIS || sceneName == nullptr || sceneName[0] == '\0') {
        ReportSceneDone(sceneName, sceneType);
        return;
    }

    char name[CAnimChooser::kMaxSceneName + 1];
    bSNPrintf(name, sizeof(name), "%s", sceneName);
    int track = cameraTrack;
    TheAnimChooser.ChooseAnim(sceneType, name, track);
    if (track == -1 && CAnimChooser::eTypeStringToEnum(sceneType) == CAnimChooser::Countdown) {
        MNISFlagGirlStart().Enqueue(kGameplayPort, 0);
        return;
    }
    // An automatic scene the chooser found none for plays nothing, and a
    // race that waits for its end must still hear of it.
    if (name[0] == '\0') {
        ReportSceneDone(name, sceneType);
        return;
    }
    const unsigned int marker = startMarker != nullptr ? startMarker->GetCollectionKey() : 0u;
    RaceFlow::Post<EPlayRaceNIS>(EventSys::Hash32(marker), static_cast<const char*>(name), sceneType, 0L,
                                 static_cast<long>(track), PlayableMovie(preMovie), PlayableMovie(postMovie), eventID);
}

void NIS_FreezeCamera(bool frozen) { MFreezeCamera(frozen).Enqueue(EventSys::Hash32("CameraMessagePort"), 0); }

void Camera_SetGenericCamera(const char* groupName, int trackIndex)
{
    RaceFlow::Post<ECinematicMoment>(groupName, static_cast<long>(trackIndex));
    if (groupName == nullptr || bStrCmp(groupName, "Challenge") != 0) return;
    const UMath::Vector4 zero{0.0f, 0.0f, 0.0f, 0.0f};
    MGamePlayMoment(zero, zero, zero, 0u, kChallengeMomentKey).Send(EventSys::Hash32("MomentStrm"));
}

void Camera_SetSmoothExit(bool smooth) { TheKIVManager.bSmoothExit = smooth; }

void Game_ResetCamera()
{
    if (!GRaceStatus::Exists()) return;
    GRaceStatus& race = GRaceStatus::Get();
    for (int view = EVIEW_PLAYER1; view <= EVIEW_PLAYER4; ++view) {
        const int racer = view - EVIEW_PLAYER1;
        ISimable* car = racer < race.GetNumRacers() ? race.mRacerInfo[racer].GetSimable() : nullptr;
        View* v = View::Get(view);
        CameraMover* mover = car != nullptr && v != nullptr ? v->GetCameraMover() : nullptr;
        if (mover == nullptr || mover->GetType() != CM_DRIVE_CUBIC) continue;
        // A car without a body has no placement to give: the anchor keeps its last.
        const IRigidBody* body = car->GetRigidBody();
        CameraAnchor* anchor = mover->GetAnchor();
        if (body != nullptr && anchor != nullptr) {
            const bVector3 zero(0.0f, 0.0f, 0.0f);
            anchor->Update(0.0f, CameraStartOf(*body), zero, zero, true);
        }
        static_cast<DrivingCameraMover*>(mover)->ResetRace();
    }
}

void Game_PlayFinishCamera(const char* wonScene, const char* lostScene, bool intro)
{
    const char* scene = CAnimChooser::PlayerWon() ? wonScene : lostScene;
    if (intro) {
        NIS_Play(nullptr, scene, "Intro", 0, "", "", "");
        GameHooksSound::Audio_SetFlag("eNIS_EndofRace", true);
    } else {
        NIS_Play(nullptr, scene, "FinishCam", 0, "", "", "");
    }
}

void Game_FocusOnCar(int)
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    IVehicle* vehicle = player != nullptr ? UCOM::QueryInterface<IVehicle>(player->GetSimable()) : nullptr;
    if (vehicle != nullptr) CameraAI::MaybeDoRivalCam(vehicle);
}

void Game_QueueMidNIS()
{
    if (GRaceStatus::Exists()) GRaceStatus::Get().SetMidNIS();
}

void Game_CleanUpMidNIS()
{
    if (GRaceStatus::Exists()) GRaceStatus::Get().EnableBarriers(false);
}

void Bind(lua_State* state)
{
    BindVoidFunction(state, "Play", &NIS_Play, "NIS");
    BindVoidFunction(state, "FreezeCamera", &NIS_FreezeCamera, "NIS");
    BindVoidFunction(state, "SetGenericCamera", &Camera_SetGenericCamera, "Camera");
    BindVoidFunction(state, "SetSmoothExit", &Camera_SetSmoothExit, "Camera");
    BindVoidFunction(state, "ResetCamera", &Game_ResetCamera, "Game");
    BindVoidFunction(state, "PlayFinishCamera", &Game_PlayFinishCamera, "Game");
    BindVoidFunction(state, "FocusOnCar", &Game_FocusOnCar, "Game");
    BindVoidFunction(state, "QueueMidNIS", &Game_QueueMidNIS, "Game");
    BindVoidFunction(state, "CleanUpMidNIS", &Game_CleanUpMidNIS, "Game");
    GameHooksSound::Bind(state);
}

}  // namespace GameHooksCinematics
