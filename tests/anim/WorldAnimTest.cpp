// World animations: the time controller, spins and swings, trees loaded from
// a section's chunks, the pool, prop interfaces and the refusal of bad data.
#include <gtest/gtest.h>

#include <cmath>

#include "anim/WorldAnimLoader.h"
#include "anim/WorldAnims.h"
#include "core/hash/bStringHash.h"
#include "core/math/bAngle.h"
#include "lib/WorldAnimWriter.h"
#include "main/ChunkLoaders.h"
#include "sound/world/AudioWorldAnim.h"
#include "world/WorldModel.h"
#include "support/ThrowingAsserts.h"
#include "world/SpaceNode.h"
#include "AnimTestSupport.h"

namespace {

constexpr unsigned int kSection = 2350;  // 'W'

bMatrix4 Translation(float x)
{
    bMatrix4 m;
    m.v0 = bVector4(1, 0, 0, 0);
    m.v1 = bVector4(0, 1, 0, 0);
    m.v2 = bVector4(0, 0, 1, 0);
    // The translation sits in the fourth row, where LocalX reads it back.
    m.v3 = bVector4(x, 0, 0, 1);
    return m;
}

// Keys whose translation x is the key's index.
std::vector<bMatrix4> CountingKeys(int n)
{
    std::vector<bMatrix4> keys;
    for (int i = 0; i < n; ++i) keys.push_back(Translation(float(i)));
    return keys;
}

WorldAnimWriter::Node Node(const char* name, unsigned int parent = kWorldAnimNoParent, int keys = 0,
                           unsigned int section = kSection)
{
    // The upper-case hash is the one the tests look a tree up by, through its first node's name.
    WorldAnimWriter::Node node{WorldAnimWriter::MakeNode(Translation(0), bStringHashUpper(name), bStringHash(name),
                                                         section, parent), CountingKeys(keys)};
    // The record's count is set from the same number as the key list, so the two agree unless a
    // test changes one of them.
    node.record.mNumKeys = keys;
    return node;
}

class WorldAnims : public ::testing::Test {
protected:
    void TearDown() override
    {
        // The trees go before the streams: their nodes use records and keys that lie in the loaded
        // data. Clearing the streams first would leave the trees pointing at freed memory.
        g_WorldAnimTrees.Reset();
        streams.clear();
        delete[] g_LibAnimTreeArray;
        // Set to null so that the next test does not find, or delete again, the library array
        // freed here.
        g_LibAnimTreeArray = nullptr;
        ServiceSpaceNodes();
    }
    // Loads a section's trees; the stream stays loaded until the test ends.
    void Load(unsigned int section, const std::vector<WorldAnimWriter::Tree>& trees)
    {
        ChunkWriter writer;
        WorldAnimWriter::AddSection(writer, section, trees);
        // Kept in the fixture, in load order, so that a test can unload a section later through
        // streams[0].
        streams.push_back(std::make_unique<ChunkStream>(writer));
        LoadChunks(streams.back()->Chunks(), streams.back()->size, "TRACK.BUN");
    }
    std::string LoadFailure(unsigned int section, const std::vector<WorldAnimWriter::Tree>& trees)
    {
        return FailureOf([&] { Load(section, trees); });
    }
    // With CountingKeys this is the index of the key the node stands at, which lets the tests read
    // frames as plain numbers.
    static float LocalX(WorldAnim* anim, int node) { return anim->mSpaceNodes[node]->LocalMatrix.v3.x; }

