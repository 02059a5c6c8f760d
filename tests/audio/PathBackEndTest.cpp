// The music back end on the audio core: head loading, the request list and
// the status it reports, levels, and the faults of a stream head.
#include <gtest/gtest.h>

#include <cstring>

#include "AudioTestSupport.h"
#include "PathBackEndSupport.h"
#include "audio/path/PathStreamHead.h"
#include "audio/stream/StreamPool.h"
#include "platform/FileTestDevice.h"

namespace {

using Path::PathTrackQVAudioCoreStream;

// Serves both as the key in the in-memory files and as the path the voice must receive.
constexpr const char* kStream = "music/race.mus";

struct PathBackEnd : PathEngineFixture {
    void SetUp() override
    {
        PathEngineFixture::SetUp();
        // Replaces the file services after the base set-up, so that the engine reads from this
        // fixture's map.
        Path::IPathToPlenk::plenkimp = &files;
        std::vector<SampleFileSource> sources(3);
        for (SampleFileSource& s : sources) s.samples.assign(3000, 0.25f);
        stream = WriteMusicStream(sources);
        files.files[kStream] = stream.bytes;
    }
    void TearDown() override
    {
        // Tracks are deleted while the voices and the engine fixture they use still exist.
        for (Path::IPathTrack* t : tracks) delete t;
        PathEngineFixture::TearDown();
    }
    PathTrackQVAudioCoreStream* Make(int requests = 3)
    {
        PathTrackQVAudioCoreStream* t = new PathTrackQVAudioCoreStream(requests, &voices);
        // SetFilePath gets a local buffer that is gone when Make returns. The check of the voice's
        // path below therefore also proves that the track does not depend on it.
        char path[64];
        std::strcpy(path, kStream);
        t->SetFilePath(path);
        t->SetTrackInfo(&info);
        tracks.push_back(t);
        return t;
    }
    // Plays sample `i` once the head is in.
    int Play(PathTrackQVAudioCoreStream* t, int node, int i, unsigned duration)
    {
        // Starting from "not ready" makes the loop run at least once. The limit of eight passes
        // keeps a head that never arrives from hanging the test.
        int r = Path::PATHERR_NOTREADY;
        for (int pass = 0; pass < 8 && r == Path::PATHERR_NOTREADY; ++pass)
            r = t->Play(node, stream.sampleOffsets[static_cast<size_t>(i)], -1, 0, duration);
        return r;
    }
    // at() throws if that voice was never made, so a missing voice fails the test instead of
    // reading past the list.
    FakeVoice* Voice(size_t i = 0) { return voices.made.at(i); }

