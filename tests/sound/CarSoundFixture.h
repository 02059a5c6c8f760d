// A small attribute database for the car sound tests (a car and a truck with
// their engine audio, shift and turbo sets, the detail settings of one and
// two racers, the drive-by and ranking tuning, the audio camera, three driving
// surfaces, the tyre sounds' tuning and the world-takeover hold), and car
// snapshots made from it. The player's shift and engine tuning is worked out
// for the engine controllers' tests.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "sound/Zub_CarState.h"

namespace carsound {

// Holds the attribute data for the car sound tests as JSON text and turns it into a live database
// for as long as a SoundVault object exists. The constructor builds a pack from the text and loads
// it as the database "db"; the destructor unloads it. Vehicle then looks a car up in that database
// by name and PlaceCar moves a snapshot of one, so a SoundVault has to be constructed before any
// lookup and outlive what was looked up. A collection with a parent states just what differs:
// "other" names its own turbo sets and takes its engine audio and shift sets from "car".
inline const char* const kVault = R"({"vaults": [{"name": "db", "database": true,
  "classes": ["pvehicle", "engine", "transmission", "engineaudio", "shiftpattern", "turbosfx", "acceltrans",
              "audio_lod", "audio_ranking", "audiosystem", "camera", "simsurface", "skidaudio",
              "audio_colortake"],
  "collections": [
    {"class": "engine", "name": "e1", "fields": {"TORQUE": [200.0, 300.0, 250.0], "IDLE": 1000.0,
                                                 "MAX_RPM": 7000.0, "RED_LINE": 6500.0}},
    {"class": "transmission", "name": "t1", "fields": {"GEAR_RATIO": [-3.0, 0.0, 3.0, 2.0, 1.5, 1.0]}},
    {"class": "engineaudio", "name": "default"},
    {"class": "engineaudio", "name": "player_engine",
     "fields": {"AccelTrans": ["acceltrans", "accel"], "GranularRpmMin": 1000.0, "GranularRpmMax": 10000.0,
                "EngineMixInput1": 1234, "DeltaRpmScale": 10.0, "DeltaRpmLimit": 20000}},
    {"class": "engineaudio", "name": "ai_engine"},
    {"class": "acceltrans", "name": "default"},
    {"class": "acceltrans", "name": "accel",
     "fields": {"IdleEngageTime": 200, "IdleRevVolume": 0.6, "IdleRevRiseTime": 150, "IdleRevHeight": 2500,
                "InterruptTime": 120}},
    {"class": "shiftpattern", "name": "default"},
    {"class": "shiftpattern", "name": "player_shift",
     "fields": {"Up_DisengageFall": [[1000, 100]],
                "Up_DisengageFall_Curve": [[0.0, 0.0, 0.0, 1.0, 0.333, -0.333, 0.0, 1.0, 0.667, -0.667, 0.0, 1.0,
                                            1.0, -1.0, 0.0, 1.0]],
                "Up_Engage_Curve": [0.0, 0.0, 0.0, 1.0, 0.333, 0.333, 0.0, 1.0, 0.667, 0.667, 0.0, 1.0,
                                    1.0, 1.0, 0.0, 1.0],
                "UpShiftSampleDelay": 0.1, "EngageVolumeBoost": 0.5, "EngageVolumeBoostTime": 100,
                "VolumeWobblePeriod": 50, "VolumeWobbleDecay": 200, "VolumeWobbleAmplitude": 1000,
                "RPMWobblePeriod": 60, "RPMWobbleDecay": 300, "RPMWobbleAmplitude": 200,
                "DownShiftSampleDelay": 0.05, "ReattachTimeFactor": 1.0, "BlipRiseTime": 100, "BlipOvershoot": 500,
                "BlipFallTime": 100, "BlipFallDrop": 300, "DownDisengageTime": 100, "DownDisengageDrop": 500,
                "EngageYScale": 300, "EngageXScale": 80}},
    {"class": "shiftpattern", "name": "two_falls", "parent": "player_shift",
     "fields": {"Up_DisengageFall": [[1000, 100], [500, 60]],
                "Up_DisengageFall_Curve": [[0.0, 0.0, 0.0, 1.0, 0.333, -0.333, 0.0, 1.0, 0.667, -0.667, 0.0, 1.0,
                                            1.0, -1.0, 0.0, 1.0],
                                           [0.0, 0.0, 0.0, 1.0, 0.333, -0.333, 0.0, 1.0, 0.667, -0.667, 0.0, 1.0,
                                            1.0, -1.0, 0.0, 1.0]]}},
    {"class": "shiftpattern", "name": "ai_shift"},
    {"class": "simsurface", "name": "asphalt"},
    {"class": "simsurface", "name": "dirt"},
    {"class": "simsurface", "name": "blown_tire"},
    {"class": "skidaudio", "name": "default"},
    {"class": "audio_colortake", "name": "default", "fields": {"ImposeOffDelay": 1.0}},
    {"class": "skidaudio", "name": "skid", "fields": {"RearSlipSensitivityX": 2.0, "FrontSlipSensitivityX": 1.0,
                                                      "RearSlipSensitivityY": 1.0, "FrontSlipSensitivityY": 1.0}},
    {"class": "turbosfx", "name": "default"},
    {"class": "turbosfx", "name": "player_turbo"},
    {"class": "turbosfx", "name": "ai_turbo"},
    {"class": "turbosfx", "name": "other_turbo"},
    {"class": "pvehicle", "name": "car",
     "fields": {"VehicleName": "car", "engine": [["engine", "e1"]], "transmission": [["transmission", "t1"]],
                "PlayerEngineAudio": ["engineaudio", "player_engine"], "AIEngineAudio": ["engineaudio", "ai_engine"],
                "PlayerShiftPattern": ["shiftpattern", "player_shift"], "AIShiftPattern": ["shiftpattern", "ai_shift"],
                "PlayerTurboSfx": ["turbosfx", "player_turbo"], "AITurboSfx": ["turbosfx", "ai_turbo"],
                "SkidAudio": ["skidaudio", "skid"], "ShiftTorqueMin": 0.0, "ShiftTorqueMax": 1.0}},
    {"class": "pvehicle", "name": "other", "parent": "car",
     "fields": {"VehicleName": "other", "PlayerTurboSfx": ["turbosfx", "other_turbo"],
                "AITurboSfx": ["turbosfx", "other_turbo"]}},
    {"class": "pvehicle", "name": "truck", "parent": "car", "fields": {"VehicleName": "truck", "IsTruck": true}},
    {"class": "audio_ranking", "name": "default", "fields": {"RankingGapDistance": 5.0}},
    {"class": "audiosystem", "key": "0xB223DFF5",
     "fields": {"CarDriveByRadius": 10.0, "CarDriveByMinClosingSpeed": 5.0}},
    {"class": "camera", "name": "audio", "fields": {"MicrophonePosition": 0.0}},
    {"class": "audio_lod", "name": "default", "fields": {"MaxCollisions": 1}},
    {"class": "audio_lod", "name": "single_player",
     "fields": {"PlayerCarSfx": {"usePrecolWoosh": true, "useEngine": true, "useWindWeather": true, "useShifts": true,
                                 "useTurbos": true, "useNitro": true, "useSkids": true, "useRoadNoize": true,
                                 "useSparkChatter": true, "useWindNoize": true, "useBottomOut": true,
                                 "useDrafter": true, "useReverb": true, "useTruckFx": true, "useColortake": true},
                "AiCarSfx": {"useEngine": true, "useTurbo": true, "useSkids": true},
                "CopCarSfx": {"useEngine": true, "useSiren": true, "useSkids": true, "useSpeech": true},
                "TrafficCarSfx": {"useEngine": true, "useSkids": true, "useWoosh": true, "useHorn": true},
                "AiCarStateLimit": [3, 2], "CopCarStateLimit": [10, 10], "TruckStateLimit": [1, 1],
                "MaxTrafficCars": 40, "MaxCollisions": 3, "MaxDriveBys": 4, "MaxPickups": -2, "MaxWorldObjects": 2}},
    {"class": "audio_lod", "name": "two",
     "fields": {"MultiplayerCarSfx": {"useEngine": true, "usePrecolWoosh": true, "useShifts": true, "useNitro": true,
                                      "useSkids": true, "useSiren": true, "useColortake": true},
                "PlayerCarSfx": {"useEngine": true}}}
  ]}]})";