    std::vector<std::unique_ptr<ChunkStream>> streams;
};

TEST(WorldAnimRecords, SectionLettersAndDelays)
{
    // The hundreds of the section number count through the alphabet: 23 is W and 24 is X.
    EXPECT_EQ(WorldAnimSectionLetter(2450), 'X');
    EXPECT_TRUE(IsWorldAnimLibrarySection(2450));
    EXPECT_EQ(WorldAnimSectionLetter(2350), 'W');
    EXPECT_FALSE(IsWorldAnimLibrarySection(2350));

    // One word packs the parent index, in its low byte, with the two delays. The delays are in
    // thirtieths of a second, so 60 reads back as 2 s and 30 as 1 s.
    WorldAnimRTNode record = WorldAnimWriter::MakeNode(Translation(0), 1, 1, kSection,
                                                       WorldAnimParentAndDelays(5, 60, 30));
    SWorldAnimTree tree;
    tree.m_NumOfNodes = 1;
    // The tree points at the record above, so the record has to outlive the animation built from
    // it.
    tree.m_NodePtrArray[0] = &record;
    WorldAnim anim(1);
    anim.AddAnimNode(&tree);
    EXPECT_EQ(record.parent_and_delays & 0xFF, 5u);
    EXPECT_FLOAT_EQ(anim.GetLoopDelay(0), 2.0f);
    EXPECT_FLOAT_EQ(anim.GetMasterDelay(0), 1.0f);
}

TEST(WorldAnimCtrlTime, PlaybackModes)
{
    struct Case {
        const char* what;
        u32 flags;
        float start;
        float dt;
        float end;
        bool reachedEnd;
        eAC_PlaybackDirection direction;
    };
    // Time runs at 15 frames a second: 0.2 s is 3 frames and 0.4 s is 6. From 59 a loop reaches 62
    // and wraps to 2, while a single play stops at 60. From 58 the ping-pong reaches 64 and is
    // reflected to 60 - 4 = 56.
    const Case cases[] = {
        {"15 frames a second", 0, 0, 1.0f / 30, 0.5f, false, eACPD_FWD},
        {"a loop wraps by its length", WAC_PLAY_TYPE_FLAG_LINEAR | WAC_PLAY_FLAG_LOOP, 59, 0.2f, 2, false, eACPD_FWD},
        {"a play once stops at its end", WAC_PLAY_TYPE_FLAG_LINEAR, 59, 0.2f, 60, true, eACPD_FWD},
        {"a ping-pong turns back at its end", WAC_PLAY_TYPE_FLAG_PINGPONG, 58, 0.4f, 56, false, eACPD_REV},
        {"linear wins over ping-pong", WAC_PLAY_TYPE_FLAG_LINEAR | WAC_PLAY_TYPE_FLAG_PINGPONG, 59, 0.2f, 60, true,
         eACPD_FWD},
    };
    for (const Case& c : cases) {
        WorldAnimCtrl ctrl;
        ctrl.m_animLength = 60;
        ctrl.m_flags = c.flags;
        ctrl.m_evalTime = c.start;
        // A new controller is paused; without this call the time would not advance.
        ctrl.Play();
        EXPECT_EQ(ctrl.AdvanceAnimTime(c.dt), c.reachedEnd) << c.what;
        EXPECT_NEAR(ctrl.m_evalTime, c.end, 1e-4f) << c.what;
        EXPECT_EQ(ctrl.PlayDirection, c.direction) << c.what;
    }

    // A ping-pong going back stops at the start and turns forward.
    WorldAnimCtrl back;
    back.m_animLength = 60;
    back.m_flags = WAC_PLAY_TYPE_FLAG_PINGPONG;
    back.PlayDirection = eACPD_REV;
    // One frame from the start, a step of 3 would reach -2. It stops at 0 and is not reflected to
    // 2, unlike the turn at the far end.
    back.m_evalTime = 1;
    // A value that a turn at the start must clear.
    back.LocalDelayElapsed = 5;
    back.Play();
    back.AdvanceAnimTime(0.2f);
    EXPECT_EQ(back.m_evalTime, 0);
    EXPECT_EQ(back.PlayDirection, eACPD_FWD);
    EXPECT_EQ(back.LocalDelayElapsed, 0) << "the loop delay runs again";

    // A paused controller stands; a master delay of 1 s holds the time, then
    // the frames past it carry in.
    WorldAnimCtrl delayed;
    delayed.m_animLength = 60;
    delayed.m_flags = WAC_START_FLAG_DELAY_MASTER;
    delayed.m_masterDelayTime = 1.0f;
    // Called before Play: a paused controller does not count its master delay either.
    delayed.AdvanceAnimTime(0.5f);
    EXPECT_EQ(delayed.MasterDelayElapsed, 0) << "paused";
    delayed.Play();
    delayed.AdvanceAnimTime(0.5f);
    EXPECT_EQ(delayed.m_evalTime, 0);
    EXPECT_FLOAT_EQ(delayed.MasterDelayElapsed, 0.5f);
    // The delay has now seen 0.5 + 0.6 = 1.1 s. The 0.1 s past it become 0.1 x 15 = 1.5 frames.
    delayed.AdvanceAnimTime(0.6f);
    EXPECT_NEAR(delayed.m_evalTime, 1.5f, 1e-4f);
    // Adds the whole step, 0.2 x 15 = 3 frames, to 1.5.
    delayed.AdvanceAnimTime(0.2f);
    EXPECT_NEAR(delayed.m_evalTime, 4.5f, 1e-4f) << "the delay ran once";
}

TEST(WorldAnimRotation, SwingTableHoldsAtItsExtreme)
{
    RotState swing(60);
    // The negative shift angle gives a direction of +1, and the swing's size is 30 degrees.
    swing.SetShiftAngle(-30);
    EXPECT_EQ(swing.m_Direction, 1.0f);
    swing.Init();
    ASSERT_EQ(swing.m_nFrames, 30);
    // The table is half a sine wave over 30 entries, so entry 15 is its peak: 16384 is a quarter
    // of the 65536 units of a full turn, where the sine is 1.
    EXPECT_FLOAT_EQ(swing.m_OffsetDegree[15], 30 * bSin(static_cast<unsigned short>(16384)));
    EXPECT_FLOAT_EQ(swing.m_OffsetDegree[0], 0);

    // One entry an update, to the extreme, where it rests 10 updates.
    for (int k = 1; k <= 15; ++k) swing.Update(1.0f / 30 + 1e-5f);
    // After 15 updates the swing stands at the peak entry. The comparison below is exact, as the
    // angle is the table's entry itself.
    const float extreme = swing.m_OffsetDegree[15];
    EXPECT_EQ(swing.m_CurrentAngle, extreme);
    for (int k = 0; k < 10; ++k) {
        swing.Update(1.0f / 30);
        EXPECT_EQ(swing.m_CurrentAngle, extreme) << "held, update " << k;
    }
    // The eleventh update after reaching the extreme is the first to move on, down the far side of
    // the wave.
    swing.Update(1.0f / 30);
    EXPECT_LT(swing.m_CurrentAngle, extreme);

    // Past the half swing the direction turns; a step of many half swings
    // still lands inside the table.
    for (float step : {1.2f, 1000.0f, 1e7f}) {
        // The rest at the extreme is cleared, so that the long step is not spent waiting.
        swing.m_delay = 0;
        swing.Update(step);
        // Checks just the bound. Where in the table a long step lands is left open.
        EXPECT_LE(std::fabs(swing.m_CurrentAngle), 30.0f) << step;
    }
}

TEST(WorldAnimRotation, SpinUsesHalfTheStepAndAnglesAreSixteenBit)
{
    RotationAnim spin;
    spin.SetSpeeds(0, 0, 40);
    // One second at 40 degrees a second with half the step adds 20: 350 + 20 = 370, which wraps to
    // 10.
    spin.m_RotState[2].m_CurrentAngle = 350;
    spin.Init();
    EXPECT_TRUE(spin.NeedRotate());
    spin.Update(1.0f);
    EXPECT_FLOAT_EQ(spin.m_RotState[2].m_CurrentAngle, 10);
    EXPECT_EQ(WorldAnimDegreesToAngle(90), 16384);
    // -90 degrees wraps to 65536 - 16384 = 49152 in unsigned 16 bits.
    EXPECT_EQ(WorldAnimDegreesToAngle(-90), 49152);

    // A quarter turn about the vertical turns x into y.
    spin.m_RotState[2].m_CurrentAngle = 90;
    bMatrix4 m = Translation(0);
    spin.Animate(&m);
    // The absolute value leaves the sense of the turn open; that x ends up along y is what counts.
    EXPECT_NEAR(std::fabs(m.v0.y), 1, 1e-5f);
    EXPECT_NEAR(m.v0.x, 0, 1e-5f);

    RotationAnim still;
    still.SetSpeeds(0, -5, 0);
    EXPECT_FALSE(still.NeedRotate()) << "only forward speeds turn";
}

TEST_F(WorldAnims, KeyedNodesShareTheTreesFrameModuloTheirKeys)
{
    // The second node is a child of the first. The key counts 50 and 70 differ so that the two
    // reductions below can be told apart.
    Load(kSection, {{{Node("crane", kWorldAnimNoParent, 50), Node("hook", 0, 70)}}});
    WorldAnim* anim = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("crane"));
    ASSERT_NE(anim, nullptr);
    EXPECT_EQ(g_WorldAnimTrees.FindAnimTree(bStringHashUpper("unknown")), nullptr);
    EXPECT_EQ(anim->m_pAnimCtrl->PlayState, eACPS_PLAYING) << "a tree plays from its load";
    // Node 0 reduces 60 to 60 % 50 = 10 and passes that on. Node 1 then takes 10 % 70 = 10;
    // reducing the tree's own frame would have given it 60.
    anim->MoveToFrame(60, 0);
    EXPECT_EQ(LocalX(anim, 0), 10);
    EXPECT_EQ(LocalX(anim, 1), 10) << "the reduced frame carries to the next node";

