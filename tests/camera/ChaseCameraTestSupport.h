// What the chase-camera tests share: a tuning vault of their own (a
// "test" camera naming one collection of each reaction class), loaded as the
// attribute database for one test, and the inputs a reaction behaviour is
// handed each frame.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "camera/CameraAnchor.h"
#include "camera/DCBehaviour.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/TimeManager.h"
#include "support/SimHost.h"

namespace ChaseCameraTest {

// Every reaction on, with round numbers the tests check against.
inline const char* kTuning = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["pvehicle", "ecar", "camera", "cameranos", "camerapowerslide", "camerabraking", "cameragearchange",
              "cameradodge", "cameracorner", "cameraimpact", "cameradraft", "camerajumping", "camerastaging",
              "cameratotaled", "cameraendofrace", "cameravibration", "camerashake", "simsurface"],
  "collections": [
    {"class": "pvehicle", "name": "other", "fields": {"MODEL": "Other_Car"}},
    {"class": "ecar", "name": "default", "fields": {"CarCamera": ["camera", "test"]}},
    {"class": "ecar", "name": "other_car", "fields": {"CarCamera": ["camera", "other"]}},
    {"class": "camera", "name": "default"},
    {"class": "camera", "name": "other", "fields": {"EyeDuration": 0.5}},
    {"class": "camera", "name": "test",
     "fields": {"InitialVerticalDamping": 0.0, "InitialHorizontalDamping": 0.0, "LookAhead": false,
                "Fov": [{"type": 0, "inputMin": 0.0, "min": [60.0, 50.0, 40.0], "inputMax": 100.0, "max": [80.0, 70.0, 60.0]}],
                "HorizontalDamping": [[0.0, 6.0, 100.0, 6.0]],
                "Position": [{"type": 0, "inputMin": 0.0, "min": [6.0, 5.0, 4.0], "inputMax": 100.0, "max": [6.0, 5.0, 4.0]}],
                "Height": [{"type": 0, "inputMin": 0.0, "min": [2.0, 2.0, 2.0], "inputMax": 100.0, "max": [2.0, 2.0, 2.0]},
                           {"type": 5, "inputMin": 0.0, "min": [-1.0, -1.0, -1.0], "inputMax": 0.0, "max": [1.0, 1.0, 1.0]}],
                "StandStillTime": 1.0, "StandStillLookAhead": 5.0,
                "Nos": ["cameranos", "single"], "DoubleNos": ["cameranos", "double"],
                "GearChange": ["cameragearchange", "drag"], "Staging": ["camerastaging", "default"],
                "Vibration": ["cameravibration", "default"]}},
    {"class": "cameranos", "name": "default"},
    {"class": "cameranos", "name": "single",
     "fields": {"BlendOutTime": 1.0, "BlendInTime": 0.5, "MinSpeed": 50.0, "PullBack": 1.0, "EyeRise": 0.5,
                "FovIncrease": 10.0, "Enable": true}},
    {"class": "cameranos", "name": "double",
     "fields": {"BlendOutTime": 1.0, "BlendInTime": 0.5, "MinSpeed": 50.0, "PullBack": 2.0, "EyeRise": 0.5,
                "FovIncrease": 10.0, "Enable": true}},
    {"class": "camerapowerslide", "name": "default"},
    {"class": "camerabraking", "name": "default",
     "fields": {"MinSpeed": 10.0, "LookDrop": 0.3, "EyeRise": 0.2, "Enable": true, "DeccelThreshold": 10.0}},
    {"class": "cameragearchange", "name": "default",
     "fields": {"Enable": true, "TimeIn": 0.2, "TimeOut": 0.4, "PullBack": 1.0, "Height": 0.0}},
    {"class": "cameragearchange", "name": "drag",
     "fields": {"Enable": true, "TimeIn": 0.2, "TimeOut": 0.4, "PullBack": 3.0, "Height": 0.0}},
    {"class": "cameradodge", "name": "default",
     "fields": {"Enable": true, "LeanStartSpeed": 0.0, "LeanFullSpeed": 100.0, "MinDistance": 5.0,
                "MaxDistance": 60.0, "InfluenceDistance": 10.0}},
    {"class": "cameracorner", "name": "default",
     "fields": {"NavDistTable": [20.0, 20.0, 20.0, 20.0], "NavDistSpeedMin": 0.0, "NavDistSpeedMax": 60.0}},
    {"class": "cameraimpact", "name": "default",
     "fields": {"EyePush": {"xMin": 0.0, "xMax": 0.5, "yMin": 1.0, "yMax": 1.0}, "MinSpeed": 10.0,
                "Enable": true, "MinStrength": 0.2}},
    {"class": "cameradraft", "name": "default",
     "fields": {"BlendOutTime": 1.0, "BlendInTime": 1.0, "PullBack": 0.4, "FovIncrease": 4.0, "Enable": true,
                "HeightOffset": 0.1}},
    {"class": "camerajumping", "name": "default"},
    {"class": "camera", "name": "reactions",
     "fields": {"Impact": ["cameraimpact", "rise_and_fall"], "Jumping": ["camerajumping", "hop"],
                "Vibration": ["cameravibration", "shaky"]}},
    {"class": "cameraimpact", "name": "rise_and_fall",
     "fields": {"EyePush": {"xMin": 0.0, "xMax": 0.5, "yMin": 0.0, "yMax": 2.0,
                            "knots": [[0.0, 0.0], [0.5, 1.0], [1.0, 0.0]]},
                "MinSpeed": 10.0, "Enable": true, "MinStrength": 0.2}},
    {"class": "camerajumping", "name": "hop",
     "fields": {"Enable": true, "TimeIn": 1.0, "Height": 1.0, "LandingDropTimeIn": 0.2, "HeightLandingDrop": 0.5,
                "TimeOut": 0.5}},
    {"class": "cameravibration", "name": "shaky",
     "fields": {"SpeedAmplitude": {"xMin": 0.0, "xMax": 100.0, "yMin": 0.0, "yMax": 1.0,
                                   "knots": [[0.0, 0.0], [1.0, 1.0]]},
                "SpeedFrequency": {"xMin": 0.0, "xMax": 100.0, "yMin": 2.0, "yMax": 2.0},
                "TerrainAmplitude": {"xMin": 0.0, "xMax": 100.0, "yMin": 0.5, "yMax": 0.5},
                "TerrainFrequency": {"xMin": 0.0, "xMax": 100.0, "yMin": 3.0, "yMax": 3.0},
                "AmplitudeScale": 2.0, "OverRevAmplitude": 0.25, "OverRevFrequencyScale": 3.0,
                "NosAmplitude": 0.7, "NosFrequency": 5.0, "BrakingAmplitude": 0.4, "BrakingFrequency": 6.0,
                "DragRaceAmplitudeScale": 0.5, "FullAccelAmplitude": 0.3, "FullAccelFrequency": 4.0,
                "PosRotFrequency": {"xMin": 0.0, "xMax": 100.0, "yMin": 1.0, "yMax": 1.0},
                "PosRotAmplitude": {"xMin": 0.0, "xMax": 100.0, "yMin": 0.5, "yMax": 0.5},
                "Enable": true}},
    {"class": "simsurface", "name": "gravel", "fields": {"SurfaceCameraNoise": [2.0, 0.5]}},
    {"class": "camerastaging", "name": "default",
     "fields": {"Enable": true, "TimeIn": 0.5, "TimeOut": 0.5, "EyeOffsetX": 1.0, "CountdownReleaseLead": 1.5}},
    {"class": "cameratotaled", "name": "default"},
    {"class": "camera", "name": "reacting",
     "fields": {"Fov": [{"type": 0, "inputMin": 0.0, "min": [60.0, 60.0, 60.0], "inputMax": 100.0, "max": [60.0, 60.0, 60.0]},
                        {"type": 3, "inputMin": 0.0, "min": [0.0, 0.0, 0.0], "inputMax": 1000.0, "max": [10.0, 10.0, 10.0]},
                        {"type": 4, "inputMin": -1000.0, "min": [-5.0, -5.0, -5.0], "inputMax": 1000.0, "max": [5.0, 5.0, 5.0]},
                        {"type": 1, "inputMin": 0.0, "min": [100.0, 100.0, 100.0], "inputMax": 100.0, "max": [50.0, 50.0, 50.0]}]}},
    {"class": "camera", "name": "slide", "fields": {"Powerslide": ["camerapowerslide", "slide"]}},
    {"class": "camerapowerslide", "name": "slide",
     "fields": {"BlendInTime": 0.5, "BlendOutTime": 0.5, "Tilt": 45.0, "SteeringStart": 0.2, "SteeringFull": 0.6,
                "SpeedStart": 20.0, "SpeedFull": 60.0, "Enable": true, "FovDeltaMax": 10.0,
                "FovDelta": [0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0]}},
    {"class": "camera", "name": "wreck", "fields": {"Totaled": ["cameratotaled", "orbit"]}},
    {"class": "cameratotaled", "name": "orbit",
     "fields": {"OrbitPeriod": 4.0, "Enable": true, "TimeIn": 0.5, "TimeOut": 0.5, "Distance": 2.0, "Height": 1.0,
                "InitialRotation": 90.0}},
    {"class": "cameraendofrace", "name": "default", "fields": {"OrbitPeriod": 4.0, "Enable": true}},
    {"class": "cameravibration", "name": "default"},
    {"class": "camerashake", "name": "car_hit",
     "fields": {"LowerForce": 0.0, "UpperForce": 100.0, "Frequency": 4.0, "Duration": 0.5, "Shake": [1.0, 1.0, 1.0]}},
    {"class": "camerashake", "name": "wall_hit",
     "fields": {"LowerForce": 0.0, "UpperForce": 100.0, "Frequency": 4.0, "Duration": 0.5, "Shake": [1.0, 1.0, 1.0]}}
  ]}]})";

