// Tracks: volume, fades, scheduled pauses, moving on in the service pass,
// names, data rates and sub-banks.
#include "PathTestSupport.h"

using namespace Path;

// The fake logs each level it is given, on a scale to 127: creation at full scale gives 127, and
// 50 gives 50 x 127 / 100 = 63.5, cut to 63. Out-of-range scales still return 0 and are clamped
// first, so 120 counts as 100 and -3 as 0.
TEST_F(PathEngineFixture, VolumeScaleIsClampedAndApplied)
{
    ASSERT_EQ(Add(BasicMusicMap()), 0);
    FakePathTrack* imp = MakeTrack();
    EXPECT_EQ(imp->volumes, (std::vector<int>{127}));
    EXPECT_EQ(PATH_volume(-1, 50), 0);
    EXPECT_EQ(imp->volumes.back(), 63);
    EXPECT_EQ(PATH_volume(-1, 120), 0);
    EXPECT_EQ(Track()->volscale, 100);
    // The global is checked beside the track's own field because a call for -1 has to set both.
    EXPECT_EQ(volscale, 100);
    EXPECT_EQ(imp->volumes.back(), 127);
    EXPECT_EQ(PATH_volume(0x11000002, 10), -8) << "no such track";
    EXPECT_EQ(PATH_volume(kTrack0, -3), 0);
    EXPECT_EQ(imp->volumes.back(), 0);
}

TEST_F(PathEngineFixture, FadeCurves)
{
    struct Case {
        int curve, from, to;
        unsigned at;
        int value;
    };
    // Curve 1 is a straight line. Curve 2 falls with the square of the time, so half way it has
    // lost a quarter and stands at 75. The curve 3 values equal 4000 / at: 100 at 40, 40 at 100, 8
    // at 500; at 39 that would pass 100, and the answer is -1. Curve 7 has no level on the way,
    // yet still lands on its target at the end.
    const Case cases[] = {
        {1, 100, 0, 500, 50}, {1, 100, 0, 250, 75}, {1, 0, 100, 250, 25}, {2, 100, 0, 500, 75},
        {3, 100, 0, 39, -1},  {3, 100, 0, 40, 100}, {3, 100, 0, 500, 8},  {3, 100, 0, 100, 40},
        {7, 100, 0, 500, -1}, {1, 100, 0, 1000, 0}, {7, 100, 0, 1000, 0},
    };
    for (const Case& c : cases) {
        // PATHI_calcfade writes -1 to fadenum when the time is up, so each case needs a fresh
        // record.
        PATHFADESTATS f{1000, 1000, static_cast<short>(c.from), static_cast<short>(c.to), static_cast<short>(c.curve), 0};
        milliseconds = 1000 + c.at;
        EXPECT_EQ(PATHI_calcfade(f), c.value) << "curve " << c.curve << " at " << c.at;
        EXPECT_EQ(f.fadenum, c.at >= 1000 ? -1 : c.curve) << "ends at its time";
    }
}

TEST_F(PathEngineFixture, VolumeFadeRunsInTheServicePass)
{
    MusicMapWriter w = BasicMusicMap();
    MusicMapWriter::Event e;
    e.eventID = 1;
    e.actions = {PathAction(PATHACT_FADE, {{"tovol", 0}, {"id", 1}, {"ms", 1000}})};
    w.events.push_back(e);
    ASSERT_EQ(Add(w), 0);
    FakePathTrack* imp = MakeTrack();
    // The fade starts from the level the track has now: 100 down to 0 over 1000 ms gives 50 at
    // 500.
    imp->volume = 100;
    Track()->node = 1;
    Select();
    Track()->entryinfo = PATHI_getnode(0);
    imp->ready = 0;
    ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
    // PATH_event returning 0 does not show that the fade runs; the state is read only after a
    // service pass at time 0, which also sets the fade's starting time.
    ServiceAt(0);
    EXPECT_EQ(PATHI_trackstatus(Track()), PATHTRACK_FADING);
    ServiceAt(500);
    EXPECT_EQ(imp->volume, 50);
    ServiceAt(1000);
    EXPECT_EQ(imp->volume, 0);
    EXPECT_EQ(Track()->volumefade.fadenum, -1);
}