    // The per-frame update plays the keys at 15 a second.
    anim->JumpToBeginForTrigger();
    EXPECT_EQ(anim->m_pAnimCtrl->PlayState, eACPS_PAUSED);
    // A whole second passes, and the tree stays at key 0 because it is paused.
    UpdateWorldAnims(1.0f);
    EXPECT_EQ(LocalX(anim, 0), 0) << "paused until a trigger plays it";
    anim->Play();
    // One second at 15 keys a second, counted from the start to which the trigger call returned.
    UpdateWorldAnims(1.0f);
    EXPECT_EQ(LocalX(anim, 0), 15);
    EXPECT_EQ(anim->mSpaceNodes[1]->Parent, anim->mSpaceNodes[0]);
}

TEST_F(WorldAnims, ATreeWithoutKeysStandsInTimeButTurns)
{
    // No keys, just a turn of 40 degrees a second about z. The turn has to work without the
    // controller's time, which stays at 0.
    WorldAnimWriter::Node sign = Node("sign");
    sign.record.RotateSpeedZ = 40;
    Load(kSection, {{{sign}}});
    WorldAnim* anim = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("sign"));
    ASSERT_NE(anim, nullptr);
    for (int frame = 1; frame <= 30; ++frame) {
        UpdateWorldAnims(1.0f / 30);
        // Half the step at 40 degrees a second: 2/3 of a degree a frame.
        const float degrees = frame * 20.0f / 30;
        // The expected angle goes through the same 16-bit rounding as the animation, then to
        // radians, with 32768 units to half a turn. One unit is about 0.0001 radians, so the
        // tolerance is about two units.
        const float radians = WorldAnimDegreesToAngle(degrees) * 3.1415927f / 32768;
        ASSERT_NEAR(std::fabs(anim->mSpaceNodes[0]->LocalMatrix.v0.y), std::fabs(std::sin(radians)), 2e-4f)
            << "frame " << frame;
    }
    EXPECT_EQ(anim->m_pAnimCtrl->m_evalTime, 0);
}

