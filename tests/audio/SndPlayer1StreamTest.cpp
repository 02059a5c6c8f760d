// The sample player streaming from disc: a stream of either format, its
// header from the stream itself, loops that read their section again, a
// gigastream's RAM start joined to its streamed rest, and a missing file.
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/codec/DecoderRegistry.h"
#include "audio/sndplayer/SndPlayer1.h"
#include "audio/stream/StreamPool.h"
#include "lib/SampleFileWriter.h"
#include "platform/FileTestDevice.h"

namespace {

using namespace audiotest;

// Plays sample files through a real voice and mixer while a disc thread feeds the player, and
// compares the recorded output with the source sample by sample. Ramp writes a sample file, a test
// places its stream part in the fake disc's file table, Play sends the play event with the path
// and, where needed, the RAM part, and Blocks runs commands, timers and mixer one block at a time.
// A Recorder behind the player in the same voice collects what it produced. The file has to be in
// the table before Play, and Blocks has to run for a queued request to be heard.
constexpr uint32_t kSndPoolGuid = MakeGuid("SPs0");

// The value after a trip through 16-bit PCM: scaled by 32767 with rounding, read back over 32768.
// For i = 0, 1/256 becomes 128 and then 128/32768. Adding 1 to the remainder keeps every sample
// above zero, which FirstSound relies on to find the start.
float StreamRampValue(int32_t i) { return float(int16_t(float(i % 200 + 1) / 256.0f * 32767.0f + 0.5f)) / 32768.0f; }

struct SndPlayer1StreamTest : FileSysFixture {
    void SetUp() override
    {
        FileSysFixture::SetUp();
        AXHostReset();
        AXInit();
        system = System::CreateInstance(&allocator, 524288);
        ASSERT_NE(system, nullptr);
        system->SetSampleRate(32000.0f);
        system->GetDecoderRegistry()->RegisterAllDecoders();
        pool = StreamPool::CreateInstance(kSndPoolGuid, 1, 16384, 6, system, &allocator, 0);
        ASSERT_NE(pool, nullptr);
        mixer = std::make_unique<Mixer>(system);
        Param r = PointerParam(&log);
        Param queue;
        // Room for four requests, so that tests can queue several plays on one player.
        queue.SetFloat(4.0f);
        voice = MakeActiveVoice(system, 0, {Config(SndPlayer1::GetPlugInDescRunTime(), 1, &queue), Config(Recorder::Desc(), 1, &r)});
        ASSERT_NE(voice, nullptr);
        player = static_cast<SndPlayer1*>(voice->GetPlugIn(0));
    }
    void TearDown() override
    {
        // The order matters: the voice goes first so that its player stops using the pool, then
        // the pool, then the system. The allocator is checked last, when nothing should hold a
        // block any more.
        voice->ReleaseImmediate(false);
        mixer.reset();
        // A read the disc thread still has in hand gives its block back only
        // when it ends: give it that time before the pool goes.
        for (int k = 0; k < 40; ++k) {
            system->ExecuteCommands();
            THREAD_yield(5);
        }
        pool->Release();
        // Runs whatever commands the pool's release has queued while the system still exists.
        system->ExecuteCommands();
        System::DestroyInstance();
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks left";
        AXHostReset();
        FileSysFixture::TearDown();
    }
    SampleFile Ramp(uint8_t version, uint8_t playType, int32_t count, int32_t loopStart = -1, int32_t inRam = 0)
    {
        SampleFileSource s;
        s.version = version;
        s.playType = playType;
        s.loopStart = loopStart;
        s.numSamplesInRam = inRam;
        s.samplesPerChunk = 100;
        for (int32_t i = 0; i < count; ++i) s.samples.push_back(float(i % 200 + 1) / 256.0f);
        return WriteSampleFile(s);
    }
    void Play(const void* ram, const char* path, double seekTime = 0.0, const void* seekTable = nullptr)
    {
        // Sized by the request handle, the highest index used here. Zeroed entries stand for
        // defaults, so the start time is 0 and the request plays at once.
        Param p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE + 1] = {};
        p[SndPlayer1::PLAY1PARAM_SEEKTIME].mDouble = seekTime;
        p[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString = {Param::TAG_PSTRING, path};
        p[SndPlayer1::PLAY1PARAM_RAMDATA] = PointerParam(const_cast<void*>(ram));
        p[SndPlayer1::PLAY1PARAM_SEEKTABLE] = PointerParam(const_cast<void*>(seekTable));
        p[SndPlayer1::PLAY1PARAM_STREAMPOOLGUID].mSafeGuid = {Param::TAG_GUID, kSndPoolGuid};
        p[SndPlayer1::PLAY1PARAM_EXPELMODE].SetFloat(0.0f);
        // The event is sent under the system lock, as the mixing side works on the same player.
        system->Lock();
        player->Event1(SndPlayer1::EVENT_PLAY1, p);
        system->Unlock();
    }
    // Blocks of channel 0, letting the disc thread deliver before each.
    std::vector<float> Blocks(int n)
    {
        std::vector<float> out;
        for (int b = 0; b < n; ++b) {
            system->ExecuteCommands();
            // Looked up afresh for each block, after the commands have run, because the current
            // request changes as requests start and end.
            const SndPlayer1::RequestExternal& x = player->mpRequestExternal[player->mCurrentRequest];
            // Until the read has data, or has ended (done, failed or cancelled).
            auto reading = [&] {
                if (!x.pQvCoreStream || x.pQvCoreStream->Gettable() >= 2048) return false;
                const int state = x.pQvCoreStream->GetRequestState(x.streamerRequestId);
                return state != 0 && state != 3 && state != 4;
            };
            // The wait is bounded: a read that never delivers leaves silence in the output and
            // fails the test's comparison instead of hanging it.
            for (int k = 0; k < 2000 && reading(); ++k) THREAD_yield(1);
            system->mTimerManager.ExecuteTimers(TIMERSTAGE_BEFOREMIXER);
            log.blocks.clear();
            MixerExecuteParams p{time, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, system->mNumActiveVoices, 0};
            mixer->Execute(&p);
            time += 256.0 / 32000.0;
            // A block in which the recorder was not run counts as 256 zeros, so positions in the
            // result stay in step with time.
            if (log.blocks.empty()) log.blocks.emplace_back(256, 0.0f);
            out.insert(out.end(), log.blocks.back().begin(), log.blocks.back().end());
        }
        return out;
    }
    // Returns the vector's size when everything is silent, so callers check the remaining length
    // before they index.
    static size_t FirstSound(const std::vector<float>& v)
    {
        size_t i = 0;
        while (i < v.size() && v[i] == 0.0f) ++i;
        return i;
    }

