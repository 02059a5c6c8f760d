// The main state's one-shot effects: which messages start which cue, how a
// cue follows its mixer output while it plays and goes when it ends, and the
// mixer input a message raises for one frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../audio/TrelTestSupport.h"
#include "events/messages/Messages.h"
#include "sound/carsfx/SFX_Common.h"
#include "sound/gen/ControlInterfaces.h"
#include "support/EventQueues.h"

namespace {

using namespace trel_test;

// A listener on an instance's member data: it holds a reference while the
// sound module plays the cue, and sees every commit.
struct Player {
    // Reads the committed block as 32-bit words and keeps the second one as the volume, so this
    // relies on the volume staying second in the cue's data.
    static void Commit(void* data, void* self) { static_cast<Player*>(self)->volumes.push_back(static_cast<int32_t*>(data)[1]); }
    // A failed assertion leaves this helper but not the calling test, and instance then stays null
    // so Finish has nothing to undo. The instance is kept rather than the wrapper, because the
    // wrapper can be deleted while the player still listens.
    void Listen(Trel::ClassWrapper* fx)
    {
        ASSERT_NE(fx, nullptr);
        ASSERT_NE(fx->mpClass, nullptr);
        instance = fx->mpClass;
        instance->SubscribeMemberDataFast(&client);
    }
    // Nulling instance makes a second call harmless, so the destructor can follow an explicit
    // Finish.
    void Finish()
    {
        if (instance != nullptr) instance->UnsubscribeMemberDataFast(&client);
        instance = nullptr;
    }
    ~Player() { Finish(); }
    // The client carries this object's address, so a Player must stay where it was built; a copy
    // would still report to the original.
    Trel::FunctionClient client = {{}, Commit, this};
    Trel::Class* instance = nullptr;
    std::vector<int> volumes;
};

struct MiscSoundTest : TrelFixture {
    // The mixer is connected here, after common was constructed, and both buffers start at zero so
    // an output a test does not set reads as silence.
    void SetUp() override
    {
        TrelFixture::SetUp();
        Trel::gFX_CameraHandle.mpPrivate = nullptr;
        Trel::gFX_UVESHandle.mpPrivate = nullptr;
        Subscribe(TrelImageWriter::FromProject("MAIN_QUMS").Write());
        std::memset(inputs, 0, sizeof inputs);
        std::memset(outputs, 0, sizeof outputs);
        io.SetDMixInputPtr(inputs);
        io.SetDMixOutputPtr(outputs);
        common.m_pDMixIO = &io;
    }
    // The effects go before the registry they live in.
    void TearDown() override
    {
        // A cue that never started is null, which delete accepts. The pointers are nulled because
        // common itself is destroyed later, after TearDown.
        for (Trel::FX_UVES** fx : {&common.m_pUves, &common.m_pPursuitBreakStart, &common.m_pPursuitBreakEnd}) {
            delete *fx;
            *fx = nullptr;
        }
        delete common.m_ptrelCameraShot;
        common.m_ptrelCameraShot = nullptr;
        TrelFixture::TearDown();
    }
    // Mixer output n is the low half of word n / 2 when n is even.
    void SetOutput(int n, int value)
    {
        // Outputs 2 and 3 share word 1: setting 200 and then 300 gives 300 << 16 | 200, each call
        // keeping the other half. The value must fit in 0 to 65535, or an even output would spill
        // into its neighbour.
        uint32_t& w = reinterpret_cast<uint32_t&>(outputs[n / 2]);
        w = n & 1 ? (w & 0xFFFFu) | uint32_t(value) << 16 : (w & 0xFFFF0000u) | uint32_t(value);
    }
    static void Play(int id) { MMiscSound(id).Send(EventSys::Hash32("Snd")); }