TEST_F(WorldAnims, SectionUnloadRemovesItsTreesAndPropsFollowNodes)
{
    WorldAnimWriter::Node lift = Node("lift");
    // The id ties the node to a prop, from which the loader makes the interface used below.
    lift.record.smackable_id = 77;
    lift.record.properties_and_flags = kWorldAnimNode_Audio;
    // The sound's table is shared by the whole program, so it is emptied before its entries are
    // counted.
    AudioWorldAnim::Get()->Reset();
    Load(kSection, {{{lift}}, {{Node("gate")}}});
    // A tree of another section, which must survive when the first section is unloaded.
    Load(2250, {{{Node("other", kWorldAnimNoParent, 0, 2250)}}});
    EXPECT_EQ(g_WorldAnimTrees.mNumAnimTrees, 3);
    // No mesh of the lift's model is loaded, so it has no name for the sound's
    // mapping to find: declared but not heard.
    EXPECT_EQ(AudioWorldAnim::Get()->mNumObj, 0);
    bVector3 crane(0.0f, 0.0f, 0.0f);
    AudioWorldAnim::Get()->AddObject(&crane, eAnimatedObject_Crane);
    // This empties the sound's table but leaves the trees: "lift" is still found afterwards.
    DeInitWorldAnims();
    EXPECT_EQ(AudioWorldAnim::Get()->mNumObj, 0) << "the animations' shutdown empties the sound's table";

    WorldAnim* anim = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("lift"));
    ASSERT_NE(anim, nullptr);
    ASSERT_NE(anim->mProps[0], nullptr);
    WorldAnimNodeInterface* prop = anim->mInterfaces[0];
    EXPECT_TRUE(prop->GetPropState(Props::State(0)));
    prop->SetPropState(Props::State(0), false);
    EXPECT_FALSE(prop->GetPropState(Props::State(0)));
    // State 0 was turned off above. Turning state 1 on brings it back too, while state 2 stays
    // off.
    prop->SetPropState(Props::State(1), true);
    EXPECT_TRUE(prop->GetPropState(Props::State(1))) << "held";
    EXPECT_TRUE(prop->GetPropState(Props::State(0))) << "and shown";
    EXPECT_FALSE(prop->GetPropState(Props::State(2)));
    UMath::Matrix4 pose;
    UMath::Vector3 linear, angular;
    EXPECT_TRUE(prop->GetPropPose(&pose, &linear, &angular));

    // Unloading the section's header deletes its trees and leaves the others;
    // the sound lets go of the places of the models that went.
    AudioWorldAnim::Get()->AddObject(const_cast<bVector3*>(anim->mWorldModels[0]->GetPosition()), eAnimatedObject_Crane);
    // The table now holds two places: one inside a model that is about to go and one in this
    // function.
    AudioWorldAnim::Get()->AddObject(&crane, eAnimatedObject_Crane);
    // streams[0] is the section loaded first, with "lift" and "gate".
    UnloadChunks(streams[0]->Chunks(), streams[0]->size, "TRACK.BUN");
    ASSERT_EQ(AudioWorldAnim::Get()->mNumObj, 1);
    // The surviving entry is found at index 0, although it was added second.
    EXPECT_EQ(AudioWorldAnim::Get()->mObjects[0].Position, &crane);
    // Emptied before the function ends, as the table would otherwise keep the address of the local
    // vector.
    AudioWorldAnim::Get()->Reset();
    EXPECT_EQ(g_WorldAnimTrees.mNumAnimTrees, 1);
    EXPECT_EQ(g_WorldAnimTrees.FindAnimTree(bStringHashUpper("lift")), nullptr);
    EXPECT_NE(g_WorldAnimTrees.FindAnimTree(bStringHashUpper("other")), nullptr);
}

