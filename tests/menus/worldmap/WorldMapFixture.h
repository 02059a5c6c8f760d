// The world map's world for tests: the demo track's record (region "DEMO",
// its map calibration) as the current race's track, its track-map pack as the
// demo disc has it (written by the disc's writer from the demo track's
// source) served from memory, each read completing at the next service of
// the resource loader, as a disc read would; and the demo map package.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceParameters.h"
#include "lib/DemoTrackWriter.h"
#include "lib/TrackMapWriter.h"
#include "main/ResourceFile.h"
#include "menus/worldmap/UITrackMapStreamer.h"
#include "menus/worldmap/WorldMap.h"
#include "platform/InputTestDevice.h"
#include "platform/input/IOModule.h"
#include "menus/ingame/InGameScreenFixture.h"
#include "render/StreamPackLoader.h"
#include "support/DataIdOverride.h"
#include "world/TrackInfo.h"

namespace worldmaptest {

constexpr const char* kDemoMapPack = "TRACKS\\DEMO\\TrackMaps.bin";

struct PendingMapRead {
    void* Buffer;
    std::string File;
    int Position;
    int Bytes;
    void (*Done)(void*, int, void*);
    void* Param;
    void* Param2;
};

class MapPackFiles {
public:
    MapPackFiles()
    {
        sInstance = this;
        mSaved = gStreamPackFiles;
        gStreamPackFiles = {Size, Read, kQueuedStreamPackFiles.DelayCallback};
        DemoTrackWriter::Track demo;
        EXPECT_TRUE(DemoTrackWriter::Read(std::string(ZYL_DEMO_DATA_DIR) + "/tracks/DEMO.json", demo));
        mFiles[kDemoMapPack] = TrackMapWriter::WriteTrackMapPack(demo);
        mTracks = DemoTrackWriter::MakeTrackInfos({demo});
        mSavedTable = TrackInfo::TrackInfoTable;
        mSavedCount = TrackInfo::NumTrackInfo;
        TrackInfo::TrackInfoTable = mTracks.data();
        TrackInfo::NumTrackInfo = static_cast<int>(mTracks.size());
        mSavedTrack = TheRaceParameters.TrackNumber;
        TheRaceParameters.TrackNumber = demo.trackNumber;
    }
    ~MapPackFiles()
    {
        WaitForResourceLoadingComplete();
        while (!StreamingTexturePackLoader.LoadedStreamingPackList.IsEmpty()) {
            eStreamingPack* pack = StreamingTexturePackLoader.LoadedStreamingPackList.GetHead();
            pack->RefCount = 1;
            StreamingTexturePackLoader.DeleteStreamingPack(pack->Filename);
        }
        gStreamPackFiles = mSaved;
        TrackInfo::TrackInfoTable = mSavedTable;
        TrackInfo::NumTrackInfo = mSavedCount;
        TheRaceParameters.TrackNumber = mSavedTrack;
        sInstance = nullptr;
    }
    MapPackFiles(const MapPackFiles&) = delete;
    MapPackFiles& operator=(const MapPackFiles&) = delete;

    // Runs the loader's services until nothing is left to deliver.
    static void Service()
    {
        for (int i = 0; i < 16; ++i) ServiceResourceLoading();
    }

    // The disc has no such file.
    void Forget(const char* name) { mFiles.erase(name); }

    int mReads = 0;

private:
    static int Size(const char* name)
    {
        auto it = sInstance->mFiles.find(name);
        return it == sInstance->mFiles.end() ? -1 : static_cast<int>(it->second.size());
    }
    static void Read(void* buf, const char* name, int position, int bytes, void (*done)(void*, int, void*), void* param,
                     void* param2)
    {
        ++sInstance->mReads;
        sInstance->mPending.push_back({buf, name, position, bytes, done, param, param2});
        SetDelayedResourceCallback(CompleteOldest, nullptr, false);
    }
    static void CompleteOldest(void*)
    {
        if (sInstance == nullptr || sInstance->mPending.empty()) return;
        PendingMapRead read = sInstance->mPending.front();
        sInstance->mPending.erase(sInstance->mPending.begin());
        const std::vector<unsigned char>& file = sInstance->mFiles[read.File];
        std::memcpy(read.Buffer, file.data() + read.Position, static_cast<size_t>(read.Bytes));
        read.Done(read.Param, 0, read.Param2);
    }

    static inline MapPackFiles* sInstance = nullptr;
    StreamPackFileService mSaved;
    std::map<std::string, std::vector<unsigned char>> mFiles;
    std::vector<PendingMapRead> mPending;
    std::vector<TrackInfo> mTracks;
    TrackInfo* mSavedTable = nullptr;
    int mSavedCount = 0;
    int mSavedTrack = 0;
};

struct MaskedRemote : InputTestDevice {
    explicit MaskedRemote(int m) : InputTestDevice(0), mask(m) {}
    int GetControllerTypeMask() override { return mask; }
    int mask;
};

// The demo map screen's test: the map's pack served, a remote on port 0
// whose extension the test chooses, and every kind of item shown.
struct MapScreenTest : ingametest::ScreenTest {
    MapScreenTest()
    {
        IOModule* io = IOModule::GetIOModule();
        io->fDevices[0] = &remote;
        if (io->fNumDevices < 1) io->fNumDevices = 1;
        ids.SetInt(5050, 1);  // every kind of item shown
    }
    ~MapScreenTest() override
    {
        GRaceStatus::fObj = nullptr;
        feng->QueuePackagePop(0);
        feng.Frame();
        IOModule* io = IOModule::GetIOModule();
        io->fDevices[0] = savedDevice;
        io->fNumDevices = savedCount;
    }
    WorldMap* Open()
    {
        WorldMap* map = Push<WorldMap>("WorldMapMain");
        EXPECT_EQ(map, WorldMap::sInstance);
        return map;
    }
    // The zoom's easing has ended.
    static void ZoomAtRest(WorldMap* map)
    {
        map->MapStreamer->ZoomCubic.x.Snap();
        map->MapStreamer->ZoomCubic.y.Snap();
    }
    static bVector2 Centre(FEObject* o)
    {
        bVector2 c(0.0f, 0.0f);
        FE::Object::GetCenter(o, c.x, c.y);
        return c;
    }
    MapItem* AddItem(WorldMap* map, eWorldMapItemType type, const char* icon, float x, float y)
    {
        bVector2 at(x, y);
        MapItem* item = new MapItem(type, Object(icon), at, 0.0f, 0, nullptr);
        map->TheMapItems.AddTail(item);
        return item;
    }

    MapPackFiles files;
    DataIdOverride ids;
    MaskedRemote remote{3};
    InputDevice* savedDevice = IOModule::GetIOModule()->fDevices[0];
    int savedCount = IOModule::GetIOModule()->fNumDevices;
};

}  // namespace worldmaptest
