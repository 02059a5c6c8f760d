// HUD elements against the demo disc's HUD package pushed on the engine, with
// a race of local players' cars that the data ids read.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "database/DALManager.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "menus/hud/FEngHud.h"
#include "support/DataIdRace.h"
#include "support/EventQueues.h"
#include "support/HudTestPackage.h"
#include "support/PickupSounds.h"
#include "support/ScopedFEng.h"

struct HudElementTest : ::testing::Test {
    static constexpr const char* kPackage = "HUD_SingleRace.fng";

    // With `push`, the package is on the engine for elements made directly;
    // a whole HUD pushes it itself.
    explicit HudElementTest(bool push = true)
    {
        gTheDALManager.Reset();
        gTheDALManager.SetInt(DALManager::kNumLocalRacers, 1);
        EnsureEventQueues();
        EventSys::ClearQueues(-1);
        mSounds.Clear();
        HudTestPackage::AddDemoHud(kPackage);
        if (push) feng->PushNoControlPackage(kPackage, 102);
    }
    ~HudElementTest() override
    {
        // The race-start elements outlive their HUDs: none is left for the next test.
        FEngHud::ClearHudElements();
        EventSys::ClearQueues(-1);
    }

    // Plays the package's scripts on by `seconds`.
    void Play(float seconds)
    {
        FEPackage* package = feng->FindPackage(kPackage);
        ASSERT_NE(package, nullptr);
        package->Update(feng->mFEng, std::lround(seconds * 1200.0f));
    }
    static FEObject* Object(const char* name) { return FE::Object::FindObject(kPackage, FEHashUpper(name)); }
    static std::string Text(const char* name) { return HudTestPackage::TextOf(kPackage, name); }
    static bool ScriptIs(const char* object, const char* script) { return HudTestPackage::ScriptIs(kPackage, object, script); }
    // The texture an image shows, as its name hash.
    static unsigned long Texture(const char* name)
    {
        FEObject* object = Object(name);
        return object != nullptr ? object->Handle : 0;
    }
    // An object's turn about z in degrees.
    static float RotationZ(const char* name)
    {
        FEObject* object = Object(name);
        if (object == nullptr) return NAN;
        const FEQuaternion& q = object->GetObjData()->Rot;
        return 2.0f * std::atan2(q.z, q.w) * 180.0f / 3.14159265f;
    }
    // How often the key was played.
    int SoundsPlayed(unsigned long key) const { return mSounds.CountOf(key); }

    PickupSounds mSounds;
    ScopedFEng feng;
};
