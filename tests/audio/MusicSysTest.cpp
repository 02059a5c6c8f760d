// The music system wrapper over the engine: one map and one stream track per
// race, and the stream path's bound.
#include <gtest/gtest.h>

#include <string>

#include "PathTestSupport.h"
#include "audio/musicsys/MusicSys.h"

namespace {

using zyl::Audio::MusicSys;
using zyl::Audio::TrackData;

// Runs the music wrapper over the engine with a fake sound layer that records the streams made.
// Data builds a map holding one waiting event and pairs it with a stream path, or with null for no
// stream. LoadTrack adds the map and then the stream, and the two succeed or fail apart, each with
// its own flag. UnloadTrack goes by what was added, so it may be called again or after a refused
// load.
struct MusicSysTest : PathEngineFixture {
    TrackData Data(const char* stream)
    {
        TrackData d;
        MusicMapWriter w = BasicMusicMap();
        MusicMapWriter::Event wait;
        wait.eventID = 1;
        wait.actions = {PathAction(Path::PATHACT_WAITTIME, {{"millisecs", 10000}})};
        w.events = {wait};
        d.mapFile = Load(w);
        // Load comes first, since it records the size that is read here.
        d.mapSize = sizes.back();
        d.musFileName = stream;
        d.projectId = kTrack0;
        return d;
    }
    MusicSys music;
};

TEST_F(MusicSysTest, AMapWithoutAStreamMakesNoTrackAndEventsStillQueue)
{
    music.LoadTrack(Data(nullptr));
    EXPECT_TRUE(music.mbMapfileAdded);
    EXPECT_FALSE(music.mbStreamLoaded);
    EXPECT_EQ(music.mProjectId, kTrack0);
    EXPECT_TRUE(snd.made.empty());
    ASSERT_NE(Path::pfstates[0], nullptr);
    EXPECT_EQ(Path::pfstates[0]->track[0], nullptr);
    music.PathEvent(0x01000001);
    EXPECT_EQ(Path::pfstates[0]->eventindex, 1);
}

TEST_F(MusicSysTest, UnloadingTwiceDestroysTheTracksOnce)
{
    std::string name(71, 'm');
    music.LoadTrack(Data(name.c_str()));
    ASSERT_TRUE(music.mbStreamLoaded);
    ASSERT_EQ(snd.made.size(), 1u);
    EXPECT_EQ(snd.made[0]->path, name);  // 71 characters fit
    int destroyed = 0;
    // Plants a counter in the fake stream, so a second destruction would show as 2.
    snd.made[0]->destroyed = &destroyed;
    music.UnloadTrack();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(music.mbMapfileAdded);
    EXPECT_EQ(Path::pfstates[0], nullptr);
    // Nothing is added any more: the second unload does nothing.
    music.UnloadTrack();
    EXPECT_EQ(destroyed, 1);
}

TEST_F(MusicSysTest, AStreamPathLongerThanTheBufferIsRefusedWithAMessage)
{
    // One character over the longest path that fits; the map still loads, and the refusal is
    // reported in a print.
    std::string name(72, 'm');
    music.LoadTrack(Data(name.c_str()));
    EXPECT_TRUE(music.mbMapfileAdded);
    EXPECT_FALSE(music.mbStreamLoaded);
    EXPECT_TRUE(snd.made.empty());
    ASSERT_FALSE(FakePlenk::prints.empty());
    EXPECT_NE(FakePlenk::prints.back().find("longer than 71"), std::string::npos);
}

TEST_F(MusicSysTest, ARefusedMapLeavesNothingToUnload)
{
    // The map is otherwise complete, so the refusal comes from the shortened size alone.
    TrackData d = Data(nullptr);
    d.mapSize = 8;  // cut short: the engine refuses it
    music.LoadTrack(d);
    EXPECT_FALSE(music.mbMapfileAdded);
    music.UnloadTrack();
    EXPECT_FALSE(music.mbMapfileAdded);
}

}  // namespace
