// The node graph: repeat and closest-branch choices, routers, beat-synchronised
// starts and the beat-grid wait.
#include "PathTestSupport.h"

using namespace Path;

namespace {

using Node = MusicMapWriter::Node;

// For a node that plays, index is a sample number. A branch reads as lowest control value, highest
// control value, target node.
Node Playable(int sample, std::vector<MusicMapWriter::Branch> branches = {}, int track = 0)
{
    Node n;
    n.index = sample;
    n.trackID = track;
    n.partID = 0;
    n.branches = std::move(branches);
    return n;
}

}  // namespace

TEST_F(PathEngineFixture, RepeatNodeCountsDownThenLoadsAgain)
{
    MusicMapWriter w = BasicMusicMap();
    Node repeat;
    repeat.index = -1;
    // The remaining count acts as the selector: the branch whose range holds it is taken, so a
    // repeat of 3 needs branches for 3, 2, 1 and 0, leading here to nodes 7, 6, 5 and 4.
    repeat.repeat = 3;
    for (int s = 0; s <= 3; ++s) repeat.branches.push_back({s, s, 4 + s});
    w.nodes.push_back(repeat);  // node 3
    for (int s = 0; s <= 3; ++s) w.nodes.push_back(Playable(1, {{0, 127, 3}}));
    ASSERT_EQ(Add(w), 0);
    MakeTrack();
    Select();
    std::vector<int> chosen;
    // The last argument commits the choice and counts down. Six committed entries go through 3, 2,
    // 1, 0 and then reload to 3 and 2, which leaves 1 for the two uncommitted calls below.
    for (int i = 0; i < 6; ++i) chosen.push_back(PATHI_enternode(-1, 3, 0, 1) - 4);
    EXPECT_EQ(chosen, (std::vector<int>{3, 2, 1, 0, 3, 2}));
    EXPECT_EQ(PATHI_enternode(-1, 3, 0, 0) - 4, 1) << "without commit nothing is consumed";
    EXPECT_EQ(PATHI_enternode(-1, 3, 0, 0) - 4, 1);
}

TEST_F(PathEngineFixture, ClosestBranchAndRouterChains)
{
    const PATHFINDBRANCH branches[] = {{PathPut(PathPut(PathPut(0, BranchField::controlmin, 10), BranchField::controlmax, 20),
                                               BranchField::dstnode, 1)},
                                       {PathPut(PathPut(PathPut(0, BranchField::controlmin, 30), BranchField::controlmax, 40),
                                               BranchField::dstnode, 2)}};
    struct Case {
        int selector, node;
    };
    // Distance is measured to the nearer end of a range. 25 is 5 away from both 20 and 30, and the
    // tie goes to the first branch; 26 is 6 from one and 4 from the other, so the second wins.
    const Case cases[] = {{25, 1}, {26, 2}, {0, 1}, {127, 2}, {-100, 1}};
    for (const Case& c : cases) EXPECT_EQ(PATHI_pickclosestbranch(2, c.selector, branches), c.node) << c.selector;
    EXPECT_EQ(PATHI_pickclosestbranch(0, 5, branches), -1);

    MusicMapWriter w = BasicMusicMap();
    while (w.nodes.size() < 10) w.nodes.push_back(Playable(1, {{0, 127, 1}}));
    // Router numbers start at 1, so this names the single router below. Its pairs read as wanted
    // node, then replacement.
    w.nodes[1].routerID = 1;
    w.routers = {{{{5, 7}, {7, 9}, {3, 4}}}};
    ASSERT_EQ(Add(w), 0);
    MakeTrack();
    Select();
    // Replacements are followed through: 5 leads to 7 and 7 on to 9. The router belongs to the
    // node being left, which is the first argument.
    EXPECT_EQ(PATHI_routenode(1, 5), 9);
    EXPECT_EQ(PATHI_routenode(1, 7), 9);
    EXPECT_EQ(PATHI_routenode(1, 3), 4);
    EXPECT_EQ(PATHI_routenode(2, 5), 5) << "node 2 has no router";
    EXPECT_EQ(PATHI_enternode(1, 5, 0, 1), 9);
}

// Track 0 is the master (stream, latency 2500) 120 ms into the second 500 ms
// beat of a 2000 ms node; track 1 jumps to node 3, whose part starts on the beat.
class PathSynchFixture : public PathEngineFixture {
protected:
    void SetUp() override
    {
        PathEngineFixture::SetUp();
        MusicMapWriter w = BasicMusicMap();
        w.tracks.resize(2);
        w.tracks[1].startingsample = 2;
        Node entry;
        entry.index = 0;
        entry.trackID = 1;
        entry.partID = 3;
        // Synch mode 1 on the entry node ties the start to the master's beat.
        entry.synch = 1;
        entry.branches = {{0, 127, 4}};
        w.nodes.push_back(entry);  // node 3
        Node bar = Playable(1, {{0, 127, 4}}, 1);
        bar.partID = 3;
        w.nodes.push_back(bar);  // node 4: 2000 ms, 4 beats
        ASSERT_EQ(Add(w), 0);
        master = MakeTrack();
        follower = MakeTrack(0x11000002, 100);
        // These four times must agree: 2000 - 1380 is 620 ms into the node, one whole beat of 500
        // plus 120, which leaves 380 of the second beat.
        master->status.nodeduration = 2000;
        master->status.beatduration = 500;
        master->status.timeleftinnode = 1380;
        master->status.timeleftinbeat = 380;
        // Set before Select, which copies the clock into the engine's current time; the start
        // times expected below count from this 10000.
        plenk.clock = 10000;
        Select();
        // Puts track 0 in node 1, entered through node 0, without playing anything. PATHI_getnode
        // reads the selected project, so this has to follow Select.
        Track(0, 0)->node = 1;
        Track(0, 0)->entryinfo = PATHI_getnode(0);
        ASSERT_EQ(PATHI_getmastertrack(), 0);
    }
    FakePathTrack* master = nullptr;
    FakePathTrack* follower = nullptr;
};