TEST_F(PathEngineFixture, PauseActionTakesEffectWithinTheLookAhead)
{
    MusicMapWriter w = BasicMusicMap();
    MusicMapWriter::Event e;
    e.eventID = 1;
    // The time is absolute on the service clock. With 2000 asked for, the pass at 1950 is 50 ms
    // early and does nothing, while the pass at 1975 is 25 ms early and pauses.
    e.actions = {PathAction(PATHACT_PAUSE, {{"when", 2000}, {"on", 1}})};
    w.events.push_back(e);
    e.eventID = 2;
    e.actions = {PathAction(PATHACT_PAUSE, {{"when", 0}, {"on", 0}})};
    w.events.push_back(e);
    ASSERT_EQ(Add(w), 0);
    FakePathTrack* imp = MakeTrack();
    ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
    ServiceAt(0);
    // Until its time comes the pause is only noted in pauseat; the fake has not been told yet.
    EXPECT_EQ(Track()->pauseat, 2000u);
    ServiceAt(1950);
    EXPECT_TRUE(imp->pauses.empty());
    ServiceAt(1975);
    EXPECT_EQ(imp->pauses, (std::vector<int>{1}));
    EXPECT_EQ(Track()->paused, 1u);
    EXPECT_EQ(PATHI_trackstatus(Track()), PATHTRACK_PAUSED);
    ASSERT_EQ(PATH_event(-1, 0x01000002), 0);
    ServiceAt(2000);
    EXPECT_EQ(imp->pauses, (std::vector<int>{1, 0})) << "when 0: at once";
    EXPECT_EQ(Track()->paused, 0u);
}

TEST_F(PathEngineFixture, ReadyStreamTrackMovesOnWithinItsLatency)
{
    // The track has a latency of 2500 ms. With 2400 left it must queue the next node now; with
    // 2600 it can wait for a later pass.
    for (int left : {2400, 2600}) {
        MusicMapWriter w = BasicMusicMap();
        MusicMapWriter::Event e;
        e.eventID = 1;
        e.actions = {PathAction(PATHACT_BRANCHTO, {{"node", 0}, {"ofsection", -1}})};
        w.events.push_back(e);
        ASSERT_EQ(Add(w), 0);
        FakePathTrack* imp = MakeTrack(kTrack0, 2500);
        // A long remainder keeps the first pass from moving on again, so the branch alone accounts
        // for the first play.
        imp->remaining = {5000};
        // The second round starts at time 0 again, so the clock must go back before its event is
        // posted.
        plenk.clock = 0;
        ASSERT_EQ(PATH_event(-1, 0x01000001), 0);
        ServiceAt(0);
        ASSERT_EQ(imp->plays.size(), 1u) << "the branch entered node 0 and queued node 1";
        EXPECT_EQ(imp->plays[0].node, 1);
        imp->remaining = {left};
        ServiceAt(50);
        Select();
        EXPECT_EQ(PATHI_trackstatus(Track()), left <= 2500 ? PATHTRACK_READYFORNEXT : PATHTRACK_PLAYING);
        if (left < 2500) {
            ASSERT_EQ(imp->plays.size(), 2u) << left;
            EXPECT_EQ(imp->plays[1].node, 2);
            EXPECT_EQ(imp->plays[1].offset, 100u);
            EXPECT_EQ(imp->plays[1].duration, 2000u);
        } else {
            EXPECT_EQ(imp->plays.size(), 1u) << left;
        }
        // Every round adds its own map and track, so the old ones go first; imp is fetched anew by
        // MakeTrack.
        PATH_destroy(-1);
    }
}

TEST_F(PathEngineFixture, TrackNamesAndDataRates)
{
    MusicMapWriter w = BasicMusicMap();
    w.tracks.resize(2);
    // A rate comes from two neighbouring samples: offset difference x 128 / milliseconds. Track 1
    // starts at sample 3, so track 0 has the pairs 0-1 (12.8) and 1-2 (19.2). The step from sample
    // 2 to 3 would give 192 but crosses into the next track and must not count. Track 1 gives 100
    // x 128 / 10 = 1280.
    w.samples = {{0, 1000}, {100, 1000}, {250, 500}, {1000, 10}, {1100, 1}};
    w.tracks[1].startingsample = 3;
    ASSERT_EQ(Add(w), 0);
    ASSERT_EQ(Add(w), 0);
    struct Case {
        int mask;
        const char* file;
        const char* name;
    };
    // A name is always 11 characters: the mask's leading digit, then ten from the file name,
    // padded with blanks or cut. Directory, device prefix and extension go, and so does everything
    // from the dash on. The path itself is kept as given.
    const Case cases[] = {
        {0x11000001, "ABC-1.mus", "1ABC       "},
        {0x21000001, "music/ABC-1.mus", "2ABC       "},
        {0x11000002, "dvd:LONGNAME12345.mus", "1LONGNAME12"},
        {0x21000002, "x\\Q.mus", "2Q         "},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(PATH_createstreamtrack(c.mask, c.file, 100), 0) << c.file;
        PATH_createstreamimp(c.mask, 3, 2.0f);
        EXPECT_EQ(snd.made.back()->name, c.name) << c.file;
        EXPECT_EQ(snd.made.back()->path, c.file);
    }
    EXPECT_EQ(Track(0, 0)->mainvoice, 1u);
    EXPECT_EQ(Track(1, 0)->mainvoice, 0u);
    Select();
    EXPECT_EQ(PATHI_bytesperms(0), 19) << "(250 - 100) x 128 / 1000 = 19.2, the larger of track 0's two pairs";
    EXPECT_EQ(PATHI_bytesperms(1), 1280);
    EXPECT_EQ(PATHI_bytesperms(2), 0) << "no such track";
}