TEST_F(WorldAnims, APropMovesWithOneNodeOnly)
{
    // Two trees name prop 78: the second leaves it, so that deleting the
    // trees lets go of its handle once.
    WorldAnimWriter::Node first = Node("first"), second = Node("second");
    // Both nodes name the same prop, so the tree loaded first gets it and the second has none.
    first.record.smackable_id = second.record.smackable_id = 78;
    Load(kSection, {{{first}}, {{second}}});
    WorldAnim* a = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("first"));
    WorldAnim* b = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("second"));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_NE(a->mProps[0], nullptr);
    EXPECT_EQ(b->mProps[0], nullptr);
    // The handle belongs to the first tree's interface; the second tree has not taken it over.
    EXPECT_EQ(Props::AnimHandle::Find(78)->mAnimator, a->mInterfaces[0]);
    // Deletes both trees. A handle held by each of them would be released twice.
    UnloadChunks(streams[0]->Chunks(), streams[0]->size, "TRACK.BUN");
    EXPECT_EQ(Props::AnimHandle::Find(78), nullptr) << "the handle is released with its node";
}

TEST_F(WorldAnims, LibraryInstancesTakeTheLibrarysRotationAndNodes)
{
    WorldAnimWriter::Node fan = Node("fan", kWorldAnimNoParent, 0, 2450);
    // The instance below sets no speed of its own, so a speed of 90 in it can only have come from
    // here.
    fan.record.RotateSpeedY = 90;
    Load(2450, {{{fan, Node("blade", 0, 20, 2450)}}});
    EXPECT_EQ(g_WorldAnimTrees.mNumAnimTrees, 0) << "library trees are not shown";

    WorldAnimWriter::Node instance = Node("fan01");
    instance.record.properties_and_flags = kWorldAnimNode_LibraryInstance;
    // The instance finds its library tree by the hash of that tree's name.
    instance.record.loda_hash = bStringHashUpper("fan");
    WorldAnimWriter::Node linked = Node("fan01_arm", 0, 20);
    // This node takes its rotation and key array from its parent, the instance, and so ends up
    // with the library's speed too.
    linked.record.properties_and_flags = kWorldAnimNode_ParentLinked;
    linked.record.ParentNameHash = 1;
    Load(kSection, {{{instance, linked}}});
    WorldAnim* anim = g_WorldAnimTrees.FindAnimTree(bStringHashUpper("fan01"));
    ASSERT_NE(anim, nullptr);
    // Two own nodes and the blade. The library's first node is not appended; it merges with the
    // instance.
    EXPECT_EQ(anim->mNumNodes, 3) << "the library's blade is appended";
    EXPECT_EQ(anim->mNodes[0].pAnimNnode->RotateSpeedY, 90);
    EXPECT_EQ(anim->mNodes[1].pAnimNnode->RotateSpeedY, 90) << "linked to its parent";
    EXPECT_EQ(anim->KeyCount(1), 0) << "its parent has no key array: it counts 20 but has none";
    EXPECT_EQ(anim->KeyCount(2), 20);
    // Nodes 0 and 1 have no keys and pass frame 25 on unchanged. The blade reduces it to 25 % 20 =
    // 5.
    anim->MoveToFrame(25, 0);
    EXPECT_EQ(LocalX(anim, 2), 5);
}

