// The per-frame update of every view's game camera mover, the streaming
// positions the player cameras give the track streamer, and the restart.
#include "camera/CameraAI.h"
#include "camera/CameraMover.h"
#include "core/CallLog.h"
#include "core/Korb.hpp"
#include "core/math/bCoordSys.h"
#include "gameplay/GRaceStatus.h"
#include "render/View.h"
#include "sim/interfaces/INIS.h"
#include "world/TrackStreamer.h"

namespace {

void FeedTrackStreamer()
{
    bool first = true;
    for (int view_id = View::PLAYER1; view_id <= View::PLAYER4; ++view_id) {
        View* view = View::Get(view_id);
        CameraMover* m = view->GetGameCameraMover();
        if (!view->Active || m == nullptr || m->GetCamera() == nullptr) continue;
        if (first) TheTrackStreamer.ClearStreamingPositions();
        first = false;
        const Camera* camera = m->GetCamera();
        bVector3 position = camera->CurrentKey.Position;
        bVector3 velocity = camera->VelocityKey.Position;
        bVector3 direction = camera->CurrentKey.Direction;
        // A loading cinematic streams from where its camera will start.
        INIS* nis = INIS::mInstance;
        if (bStreamingPositionFromKIV && nis != nullptr) {
            const UMath::Vector3& start = nis->GetStartCameraLocation();
            bConvertFromVesk(position, bVector3(start.x, start.y, start.z));
            velocity.x = 0.0f;
            velocity.y = 0.0f;
            direction = velocity;
        }
        TheTrackStreamer.PredictStreamingPosition(view_id - 1, &position, &velocity, &direction,
                                                  m->GetType() == CM_DRIVE_CUBIC);
    }
}

}  // namespace

void UpdateCameraMovers(float dt)
{
    for (int view_id = 0; view_id < View::kNumViews; ++view_id) {
        CameraMover* m = View::Get(view_id)->GetGameCameraMover();
        if (m == nullptr) continue;
        // Reported, and updated all the same.
        bWarning(m->IsEnabled());
        bWarning(m->GetViewID() == view_id);
        m->Update(dt);
    }
    if (GRaceStatus::fObj == nullptr || !GRaceStatus::fObj->mScriptWaitingForLoad) FeedTrackStreamer();
}

void CameraMoverRestartRace()
{
    // The world start-up's order is read back from the call log.
    CallLog::Record("CameraMoverRestartRace");
    CameraAI::Reset();
    for (int view_id = View::PLAYER1; view_id <= View::PLAYER4; ++view_id) {
        if (CameraMover* m = View::Get(view_id)->GetGameCameraMover()) m->ResetState();
    }
}
