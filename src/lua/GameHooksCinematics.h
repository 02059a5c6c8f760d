// The game hooks that stage a race's cinematic moments: in-race scenes with
// their camera tracks, the finish camera, frozen and generic cameras, the
// driving cameras put back on their cars at a restart, the rival camera and
// the mid-race scene queue. The music, speech and sound hooks the scenes go
// with are in GameHooksSound.h and are bound with these.
#pragma once

#include <lua5.1/lua.hpp>

class GRuntimeInstance;

namespace GameHooksCinematics {

// Binds every hook below, and the sound hooks, under their script names.
void Bind(lua_State* state);

// The attribute key of the camera data's challenge moment.
constexpr unsigned int kChallengeMomentKey = 0x76221F3Du;
// A driving camera put back on its car starts this far behind it (metres).
constexpr float kResetCameraBehind = 5.0f;

// Plays a scene of that type (a text of the chooser's types), or reports it
// as done at once in split-screen play or for a null or empty scene name.
// A movie name that is not a plain file name plays no movie.
void NIS_Play(GRuntimeInstance* startMarker, const char* sceneName, const char* sceneType, int cameraTrack,
              const char* preMovie, const char* postMovie, const char* eventID);
void NIS_FreezeCamera(bool frozen);
// The group "Challenge" is also a game-play moment for the camera and audio.
void Camera_SetGenericCamera(const char* groupName, int trackIndex);
void Camera_SetSmoothExit(bool smooth);
// The chase camera of each player view is put back behind its racer's car.
void Game_ResetCamera();
// The won or lost scene by the race's outcome, as the intro (with the
// end-of-race sound state) or as the finish camera.
void Game_PlayFinishCamera(const char* wonScene, const char* lostScene, bool intro);
void Game_FocusOnCar(int ignored);
void Game_QueueMidNIS();
void Game_CleanUpMidNIS();

}  // namespace GameHooksCinematics