TEST_F(WorldAnims, BadTreesAreRefusedByName)
{
    auto nodes = [](int n) {
        WorldAnimWriter::Tree tree;
        // The first node is the root and the others are its children, so the tree is valid apart
        // from its size.
        for (int i = 0; i < n; ++i) tree.nodes.push_back(Node("big", i == 0 ? kWorldAnimNoParent : 0));
        return tree;
    };
    EXPECT_NE(LoadFailure(kSection, {nodes(9)}).find("a world-animation tree of 9 nodes in section 2350; at most 8"),
              std::string::npos);
    // The tree has one node, so parent index 3 lies outside it.
    EXPECT_NE(LoadFailure(kSection, {{{Node("child", 3)}}}).find("names parent 3"), std::string::npos);
    // Clears what the refused loads may have left in the pool before the next one.
    g_WorldAnimTrees.Reset();

    // A library instance whose appended nodes would pass 8: 6 own and 3 from the library.
    Load(2450, {nodes(4)});
    // Six nodes alone are within the limit. The library's four add three, since its first merges
    // with the instance: 6 + 3 = 9.
    WorldAnimWriter::Tree instances = nodes(6);
    instances.nodes[0].record.properties_and_flags = kWorldAnimNode_LibraryInstance;
    instances.nodes[0].record.loda_hash = bStringHashUpper("big");
    EXPECT_NE(LoadFailure(kSection, {instances}).find("a world-animation tree of 9 nodes in section 2350"),
              std::string::npos);
}

