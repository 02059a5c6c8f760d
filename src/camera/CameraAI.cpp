// The camera directors (interim; see CameraAI.h).
#include "camera/CameraAI.h"

#include "core/Korb.hpp"

namespace {
bool sExists = false;
IBody* sAvoidables[CameraAI::kMaxAvoidables] = {};
int sNumAvoidables = 0;
}  // namespace

namespace CameraAI {

void Init() { sExists = true; }
void Shutdown()
{
    sExists = false;
    sNumAvoidables = 0;
}
bool Exists() { return sExists; }
void Update(float) {}
void MaybeDoJumpCam(ISimable*) {}
void MaybeDoTotaledCam(IPlayer*) {}
void SetAction(EVIEW_ID, const char*) {}
void SetCarHandleOverride(EVIEW_ID, HSIMABLE) {}
CameraMover* GetMover(EVIEW_ID) { return nullptr; }
int NumAvoidables() { return sNumAvoidables; }

void AddAvoidable(IBody* body)
{
    bAssert(sExists);
    bAssert(body != nullptr);
    if (!sExists || body == nullptr) return;
    for (int i = 0; i < sNumAvoidables; ++i) {
        if (sAvoidables[i] == body) return;
    }
    if (sNumAvoidables < kMaxAvoidables) sAvoidables[sNumAvoidables++] = body;
}

void RemoveAvoidable(IBody* body)
{
    bAssert(sExists);
    bAssert(body != nullptr);
    for (int i = 0; i < sNumAvoidables; ++i) {
        if (sAvoidables[i] != body) continue;
        sAvoidables[i] = sAvoidables[--sNumAvoidables];
        return;
    }
}

}  // namespace CameraAI