// Bank tracks: each memory total against its own budget, long names refused,
// and a background load that answers done without data is dropped.
class PathBankFixture : public PathEngineFixture {
protected:
    void LoadMap(unsigned maxaram, unsigned maxmram)
    {
        MusicMapWriter w = BasicMusicMap();
        w.tracks[0].purgemode = 2;
        w.tracks[0].maxaram = maxaram;
        w.tracks[0].maxmram = maxmram;
        // The third number of a sub-bank counts against maxaram and the fourth against maxmram, so
        // the first two together need 20 and 120.
        w.tracks[0].subbanks = {{0, 5, 10, 60}, {0, 9, 10, 60}, {0, 1, 10, 10}};
        ASSERT_EQ(Add(w), 0);
        snd.subbanks = 3;
        imp = MakeTrack();
        Select();
    }
    FakePathTrack* imp = nullptr;
};

TEST_F(PathBankFixture, EachMemoryTotalHasItsOwnBudget)
{
    struct Case {
        unsigned maxaram, maxmram;
        std::vector<int> removed;
    };
    // Loading the second bank passes a budget in the first two cases: 120 is over 100, and 20 is
    // over 15. Bank 0 is then removed to make room. A budget of 0 means no limit.
    const Case cases[] = {{0, 100, {0}}, {15, 0, {0}}, {0, 0, {}}, {100, 130, {}}};
    for (const Case& c : cases) {
        LoadMap(c.maxaram, c.maxmram);
        PATHTRACK* t = Track();
        EXPECT_EQ(PATHI_loadbank(t, 0), 0);
        // Loading a bank that is already in answers -188 and must not add to the totals.
        EXPECT_EQ(PATHI_loadbank(t, 0), -188);
        EXPECT_EQ(PATHI_loadbank(t, 1), 0);
        EXPECT_EQ(imp->removed, c.removed) << c.maxaram << "/" << c.maxmram;
        // The sub-bank's number goes into the file name just before the extension.
        EXPECT_EQ(plenk.loads.back(), "music/race1.mus");
        EXPECT_EQ(t->subbankmramuse, c.removed.empty() ? 120u : 60u);
        EXPECT_EQ(PATHI_loadbank(t, 3), -8);
        EXPECT_EQ(PATHI_unloadbank(t, 1), 0);
        EXPECT_EQ(PATHI_unloadbank(t, 1), -8);
        PATH_destroy(-1);
    }
}

TEST_F(PathBankFixture, LongSubBankNamesAndLostLoadsAreRefused)
{
    LoadMap(0, 0);
    PATHTRACK* t = Track();
    // The five bytes copied include the terminator. With the bank digit the first name comes to
    // 123 + 1 + 4 = 128 characters and is refused; one letter less makes 127, which with its
    // terminator fills 128 bytes.
    std::memset(t->musicfilename, 'a', 123);
    std::memcpy(t->musicfilename + 123, ".mus", 5);
    EXPECT_EQ(PATHI_loadbank(t, 0), -8) << "\"a...a0.mus\" is 124 characters";
    std::memcpy(t->musicfilename + 122, ".mus", 5);
    EXPECT_EQ(PATHI_loadbank(t, 0), 0) << "127 characters fit";
    plenk.loseLoads = true;
    // Emptied here so that the last line printed can only come from the load that follows.
    FakePlenk::prints.clear();
    EXPECT_EQ(PATHI_loadbank(t, 1), -39);
    EXPECT_EQ(imp->GetSubBankPtr(1), nullptr) << "dropped";
    // Back to -1, so the failed load does not leave the track waiting for a bank that will not
    // arrive.
    EXPECT_EQ(t->loadingsubbank, -1);
    EXPECT_EQ(imp->added, (std::vector<int>{0}));
    ASSERT_FALSE(FakePlenk::prints.empty());
    EXPECT_NE(FakePlenk::prints.back().find("lost its file load"), std::string::npos);
}
