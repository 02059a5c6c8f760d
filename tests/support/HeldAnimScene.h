// A cinematic scene's data held in memory and listed as loaded while it
// lives, for tests that play scenes without their files.
#pragma once

#include "anim/AnimSceneData.h"
#include "lib/AnimSceneWriter.h"

struct HeldAnimScene {
    HeldAnimScene(const char* name, int type, int frames, bool cars)
        : scene(AnimSceneWriter::MakeScene(name, type, frames, cars))
    {
        scene.Description = "";
        data.mNisScene = &scene;
        g_loadedAnimSceneDataList.AddTail(&data);
    }
    ~HeldAnimScene() { g_loadedAnimSceneDataList.Remove(&data); }
    HeldAnimScene(const HeldAnimScene&) = delete;
    HeldAnimScene& operator=(const HeldAnimScene&) = delete;
    unsigned int Hash() const { return scene.mSceneNameHash; }

    NisScene scene;
    CAnimSceneData data;
};
