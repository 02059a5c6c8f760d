// The animation directory, the cinematic candidates and the scene data:
// loaded from their containers in place, looked up, refused when their
// sizes, counts or names do not fit, and gone with their chunks.
#include <gtest/gtest.h>

#include <cstring>

#include "anim/AnimCandidateData.h"
#include "anim/AnimDirectory.h"
#include "anim/AnimSceneData.h"
#include "core/hash/bStringHash.h"
#include "lib/AnimSceneWriter.h"
#include "main/ChunkLoaders.h"
#include "support/MomentMarkers.h"
#include "support/ThrowingAsserts.h"
#include "AnimTestSupport.h"

namespace {

// Builds directory, candidate and scene chunks with a writer, passes them through LoadChunks and
// checks what the loaders leave in the globals TheAnimDirectory, TheAnimCandidateData and
// g_loadedAnimSceneDataList. The loaded objects lie inside the chunk stream, so these globals are
// unloaded or cleared before the stream they point into is destroyed. Damage is done before the
// chunks are written or in the chunk itself, and the refusal is read back as text through
// FailureOf. The last test loads no chunk and checks how distance and heading combine when a
// marker is chosen.
AnimSceneWriter DemoScenes()
{
    AnimSceneWriter scenes;
    scenes.AddScene({"IntroDemo", {"NIS_Shared_0.BUN"}, {"NIS_IntroDemo_0.BUN", "NIS_IntroDemo_1.BUN"}, 1});
    scenes.AddScene({"Pump", {"NIS_Shared_0.BUN"}, {"MOM_Pump_0.BUN"}, 4});
    scenes.AddMoment("Pump", 5);
    return scenes;
}

TEST(AnimDirectoryData, LoadsInPlaceAndNamesScenesByTheirFiles)
{
    AnimSceneWriter scenes = DemoScenes();
    ChunkWriter writer;
    scenes.WriteDirectory(writer);
    ChunkStream stream(writer);
    LoadChunks(stream.Chunks(), stream.size, "ANIM.BUN");
    ASSERT_NE(TheAnimDirectory, nullptr);
    ASSERT_NE(TheAnimCandidateData, nullptr);
    EXPECT_EQ(TheAnimDirectory->mAnimSceneCount, 2u);
    EXPECT_EQ(TheAnimDirectory->mAnimFileLoadInfo.mAnimFileCount, 4u) << "the shared file is listed once";
    // Files are numbered in the order the scenes were added: the shared file is 0, IntroDemo's own
    // files are 1 and 2, and Pump's file is 3. Pump therefore starts at 0 for shared files and at
    // 3 for its own.
    const AnimSceneLoadInfo* pump = TheAnimDirectory->FindScene(bStringHash("Pump"));
    ASSERT_NE(pump, nullptr);
    EXPECT_EQ(pump->mSharedFileStartIndex, 0);
    EXPECT_EQ(pump->mSceneFileStartIndex, 3);
    char name[kAnimFileNameSize];
    TheAnimDirectory->GetNameOfSceneHash(bStringHash("IntroDemo"), name);
    EXPECT_STREQ(name, "IntroDemo");
    // The buffer still holds "IntroDemo" from the call above, so an empty result shows that an
    // unknown hash overwrites the buffer instead of leaving the old name in it.
    TheAnimDirectory->GetNameOfSceneHash(bStringHash("Nowhere"), name);
    EXPECT_STREQ(name, "");

    EXPECT_EQ(TheAnimCandidateData->GetSceneMomentMarkerType(bStringHash("Pump")), 5);
    // IntroDemo is listed in the directory but was given no moment, which is reported as -1.
    EXPECT_EQ(TheAnimCandidateData->GetSceneMomentMarkerType(bStringHash("IntroDemo")), -1);
    EXPECT_STREQ(TheAnimCandidateData->GetMomentMarkerName(5), "GasStationMoment");
    EXPECT_STREQ(TheAnimCandidateData->GetMomentMarkerName(29), "BuildingCollapseMoment");
    // A number past the named kinds must give an empty string and not null, since EXPECT_STREQ
    // treats the two as different.
    EXPECT_STREQ(TheAnimCandidateData->GetMomentMarkerName(30), "");

    // Unloading needs the same chunks the load walked, so it comes while the stream still holds
    // them.
    UnloadChunks(stream.Chunks(), stream.size, "ANIM.BUN");
    EXPECT_EQ(TheAnimDirectory, nullptr);
    EXPECT_EQ(TheAnimCandidateData, nullptr);
}

// Each case spoils one value in an otherwise good set of scenes, so the message found can come
// from that value alone. The message must also name the container file, so that a bad file can be
// traced.
TEST(AnimDirectoryData, CountsSizesAndNamesAreChecked)
{
    struct Case {
        const char* what;
        void (*damage)(AnimSceneWriter&);
        const char* failure;
    };
    // The lambdas capture nothing, which lets them convert to the plain function pointer in Case.
    // In the file name case all 64 characters become 'a', leaving no room for a terminator. In the
    // file range case scene 1 starts at file 3, so a count of 9 would reach 12 where 4 files are
    // listed.
    const Case cases[] = {
        {"race starts", [](AnimSceneWriter& w) { w.Candidates().mRaceStartAnimCandidateCount = 9; },
         "ANIM_CANDIDATES_MAX_RACE_STARTS >= mRaceStartAnimCandidateCount"},
        {"reverse masks", [](AnimSceneWriter& w) { w.Candidates().mReverseTrackRaceAnimEnableMaskCount = 121; },
         "ANIM_CANDIDATES_MAX_TRACK_RACE_ANIM_ENABLE_MASKS >= mReverseTrackRaceAnimEnableMaskCount"},
        {"moments", [](AnimSceneWriter& w) { w.Candidates().mMomentAnimCount = 65; },
         "ANIM_CANDIDATES_MAX_MOMENTS >= mMomentAnimCount"},
        {"file name", [](AnimSceneWriter& w) { std::memset(w.Directory().mAnimFileLoadInfo.mAnimFileNameTable[1], 'a', 64); },
         "chunk 0x00037060: file name 1 runs past its 64 characters"},
        {"file range", [](AnimSceneWriter& w) { w.Directory().mAnimSceneLoadInfo[1].mSceneFileCount = 9; },
         "scene 1 names files beyond the 4 listed"},
        {"scene count", [](AnimSceneWriter& w) { w.Directory().mAnimSceneCount = 257; }, "257 scenes"},
    };
    for (const Case& c : cases) {
        AnimSceneWriter scenes = DemoScenes();
        c.damage(scenes);
        ChunkWriter writer;
        scenes.WriteDirectory(writer);
        ChunkStream stream(writer);
        const std::string failure = FailureOf([&] { LoadChunks(stream.Chunks(), stream.size, "ANIM.BUN"); });
        EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
        EXPECT_NE(failure.find("ANIM.BUN"), std::string::npos) << c.what;
        // A refused load is not followed by an unload, so the globals are cleared by hand.
        // Otherwise they could keep pointing into this round's stream, which is freed at the end
        // of the loop body.
        TheAnimDirectory = nullptr;
        TheAnimCandidateData = nullptr;
    }

    // A directory chunk shorter than the directory.
    ChunkWriter writer;
    writer.BeginChunk(kAnimDirectoryContainerId);
    // Five bytes and no terminator: the size has to be compared with the record before any field
    // of the directory is read.
    writer.AddChunk(kAnimDirectoryChunkId, "short", 5);
    writer.EndChunk();
    ChunkStream stream(writer);
    EXPECT_NE(FailureOf([&] { LoadChunks(stream.Chunks(), stream.size, "ANIM.BUN"); })
                  .find("chunk 0x00037060: 5 bytes, too short for its 19464-byte record"),
              std::string::npos);
    TheAnimDirectory = nullptr;
}

// The descriptions are given in a second list, matched to the scenes by position. The third
// argument of MakeScene comes back as VanishFrame, 450 for the first scene.
TEST(AnimSceneDataChunks, ScenesLoadWithTheirDescriptionsAndLeaveWithTheirContainer)
{
    ChunkWriter writer;
    AnimSceneWriter::WriteScenes(writer,
                                 {AnimSceneWriter::MakeScene("IntroDemo", 1, 450, true),
                                  AnimSceneWriter::MakeScene("Pump", 4, 90, false)},
                                 {"The cars roll onto the grid", ""});
    ChunkStream stream(writer);
    LoadChunks(stream.Chunks(), stream.size, "SCENES.BUN");
    CAnimSceneData* intro = CAnimSceneData::FindAnimSceneData(bStringHash("IntroDemo"));
    ASSERT_NE(intro, nullptr);
    EXPECT_STREQ(intro->mNisScene->Description, "The cars roll onto the grid");
    EXPECT_EQ(intro->mNisScene->VanishFrame, 450);
    ASSERT_NE(CAnimSceneData::FindAnimSceneData(bStringHash("Pump")), nullptr);
    EXPECT_EQ(CAnimSceneData::FindAnimSceneData(bStringHash("Elsewhere")), nullptr);
    UnloadChunks(stream.Chunks(), stream.size, "SCENES.BUN");
    // The list links scenes that live in the stream, so an entry left here would point to freed
    // memory once the stream goes.
    EXPECT_TRUE(g_loadedAnimSceneDataList.IsEmpty());

    // A name that does not end inside its field is refused.
    NisScene scene = AnimSceneWriter::MakeScene("Long", 1, 30, false);
    // Filling the whole field removes the terminator, so reading the name as a string would run on
    // into the data behind it.
    std::memset(scene.mSceneName, 'x', sizeof(scene.mSceneName));
    ChunkWriter bad;
    AnimSceneWriter::WriteScenes(bad, {scene}, {""});
    ChunkStream badStream(bad);
    EXPECT_NE(FailureOf([&] { LoadChunks(badStream.Chunks(), badStream.size, "SCENES.BUN"); }).find("runs past its chunk"),
              std::string::npos);
    // The scene must be refused before it is linked, because nothing unloads it after the failure.
    EXPECT_TRUE(g_loadedAnimSceneDataList.IsEmpty());

    // A scene type beyond the known kinds is refused: it decides which cars the scene takes.
    for (int type : {-1, 8}) {
        ChunkWriter typed;
        AnimSceneWriter::WriteScenes(typed, {AnimSceneWriter::MakeScene("Odd", type, 30, false)}, {""});
        ChunkStream typedStream(typed);
        EXPECT_NE(FailureOf([&] { LoadChunks(typedStream.Chunks(), typedStream.size, "SCENES.BUN"); })
                      .find("scene Odd has type " + std::to_string(type)),
                  std::string::npos);
        EXPECT_TRUE(g_loadedAnimSceneDataList.IsEmpty());
    }
}

// The score is the distance plus a share for the turn, where half a turn, 32768, costs 12.5. The
// moments and markers come from the helper object, which must live as long as the queries.
TEST(AnimCandidateMarkers, TheClosestMarkerCountsItsTurnAsDistance)
{
    MomentMarkers moments;
    moments.AddMoment("Pump", 5);
    moments.AddMarker(5, bVector3(20, 0, 0), 32768);                  // 20 away, half a turn: 32.5
    TrackPositionMarker* best = moments.AddMarker(5, bVector3(0, 25, 0), 0);  // 25 away, facing: 25
    moments.AddMarker(4, bVector3(1, 0, 0), 0);                        // another kind of marker
    bVector3 here(0, 0, 0);
    int index = -1;
    float score = 0;
    // The marker of kind 4 is just 1 away and would win if kinds were ignored. Among those of kind
    // 5 the second wins, 25 against 20 + 12.5.
    EXPECT_EQ(TheAnimCandidateData->GetClosestMarker(bStringHash("Pump"), here, &index, &score, 0), best);
    EXPECT_EQ(index, 1);
    EXPECT_FLOAT_EQ(score, 25);
    // Facing the other way the first one wins: 20 against 25 + 12.5.
    EXPECT_NE(TheAnimCandidateData->GetClosestMarker(bStringHash("Pump"), here, &index, &score, 32768), best);
    EXPECT_EQ(index, 0);
    // Both result pointers may be null here, as no marker is found to report.
    EXPECT_EQ(TheAnimCandidateData->GetClosestMarker(bStringHash("NoMoment"), here, nullptr, nullptr, 0), nullptr);
}

}  // namespace