TEST_F(PathSynchFixture, BankTrackJumpWaitsForTheMastersNextBeat)
{
    PATHTRACK* t = Track(0, 1);
    // Marks the track as a bank track. Without it the request would be played at once, as the
    // stream test below shows.
    t->ramtrack = 1;
    t->node = static_cast<short>(PATHI_enternode(-1, 3, 0, 1));
    ASSERT_EQ(t->node, 4);
    EXPECT_EQ(PATHI_queuenode(t), 0) << "held back";
    EXPECT_TRUE(follower->plays.empty());
    // 380 ms remain of the master's beat and the request goes out 50 ms ahead of it, at 10330.
    EXPECT_EQ(t->nextbeattime, 10000u + 380 - 50);
    EXPECT_EQ(t->nodebeat, 3) << "the beat after the master's second";
}

TEST_F(PathSynchFixture, StreamTrackNeverWaits)
{
    PATHTRACK* t = Track(0, 1);
    t->node = static_cast<short>(PATHI_enternode(-1, 3, 0, 1));
    // A held request also returns 0, so the recorded play is what proves that this one was really
    // sent.
    EXPECT_EQ(PATHI_queuenode(t), 0) << "the first request's handle";
    ASSERT_EQ(follower->plays.size(), 1u);
    EXPECT_EQ(follower->plays[0].beat, 0);
    EXPECT_EQ(follower->plays[0].duration, 2000u);
    EXPECT_EQ(t->nextbeattime, 0u);
}

TEST_F(PathSynchFixture, NodesWithoutBeatsCountAsOneBeat)
{
    // A copy, so its synch mode can change without touching the map. bar, in contrast, points into
    // the loaded map, where the engine finds the changed beat count by node number.
    PATHFINDNODE entry = *PATHI_getnode(3);
    PATHFINDNODE* bar = PATHI_getnode(4);
    bar->w[1] = PathPut(bar->w[1], NodeField::beats, 0);
    PATHBEATINFO mi{};
    mi.nodeduration = 2000;
    mi.timetonextnode = 1380;
    unsigned at = 0;
    EXPECT_EQ(PATHI_choosesynchtime(4, entry, mi, at), 1) << "(k + 1) mod 1, plus one";
    // Without beats the master's node is one unit of 2000 ms. It is 620 ms in, so the next
    // boundary comes 1380 ms later, at 11380.
    EXPECT_EQ(at, 10000u + 2000 - 620);
    // Mode 2 with less than one unit of the master left: its next node.
    entry.w[2] = PathPut(entry.w[2], NodeField::synch, 2);
    // 300 ms remain of 2300, so the start falls on the master's next node at 10300.
    mi.timetonextnode = 300;
    mi.nodeduration = 2300;
    at = 0;
    PATHI_choosesynchtime(4, entry, mi, at);
    EXPECT_EQ(at, 10000u + 300);
}

TEST(PathBeatGrid, WaitToTheNextGridPoint)
{
    struct Case {
        // Both count quarter notes from the start of the bar; grid points lie at offset, offset +
        // every and so on. With every at 0 the offset is the single point.
        int every, offset;
        unsigned timetonextbar;
        int wait;
    };
    // A 2000 ms bar of four 500 ms beats, counted in quarter notes.
    const Case cases[] = {
        {1, 0, 1400, 400},  // 600 ms in: the next beat
        {2, 1, 1400, 900},  // beats 2 and 4 of the bar: the fourth
        {1, 0, 200, 200},   // the next bar
        {2, 1, 400, 900},   // past the last point: the offset of the next bar
        {1, 1, 1900, 400},  // before the offset
        {0, 2, 1000, 0},    // on the offset point
    };
    for (const Case& c : cases) {
        // The elapsed part of the bar is 2000 - timetonextbar. For {2, 1, 400} that is 1600, past
        // the points at 500 and 1500, so the wait is 400 to the bar line plus 500 to its first
        // point.
        PATHBEATINFO info{};
        info.beats = 4;
        info.beatduration = 500;
        info.barduration = 2000;
        info.timetonextbar = c.timetonextbar;
        EXPECT_EQ(PATHI_calcwaitbeat(c.every, 4, c.offset, &info), c.wait) << c.every << "/" << c.offset << " at " << c.timetonextbar;
    }
}
