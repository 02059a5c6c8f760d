// The generic player in voices [player -> MapChannels or Rechannel -> Dac]
// mixed offline: requests from memory and streamed from disc, start times,
// back-to-back requests, the stop fade, format changes and the requests
// that never sound.
#include <cstring>
#include <memory>

#include "PlugInTestSupport.h"
#include "audio/codec/DecoderRegistry.h"
#include "audio/core/System.h"
#include "audio/output/Dac.h"
#include "audio/plugins/GenericPlayer.h"
#include "audio/plugins/MapChannels.h"
#include "audio/plugins/Rechannel.h"
#include "audio/stream/StreamPool.h"
#include "lib/PcmWriter.h"
#include "platform/FileTestDevice.h"

namespace {

using namespace audiotest;

// A small test container: a 20-byte header (magic, decoder GUID, rate,
// channels, sample count) and 16-bit little-endian frames behind it.
constexpr uint32_t kHeaderBytes = 20;
constexpr uint32_t kTestChunkBytes = 1024;  // data chunks the format cuts at most
// Context of the two parser callbacks, which must start out zeroed. ChunkTest uses headerDone to
// cut the header off once, and DataTest uses it to report the first data block as a new stream.
struct TestFormatState {
    uint32_t headerDone;
    uint32_t frameBytes;
};

// Copies the bytes, so the address need not be aligned; the value is taken in the machine's own
// byte order.
uint32_t ReadU32(const void* p)
{
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

int IdentifyTest(const void* data, uint32_t size) { return size >= 4 && std::memcmp(data, "GPTF", 4) == 0 ? 0 : 1; }

// Cuts a stream into chunks: first the header by itself, then pieces of whole frames. On a request
// for more data consumed stays 0, so the same bytes must be offered again with more behind them.
ParseReturnValue ChunkTest(void* context, const void* data, uint32_t size, uint32_t preferred, uint32_t* consumed)
{
    auto* s = static_cast<TestFormatState*>(context);
    *consumed = 0;
    if (!s->headerDone) {
        if (size < kHeaderBytes) return PARSE_RETURN_MORE_DATA_NEEDED;
        s->headerDone = 1;
        // The channel count is at byte 12 and a sample takes two bytes, so a stereo file has
        // 4-byte frames.
        s->frameBytes = 2 * ReadU32(static_cast<const uint8_t*>(data) + 12);
        *consumed = kHeaderBytes;
        return PARSE_RETURN_CHUNK;
    }
    uint32_t n = size < preferred ? size : preferred;
    if (n > kTestChunkBytes) n = kTestChunkBytes;
    // A chunk must not split a frame: with three channels 1024 bytes become 1020. A frame size of
    // 0 is replaced by 1, as the remainder would otherwise divide by zero.
    n -= n % (s->frameBytes ? s->frameBytes : 1);
    // Less than one frame is left, so more data is asked for instead of handing out an empty
    // chunk.
    if (n == 0) return PARSE_RETURN_MORE_DATA_NEEDED;
    *consumed = n;
    return PARSE_RETURN_CHUNK;
}

// Tells the header from sample data by its magic. A header fills in the file info and yields no
// samples; any other block is passed on as it is, with outData pointing into the input.
int DataTest(void* context, const void* data, uint32_t size, const void** outData, uint32_t* outSize,
             int32_t* outSamples, uint8_t* outNewStream, uint8_t*, GenericFileInfo* info)
{
    auto* s = static_cast<TestFormatState*>(context);
    if (size >= kHeaderBytes && std::memcmp(data, "GPTF", 4) == 0) {
        const auto* b = static_cast<const uint8_t*>(data);
        std::memcpy(&info->sampleRate, b + 8, 4);
        info->decoderGuid = ReadU32(b + 4);
        info->numChannels = ReadU32(b + 12);
        std::memcpy(&info->numSamples, b + 16, 4);
        s->frameBytes = 2 * info->numChannels;
        return 1;
    }
    *outData = data;
    *outSize = size;
    *outSamples = s->frameBytes ? int32_t(size / s->frameBytes) : 0;
    *outNewStream = s->headerDone == 0;
    // From the second data block on, no new stream is reported.
    s->headerDone = 1;
    return 1;
}

const GenericFormatDesc kTestFormat = {nullptr, &IdentifyTest, &ChunkTest, &DataTest,
                                       MakeGuid("GPT0"), 4, sizeof(TestFormatState)};

// Frame i of channel c is value(i, c).
template <typename F>
std::vector<uint8_t> TestFile(uint32_t channels, int32_t frames, float rate, F value, bool giveLength = true)
{
    // Samples are interleaved, with the channels of a frame side by side.
    std::vector<float> pcm;
    for (int32_t i = 0; i < frames; ++i)
        for (uint32_t c = 0; c < channels; ++c) pcm.push_back(value(i, c));
    std::vector<uint8_t> file(kHeaderBytes);
    std::memcpy(file.data(), "GPTF", 4);
    const uint32_t guid = MakeGuid("P6L0");
    // Without a length the header carries -1, so the end has to be found from the data.
    const int32_t length = giveLength ? frames : -1;
    std::memcpy(&file[4], &guid, 4);
    std::memcpy(&file[8], &rate, 4);
    std::memcpy(&file[12], &channels, 4);
    std::memcpy(&file[16], &length, 4);
    const std::vector<uint8_t> data = WritePcm(PcmForm::Little16, pcm.data(), pcm.size());
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// What the 16-bit form gives back for v.
float Stored(float v) { return float(std::lround(v * 32767.0f)) / 32767.0f; }

Param Float(float v)
{
    Param p;
    p.SetFloat(v);
    return p;
}

constexpr uint32_t kPoolGuid = MakeGuid("GPs0");

// Sets up a 32 kHz system with a pool of one stream; the voice comes later, from Make, because
// each test picks its own outputs and map. Make has to run before Play, Done or Block, as player
// and dac are null until then.
struct GenericPlayerTest : FileSysFixture {
    void SetUp() override
    {
        FileSysFixture::SetUp();
        AXHostReset();
        AXInit();
        system = System::CreateInstance(&allocator, 524288);
        ASSERT_NE(system, nullptr);
        // The same rate as the test files, so output samples can be compared with file samples one
        // for one.
        system->SetSampleRate(32000.0f);
        system->GetDecoderRegistry()->RegisterAllDecoders();
        system->GetPlugInRegistry()->RegisterPlugInRunTime(Dac::GetPlugInDescRunTime());
        Dac::GetPlugInDescToolSide();
        pool = StreamPool::CreateInstance(kPoolGuid, 1, 16384, 2, system, &allocator, 0);
        ASSERT_NE(pool, nullptr);
    }
    void TearDown() override
    {
        // A test that never calls Make has no voice to stop. Otherwise the Dac is stopped before
        // its voice is released.
        if (voice) {
            Event(Dac::EVENT_STOP, nullptr, dac);
            voice->ReleaseImmediate(false);
        }
        // The pool is released and the pending commands are run while the system still exists.
        pool->Release();
        system->ExecuteCommands();
        System::DestroyInstance();
        // Checked last, when voice, pool and system have given back their memory, so a block still
        // live is a leak.
        EXPECT_TRUE(allocator.live.empty()) << allocator.live.size() << " blocks left";
        AXHostReset();
        FileSysFixture::TearDown();
    }
    // [player (outputs, requests) -> map or rechannel -> recorder -> Dac],
    // started offline. An empty map means a Rechannel to `outputs`.
    void Make(uint8_t outputs, std::vector<float> map = {}, float requests = 4.0f, bool registerFormat = true)
    {
        // Has to come before the voice is created: once a player exists, the registry refuses new
        // formats.
        if (registerFormat) {
            ASSERT_EQ(GenericFormatRegistry::GetInstance(system)->RegisterFormat(kTestFormat), 1);
        }
        ctor[0] = Float(requests);
        for (size_t i = 0; i < map.size(); ++i) mapParams[i] = Float(map[i]);
        // Entries beyond the given map are filled as identity, so entry i names channel i.
        for (size_t i = map.size(); i < MapChannels::NUM_CONSTRUCTORPARAMS; ++i) mapParams[i] = Float(float(i));
        rec = PointerParam(&log);
        std::vector<PlugInConfig1> configs = {Config(GenericPlayer::GetPlugInDescRunTime(), outputs, ctor)};
        if (map.empty())
            configs.push_back(Config(Rechannel::GetPlugInDescRunTime(), outputs));
        else
            configs.push_back(Config(MapChannels::GetPlugInDescRunTime(), outputs, mapParams));
        configs.push_back(Config(Recorder::Desc(), outputs, &rec));
        configs.push_back(Config(Dac::GetPlugInDescRunTime(), 0));
        system->Lock();
        voice = Voice::CreateInstance(system, 0, uint32_t(configs.size()), configs.data());
        system->Unlock();
        ASSERT_NE(voice, nullptr);
        player = static_cast<GenericPlayer*>(voice->GetPlugIn(0));
        // The indices follow the order of the configs above. Both branches add exactly one
        // plug-in, which keeps the Dac at 3.
        dac = static_cast<Dac*>(voice->GetPlugIn(3));
        Param start[1] = {Float(Dac::STARTMODE_OFFLINE)};
        Event(Dac::EVENT_START2, start, dac);
        // The offline state is checked after one host frame has run; Block relies on it to mix on
        // request.
        AXHostRunFrames(1);
        ASSERT_EQ(Dac::sProcessingMode, Dac::PROCESSING_OFFLINE);
    }
    // Sends an event with the system locked; without a target it goes to the player.
    void Event(int32_t event, Param* params, PlugIn* target = nullptr)
    {
        system->Lock();
        (target ? target : player)->Event1(event, params);
        system->Unlock();
    }
    // Queues one request, from memory if given and otherwise streamed by name. The parameters are
    // first filled with the event's defaults, then those that matter are set. The event writes the
    // handle back into the same array. Only the address of the memory is passed, so keep the
    // vector alive and unchanged while the request may play.
    float Play(const std::vector<uint8_t>* memory, const char* name = nullptr, double startTime = 0.0,
               float expel = 0.0f)
    {
        Param p[GenericPlayer::NUM_EVENTS + 7];
        InitEventParams(system, GenericPlayer::GetPlugInDescRunTime(), GenericPlayer::EVENT_PLAY, p);
        p[GenericPlayer::PLAYPARAM_STARTTIME].mDouble = startTime;
        p[GenericPlayer::PLAYPARAM_STREAMFILEPATH].mSafePString = {Param::TAG_PSTRING, name};
        p[GenericPlayer::PLAYPARAM_RAMDATA].mSafePointer = {Param::TAG_POINTER, memory ? (void*)memory->data() : nullptr};
        p[GenericPlayer::PLAYPARAM_ASSETSIZE].mDouble = memory ? double(memory->size()) : 0.0;
        p[GenericPlayer::PLAYPARAM_STREAMPOOLGUID].mSafeGuid = {Param::TAG_GUID, kPoolGuid};
        p[GenericPlayer::PLAYPARAM_EXPELMODE].mDouble = expel;
        Event(GenericPlayer::EVENT_PLAY, p);
        return p[GenericPlayer::PLAYPARAM_REQUESTHANDLE].mSafeFloat.value;
    }
    // The second parameter is the answer: it goes in as 0 and is read back after the event.
    bool Done(float handle)
    {
        Param p[2] = {Float(handle), Float(0.0f)};
        Event(GenericPlayer::EVENT_ISREQUESTDONE, p);
        return p[1].mSafeFloat.value == float(GenericPlayer::BOOLEAN_TRUE);
    }
    // One offline block; returns what reached the recorder (channel 0).
    std::vector<float> Block()
    {
        // The count tells whether this mix reached the recorder. If it did not, the result is
        // empty rather than the previous block once more.
        const size_t before = log.blocks.size();
        Event(Dac::EVENT_OFFLINEMIXFRAME, nullptr, dac);
        return log.blocks.size() > before ? log.blocks.back() : std::vector<float>();
    }
    std::vector<float> Blocks(int n)
    {
        std::vector<float> all;
        for (int i = 0; i < n; ++i) {
            const std::vector<float> b = Block();
            all.insert(all.end(), b.begin(), b.end());
        }
        return all;
    }

    AudioTestAllocator allocator;
    System* system = nullptr;
    StreamPool* pool = nullptr;
    // Members rather than locals of Make, so that pointers to them given to the configs stay valid
    // after it returns.
    Param ctor[1];
    Param mapParams[MapChannels::NUM_CONSTRUCTORPARAMS];
    Param rec;
    Recorder::Log log;
    Voice* voice = nullptr;
    GenericPlayer* player = nullptr;
    Dac* dac = nullptr;
};

// Channel 0 starts at 0.0001, not 0. In 16 bits that is still 3 / 32767, so FirstSound can find
// the very first frame.
float Ramp(int32_t i, uint32_t c) { return c == 0 ? 0.0001f * float(i + 1) : -0.25f; }

TEST_F(GenericPlayerTest, AFileFromMemoryPlaysItsSamplesAndIsThenDone)
{
    Make(1, {0});
    const std::vector<uint8_t> file = TestFile(1, 600, 32000.0f, Ramp);
    const float handle = Play(&file);
    EXPECT_EQ(handle, 1.0f);
    EXPECT_FALSE(Done(handle));
    // Four blocks of 256 make 1024 samples, room for the 600 of the file and some silence in
    // front.
    const std::vector<float> out = Blocks(4);
    ASSERT_GE(out.size(), 600u);
    size_t first = 0;
    while (first < out.size() && out[first] == 0.0f) ++first;
    // Makes sure the whole file fits behind the silence before it is indexed.
    ASSERT_LE(first + 600, out.size());
    for (int32_t i = 0; i < 600; ++i) ASSERT_FLOAT_EQ(out[first + i], Stored(Ramp(i, 0))) << i;
    // The request is asked about only after further blocks, since its end is published later than
    // its last sample.
    Blocks(2);
    EXPECT_TRUE(Done(handle));
    EXPECT_EQ(player->mAttribute[GenericPlayer::ATTRIBUTE_GETSAMPLELENGTH].mDouble, 0.0);
}

// Index of the first sample that is not silence.
size_t FirstSound(const std::vector<float>& out)
{
    size_t i = 0;
    while (i < out.size() && out[i] == 0.0f) ++i;
    // Gives the vector's size if there is no sound in it, which is how the tests check for
    // silence.
    return i;
}

TEST_F(GenericPlayerTest, TheHandleWrapsAndAFullQueueHandsOutAHandleThatQueuesNothing)
{
    Make(1, {0}, 1.0f);
    // Counting on from here gives 1 again, not 4,194,305.
    player->mpExternal->mRequestHandle = 4194304.0f;  // 4,194,304 plays so far
    const std::vector<uint8_t> file = TestFile(1, 64, 32000.0f, Ramp);
    EXPECT_EQ(Play(&file), 1.0f);
    // The second call still returns a fresh handle, but the counts below show one queued request
    // and no free slot.
    EXPECT_EQ(Play(&file), 2.0f);  // the one request slot is taken
    EXPECT_EQ(player->mpExternal->mNumUnexecutedPlayHandlers, 1u);
    EXPECT_EQ(player->mpExternal->mNumAvailableRequests, 0);
    Blocks(3);
    EXPECT_TRUE(Done(1.0f));
    // The handle that never queued anything counts as done too, so a caller waiting on it does not
    // wait forever.
    EXPECT_TRUE(Done(2.0f));
    // Formats are sized into the players' parser contexts: none join late.
    EXPECT_EQ(GenericFormatRegistry::GetInstance(system)->RegisterFormat(kTestFormat), 0);
}

TEST_F(GenericPlayerTest, RequestsThatCannotSoundEndSilentAndAreDoneAtTheFront)
{
    const std::vector<uint8_t> mono = TestFile(1, 300, 32000.0f, Ramp);
    const std::vector<uint8_t> three = TestFile(3, 300, 32000.0f, Ramp);
    std::vector<uint8_t> unknown = mono;
    // Only the magic differs from the good file, so nothing but identification can turn it down.
    std::memcpy(unknown.data(), "XXXX", 4);
    struct Case {
        const char* what;
        const std::vector<uint8_t>* memory;
        const char* name;
        bool takePool;  // another owner holds the pool's only stream
        bool registerFormat;
    };
    const Case cases[] = {
        {"no name and no memory data", nullptr, nullptr, false, true},
        {"no free stream in the pool", nullptr, "tst:song.gpt", true, true},
        {"a name not on the disc", nullptr, "tst:../song.gpt", false, true},
        {"data no format accepts", &unknown, nullptr, false, true},
        {"no format registered", &mono, nullptr, false, false},
        {"three channels on a two-channel player", &three, nullptr, false, true},
    };
    // The file does exist for the second case, which therefore fails for want of a stream and not
    // of a file.
    mDrv.files["tst:song.gpt"] = std::vector<unsigned char>(mono.begin(), mono.end());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Takes the previous case down in the order of TearDown. Clearing the pointer keeps the
        // old voice from being released twice, and the log starts empty for the next recorder.
        if (voice) {
            Event(Dac::EVENT_STOP, nullptr, dac);
            voice->ReleaseImmediate(false);
            voice = nullptr;
            log = {};
        }
        pool->Release();
        system->ExecuteCommands();
        System::DestroyInstance();  // a fresh registry for each case
        system = System::CreateInstance(&allocator, 524288);
        system->SetSampleRate(32000.0f);
        system->GetDecoderRegistry()->RegisterAllDecoders();
        system->GetPlugInRegistry()->RegisterPlugInRunTime(Dac::GetPlugInDescRunTime());
        pool = StreamPool::CreateInstance(kPoolGuid, 1, 16384, 2, system, &allocator, 0);
        int other = 0;
        // Held at the unstealable priority, so the player's request cannot take the stream over.
        StreamDesc* held = c.takePool ? pool->AcquireStream(StreamPool::kUnstealablePriority, nullptr, &other) : nullptr;
        Make(2, {0, 1}, 4.0f, c.registerFormat);
        const float handle = Play(c.memory, c.name);
        std::vector<float> out;
        // At most 40 blocks are mixed, so a request that never ends fails the check below instead
        // of hanging the test.
        for (int i = 0; i < 40 && !Done(handle); ++i) {
            const std::vector<float> b = Block();
            out.insert(out.end(), b.begin(), b.end());
            // Gives the disc thread a chance to run between blocks.
            THREAD_yield(1);
        }
        EXPECT_TRUE(Done(handle));
        EXPECT_EQ(FirstSound(out), out.size());
        // The stream goes back before the next case releases the pool.
        if (held) pool->ReleaseStream(held);
    }
}

TEST_F(GenericPlayerTest, AStartTimeWithinABlockBeginsWithExactlyItsLeadIn)
{
    Make(1, {0});
    const std::vector<uint8_t> file = TestFile(1, 2048, 32000.0f, Ramp);
    // The lead-in is 100 samples at 32 kHz, or 3.125 ms. The block therefore holds 100 zeros and
    // frames 0 to 155.
    Play(&file, nullptr, system->mSystemTime + 100.0 / 32000.0);
    const std::vector<float> out = Block();
    ASSERT_EQ(out.size(), 256u);
    EXPECT_EQ(FirstSound(out), 100u);
    EXPECT_FLOAT_EQ(out[100], Stored(Ramp(0, 0)));
    EXPECT_FLOAT_EQ(out[255], Stored(Ramp(155, 0)));
}

TEST_F(GenericPlayerTest, AStartTimeFurtherAheadWaitsAtPositionZeroAndCanBeMovedOnlyBeforeItPasses)
{
    Make(1, {0});
    const std::vector<uint8_t> file = TestFile(1, 4096, 32000.0f, Ramp);
    // One second is 125 blocks of 256 samples, so the three blocks mixed below lie well before the
    // start.
    const float handle = Play(&file, nullptr, system->mSystemTime + 1.0);
    for (int i = 0; i < 3; ++i) {
        const std::vector<float> out = Block();
        EXPECT_EQ(FirstSound(out), out.size()) << i;
    }
    EXPECT_EQ(player->mAttribute[GenericPlayer::ATTRIBUTE_GETSAMPLEPOSITION].mDouble, 0.0);
    EXPECT_FALSE(Done(handle));

    // Brought forward while it still lies ahead: it starts 10 samples into the next block.
    Param modify[2];
    // Start times are absolute on the system clock, not relative to the time set before.
    modify[0].mDouble = system->mSystemTime + 10.0 / 32000.0;
    modify[1] = Float(handle);
    Event(GenericPlayer::EVENT_MODIFYSTARTTIME, modify);
    std::vector<float> out = Block();
    EXPECT_EQ(FirstSound(out), 10u);
    // Once it has passed, a new start time is ignored: playback goes on.
    modify[0].mDouble = system->mSystemTime + 1.0;
    Event(GenericPlayer::EVENT_MODIFYSTARTTIME, modify);
    out = Block();
    // The block before held 10 zeros and frames 0 to 245, so this one has to go on with frame 246.
    EXPECT_FLOAT_EQ(out[0], Stored(Ramp(246, 0)));
    EXPECT_GT(player->mAttribute[GenericPlayer::ATTRIBUTE_GETSAMPLEPOSITION].mDouble, 0.0);
}

TEST_F(GenericPlayerTest, RequestsOfOneFormatJoinWithoutAGapOrFade)
{
    Make(1, {0});
    // Starts at -0.5 where the first file ends near 0.03, so a fade across the join would alter
    // samples that are compared.
    const auto second = [](int32_t i, uint32_t) { return -0.5f + 0.0001f * float(i); };
    const std::vector<uint8_t> a = TestFile(1, 300, 32000.0f, Ramp);
    const std::vector<uint8_t> b = TestFile(1, 300, 32000.0f, second, false);
    const float ha = Play(&a);
    const float hb = Play(&b);
    // Three blocks are 768 samples: 600 of sound and 168 of silence. The join at sample 300 falls
    // inside the second block.
    const std::vector<float> out = Blocks(3);
    ASSERT_EQ(FirstSound(out), 0u);
    for (int32_t i = 0; i < 300; ++i) ASSERT_FLOAT_EQ(out[i], Stored(Ramp(i, 0))) << i;
    for (int32_t i = 0; i < 300; ++i) ASSERT_FLOAT_EQ(out[300 + i], Stored(second(i, 0))) << i;
    EXPECT_EQ(FirstSound(std::vector<float>(out.begin() + 600, out.end())), out.size() - 600);
    Block();  // the timer publishes the end
    EXPECT_TRUE(Done(ha));
    EXPECT_TRUE(Done(hb));
}

TEST_F(GenericPlayerTest, AFormatChangeCostsOneCallWithoutSamples)
{
    Make(2, {0, 1});
    const std::vector<uint8_t> a = TestFile(1, 512, 32000.0f, Ramp);
    const std::vector<uint8_t> b = TestFile(2, 512, 32000.0f, Ramp);
    Play(&a);
    Play(&b);
    // 512 frames fill exactly two blocks, so the next call meets the stereo request.
    Blocks(2);  // the mono request, to its last sample
    EXPECT_EQ(player->mOutputChannels, 1);
    // A mixed block would hide the single calls, so the test drives Process itself with its own
    // mixer and sets the requested count by hand.
    Mixer mixer(system);
    ASSERT_TRUE(mixer.IsValid());
    MixerExecuteParams params{system->mSystemTime, system->mpVoiceListNodes, 32000.0f, system->mMaxChannels, 0, 0};
    mixer.Execute(&params);
    player->mSamplesRequested = 64;
    EXPECT_EQ(GenericPlayer::Process(player, &mixer, false), BUFFERSTATUS_AVAILABLE);
    // The first call reports an available buffer yet carries no samples, only the new channel
    // count. Callers must accept that and call again.
    EXPECT_EQ(mixer.mSrcNumSamples, 0);
    EXPECT_EQ(mixer.mSrcNumChannels, 2);
    EXPECT_EQ(GenericPlayer::Process(player, &mixer, false), BUFFERSTATUS_AVAILABLE);
    EXPECT_EQ(mixer.mSrcNumSamples, 64);
    // Channel 1 with -0.25 exists only in the stereo file, which proves that its data has arrived.
    EXPECT_FLOAT_EQ(mixer.mpSampleBuffer[0]->LockChannel(1)[0], Stored(-0.25f));
}

TEST_F(GenericPlayerTest, AStopFadesTheLastValueToZeroOverSixteenSamples)
{
    Make(1, {0});
    const std::vector<uint8_t> file = TestFile(1, 4096, 32000.0f, [](int32_t, uint32_t) { return 0.5f; });
    const float handle = Play(&file);
    // Something has to have played, or there would be no last value to fade from.
    Block();
    Event(GenericPlayer::EVENT_STOP, nullptr);
    const std::vector<float> out = Block();
    const float last = Stored(0.5f);
    // The first faded sample is already down by one sixteenth, 0.46875 from 0.5, and the sixteenth
    // is exactly 0.
    for (int k = 0; k < 16; ++k) EXPECT_FLOAT_EQ(out[k], last - last * float(k + 1) / 16.0f) << k;
    EXPECT_EQ(FirstSound(std::vector<float>(out.begin() + 16, out.end())), out.size() - 16);
    Block();
    EXPECT_TRUE(Done(handle));

    // A request that played to its end leaves nothing to fade.
    const std::vector<uint8_t> shortFile = TestFile(1, 100, 32000.0f, [](int32_t, uint32_t) { return 0.5f; });
    Play(&shortFile);
    // The 100 samples end within the first of these blocks and the second is silent, so the stop
    // comes after the end.
    Blocks(2);
    Event(GenericPlayer::EVENT_STOP, nullptr);
    const std::vector<float> after = Block();
    EXPECT_EQ(FirstSound(after), after.size());
}

TEST_F(GenericPlayerTest, AStreamedFileGivesTheSamplesOfTheSameFileFromMemory)
{
    // Larger than the stream's buffer: played chunks must go back to the stream.
    constexpr int32_t kFrames = 6000;
    // With 4-byte frames this makes 24,020 bytes, against a stream buffer of 16,384.
    const std::vector<uint8_t> file = TestFile(2, kFrames, 32000.0f, [](int32_t i, uint32_t c) {
        return c == 1 ? 0.0001f * float(i + 1) : -0.1f;
    });
    mDrv.files["tst:music/song.gpt"] = std::vector<unsigned char>(file.begin(), file.end());
    Make(2, {1, 0});  // channel 1 to the recorder
    Play(&file);
    // 26 blocks hold 6656 samples, enough for the 6000 frames and a silent lead-in.
    std::vector<float> fromMemory = Blocks(26);
    const float handle = Play(nullptr, "tst:music/song.gpt");
    // The second play occupies the second request slot. The reference stays in use below to watch
    // that request's stream while blocks are mixed.
    const GenericPlayer::RequestExternal& x = player->mpExternal->mpRequest[1];
    std::vector<float> streamed = Block();
    ASSERT_NE(x.pQvCoreStream, nullptr);
    Param buffered[3] = {Float(handle), Float(-1.0f), Float(-1.0f)};
    for (int i = 0; i < 26; ++i) {
        // Keeps the player fed: the disc is read on its own thread. Bytes the
        // player already holds count, or a full stream buffer (nothing more
        // gettable until played chunks go back) would be waited on forever.
        for (int k = 0; k < 20000 && x.pQvCoreStream && x.pQvCoreStream->GetRequestState(x.streamerRequestId) != 3 &&
                        x.pQvCoreStream->Gettable(x.streamerRequestId) + x.numBytesFed < 4096;
             ++k)
            THREAD_yield(1);
        if (i == 1) {
            Event(GenericPlayer::EVENT_GETREQUESTBUFFERED, buffered);
            EXPECT_GT(buffered[1].mSafeFloat.value, 0.0f);
        }
        const std::vector<float> b = Block();
        streamed.insert(streamed.end(), b.begin(), b.end());
    }
    // The silence in front may differ in length between the two runs, so both are cut to their
    // first sound before they are compared by index.
    fromMemory.erase(fromMemory.begin(), fromMemory.begin() + FirstSound(fromMemory));
    streamed.erase(streamed.begin(), streamed.begin() + FirstSound(streamed));
    ASSERT_GE(fromMemory.size(), size_t(kFrames));
    ASSERT_GE(streamed.size(), size_t(kFrames));
    // Compared exactly, since both runs decode the same bytes.
    for (int32_t i = 0; i < kFrames; ++i) ASSERT_EQ(streamed[i], fromMemory[i]) << i;
    EXPECT_FLOAT_EQ(streamed[kFrames - 1], Stored(0.6f));
    // A finished request is fully buffered with nothing left.
    Block();
    Event(GenericPlayer::EVENT_GETREQUESTBUFFERED, buffered);
    EXPECT_EQ(buffered[1].mSafeFloat.value, 0.0f);
    EXPECT_EQ(buffered[2].mSafeFloat.value, float(GenericPlayer::BOOLEAN_TRUE));
}

TEST_F(GenericPlayerTest, ARefusedAllocationFailsCreationAndReleasesTheHalfBuiltPlayer)
{
    PlugInDescRunTime* desc = GenericPlayer::GetPlugInDescRunTime();
    PlugInConfig1 config{nullptr, desc, 2};
    // 64-bit elements give the object 8-byte alignment, and the extra one covers the remainder of
    // the division: 1001 bytes need 126 elements.
    std::vector<uint64_t> memory(desc->GetSize(&config) / 8 + 1);
    // Fetched before the failure is armed, so that the allocation refused next belongs to the
    // player and not to the registry.
    GenericFormatRegistry::GetInstance(system);
    // Refuses the very next allocation, the count being that of the allocations made so far.
    allocator.failAt = allocator.count;  // the external block
    EXPECT_EQ(PlugIn::CreateInstance(memory.data(), nullptr, desc, &config, 0), nullptr);
    allocator.failAt = -1;
    PlugIn* made = PlugIn::CreateInstance(memory.data(), nullptr, desc, &config, 0);
    ASSERT_NE(made, nullptr);
    // The config carries no constructor parameters, so the player falls back to one request.
    EXPECT_EQ(static_cast<GenericPlayer*>(made)->mMaxRequests, 1);
    // The object lives in the vector's memory, so it is released and then destroyed by hand, never
    // deleted.
    made->ReleaseEvent();
    made->~PlugIn();
}

}  // namespace
