// The animation player: loads the files of a cinematic scene as the
// directory lists them, makes and plays scene instances by handle, and keeps
// the global scene running until it has played out.
#pragma once

#include "anim/AnimDirectory.h"
#include "anim/AnimScene.h"
#include "core/list/bList.hpp"

class ResourceFile;

// Scene markers: the hash of the marker that starts the race countdown.
struct CAnimMarker {
    static inline unsigned int mMarkerHash_StartCountdown = 0;
};

// One file of a scene's load, kept under the hash of the scene it serves.
struct CAnimResourceFileProxy : public bTNode<CAnimResourceFileProxy> {
    ResourceFile* mResourceFile;
    unsigned int mAnimID;
};

// The load in progress: its directory record, how far through the shared and
// the scene files it is, and every file it started.
extern AnimSceneLoadInfo gAnimLoader_Info;
extern bool gAnimLoader_InProgress;
extern int gAnimLoader_CurSharedFilePosition;
extern int gAnimLoader_CurSceneFilePosition;
extern bTList<CAnimResourceFileProxy> gAnimLoader_ResourceFileList;

// Starts the next file of the load in progress; finishes the load after the last.
void AnimLoader_NextStep(unsigned int sceneHash);
// The file that should hold the scene being loaded, for messages.
const char* AnimLoader_SceneFileName();
// Bytes the scene's shared and scene files take, each rounded up to 16.
int AnimLoader_SizeNeeded();
int AnimLoader_IncrementAndAlignUp(int size, int bytes);

class CAnimPlayer {
public:
    CAnimPlayer();
    ~CAnimPlayer();

    bool Init() { return true; }
    // Starts loading the scene's files; false while another load runs, when
    // the scene is loaded already, or when the directory does not list it.
    bool Load(unsigned int sceneHash, int cameraTrack, bool blocking);
    // Releases every file the scene's load started; false while a load runs
    // or when the scene is not loaded.
    bool Unload(unsigned int sceneHash);
    bool IsLoaded(unsigned int sceneHash);
    bool DoesSceneExist(unsigned int sceneHash) const;

    // A handle (never 0) of a new scene; 0 when the scene is not loaded.
    int CreateAnimInstance(unsigned int sceneHash, int cameraTrack);
    int CreateAnimScene(CAnimSceneData* data, int cameraTrack);
    CAnimScene* FindAnimScene(int handle);
    bool Play(int handle);
    // Stops the scene, and destroys it when asked.
    bool Stop(int handle, bool destroy);
    bool DestroyAnimScene(int handle);
    int CreateAndPlayAnim(unsigned int sceneHash, int cameraTrack);

    // The scene the cinematic leaves playing after it ends.
    void SetGlobalAnim(CAnimScene* scene) { mGlobalAnimScene = scene; }
    // Stops, destroys and unloads the global scene.
    void ResetGlobalAnims();
    // Advances the global scene; resets it once it has played out.
    void UpdateTime(float dt);

    bTList<CAnimScene> mInstancedAnimSceneList;
    CAnimScene* mGlobalAnimScene = nullptr;
    int mHandleCounter = 0;
    bool m_audioQueued = false;
};

extern CAnimPlayer TheAnimPlayer;