    FilePlenk files;
    FakeVoiceFactory voices;
    // The track keeps working from this record's address, so a test sets the load bound by
    // changing maxaram before it plays.
    Path::PATHTRACKINFO info{0, 0, 0, 0, 1u << 20, 0};
    MusicStream stream;
    std::vector<Path::IPathTrack*> tracks;
};

TEST_F(PathBackEnd, TheHeadLoadsOnTheFirstPlayAndTheRequestStartsOnItsEntry)
{
    PathTrackQVAudioCoreStream* t = Make();
    // The first Play starts the load, the next two find it busy, and the fourth gets the head and
    // plays.
    files.busyPolls = 2;
    EXPECT_EQ(t->Play(1, stream.sampleOffsets[1], -1, 0, 2000), Path::PATHERR_NOTREADY);
    // The track's bound is far above the file: only the file is loaded.
    ASSERT_EQ(files.sizes, std::vector<int>{static_cast<int>(stream.bytes.size())});
    EXPECT_EQ(t->Play(1, stream.sampleOffsets[1], -1, 0, 2000), Path::PATHERR_NOTREADY);
    EXPECT_EQ(t->Play(1, stream.sampleOffsets[1], -1, 0, 2000), Path::PATHERR_NOTREADY);
    EXPECT_EQ(t->Play(1, stream.sampleOffsets[1], -1, 0, 2000), 0);
    EXPECT_EQ(files.loads.size(), 1u);

    ASSERT_EQ(voices.made.size(), 1u);
    EXPECT_EQ(Voice()->type, Path::PathVoice::eStream);
    EXPECT_EQ(voices.requests, std::vector<int>{3});
    Path::StreamHeadEntry e;
    // Sample offsets count units of 128 bytes, while the search takes a byte position.
    ASSERT_TRUE(Path::FindStreamHeadEntry(stream.bytes.data(), stream.headSize, stream.sampleOffsets[1] * 128, &e));
    EXPECT_EQ(e.streamPos, stream.sampleOffsets[1] * 128);
    // The voice points into the loaded copy of the head, so the bytes are compared with the file
    // and not the addresses.
    EXPECT_EQ(std::memcmp(Voice()->data, stream.bytes.data() + e.headerPos, 16), 0);
    ASSERT_EQ(Voice()->plays.size(), 1u);
    const FakeVoice::PlayCall& p = Voice()->plays[0];
    EXPECT_EQ(p.start, 0.0);
    EXPECT_EQ(p.offset, e.streamPos);
    EXPECT_EQ(p.ram, Voice()->data);
    EXPECT_EQ(p.path, kStream);
    // The track's handle is passed on as the id of the stream.
    EXPECT_EQ(p.guid, static_cast<unsigned>(t->GetHandle()));
    EXPECT_EQ(p.expel, 0.0f);
    EXPECT_EQ(Voice()->gain, 1.0f);
    // The next request goes to the same voice.
    EXPECT_EQ(Play(t, 2, 2, 1000), 1);
    EXPECT_EQ(voices.made.size(), 1u);
}

TEST_F(PathBackEnd, RequestsCountDownAsTheVoicePlaysAndTheTrackIsReadyWithOneOutstanding)
{
    PathTrackQVAudioCoreStream* t = Make();
    ASSERT_EQ(Play(t, 1, 1, 3500), 0);
    FakeVoice* v = Voice();
    // The voice is put 1.0 s into a request of 3.5 s, so 2500 ms must remain.
    v->current = 0.0f;
    v->position = 1.0;
    v->length = 3.5;
    EXPECT_EQ(t->ReadyForNewRequest(), 1);
    EXPECT_EQ(t->TimeRemaining(-1), 2500);
    EXPECT_EQ(t->TimeRemaining(0), 2500);
    EXPECT_EQ(t->TimeRemaining(1), Path::PATHERR_BADARG);  // empty
    // The track was made for three requests, so index 3 is out of range, while index 1 is merely
    // unused.
    EXPECT_EQ(t->TimeRemaining(3), Path::PATHERR_BADARG);

    ASSERT_EQ(Play(t, 2, 2, 4000), 1);
    EXPECT_EQ(t->ReadyForNewRequest(), 0);
    Path::PATHSTATUS s;
    t->GetPathStatus(&s);
    // What is left of the playing request plus the whole queued one: 2500 + 4000. The node fields
    // differ in the same way, with playingnode following the voice and currentnode the newest
    // request.
    EXPECT_EQ(s.timeremaining, 6500);
    EXPECT_EQ(s.timeleftinnode, 2500u);  // the playing request's
    EXPECT_EQ(s.playingnode, 1);
    EXPECT_EQ(s.currentnode, 2);
    EXPECT_EQ(s.nodeduration, 4000u);
    float newest;
    // The field carries the bits of a float handle, so they are copied and not converted.
    std::memcpy(&newest, &s.currentrequest, sizeof(newest));
    EXPECT_EQ(newest, 1.0f);

    // Twice the pitch: every time halves.
    ASSERT_EQ(t->SetPitchMult(8192), 0);
    EXPECT_EQ(v->pitch, 2.0f);
    t->GetPathStatus(&s);
    EXPECT_EQ(s.timeremaining, 3250);
    EXPECT_EQ(s.timeleftinnode, 1250u);
    EXPECT_EQ(s.nodeduration, 2000u);
    // Back to normal pitch, so that the times below are unscaled again.
    ASSERT_EQ(t->SetPitchMult(4096), 0);

    // The first request is done: it leaves the list and the track is ready.
    v->current = 1.0f;
    v->position = 0.5;
    v->length = 4.0;
    t->UpdateStatus();
    EXPECT_EQ(t->ReadyForNewRequest(), 1);
    // Position 0.5 of 4.0 s leaves 3500 ms. The second request has moved up to index 0, which is
    // why index 1 is empty again.
    EXPECT_EQ(t->TimeRemaining(-1), 3500);
    EXPECT_EQ(t->TimeRemaining(1), Path::PATHERR_BADARG);
}

TEST_F(PathBackEnd, LevelsAndMultipliersRefuseWhatIsOutOfRange)
{
    PathTrackQVAudioCoreStream* t = Make();
    ASSERT_EQ(Play(t, 1, 1, 1000), 0);
    FakeVoice* v = Voice();
    // Holds a setter as a member pointer, so one loop covers them all. The pitch value is just
    // past 16384, four times normal, and the stretch is refused even at 4096.
    struct Case {
        int (PathTrackQVAudioCoreStream::*set)(int);
        int value, result;
    } cases[] = {
        {&PathTrackQVAudioCoreStream::SetVolume, 128, -8},  {&PathTrackQVAudioCoreStream::SetVolume, -1, -8},
        {&PathTrackQVAudioCoreStream::SetDryLevel, 128, -8}, {&PathTrackQVAudioCoreStream::SetPitchMult, 16385, -8},
        {&PathTrackQVAudioCoreStream::SetStretchMult, 4096, -8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ((t->*c.set)(c.value), c.result) << c.value;
        // A refused value must not reach the voice, so its gain stays at the initial full level.
        EXPECT_EQ(v->gain, 1.0f);
    }
    EXPECT_EQ(t->GetVolume(), 127);
    EXPECT_EQ(t->GetPitchMult(), 4096);
    EXPECT_EQ(v->pitch, 1.0f);
    EXPECT_EQ(t->SetVolume(64), 0);
    EXPECT_EQ(t->SetDryLevel(100), 0);
    // Both levels are scaled by 127 and multiplied: 100/127 * 64/127 is about 0.397.
    EXPECT_FLOAT_EQ(v->gain, (100.0f / 127.0f) * (64.0f / 127.0f));
}

TEST_F(PathBackEnd, StopPauseAndExpelledVoicesAreLetGo)
{
    PathTrackQVAudioCoreStream* t = Make();
    ASSERT_EQ(Play(t, 1, 1, 1000), 0);
    t->Pause(1);
    EXPECT_EQ(Voice()->paused, 1);
    t->Pause(0);
    EXPECT_EQ(Voice()->paused, 0);
    Voice()->expelled = true;
    // An expelled voice is released here, so Voice(0) must not be used from this point on.
    t->CheckStatus();
    EXPECT_EQ(voices.released, 1);
    EXPECT_EQ(t->NumVoices(), 0);

    // Needs a new voice. Its first request handle is 0 again because each fake voice counts for
    // itself.
    ASSERT_EQ(Play(t, 2, 2, 1000), 0);
    ASSERT_EQ(voices.made.size(), 2u);
    voices.released = 0;
    EXPECT_EQ(t->Stop(), 0);
    EXPECT_EQ(voices.stopped, 1);
    EXPECT_EQ(voices.released, 1);
    EXPECT_EQ(t->NumVoices(), 0);
    EXPECT_EQ(t->ReadyForNewRequest(), 1);
    // A request handle of -1 marks an unused entry.
    EXPECT_EQ(t->Request(0).requesthandle, -1.0f);
}

// A head that cannot serve a request ends the track's requests with a
// message instead of answering "not ready" on every pass.
TEST_F(PathBackEnd, AHeadThatFailsEndsTheTracksRequests)
{
    struct Case {
        const char* name;
        int maxaram;
        bool missing, lose;
        unsigned offset;  // 128-byte units; 0: sample 1's
    } cases[] = {
        {"missing file", 1 << 20, true, false, 0},
        {"lost load", 1 << 20, false, true, 0},
        {"head cut inside its table", 20, false, false, 0},
        {"head cut before the entry's header", 64, false, false, 0},
        {"position past every entry", 1 << 20, false, false, 0x00FFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The loads and messages are cleared for each case, because the counts below apply to one
        // track at a time.
        files.loads.clear();
        FakePlenk::prints.clear();
        // Later cases put the file back, so their order does not matter.
        if (c.missing) files.files.erase(kStream);
        else files.files[kStream] = stream.bytes;
        files.loseLoads = c.lose;
        // The bound decides how many bytes of the head are loaded, so 20 and 64 cut it at
        // different places.
        info.maxaram = static_cast<uint32_t>(c.maxaram);
        PathTrackQVAudioCoreStream* t = Make();
        const unsigned offset = c.offset ? c.offset : stream.sampleOffsets[1];
        int r = Path::PATHERR_NOTREADY;
        for (int pass = 0; pass < 3 && r == Path::PATHERR_NOTREADY; ++pass) r = t->Play(1, offset, -1, 0, 1000);
        EXPECT_EQ(r, Path::PATHERR_NOSTREAM);
        EXPECT_TRUE(t->HeadFailed());
        // Once failed, the track answers at once: these passes must add neither another load nor
        // another message.
        for (int pass = 0; pass < 3; ++pass) EXPECT_EQ(t->Play(1, offset, -1, 0, 1000), Path::PATHERR_NOSTREAM);
        EXPECT_LE(files.loads.size(), 1u);
        EXPECT_EQ(FakePlenk::prints.size(), 1u);
        // The list is shared by all the cases, so this also shows that none of the earlier ones
        // made a voice.
        EXPECT_TRUE(voices.made.empty());
    }
}

TEST(PathStreamHead, TheSearchStaysInsideTheLoadedBytes)
{
    std::vector<SampleFileSource> sources(2);
    for (SampleFileSource& s : sources) s.samples.assign(500, 0.5f);
    const MusicStream m = WriteMusicStream(sources);
    Path::StreamHeadEntry e;
    // Every sample is found at its own position, and between two at the next.
    for (uint32_t offset : m.sampleOffsets) {
        ASSERT_TRUE(Path::FindStreamHeadEntry(m.bytes.data(), m.headSize, offset * 128, &e));
        EXPECT_EQ(e.streamPos, offset * 128);
    }
    // One byte past the first sample's position already selects the second sample.
    ASSERT_TRUE(Path::FindStreamHeadEntry(m.bytes.data(), m.headSize, m.sampleOffsets[0] * 128 + 1, &e));
    EXPECT_EQ(e.streamPos, m.sampleOffsets[1] * 128);
    // The terminating entry ends the search.
    EXPECT_FALSE(Path::FindStreamHeadEntry(m.bytes.data(), m.headSize, m.sampleOffsets[1] * 128 + 1, &e));
    // A head cut before the entry's header is refused.
    EXPECT_FALSE(Path::FindStreamHeadEntry(m.bytes.data(), 8 + 24 + 4, m.sampleOffsets[1] * 128, &e));
}

// Each entry's header describes its sample, and its data are the sample's
// chunks, up to the next sample's.
TEST(PathStreamHead, TheWriterPutsEachHeaderAndItsChunksWhereItsEntrySays)
{
    using namespace qv::audio::core;
    std::vector<SampleFileSource> sources(2);
    sources[0].samples.assign(2500, 0.5f);
    // Two channels of 700 samples each, which is why the header must say 700 and not 1400.
    sources[1].samples.assign(2 * 700, -0.25f);
    sources[1].numChannels = 2;
    sources[1].sampleRate = 22050;
    const MusicStream m = WriteMusicStream(sources);
    ASSERT_EQ(std::memcmp(m.bytes.data(), "PMUS", 4), 0);
    const int32_t counts[2] = {2500, 700};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const uint32_t pos = m.sampleOffsets[i] * 128;
        Path::StreamHeadEntry e;
        ASSERT_TRUE(Path::FindStreamHeadEntry(m.bytes.data(), m.headSize, pos, &e));
        SndPlayerHeader h;
        UnpackHeader(m.bytes.data() + e.headerPos, &h);
        EXPECT_EQ(h.numChannels, sources[i].numChannels);
        EXPECT_EQ(h.sampleRate, sources[i].sampleRate);
        EXPECT_EQ(h.numSamples, counts[i]);
        EXPECT_EQ(h.codec, SNDPLAYER_CODEC_SIGN16BIG_INT);
        EXPECT_EQ(h.playType, PLAYTYPE_STREAM);
        // A sample's data end where the next sample begins, and the last one's at the end of the
        // file.
        const uint32_t end = i + 1 < 2 ? m.sampleOffsets[i + 1] * 128 : static_cast<uint32_t>(m.bytes.size());
        int32_t decoded = 0;
        for (uint32_t at = pos; at < end;) {
            SndPlayerChunk c;
            // Stops at the first bytes that do not read as a chunk. The total below then shows
            // whether the sample's data were complete.
            if (!ReadChunk(0, m.bytes.data() + at, end - at, &c)) break;
            decoded += c.numSamples;
            at += c.size;
        }
        EXPECT_EQ(decoded, counts[i]);
    }
}

TEST_F(PathBackEnd, ABankTrackPlaysTheSampleOfItsBeatFromTheSubBanksTable)
{
    Path::PathTrackQVAudioCoreBank* t = new Path::PathTrackQVAudioCoreBank(2, &voices);
    tracks.push_back(t);
    // Two entries: sample 3 at beats 1 and 2.
    std::vector<Path::GigaSampleOffsets> bank = {{3, 0, 24, 100}, {3, 1, 40, 200}};
    // The added entries are zero. Take data() only after this, since growing the vector may move
    // it, and do not resize it while the track holds the address.
    bank.resize(90);
    const uint32_t bytes = static_cast<uint32_t>(bank.size() * sizeof(bank[0]));
    ASSERT_EQ(t->AttachSubBank(1, bank.data(), bytes), 0);
    EXPECT_EQ(t->AttachSubBank(1, bank.data(), bytes), Path::PATHERR_LOADED);
    // The upper 16 bits select the sub-bank and the lower 16 the sample.
    EXPECT_EQ(t->Play(0, (2u << 16) | 3u, 2, 0, 500), -1);  // no such sub-bank
    EXPECT_EQ(t->Play(0, (1u << 16) | 4u, 2, 0, 500), -1);  // no such sample
    ASSERT_EQ(t->Play(0, (1u << 16) | 3u, 2, 0, 500), 0);
    ASSERT_EQ(voices.made.size(), 1u);
    EXPECT_EQ(Voice()->type, Path::PathVoice::eRamTrack);
    // Beat 2 matches the entry whose second field is 1, as that field counts from zero. Its third
    // field, 40, is a byte offset from the start of the bank, and its fourth, 200, becomes the
    // play offset below.
    EXPECT_EQ(Voice()->data, reinterpret_cast<char*>(bank.data()) + 40);
    const FakeVoice::PlayCall& p = Voice()->plays.at(0);
    EXPECT_EQ(p.start, 0.001);
    EXPECT_EQ(p.offset, 200.0);
    EXPECT_EQ(p.ram, nullptr);
    EXPECT_EQ(p.guid, 0u);
    EXPECT_EQ(p.expel, 1.0f);
    EXPECT_EQ(t->TimeRemaining(1), -1);
    // A sub-bank the engine loads plays once it is added.
    Path::PATHSUBBANKSTATUS* rec = t->GetAvailSubBankPtr();
    ASSERT_NE(rec, nullptr);
    rec->subbanknum = 0;
    rec->filedata = bank.data();
    rec->external = 1;  // the test's memory
    rec->info.aramsize = 1;
    // Filling in the record is not enough: the sub-bank can be played only after AddSubBank.
    EXPECT_EQ(t->Play(0, 3u, 1, 0, 500), -1);
    EXPECT_EQ(t->AddSubBank(0, bank.data()), 0);
    // The result 1 shows that the request went to the voice already in use. Beat 1 takes the first
    // entry, hence the offset of 100.
    EXPECT_EQ(t->Play(0, 3u, 1, 0, 500), 1);
    EXPECT_EQ(Voice()->plays.at(1).offset, 100.0);
    EXPECT_EQ(t->AddSubBank(5, nullptr), Path::PATHERR_BADARG);
    // Memory the game owns stays the game's.
    EXPECT_EQ(t->DetachSubBank(1), 0);
    EXPECT_EQ(t->GetSubBankPtr(1), nullptr);
}

// Stream pools on a real audio system.
struct PathStreamPools : FileSysFixture {
    void SetUp() override
    {
        // The order matters: the host is reset before AXInit, and the audio system is created on
        // top of it. The heap is installed for the engine's own allocations, so the test can look
        // for blocks left over.
        FileSysFixture::SetUp();
        AXHostReset();
        AXInit();
        system = qv::audio::core::System::CreateInstance(&allocator, 65536);
        ASSERT_NE(system, nullptr);
        Path::PATH_setallocator(&heap, Qx::TagValuePair(0u, 0ul));
    }
    void TearDown() override
    {
        // Commands still queued are carried out before the system they belong to is destroyed.
        system->ExecuteCommands();
        qv::audio::core::System::DestroyInstance();
        Path::PATH_setallocator(nullptr, Qx::TagValuePair(0u, 0ul));
        AXHostReset();
        FileSysFixture::TearDown();
    }
    AudioTestAllocator allocator;
    PathHeap heap;
    qv::audio::core::System* system = nullptr;
};

TEST_F(PathStreamPools, EachStreamTrackGetsAPoolOfItsBufferUnderTheNextId)
{
    // Seconds times rate times 1000: 3.5 * 20 * 1000 = 70000. A rate of 0 is taken as 48, and a
    // result of 1 byte becomes 16.
    EXPECT_EQ(Path::PathToQVAudioCore::StreamPoolBytes(3.5f, 20), 70000u);
    EXPECT_EQ(Path::PathToQVAudioCore::StreamPoolBytes(1.0f, 0), 48000u);
    EXPECT_EQ(Path::PathToQVAudioCore::StreamPoolBytes(0.001f, 1), 16u);

    Path::PathToQVAudioCore factory(nullptr);
    // The counter is static and may already have advanced, so the test compares with its present
    // value and not with a fixed id.
    const uint32_t first = Path::PathToQVAudioCore::sNextStreamId;
    Path::IPathTrack* a = nullptr;
    Path::IPathTrack* b = nullptr;
    ASSERT_EQ(factory.CreateStreamTrack(&a, 3, 0.5f, 20), 0);
    ASSERT_EQ(factory.CreateStreamTrack(&b, 3, 0.5f, 20), 0);
    EXPECT_EQ(static_cast<uint32_t>(a->GetHandle()), first);
    EXPECT_EQ(static_cast<uint32_t>(b->GetHandle()), first + 1);
    EXPECT_NE(qv::audio::core::StreamPool::GetInstance(first), nullptr);
    // The factory has already attached a stream, so a second one is refused.
    EXPECT_EQ(static_cast<Path::PathTrackQVAudioCoreStream*>(a)->AttachStreamInstance(5, nullptr),
              Path::PATHERR_LOADED);
    // No buffer: no pool, nothing attached.
    Path::IPathTrack* c = nullptr;
    ASSERT_EQ(factory.CreateStreamTrack(&c, 0, 0.0f, 20), 0);
    EXPECT_EQ(c->GetHandle(), -1);
    // Zero requests were asked for, but the track still has room for one.
    EXPECT_EQ(static_cast<Path::PathTrackQVAudioCoreStream*>(c)->MaxRequests(), 1);
    delete a;
    delete b;
    delete c;
    // Deleting the tracks must give back whatever was allocated for them from this heap.
    EXPECT_TRUE(heap.live.empty());
}

}  // namespace
