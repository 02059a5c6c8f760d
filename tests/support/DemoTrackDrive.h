// A car driven on the demo track: the track built from data/demo by the disc
// maker's writers into a disc folder of its own, its region bundle loaded
// through the resource loader with the road network, and its section
// streamed in at the start; then the step of the car, its engine, its
// suspension and the rigid bodies at a fixed 1/60 s. The car's collider
// gathers the ground from the streamed section as in a race.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

#include "DiscFolder.h"
#include "lib/DemoTrackWriter.h"
#include "lib/GameplayPackWriter.h"
#include "main/BlockingTask.h"
#include "main/ResourceFile.h"
#include "main/Startup.h"
#include "physics/Behavior.h"
#include "physics/PVehicle.h"
#include "physics/RigidBody.h"
#include "platform/gamefile/bFile.h"
#include "render/VtxAttrMan.h"
#include "sim/SimInternal.h"
#include "world/TrackStreamer.h"
#include "world/WRoadNetwork.h"
#include "world/WWorld.h"
#include "world/WorldServices.h"

namespace DemoTrackDrive {

constexpr float kDt = 1.0f / 60.0f;

// The demo track's disc: its tracks and gameplay pack written once into a
// temporary folder and mounted for the program's life (the file layer is
// started once).
class Disc {
public:
    // The gameplay pack.
    static constexpr const char* kGameplayStem = "RACEDEMO";
    static constexpr const char* kGameplayPack = "GLOBAL\\RACEDEMO.BIN";
    static Disc& Get()
    {
        static Disc disc;
        return disc;
    }
    bool Ready() const { return mReady; }
    ~Disc()
    {
        if (mMounted) UnmountDiscFolder();
        std::error_code ec;
        if (!mDir.empty()) std::filesystem::remove_all(mDir, ec);
    }

private:
    Disc()
    {
        char tmpl[] = "/tmp/zyl-demotrack-XXXXXX";
        if (mkdtemp(tmpl) == nullptr) return;
        mDir = tmpl;
        std::error_code ec;
        std::filesystem::create_directories(mDir / "TRACKS", ec);
        std::vector<DemoTrackWriter::Track> tracks;
        if (!DemoTrackWriter::ReadAll(ZYL_DEMO_DATA_DIR, tracks) ||
            !DemoTrackWriter::WriteRegions(tracks, mDir.string()) || !WriteGameplay())
            return;
        mMounted = MountDiscFolder(mDir.c_str());
        bInitFileSystem();
        mReady = mMounted;
    }
    // The gameplay pack under a name of its own (the file layer remembers
    // files by name across the discs a test program mounts).
    bool WriteGameplay()
    {
        const std::filesystem::path source = std::filesystem::path(ZYL_DEMO_DATA_DIR) / "gameplay";
        std::ifstream file(source / "GAMEPLAY.json");
        std::stringstream text;
        text << file.rdbuf();
        std::vector<uint8_t> pack;
        std::string error;
        return GameplayPackWriter::BuildGameplayPackFromJson(text.str(), pack, error, source.string()) &&
               GameplayPackWriter::WriteGameplayPack(mDir.string(), kGameplayStem, pack);
    }

    std::filesystem::path mDir;
    bool mMounted = false;
    bool mReady = false;
};

// Runs the resource loader and the streamer until nothing is loading.
inline void ServiceLoading(const ResourceFile* file)
{
    for (int i = 0; i < 1000000; ++i) {
        const bool fileDone = file == nullptr || file->LoadingFinishedFlag;
        if (fileDone && !TheTrackStreamer.IsLoadingInProgress()) return;
        if (file == nullptr) TheTrackStreamer.ServiceNonGameState();
        ServiceResourceLoading();
        UpdateCoreLoopFromBlockingTask();
    }
}

// The demo track loaded and streamed around its start for the object's
// life. Surfaces resolve against the attribute vault loaded at the time.
class Track {
public:
    Track()
    {
        if (!Disc::Get().Ready()) return;
        WWorld::Init();
        // The track's drawn scenery comes with it: its models set up their
        // vertex formats as the graphics start-up leaves them.
        if (!VtxAttrMan::exists()) VtxAttrMan::init();
        mRegion = LoadResourceFile("TRACKS\\DEMO.BUN", RESOURCE_FILE_TRACK, 0, _kCategoryIndex_Asset, 128, 0,
                                   nullptr, nullptr);
        ServiceLoading(mRegion);
        WRoadNetwork::Init();
        const int savedSkipFE = SkipFE;
        SkipFE = 1;
        World_DEBUGStartLocation(mStart, mDirection);
        SkipFE = savedSkipFE;
        TheTrackStreamer.EnableZoneSwitching();
        TheTrackStreamer.InitRegion("TRACKS\\STREAMDEMO.BUN", false);
        const bVector3 render(mStart.z, -mStart.x, mStart.y);
        TheTrackStreamer.SetStreamingPosition(0, &render);
        TheTrackStreamer.ServiceGameState();
        ServiceLoading(nullptr);
        mReady = WRoadNetwork::fValid && !TheTrackStreamer.HasLoadFailed() &&
                 TheTrackStreamer.AreAllSectionsActivated();
    }
    ~Track()
    {
        if (mRegion == nullptr) return;
        TheTrackStreamer.CloseRegion();
        TheTrackStreamer.ClearStreamingPositions();
        WRoadNetwork::Shutdown();
        UnloadResourceFile(mRegion);
        WWorld::Close();
    }
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    bool Ready() const { return mReady; }
    // The start on the long straight and the way along it (level, unit).
    const UMath::Vector3& Start() const { return mStart; }
    const UMath::Vector3& Direction() const { return mDirection; }
    // A velocity's part along the straight.
    float Along(const UMath::Vector3& v) const
    {
        return v.x * mDirection.x + v.y * mDirection.y + v.z * mDirection.z;
    }

private:
    ResourceFile* mRegion = nullptr;
    UMath::Vector3 mStart{0.0f, 0.0f, 0.0f};
    UMath::Vector3 mDirection{1.0f, 0.0f, 0.0f};
    bool mReady = false;
};

// One step; the events it posted are left in the queues.
inline void Step(PVehicle& car, Behavior& engine, Behavior& suspension)
{
    Sim::Internal::mTime += kDt;
    car.OnTaskSimulate(kDt);
    engine.OnTaskSimulate(kDt);
    suspension.OnTaskSimulate(kDt);
    RigidBody::PushSP(nullptr);
    RigidBody::Update(kDt);
    RigidBody::PopSP();
}

}  // namespace DemoTrackDrive
