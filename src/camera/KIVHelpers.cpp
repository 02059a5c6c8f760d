// The cinematic cameras' links to the cut-scene activity, the animation
// directory, the road under scene cameras and the overlay package.
#include "camera/KIVHelpers.h"

#include <cstdio>

#include "anim/AnimDirectory.h"
#include "core/math/bCoordSys.h"
#include "core/math/bMatrix.h"
#include "events/generated/EventClasses.h"
#include "frontend/FrontendServices.h"
#include "main/GameFlowManager.h"
#include "main/LoadingMonitor.h"
#include "render/eMath.h"
#include "activities/NISActivity.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WorldConn.h"
#include "world/WWorldPos.h"

namespace KIV {

// Ground height under the scene's origin, taken by SetupAnimElevation. It is the baseline for
// GetAnimElevationFixup and also what GetGroundElevation returns when it can't probe, which makes
// the fixup 0 in that case.
float mAnimElevation = 0.0f;
const KivOverlay gKivOverlays[1] = {{0, "<NONE>"}};
// The low seven bits hold the overlay number. Bit 0x80 marks a hide that found no pushed package,
// and lets ShowOverlay replace the overlay.
unsigned char gOverlay = 0;

namespace {

// Every vehicle there can be.
constexpr int kMaxSortedCars = 16;

// One object, built on first use and shared by the probes: HeightAtPoint works on the face that
// FindClosestFace last found in it.
WWorldPos& WorldPos()
{
    static WWorldPos pos(0.025f);
    return pos;
}

// A true result guarantees that *scene isn't null, so callers use it unchecked.
bool SceneFixesElevation(KIVScene** scene)
{
    *scene = FindAnimScene();
    return *scene != nullptr && (*scene)->IsCameraFixingElevation();
}

Vector3 Transform(const bMatrix4* m, const Vector3& v)
{
    // The w of 1 makes the matrix's translation count.
    const bVector4 in(v.x, v.y, v.z, 1.0f);
    bVector4 out;
    bMulMatrix(&out, m, &in);
    return {out.x, out.y, out.z};
}

}  // namespace

KIVScene* FindAnimScene()
{
    INIS* nis = INIS::mInstance;
    return nis != nullptr ? nis->GetScene() : nullptr;
}

// With no cinematic running the answer is true, the same as for a skipped one.
bool HasNISSkipped()
{
    INIS* nis = INIS::mInstance;
    return nis == nullptr || nis->HasSkipped();
}

void FireEventTag(unsigned int tag)
{
    if (INIS* nis = INIS::mInstance) nis->FireEventTag(tag);
}

void ResetAnimEvents(float t)
{
    if (INIS* nis = INIS::mInstance) nis->ResetEvents(t);
}

int GetSceneCount() { return TheAnimDirectory ? static_cast<int>(TheAnimDirectory->mAnimSceneCount) : 0; }
unsigned int GetSceneHash(int index)
{
    if (!TheAnimDirectory || index < 0 || index >= GetSceneCount()) return 0;
    return TheAnimDirectory->mAnimSceneLoadInfo[index].mAnimSceneHash;
}
void GetNameOfSceneHash(unsigned int hash, char* out)
{
    out[0] = '\0';
    if (TheAnimDirectory) TheAnimDirectory->GetNameOfSceneHash(hash, out);
}

// Returns a static matrix that the next call overwrites, so copy the result before asking for
// another avatar. It stays the identity when no car is found.
const bMatrix4* GetAvatarTransformationMatrix(int avatar, bool renderCar)
{
    // The drawn car follows its simulated one exactly until car rendering interpolates.
    (void)renderCar;
    static bMatrix4 matrix;
    eIdentity(&matrix);
    IVehicle* vehicle = nullptr;
    if (INIS* nis = INIS::mInstance) {
        char name[16];
        std::snprintf(name, sizeof name, "car%d", avatar);
        vehicle = nis->GetCar(UCrc32(stringhash32(name)));
    } else if (avatar >= 1) {
        // Without a cinematic, avatar n is the n-th car in the cinematic's order.
        IVehicle* sorted[kMaxSortedCars];
        // Avatars count from 1 here: with four cars, avatar 3 takes sorted[2] and avatar 5 finds
        // none.
        if (avatar <= GetNISSortedCarList(sorted, kMaxSortedCars)) vehicle = sorted[avatar - 1];
    }
    ISimable* simable = vehicle != nullptr ? vehicle->GetSimable() : nullptr;
    // The car's placement as the world last took it; none outside a world.
    if (simable == nullptr || WorldConn::_Server == nullptr) return &matrix;
    const WorldConn::Reference car(simable->GetWorldID());
    if (car.IsLocked()) matrix = *car.mMatrix;
    return &matrix;
}

void SetupAnimElevation()
{
    // Cleared first because GetGroundElevation falls back on it; otherwise a failed probe would
    // keep the previous scene's height.
    mAnimElevation = 0.0f;
    KIVScene* scene;
    if (!SceneFixesElevation(&scene)) return;
    const bMatrix4* m = scene->GetSceneTransformMatrix();
    const Vector3 origin{m->v3.x, m->v3.y, m->v3.z};
    mAnimElevation = GetGroundElevation(&origin);
}

float GetGroundElevation(const Vector3* p)
{
    if (TheGameFlowManager.GetState() != GAMEFLOW_STATE_RACING) return mAnimElevation;
    bVector3 sim;
    // The simulation has y up, so the height found below is a y there and serves as z for the
    // callers.
    bConvertToVesk(sim, bVector3(p->x, p->y, p->z));
    // Look from above the point so the road under a low camera is found.
    const UMath::Vector3 probe{sim.x, sim.y + 4.0f, sim.z};
    WWorldPos& pos = WorldPos();
    if (!pos.FindClosestFace(probe, false)) return mAnimElevation;
    return pos.HeightAtPoint(probe);
}

float GetAnimElevationFixup(const Vector3* p)
{
    KIVScene* scene;
    if (!SceneFixesElevation(&scene)) return 0.0f;
    // With a baseline of 10 and ground at 12.5 under the point, the fixup is 2.5.
    return GetGroundElevation(p) - mAnimElevation;
}

void FixAnimElevation(Vector3* v)
{
    KIVScene* scene;
    if (!SceneFixesElevation(&scene)) return;
    // The world position serves only to probe the ground; the correction is added to the z of v
    // itself, which stays in scene space.
    const Vector3 world = Transform(scene->GetSceneTransformMatrix(), *v);
    v->z += GetAnimElevationFixup(&world);
}

int GetOverlayIndex(int) { return 0; }

void ShowOverlay(int n)
{
    if (n == 0) return;
    // An overlay that is still up blocks a new one until HideOverlay has cleared or marked it.
    if ((gOverlay & 0x7f) != 0 && (gOverlay & 0x80) == 0) return;
    new (EventSys::Event::Allocate(sizeof(ELoadingScreenOff), 0)) ELoadingScreenOff(10);
    gOverlay = static_cast<unsigned char>(n & 0x7f);
    if (cFEng::mInstance != nullptr) cFEng::mInstance->PushNoControlPackage(gKivOverlays[GetOverlayIndex(n)].sName, 103);
}

void HideOverlay()
{
    if ((gOverlay & 0x7f) == 0) return;
    const char* name = gKivOverlays[GetOverlayIndex(gOverlay & 0x7f)].sName;
    cFEng* fe = cFEng::mInstance;
    if (fe != nullptr && fe->IsPackagePushed(name)) {
        // An overlay is pushed without control: it comes down the same way.
        fe->PopNoControlPackage(name);
        gOverlay = 0;
    } else {
        // Keeps the number so that a later call can try again. Overlay 3 becomes 0x83 here; the
        // next HideOverlay still looks for its package, while ShowOverlay(5) would overwrite it
        // with 0x05.
        gOverlay |= 0x80;
    }
}

}  // namespace KIV

void KIVCompleteEventTags() {}