// The database while it lives.
class SoundVault {
public:
    // A caller may pass other JSON, but its database must be named "db", since that name is used
    // both for loading here and for unloading in the destructor.
    explicit SoundVault(const char* json = kVault)
    {
        // The pack builder describes a bad document in this string, and the check below prints it
        // when it fails.
        std::string error;
        // The checks are EXPECT and not ASSERT because a fatal assertion returns from its
        // function, which GoogleTest does not support in a constructor. After a failed build the
        // code therefore runs on into the load, with the test already marked as failed.
        EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(json, mPack, error)) << error;
        // The loader is handed the bytes held in mPack, which stay untouched until the vault has
        // been unloaded.
        mDb = LoadAttributeVaultFromPack("ATTRIBUTES.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mDb, nullptr);
    }
    // This body runs before the members are destroyed, so the database is unloaded while the pack
    // it was loaded from still exists.
    ~SoundVault()
    {
        // A failed load leaves mDb null without stopping the constructor, so there may be nothing
        // to unload.
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    // Two copies would hold the same mDb and unload one database twice, so the object can be
    // neither copied nor assigned.
    SoundVault(const SoundVault&) = delete;
    SoundVault& operator=(const SoundVault&) = delete;

private:
    std::vector<unsigned char> mPack;
    // Null until the load succeeds.
    Attrib::Vault* mDb = nullptr;
};

// Finds a pvehicle collection by the hash of its name, for example "car", "other" or "truck" in
// kVault. The collection belongs to the loaded database, so the pointer must not be used once the
// SoundVault is gone.
inline const Attrib::Collection* Vehicle(const char* name)
{
    return Attrib::FindCollection(Attrib::Gen::pvehicle::ClassKey(), Attrib::StringHash32(name));
}

// Writes just the translation row of the car's matrix, with w at 1 as for a point. The rotation
// rows and the velocity keep their values, so a test that needs a moving car sets mVel0 itself.
inline void PlaceCar(Zub_CarState& car, float x, float y, float z)
{
    car.mMatrix.v3 = bVector4(x, y, z, 1.0f);
}

}  // namespace carsound