    int inputs[16];
    int outputs[16];
    Morvex::DMixIO io;
    // Members are initialised in declaration order, so this must stay above common for the queues
    // to exist first.
    bool events = (EnsureEventQueues(), true);  // the object subscribes at construction
    SFX_Common common;
};

TEST_F(MiscSoundTest, TheCameraShotAndTheFirstCueAreNotRestartedWhilePlaying)
{
    // The output is set before the message because the shot picks up its starting volume when it
    // is created, not at the next update.
    SetOutput(0, 1234);
    Play(2);
    Play(2);
    ASSERT_NE(common.m_ptrelCameraShot, nullptr);
    EXPECT_EQ(heap.live, 2) << "one wrapper and one instance";
    EXPECT_EQ(common.m_ptrelCameraShot->mData.iD, 0);
    EXPECT_EQ(common.m_ptrelCameraShot->mData.volume, 1234) << "starts at output 0";

    Play(1);
    Trel::FX_UVES* cue = common.m_pUves;
    ASSERT_NE(cue, nullptr);
    EXPECT_EQ(cue->mData.iD, 0);
    // The listener stands in for the sound module: its reference carries the cue through the
    // update below, while the camera shot, with no listener, is dropped by the same update.
    Player player;
    player.Listen(cue);
    common.ProcessUpdate();
    const int allocations = heap.count;
    // A freed block could be handed out again at the same address, so the allocation count is
    // compared as well as the pointer.
    Play(1);
    EXPECT_EQ(common.m_pUves, cue);
    EXPECT_EQ(heap.count, allocations);
    EXPECT_EQ(common.m_ptrelCameraShot, nullptr) << "nothing played the camera shot: it ended";
}

TEST_F(MiscSoundTest, ThePursuitBreakerCuesRestartOnEveryMessage)
{
    const struct {
        // Ids and cues cross over: message 3 plays cue 2 and message 4 plays cue 1.
        int id, cue;
        Trel::FX_UVES* SFX_Common::*effect;
    } cases[] = {{3, 2, &SFX_Common::m_pPursuitBreakStart}, {4, 1, &SFX_Common::m_pPursuitBreakEnd}};
    for (const auto& c : cases) {
        Play(c.id);
        Trel::FX_UVES* first = common.*c.effect;
        ASSERT_NE(first, nullptr) << c.id;
        EXPECT_EQ(first->mData.iD, c.cue) << c.id;
        Player player;
        player.Listen(first);
        // The player's reference keeps the old instance alive through the restart, so the new one
        // cannot reuse its address and the inequality below means something.
        Trel::Class* playing = first->mpClass;
        Play(c.id);
        ASSERT_NE(common.*c.effect, nullptr) << c.id;
        EXPECT_NE((common.*c.effect)->mpClass, playing) << "a fresh instance for " << c.id;
        EXPECT_EQ(playing->mRefCount, 1) << "the old cue was let go: only its player holds it";
        // Dropping the last reference frees the old instance, leaving the new wrapper and its
        // instance as the two live blocks.
        player.Finish();
        EXPECT_EQ(heap.live, 2) << c.id;
        // Cleared so that the next case also starts from an empty heap and can expect two live
        // blocks.
        delete (common.*c.effect);
        common.*c.effect = nullptr;
    }
}

TEST_F(MiscSoundTest, IdsOutsideOneToFourStartNothing)
{
    // 0 and 5 sit just outside the range on either side.
    for (int id : {0, 5, -1, 99}) Play(id);
    EXPECT_EQ(heap.live, 0);
    EXPECT_EQ(common.m_ptrelCameraShot, nullptr);
    EXPECT_EQ(common.m_pUves, nullptr);
    EXPECT_EQ(common.m_pPursuitBreakStart, nullptr);
    EXPECT_EQ(common.m_pPursuitBreakEnd, nullptr);
}

TEST_F(MiscSoundTest, AMessagesInputStaysRaisedForExactlyOneFrame)
{
    // A marker next to the messages' inputs, to show that the update clears no further than index
    // 4.
    inputs[5] = 77;
    Play(3);
    Play(4);
    // Id 0 starts no cue, yet it still raises its input, since the input index is the message id.
    Play(0);
    EXPECT_EQ(inputs[3], 32767);
    EXPECT_EQ(inputs[4], 32767);
    EXPECT_EQ(inputs[0], 32767);
    common.ProcessUpdate();
    for (int i = 0; i < 5; ++i) EXPECT_EQ(inputs[i], 0) << i;
    EXPECT_EQ(inputs[5], 77) << "only the first five are the messages'";
    // Without a mixer connection the message still starts its cue.
    common.m_pDMixIO = nullptr;
    Play(1);
    EXPECT_NE(common.m_pUves, nullptr);
    common.ProcessUpdate();
}

TEST_F(MiscSoundTest, PlayingCuesFollowTheirOutputsAndEndedOnesGo)
{
    Play(2);
    Play(1);
    Play(3);
    Play(4);
    Player camera, uves, start, end;
    camera.Listen(common.m_ptrelCameraShot);
    uves.Listen(common.m_pUves);
    start.Listen(common.m_pPursuitBreakStart);
    end.Listen(common.m_pPursuitBreakEnd);
    SetOutput(0, 100);
    // No cue follows output 1, so 999 must not turn up in any list below: the camera shot takes
    // output 0 and the cues take 2, 3 and 4.
    SetOutput(1, 999);
    SetOutput(2, 200);
    SetOutput(3, 300);
    SetOutput(4, 400);
    common.ProcessUpdate();
    const struct {
        Player& player;
        int volume;
    } cases[] = {{camera, 100}, {uves, 200}, {start, 300}, {end, 400}};
    // Comparing whole lists also checks that one update makes exactly one commit.
    for (const auto& c : cases) EXPECT_EQ(c.player.volumes, std::vector<int>{c.volume});

    uves.Finish();
    end.Finish();
    // The outputs have not changed since the last update, yet the two cues still playing are
    // committed again, which gives the camera its second entry.
    common.ProcessUpdate();
    EXPECT_NE(common.m_ptrelCameraShot, nullptr);
    EXPECT_EQ(common.m_pUves, nullptr);
    EXPECT_NE(common.m_pPursuitBreakStart, nullptr);
    EXPECT_EQ(common.m_pPursuitBreakEnd, nullptr);
    EXPECT_EQ(camera.volumes.size(), 2u);
    EXPECT_EQ(uves.volumes.size(), 1u) << "an ended cue gets no more commits";
    camera.Finish();
    start.Finish();
}

}  // namespace