// Loads the tuning as the attribute database for the test's life.
class TuningFixture : public ::testing::Test {
protected:
    // Compiles kTuning into a vault pack in memory, installs it as the attribute database and
    // points mCamera at its "test" collection. The steps depend on each other, so the fatal checks
    // leave early when one fails; the test body is then skipped, but TearDown still runs.
    void SetUp() override
    {
        std::string error;
        // A mistake in the tuning text shows up here, with the writer's message in the failure.
        ASSERT_TRUE(VaultWriter::BuildVaultPackFromJson(kTuning, mPack, error)) << error;
        // Another test's database steps aside for this one and comes back after it.
        mSavedDatabase = Attrib::Database::sThis;
        // Cleared only after the old pointer has been saved; the other way round, TearDown would
        // have nothing to put back.
        Attrib::Database::sThis = nullptr;
        // "db" has to match the vault name inside kTuning. The loader gets a bare pointer into
        // mPack, which is a member so that the bytes stay in place until the fixture is destroyed,
        // after the unload.
        mDb = LoadAttributeVaultFromPack("CHASE.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        // The collection is looked up by the hash of its name, so this has to follow the load. A
        // test that needs other tuning can assign another collection, such as "slide" or "wreck",
        // because Run hands over whatever mCamera holds at that moment.
        mCamera = Attrib::Gen::camera(Attrib::StringHash32("test"), 0);
        // Every test starts from the same world time, whatever ran before it.
        TimeManager::WorldTimer = Timer(100.0f);
    }
    // Undoes SetUp from the inside out: first the handle into the vault, then the vault, and last
    // the database pointer. It also runs after a failed SetUp, so it cannot count on a loaded
    // vault.
    void TearDown() override
    {
        // Swaps in an empty handle while the vault is still loaded, so that mCamera does not refer
        // to a collection that is about to go away.
        mCamera = Attrib::Gen::camera();
        // Takes back what Pause set up. It stands before the early return so that it happens even
        // when no vault was loaded.
        SimHost::SetExists(false);
        // Without a vault there is nothing to unload.
        if (mDb == nullptr) return;
        // The vault is unloaded while its own database is still the installed one. Putting the
        // saved pointer back first would run the unload with the wrong database in place.
        VaultTest::UnloadVault("db", mDb, true);
        Attrib::Database::sThis = mSavedDatabase;
    }
    // Gives behaviours that look at the simulation state something to read, idle for paused and
    // active for running. Pause(false) is not the same as never calling it, since the simulation
    // exists afterwards either way, until TearDown.
    static void Pause(bool paused)
    {
        // The state belongs to a simulation, so one has to exist before it is set.
        SimHost::SetExists(true);
        SimHost::SetState(paused ? Sim::STATE_IDLE : Sim::STATE_ACTIVE);
    }
    // One frame of a behaviour from the base view; what it changed is left in the fields.
    void Run(DCBehavior& behaviour, float dt = 1.0f / 60.0f, unsigned short lookAngle = 0)
    {
        // Starting from zero makes mFov the change made by this one frame. It is unsigned, so a
        // narrowing wraps: -10 reads as 65526 and has to be cast to a signed short to be checked.
        mFov = 0;
        mUp = bVector3(0.0f, 0.0f, 1.0f);
        // The eye is 6 behind the look point, the same distance and height as the first Position
        // and Height entries of the "test" camera. A behaviour that pulls straight back by 1 would
        // leave mEye.x at -7.
        mEye = bVector3(-6.0f, 0.0f, 2.0f);
        // At the same height as the eye, so the base view is level and looks along +x; any tilt or
        // drop seen afterwards comes from the behaviour.
        mLook = bVector3(0.0f, 0.0f, 2.0f);
        // Cleared like the others, so a value left over from an earlier frame cannot pass for a
        // new one.
        mExtra = 0.0f;
        // Only the view is reset between calls. The behaviour, mAnchor and mAccel carry over, so
        // repeated calls move its timers on while each result is still measured from the base
        // view. At the default step, a blend of 0.5 seconds such as BlendInTime in "single" takes
        // 30 calls.
        behaviour.Update(dt, true, lookAngle, &mCamera, &mAnchor, &mAccel, &mFov, &mUp, &mEye, &mLook, &mExtra);
    }

    // Owns the bytes of the compiled pack for as long as the vault is loaded.
    std::vector<uint8_t> mPack;
    // Null until the load has succeeded, which is how TearDown knows whether there is a vault to
    // unload.
    Attrib::Vault* mDb = nullptr;
    // Borrowed from whoever installed it, never freed here. Null simply means that no database was
    // in place before.
    Attrib::Database* mSavedDatabase = nullptr;
    // An empty handle outside the span between SetUp and TearDown, since its collection lives in
    // the vault.
    Attrib::Gen::camera mCamera;
    // An input that Run passes on as it stands. A test sets up the car's motion here before the
    // call, and it stays set for the frames that follow.
    CameraAnchor mAnchor;
    // The acceleration handed to the behaviour, zero unless a test sets it. Run does not reset it.
    bVector3 mAccel{0.0f, 0.0f, 0.0f};
    // From here down are the values a behaviour may change. Run overwrites them before each
    // update, so setting them beforehand has no effect, and they should be read before the next
    // call.
    unsigned short mFov = 0;
    bVector3 mUp{0.0f, 0.0f, 1.0f};
    bVector3 mEye{0.0f, 0.0f, 0.0f};
    bVector3 mLook{0.0f, 0.0f, 0.0f};
    float mExtra = 0.0f;
};

}  // namespace ChaseCameraTest
