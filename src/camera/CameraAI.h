// The camera directors: the sub-system "CameraAI" that picks each view's
// camera action, and the bodies the cameras avoid.
// Interim: no directors or movers yet; the requests and avoidables are kept.
#pragma once

#include "events/EventHandles.h"

class ISimable;
class IPlayer;
class IBody;
class CameraMover;

enum EVIEW_ID { EVIEW_NONE = 0, EVIEW_PLAYER1 = 1, EVIEW_PLAYER2 = 2, EVIEW_PLAYER3 = 3, EVIEW_PLAYER4 = 4 };

namespace CameraAI {
constexpr int kMaxAvoidables = 32;
void Init();
void Shutdown();
bool Exists();
// Updates the camera directors once.
void Update(float dt);
void MaybeDoJumpCam(ISimable* simable);
void MaybeDoTotaledCam(IPlayer* player);
void SetAction(EVIEW_ID view, const char* actionName);
void SetCarHandleOverride(EVIEW_ID view, HSIMABLE handle);
// The camera mover of a view's director, or null.
CameraMover* GetMover(EVIEW_ID view);
// Adds or removes a body the cameras avoid (no duplicates; asserts the
// camera system exists and the body is non-null).
void AddAvoidable(IBody* body);
void RemoveAvoidable(IBody* body);
int NumAvoidables();
}  // namespace CameraAI
