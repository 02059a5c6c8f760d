// Loading, unloading and submitting the sky dome.
#include "render/SkyDome.h"

#include "camera/Camera.h"
#include "core/CallLog.h"
#include "core/hash/bStringHash.h"
#include "main/GameFlowManager.h"
#include "render/DisplayFrame.h"
#include "render/View.h"
#include "render/eMath.h"
#include "render/eSolid.h"

// Keeps one sky model and takes it through loading, drawing and release. The loader notice sets
// the model up once its solid can be found, the frame step submits it for player views, and the
// unloader notice releases it. The model's NameHash links these steps: while it is 0 the frame
// step draws nothing and set-up may go ahead.
int DrawSky = 1;
bool skyLock = true;
eModel SkydomeModel;

bool SkyInitModel(eModel* model, unsigned int solidNameHash)
{
    if (!EnableSky) return false;
    // Tested before the look-up, so a model already set up is kept even if another hash is asked
    // for.
    if (model->NameHash != 0) return true;
    if (eFindSolid(solidNameHash) == nullptr) return false;
    model->Init(solidNameHash);
    return true;
}

void NotifySkyLoader()
{
    if (EnableSky) SkyInitModel(&SkydomeModel, bStringHash("SKYDOME"));
}

void NotifySkyUnloader()
{
    CallLog::Record("NotifySkyUnloader");
    // Not tied to EnableSky, so a dome loaded before the sky was switched off is still released.
    SkydomeModel.UnInit();
}

void StuffSkyLayer(View* view)
{
    if (!EnableSky || view == nullptr) return;
    const GameFlowState state = TheGameFlowManager.GetState();
    if (state == GAMEFLOW_STATE_LOADING_REGION || state == GAMEFLOW_STATE_LOADING_TRACK) return;
    if (SkydomeModel.NameHash == 0) return;
    bMatrix4 placement;
    eIdentity(&placement);
    // Only the position is taken from the camera, never its rotation, so the dome stays centred
    // while the view turns. Without the lock or a camera it stays at the world's origin.
    if (skyLock && view->pCamera != nullptr) {
        const bVector3& at = view->pCamera->CurrentKey.Position;
        placement.v3 = bVector4(at.x, at.y, at.z, 1.0f);
    }
    if (view->ID >= EVIEW_PLAYER1 && view->ID <= EVIEW_PLAYER4 && DrawSky)
        view->Render(&SkydomeModel, &placement, 0, nullptr, nullptr, nullptr, nullptr, 0, 1.0f, nullptr);
}