    AudioTestAllocator allocator;
    System* system = nullptr;
    StreamPool* pool = nullptr;
    std::unique_ptr<Mixer> mixer;
    Recorder::Log log;
    Voice* voice = nullptr;
    SndPlayer1* player = nullptr;
    double time = 1.0;
};

TEST_F(SndPlayer1StreamTest, StreamedLoopsOfBothFormatsRepeatTheirSection)
{
    for (uint8_t version : {0, 1}) {
        const SampleFile f = Ramp(version, PLAYTYPE_STREAM, 3000, 1000);
        mDrv.files["tst:snd/loop.snd"] = std::vector<unsigned char>(f.stream.begin(), f.stream.end());
        // Format 1 finds its header in the stream; format 0 keeps it in RAM.
        Play(version == 0 ? f.ram.data() : nullptr, "tst:snd/loop.snd");
        std::vector<float> out = Blocks(40);
        // How many silent samples precede the stream depends on the disc thread, so the comparison
        // starts at the first sound.
        out.erase(out.begin(), out.begin() + long(FirstSound(out)));
        // Three passes of the loop: one more read than the two queued at the start.
        ASSERT_GE(out.size(), 9500u) << int(version);
        for (int32_t i = 0; i < 9500; ++i) {
            // The first pass runs to 2999, then the 2000 samples from 1000 repeat: i = 3000 and i
            // = 5000 both map to 1000, and i = 9499 maps to 1499.
            const int32_t at = i < 3000 ? i : 1000 + (i - 1000) % 2000;
            ASSERT_EQ(out[size_t(i)], StreamRampValue(at)) << "format " << int(version) << " sample " << i;
        }
        system->Lock();
        player->Event1(SndPlayer1::EVENT_STOP, nullptr);
        system->Unlock();
        // Lets the stop take effect, so that the second format starts on an idle player.
        Blocks(2);
    }
}

TEST_F(SndPlayer1StreamTest, ASeekIntoAStreamPlaysWhatTheSameSeekPlaysFromRam)
{
    // Sample 1250: read from chunk 11 (1100), the decoder drops 80 and the
    // player 70. Format 1 streams start without a header: the table has it.
    const double seekTime = 1250.0 / 32000.0;
    for (uint8_t version : {0, 1}) {
        const SampleFile ram = Ramp(version, PLAYTYPE_RAM, 3000);
        const SampleFile streamed = Ramp(version, PLAYTYPE_STREAM, 3000);
        const std::vector<uint8_t> table = WriteSampleSeekTable(streamed, 70);
        mDrv.files["tst:snd/seek.snd"] = std::vector<unsigned char>(streamed.stream.begin(), streamed.stream.end());
        Play(ram.ram.data(), nullptr, seekTime, table.data());
        const std::vector<float> fromRam = Blocks(12);
        Play(version == 0 ? streamed.ram.data() : nullptr, "tst:snd/seek.snd", seekTime, table.data());
        // Twelve blocks are 3072 samples, more than the 1750 left after the seek, so each play
        // ends by itself and needs no stop.
        const std::vector<float> fromDisc = Blocks(12);
        for (const std::vector<float>* out : {&fromRam, &fromDisc}) {
            const size_t first = FirstSound(*out);
            ASSERT_LE(first + 1750, out->size()) << int(version);
            for (int32_t i = 0; i < 1750; ++i)
                ASSERT_EQ((*out)[first + size_t(i)], StreamRampValue(1250 + i)) << "format " << int(version) << " sample " << i;
            EXPECT_EQ((*out)[first + 1750], 0.0f) << int(version);
        }
    }
}

TEST_F(SndPlayer1StreamTest, TwoLoopingRequestsShareTheStreamWithoutTakingEachOthersChunks)
{
    // The first loops on while the second waits behind it on the same stream.
    const SampleFile first = Ramp(0, PLAYTYPE_STREAM, 3000, 1000);
    SampleFileSource other;
    other.loopStart = 100;
    other.playType = PLAYTYPE_STREAM;
    other.samplesPerChunk = 100;
    // The ramp is positive throughout, so a chunk taken from this constant negative sample would
    // show up at once in the comparison.
    other.samples.assign(400, -0.5f);
    const SampleFile second = WriteSampleFile(other);
    mDrv.files["tst:snd/loop1.snd"] = std::vector<unsigned char>(first.stream.begin(), first.stream.end());
    mDrv.files["tst:snd/loop2.snd"] = std::vector<unsigned char>(second.stream.begin(), second.stream.end());
    Play(first.ram.data(), "tst:snd/loop1.snd");
    Play(second.ram.data(), "tst:snd/loop2.snd");
    std::vector<float> out = Blocks(60);
    out.erase(out.begin(), out.begin() + long(FirstSound(out)));
    // 13000 samples are the first pass of 3000 and five more of 2000. The first request never
    // ends, so the second is never heard.
    ASSERT_GE(out.size(), 13000u);
    for (int32_t i = 0; i < 13000; ++i) {
        const int32_t at = i < 3000 ? i : 1000 + (i - 1000) % 2000;
        ASSERT_EQ(out[size_t(i)], StreamRampValue(at)) << "sample " << i;
    }
}

TEST_F(SndPlayer1StreamTest, AGigastreamJoinsItsRamStartToItsStreamedRest)
{
    const SampleFile f = Ramp(0, PLAYTYPE_GIGASTREAM, 3000, -1, 700);
    mDrv.files["tst:snd/giga.snd"] = std::vector<unsigned char>(f.stream.begin(), f.stream.end());
    // A seek on a gigastream plays it from the start.
    Play(f.ram.data(), "tst:snd/giga.snd", 0.05);
    // No leading silence is skipped here: the 700 samples in RAM have to sound from the very first
    // block, and the stream has to be ready when they run out.
    const std::vector<float> out = Blocks(16);
    for (int32_t i = 0; i < 3000; ++i) ASSERT_EQ(out[size_t(i)], StreamRampValue(i)) << i;
    EXPECT_EQ(out[3000], 0.0f);
}

TEST_F(SndPlayer1StreamTest, AFileNotOnTheDiscEndsItsRequestAndTheNextPlays)
{
    const SampleFile ram = Ramp(0, PLAYTYPE_RAM, 300);
    // Behind a stream whose header may bring a loop, a stream's reads wait for its start.
    const SampleFile streamed = Ramp(0, PLAYTYPE_STREAM, 500);
    mDrv.files["tst:snd/after.snd"] = std::vector<unsigned char>(streamed.stream.begin(), streamed.stream.end());
    // Neither a RAM header nor a file exists, so this request has nothing to play and must not
    // block the two behind it.
    Play(nullptr, "tst:snd/nothing.snd");
    Play(ram.ram.data(), nullptr);
    Play(streamed.ram.data(), "tst:snd/after.snd");
    const std::vector<float> out = Blocks(12);
    const size_t first = FirstSound(out);
    ASSERT_LT(first + 300, out.size());
    for (int32_t i = 0; i < 300; ++i) ASSERT_EQ(out[first + size_t(i)], StreamRampValue(i)) << i;
    // The search begins right after the 300 RAM samples, which allows a silent gap of any length
    // before the streamed sample starts.
    const size_t next = first + 300 + FirstSound(std::vector<float>(out.begin() + long(first) + 300, out.end()));
    ASSERT_LT(next + 500, out.size());
    for (int32_t i = 0; i < 500; ++i) ASSERT_EQ(out[next + size_t(i)], StreamRampValue(i)) << i;
}

}  // namespace