TEST_F(WorldAnims, ChunkSizesComeFromTheData)
{
    // A node record cut short, and key frames fewer than the node counts.
    struct Case {
        const char* what;
        unsigned int id;
        size_t bytes;
        const char* failure;
    };
    const Case cases[] = {
        {"short node", BCHUNK_VELD_BBGANIM_NODE, 100, "chunk 0x00037250: 100 bytes, too short for its 116-byte record"},
        {"short keys", BCHUNK_VELD_BBGANIM_KEYFRAMES, 64 * 3, "too short for its 256-byte record"},
        {"short header", BCHUNK_VELD_BBGANIM_HEADER, 8, "chunk 0x00037220: 8 bytes"},
    };
    for (const Case& c : cases) {
        // The node asks for 4 keys of 64 bytes, 256 in all. The case with short keys supplies 192.
        WorldAnimWriter::Node node = Node("short", kWorldAnimNoParent, 4);
        ChunkWriter writer;
        const BBGAnimHeader header = {0, 0, kSection, 1};
        const u32 one = 1;
        // Writes one chunk. The chunk under test gets the shortened size of its case and the
        // others keep their full size, so each load has one thing wrong.
        auto add = [&](unsigned int id, const void* data, size_t bytes) {
            writer.BeginChunk(id);
            writer.AlignData(16);
            writer.AddData(data, id == c.id ? c.bytes : bytes);
            writer.EndChunk();
        };
        add(BCHUNK_VELD_BBGANIM_HEADER, &header, sizeof(header));
        add(BCHUNK_VELD_BBGANIM_TREE, &one, 4);
        add(BCHUNK_VELD_BBGANIM_NODE, &node.record, sizeof(node.record));
        add(BCHUNK_VELD_BBGANIM_KEYFRAMES, node.keys.data(), 64 * 4);
        writer.AddChunk(BCHUNK_VELD_BBGANIM_ENDPACKHEADER, nullptr, 0);
        ChunkStream stream(writer);
        const std::string failure =
            FailureOf([&] { LoadChunks(stream.Chunks(), stream.size, "TRACK.BUN"); });
        EXPECT_NE(failure.find(c.failure), std::string::npos) << c.what << ": " << failure;
        // The message must name the file that was being loaded as well as the chunk.
        EXPECT_NE(failure.find("TRACK.BUN"), std::string::npos) << c.what;
        // A load that stopped partway may leave a tree in the pool, so it is cleared for the next
        // case.
        g_WorldAnimTrees.Reset();
    }

    // A tree that runs off the end of the stream without its end chunk.
    ChunkWriter writer;
    WorldAnimWriter::AddSection(writer, kSection, {{{Node("cut")}}});
    ChunkStream stream(writer);
    // Leaving off the last 8 bytes takes the closing chunk away and leaves the chunks before it
    // intact.
    const int cut = stream.size - 8;
    EXPECT_NE(FailureOf([&] { LoadChunks(stream.Chunks(), cut, "TRACK.BUN"); }).find("ends without its end chunk"),
              std::string::npos);
}

TEST_F(WorldAnims, AFullPoolSkipsTheTreeWithAWarning)
{
    // Fills the pool with empty trees, each of which must still find a slot.
    for (int i = 0; i < WorldAnimTreePool::kMaxTrees; ++i) ASSERT_NE(g_WorldAnimTrees.AllocateTree(0), nullptr);
    EXPECT_EQ(g_WorldAnimTrees.FindFreeSlot(), -1);
    // Made before the load, so that the warning is caught.
    ReportLog reports;
    Load(kSection, {{{Node("late")}}});
    EXPECT_NE(ReportLog::Text().find("no room for another tree of section 2350"), std::string::npos);
    // The load goes on without the tree: it gives a report and not a failure, and the count stays
    // at the maximum.
    EXPECT_EQ(g_WorldAnimTrees.mNumAnimTrees, WorldAnimTreePool::kMaxTrees);
}

}  // namespace
