// The packet player: packets queued before playing, the 20 feed slots,
// packets done only once decoded, the stop fade and a format change.
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/codec/DecoderRegistry.h"
#include "audio/core/System.h"
#include "audio/plugins/PacketPlayer.h"

namespace {

using namespace audiotest;

// Drives a packet player inside a voice, with a recorder behind it that keeps the blocks it puts
// out. Events reach the player under the system lock; play, submit and stop take effect when the
// system runs its commands, while the question whether a packet is done is answered at once. Most
// tests go through whole frames. Others run the commands and timers by hand and call Process
// directly, to see single steps and short requests.
Param FloatArg(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

struct PacketPlayerTest : MixingSystem {
    void SetUp() override
    {
        MixingSystem::SetUp();
        // The decoders are registered before any play event, which needs one for its format.
        system->GetDecoderRegistry()->RegisterAllDecoders();
        Param r = PointerParam(&log);
        voice = MakeActiveVoice(system, 0, {Config(PacketPlayer::GetPlugInDescRunTime(), 1), Config(Recorder::Desc(), 1, &r)});
        ASSERT_NE(voice, nullptr);
        player = static_cast<PacketPlayer*>(voice->GetPlugIn(0));
    }
    void Event(int32_t event, Param* params)
    {
        system->Lock();
        player->Event1(event, params);
        system->Unlock();
    }
    void Play(float rate = 32000.0f, float channels = 1.0f)
    {
        Param p[3] = {FloatArg(PacketPlayer::FORMAT_FLOAT_INT_NATIVE), FloatArg(rate), FloatArg(channels)};
        Event(PacketPlayer::EVENT_PLAY, p);
    }
    void Submit(Packet* packet)
    {
        Param p[1] = {PointerParam(packet)};
        Event(PacketPlayer::EVENT_SUBMIT, p);
    }
    bool Done(Packet* packet)
    {
        Param p[2] = {PointerParam(packet), FloatArg(0.0f)};
        Event(PacketPlayer::EVENT_ISPACKETDONE, p);
        // The player writes its answer into the second parameter, so it is read from the same
        // array after the call.
        return p[1].mSafeFloat.value == float(PacketPlayer::BOOLEAN_TRUE);
    }
    const float* In0() const { return mixer->mpSampleBuffer[0]->LockChannel(0); }
    Packet MakePacket(std::vector<float>& data)
    {
        // The packet points into the caller's vector, which must outlive it and not be resized
        // while the player may still read it.
        return Packet{uint32_t(data.size()), nullptr, data.data(), nullptr};
    }

    Recorder::Log log;
    Voice* voice = nullptr;
    PacketPlayer* player = nullptr;
};

TEST_F(PacketPlayerTest, APacketSentBeforePlayWaitsAndIsDoneOnlyOnceDecoded)
{
    std::vector<float> a(256), b(256);
    // The samples differ from one another and the two packets have opposite signs, so a shifted or
    // swapped block cannot pass as the right one.
    for (int i = 0; i < 256; ++i) a[i] = 0.001f * (i + 1), b[i] = -0.001f * (i + 1);
    Packet pa = MakePacket(a), pb = MakePacket(b);
    Submit(&pa);
    Frame();
    EXPECT_FALSE(Done(&pa));
    EXPECT_EQ(player->mSubmittedPackets.pQueueHead, &pa);

    Play();
    Submit(&pb);
    Frame();
    ASSERT_FALSE(log.blocks.empty());
    EXPECT_EQ(log.blocks.back(), a);
    EXPECT_TRUE(Done(&pa));
    EXPECT_FALSE(Done(&pb));
    Frame();
    EXPECT_EQ(log.blocks.back(), b);
    EXPECT_TRUE(Done(&pb));
    Frame();  // the timer empties the consumed slots
    EXPECT_EQ(player->mFeedDesc[0].pPacket, nullptr);
    // Two blocks of 256 samples at 32000 a second make 0.016 seconds; the third frame adds
    // nothing, as no packet is left.
    EXPECT_EQ(player->mAttribute[PacketPlayer::ATTRIBUTE_GETTIMEPLAYED].mDouble, 512.0 / 32000.0);
}

TEST_F(PacketPlayerTest, TwentyPacketsFillTheSlotsAndTheNextWaits)
{
    std::vector<std::vector<float>> data(21, std::vector<float>(4, 0.5f));
    std::vector<Packet> packets;
    for (auto& d : data) packets.push_back(MakePacket(d));
    // Submitting waits until the vector is full: the player keeps the packets' addresses, and a
    // later push_back could move them.
    for (Packet& p : packets) Submit(&p);
    Play();
    system->ExecuteCommands();
    // Runs the timers of the stage before the mixer but not the mixer itself, so the slots are
    // seen filled and not yet decoded.
    system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
    for (uint32_t s = 0; s < PacketPlayer::kFeedSlots; ++s) EXPECT_EQ(player->mFeedDesc[s].pPacket, &packets[s]) << s;
    EXPECT_EQ(player->mSubmittedPackets.pQueueHead, &packets[20]);
    EXPECT_FALSE(Done(&packets[20]));
}

TEST_F(PacketPlayerTest, AStopFadesTheLastValueOverSixteenSamples)
{
    // Eight blocks long, so the data has not run out when the stop comes after the first.
    std::vector<float> a(2048, 0.5f);
    Packet pa = MakePacket(a);
    Play();
    Submit(&pa);
    Frame();
    EXPECT_EQ(log.blocks.back()[255], 0.5f);
    Event(PacketPlayer::EVENT_STOP, nullptr);
    Frame();
    const std::vector<float>& fade = log.blocks.back();
    // The line starts one step down and ends on zero: 0.5 * 15 / 16 = 0.46875 at sample 0, and 0
    // at sample 15.
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(fade[i], 0.5f * float(15 - i) / 16.0f) << i;
    // A stop also finishes a packet that was played in part.
    EXPECT_TRUE(Done(&pa));
}

TEST_F(PacketPlayerTest, AFadeAskedForInPiecesContinuesItsLine)
{
    std::vector<float> a(2048, 0.8f);
    Packet pa = MakePacket(a);
    Play();
    Submit(&pa);
    Frame();
    Event(PacketPlayer::EVENT_STOP, nullptr);
    // Process is called without a frame here, so the stop has to be carried out by hand first.
    system->ExecuteCommands();
    player->mSamplesRequested = 10;
    PacketPlayer::Process(player, mixer.get(), false);
    ASSERT_EQ(mixer->mSrcNumSamples, 10);
    EXPECT_FLOAT_EQ(In0()[9], 0.8f * 6.0f / 16.0f);
    PacketPlayer::Process(player, mixer.get(), false);
    // The request is still for 10, but 16 - 10 = 6 samples of the fade are left. They go on from
    // 0.8 * 5 / 16 = 0.25 down to 0.
    ASSERT_EQ(mixer->mSrcNumSamples, 6);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(In0()[i], 0.8f * float(5 - i) / 16.0f, 1e-6f) << i;
    EXPECT_EQ(player->mNumDeclickSamples, 0);
    EXPECT_EQ(player->mDcOffsetsGathered, 0);
}

TEST_F(PacketPlayerTest, AFormatChangeCostsOneCallWithoutSamples)
{
    std::vector<float> a(1024, 0.25f);
    Packet pa = MakePacket(a);
    Play(32000.0f);
    Submit(&pa);
    Frame();
    Play(16000.0f);
    Submit(&pa);
    system->ExecuteCommands();
    system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
    player->mSamplesRequested = 64;
    // A caller must accept "available" together with zero samples: this call just announces the
    // new rate, and the next one delivers the 64.
    EXPECT_EQ(PacketPlayer::Process(player, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(mixer->mSrcNumSamples, 0);
    EXPECT_EQ(mixer->mSrcSampleRate, 16000.0f);
    EXPECT_EQ(PacketPlayer::Process(player, mixer.get(), false), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(mixer->mSrcNumSamples, 64);
}

TEST_F(PacketPlayerTest, AFormatOutsideTheTableMakesNoDecoder)
{
    std::vector<float> a(256, 0.25f);
    Packet pa = MakePacket(a);
    Param p[3] = {FloatArg(7.0f), FloatArg(32000.0f), FloatArg(1.0f)};
    Event(PacketPlayer::EVENT_PLAY, p);
    Submit(&pa);
    Frame();
    EXPECT_EQ(player->mPlayRequestInfo.decoderModuleHandle, PacketPlayer::kNoDecoder);
    EXPECT_EQ(player->mPlayRequestInfo.pDecoder, nullptr);
    // Without a decoder the packet is never consumed, so it does not count as done.
    EXPECT_FALSE(Done(&pa));
}

TEST_F(PacketPlayerTest, ARefusedAllocationFailsCreationAndReleasesTheHalfBuiltPlayer)
{
    PlugInDescRunTime* desc = PacketPlayer::GetPlugInDescRunTime();
    PlugInConfig1 config{nullptr, desc, 2};
    // Words of 8 bytes keep the memory aligned, and the extra one covers the remainder: a size of
    // 100 gives 13 words, or 104 bytes.
    std::vector<uint64_t> memory(desc->GetSize(&config) / 8 + 1);
    allocator.failAt = allocator.count;  // the player's request record
    EXPECT_EQ(PlugIn::CreateInstance(memory.data(), nullptr, desc, &config, 0), nullptr);
    allocator.failAt = -1;
    // Builds in the same memory again, which the failed attempt must have given up.
    PlugIn* made = PlugIn::CreateInstance(memory.data(), nullptr, desc, &config, 0);
    ASSERT_NE(made, nullptr);
    // The player lives in the test's own memory, so it is released and destroyed by hand; delete
    // would try to free that memory.
    made->ReleaseEvent();
    made->~PlugIn();
}

}  // namespace
