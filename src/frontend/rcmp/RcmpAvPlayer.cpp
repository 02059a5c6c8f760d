/*
 * Plays a movie by pulling chunks from a stream on the decoder's demand and pacing the frames by
 * the sound, or by a timer when there is no sound position. Init opens the stream and queues the
 * sound; GetFirstFrame then creates the decoder and the timer, so it has to come before GetFrame,
 * SetSpeed and IsTimeForDecode have any effect. The decoder calls back into GetRCMPChunk and
 * ReleaseRCMPChunk, which share the stream and a pool of two chunk records with the player. Byte
 * counts kept along the way show whether the file was cut short, which is warned of once.
 */
#include "frontend/rcmp/RcmpAvPlayer.h"

#include <cstring>

#include "host/os/OSTime.h"
#include "platform/PlenkAbort.h"
#include "platform/PlenkPrint.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/file/PlenkAsyncFile.h"
#include "platform/file/PlenkFileRecords.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/stream/PlenkStream.h"
#include "frontend/rcmp/RcmpVp6Codec.h"
#include "sound/voice/RcmpAudioPlayer.h"

namespace RCMP {

namespace {

constexpr unsigned long kNormalSpeed = 4096;
constexpr unsigned long kFastestSpeed = 4 * kNormalSpeed;
// The type the stream gives an end chunk: a cut in the file.
constexpr unsigned int kStreamEndType = 0;


// The size is little-endian and counts the header too. Byte 7 is left out here, whereas
// RcmpWholeChunks reads it as the top of a 32-bit size.
unsigned int ChunkSize(const unsigned char* p) { return p[4] | p[5] << 8 | p[6] << 16; }

}  // namespace

unsigned int RcmpWholeChunks(const unsigned char* data, unsigned int size)
{
    unsigned int at = 0;
    while (size - at >= kRcmpChunkHeader) {
        const unsigned char* p = data + at;
        const unsigned int chunk = p[4] | p[5] << 8 | p[6] << 16 | static_cast<unsigned int>(p[7]) << 24;
        // A size below the header could stop the walk from advancing. With chunks of 8 and 100
        // bytes and then one that claims 50 with only 20 left, the result is 108. As at never
        // passes size, the unsigned subtraction cannot wrap.
        if (chunk < kRcmpChunkHeader || chunk > size - at) break;
        at += chunk;
    }
    return at;
}

AV_MS_TIMER::AV_MS_TIMER() : m_OldTime(OSGetTime()), m_AccTime(0), m_Speed(kNormalSpeed) {}

void AV_MS_TIMER::Update()
{
    const long long now = OSGetTime();
    const unsigned long long passed = static_cast<unsigned long long>(now - m_OldTime);
    // Moves on even at speed 0, so time spent paused is dropped and does not arrive in one jump
    // after UnPause.
    m_OldTime = now;
    m_AccTime += m_Speed == kNormalSpeed ? passed : passed * m_Speed / kNormalSpeed;
}

unsigned long long AV_MS_TIMER::GetMS() const { return m_AccTime / (OS_TIMER_CLOCK / 1000); }

AV_PLAYER::AV_PLAYER(const char* videoFile, unsigned int bufferSize, const char* audioFile, LOAD_ENUM loadMode,
                     SOUND_ENUM soundMode, AudioPlayerFactory* audioFactory)
{
    Init(videoFile, bufferSize, audioFile, loadMode, soundMode, audioFactory);
}

void AV_PLAYER::Init(const char* videoFile, unsigned int bufferSize, const char* audioFile, LOAD_ENUM loadMode,
                     SOUND_ENUM soundMode, AudioPlayerFactory* audioFactory)
{
    // Clears every pointer without freeing anything, so Init is for a fresh object only. The zeros
    // also serve as the "not created yet" state that the other methods test.
    std::memset(static_cast<void*>(this), 0, sizeof(*this));
    // The player takes over the caller's reference: none is added here, yet the destructor
    // releases the factory, even when the sound is off.
    mpAudioFactory = audioFactory;
    if (audioFactory == nullptr || !audioFactory->IsAudioInitialized()) soundMode = SOUND_OFF;
    m_LoadMode = loadMode;
    m_SndMode = soundMode;
    // Only the pointer is kept, and ReportBadChunk prints it later, so the name must outlive the
    // player.
    m_VideoFileName = videoFile;
    m_AudioStreamFileName = audioFile;
    m_data_streamer.m_Player = this;
    m_CurChunk = 0;
    if (rcmp_sys.AllocMemFunc == nullptr || rcmp_sys.FreeMemFunc == nullptr) DEBUG_break();

    m_VideoStreamBuff = Alloc("AV::VideoStreamBuffer", bufferSize);
    if (m_VideoStreamBuff != nullptr) {
        m_VideoStream = STREAM_create(2, 3, 1, m_VideoStreamBuff, static_cast<int>(bufferSize));
    }
    if (m_VideoStream != nullptr) {
        STREAM_setpriority(m_VideoStream, 0x98, 0x34);
        // The sound chunks and any others come to the player too, which
        // releases them unread: so it sees every byte of the file and can
        // tell a whole file from one cut short.
        STREAM_setfilter(m_VideoStream, 1, 0xFF, 0x4D, 1);
        STREAM_setfilter(m_VideoStream, 2, 0xFFFF, 0x4353, 1);
        STREAM_setfilter(m_VideoStream, 3, 0, 0, 1);
        if (loadMode == PRELOAD) {
            m_AyncVideoFileHandle = ASYNCFILE_load(videoFile, 0);
        } else {
            s64 location = 0, length = 0;
            // If the lookup fails, m_ExpectedBytes stays 0 and the check at the end of the stream
            // cannot report a short file.
            if (PlenkFile::GetInfoFastByName(videoFile, 1, &location, &length) != 0)
                m_ExpectedBytes = static_cast<unsigned int>(length);
            m_VideoStreamRequestID = STREAM_queuefile(m_VideoStream, videoFile, 0, kStreamEndType);
        }
    }
    if (audioFile != nullptr && audioFile[0] != '\0' && m_SndMode == SOUND_ON) {
        mpAudioPlayer = mpAudioFactory->CreateAudioPlayer();
        if (mpAudioPlayer == nullptr) {
            m_SndMode = SOUND_OFF;
        } else {
            mpAudioPlayer->QueueStream(audioFile);
        }
    } else {
        m_SndMode = SOUND_OFF;
    }
}

AV_PLAYER::~AV_PLAYER()
{
    // The decoder goes while the stream that ReleaseRCMPChunk hands chunks back to still exists.
    // The stream in turn goes before the loaded file and the buffer it was given to work on.
    Delete(m_pdecoder);
    if (mpAudioPlayer != nullptr) mpAudioPlayer->Release();
    if (mpAudioFactory != nullptr) mpAudioFactory->Release();
    Delete(m_MSTimer);
    if (m_VideoStream != nullptr) STREAM_destroy(m_VideoStream);
    // A load still running finishes before its buffer can go.
    if (m_AyncVideoFileHandle != 0) ASYNCFILE_release(m_AyncVideoFileHandle, &m_VideoData, &m_VideoDataSize);
    if (m_VideoData != nullptr) FILE_free(m_VideoData, m_VideoDataSize);
    Free(m_VideoStreamBuff);
}

FRAME* AV_PLAYER::GetFirstFrame(unsigned long maxFramesOutstanding, long latencyMs)
{
    if (m_VideoStream == nullptr) return nullptr;
    STREAM_setpriority(m_VideoStream, 151, 51);
    if (m_LoadMode == PRELOAD && m_AyncVideoFileHandle != 0) {
        ASYNCFILE_release(m_AyncVideoFileHandle, &m_VideoData, &m_VideoDataSize);
        // Zeroed so that the destructor does not release the same load again.
        m_AyncVideoFileHandle = 0;
        if (m_VideoData != nullptr) {
            // Only whole chunks go to the stream: the rest cannot be read.
            const unsigned int whole =
                RcmpWholeChunks(static_cast<const unsigned char*>(m_VideoData), static_cast<unsigned int>(m_VideoDataSize));
            // This is the full size, not the whole-chunk length, so GetRCMPChunk also sees the
            // shortfall at the end; m_CutReported keeps that to one warning.
            m_ExpectedBytes = static_cast<unsigned int>(m_VideoDataSize);
            if (whole != m_ExpectedBytes) ReportBadChunk(whole);
            if (whole != 0) {
                m_VideoStreamRequestID = STREAM_queuemem(m_VideoStream, m_VideoData, static_cast<int>(whole), kStreamEndType);
            }
        }
    }
    if (mpAudioPlayer != nullptr) {
        mpAudioPlayer->WaitForPlayRequestQueued();
        m_trackingaudio = mpAudioPlayer->IsAudioOn();
    }
    CODEC_IDATA idata = {&m_data_streamer, GetRCMPChunk, ReleaseRCMPChunk, maxFramesOutstanding};
    m_pdecoder = New<DECODER>(idata);
    // Decoding the first picture already pulls chunks through GetRCMPChunk and may wait for the
    // file. The sound starts only after it, so that wait does not put the sound ahead of the
    // picture.
    if (m_pdecoder != nullptr) m_CurRCMPFrame = m_pdecoder->GetFrame(0);
    m_MSTimer = New<AV_MS_TIMER>();
    if (m_MSTimer != nullptr) m_refms = static_cast<long long>(m_MSTimer->GetMS());
    m_timerDiff = 0;
    m_VideoLatencyInMs = latencyMs;
    if (mpAudioPlayer != nullptr) mpAudioPlayer->Play();
    SetSpeed(kNormalSpeed);
    return m_CurRCMPFrame;
}

void AV_PLAYER::ReportBadChunk(unsigned int offset)
{
    if (m_CutReported) return;
    m_CutReported = true;
    PRINT_string(PRINT_ALERT, "WARNING: %s: bad chunk at offset %u ends the movie\n", m_VideoFileName, offset);
}

bool AV_PLAYER::GetRCMPChunk(DECODER* decoder, STREAMER* streamer, CHUNK** out)
{
    AV_PLAYER* self = streamer->m_Player;
    void* stream = self->m_VideoStream;
    // Once a bad chunk has been met, each later call ends here without touching the stream.
    if (stream == nullptr || self->m_BadChunk) return false;
    for (;;) {
        STREAMCHUNKHDR* got = STREAM_get(stream);
        SYNCTASK_run();
        // Null alone does not mean the end: the data may still be loading, so the loop yields and
        // asks again until the stream reports its end.
        if (got == nullptr) {
            if (!STREAM_isendofstream(stream)) {
                THREAD_yield(1);
                continue;
            }
            // The stream stops at the last whole chunk: what is left of the file was unreadable.
            if (self->m_StreamedBytes < self->m_ExpectedBytes) self->ReportBadChunk(self->m_StreamedBytes);
            return false;
        }
        const unsigned char* p = reinterpret_cast<const unsigned char*>(got);
        const unsigned int size = ChunkSize(p);
        // The stream ends a file at a chunk whose size cannot be right, with a
        // chunk of the end type in its place.
        if (size < kRcmpChunkHeader || ChunkTag(p) == kStreamEndType) {
            self->ReportBadChunk(self->m_StreamedBytes);
            STREAM_release(stream, got);
            self->m_BadChunk = true;
            return false;
        }
        // Counted before OfferChunk, because skipped sound chunks are part of the file too;
        // otherwise a complete movie would look cut short.
        self->m_StreamedBytes += size;
        // Alternating between two records keeps the previous chunk's record intact while this one
        // is filled. A third chunk held at once would overwrite the first.
        self->m_CurChunk ^= 1;
        CHUNK* chunk = &self->m_ChunkPool[self->m_CurChunk];
        chunk->m_UserChunkData = got;
        chunk->m_DataToDecode = p;
        chunk->m_DataToDecodeSize = size;
        if (!OfferChunk(decoder, chunk)) {
            // Steps back so the next chunk reuses this record. If the last accepted chunk is in
            // record 0 and this one in record 1 is refused, going on without the step would
            // overwrite record 0.
            self->m_CurChunk ^= 1;
            STREAM_release(stream, got);
            continue;
        }
        *out = chunk;
        return true;
    }
}

bool AV_PLAYER::OfferChunk(DECODER* decoder, CHUNK* chunk)
{
    const unsigned char* p = chunk->m_DataToDecode;
    const unsigned int tag = ChunkTag(p);
    // The size test comes first, because a header chunk shorter than 12 bytes has no second tag at
    // offset 8 to read.
    const bool head = tag == kTagMVhd && (chunk->m_DataToDecodeSize < 12 || ChunkTag(p + 8) != kTagMpeg);
    const bool frame = tag == kTagMV0F || tag == kTagMV0K;
    if (!head && !frame) return false;
    if (decoder->m_codec == nullptr && head) {
        CODEC* codec = decoder->CreateCodec();
        if (codec != nullptr && decoder->ChooseCodec(codec, chunk) != 2) decoder->FreeChosenCodec();
    }
    // True tells only that this is a video chunk; it is returned even when the codec turned the
    // header down.
    return true;
}

void AV_PLAYER::ReleaseRCMPChunk(DECODER*, STREAMER* streamer, CHUNK* chunk)
{
    STREAM_release(streamer->m_Player->m_VideoStream, chunk->m_UserChunkData);
}

FRAME* AV_PLAYER::GetFrame(float goal)
{
    m_GoalFrame = goal;
    if (m_pdecoder == nullptr) return nullptr;
    // A goal of 12.7 asks for frame 12. Negative goals become 0, since converting them to an
    // unsigned type is undefined.
    FRAME* frame = m_pdecoder->GetFrame(goal > 0.0f ? static_cast<unsigned long>(goal) : 0);
    m_CurFrame = m_pdecoder->GetCurrentFrameNumber();
    return frame;
}

void AV_PLAYER::SetSpeed(unsigned long speed)
{
    if (speed > kFastestSpeed) speed = kFastestSpeed;
    if (m_MSTimer == nullptr) return;
    if (mpAudioPlayer != nullptr) mpAudioPlayer->SetPlaybackSpeed(static_cast<float>(speed / 4096.0));
    // Books the time passed so far at the old speed. Without it, pausing 100 ms after the last
    // update would lose those 100 ms.
    m_MSTimer->Update();
    m_MSTimer->m_Speed = speed;
}

void AV_PLAYER::SetVol(unsigned long volume)
{
    if (mpAudioPlayer != nullptr) mpAudioPlayer->SetVolume(static_cast<float>(volume / 127.0));
}

long long AV_PLAYER::SyncedAudioTime()
{
    if (m_MSTimer == nullptr) return 0;
    m_MSTimer->Update();
    const long long timer = static_cast<long long>(m_MSTimer->GetMS());
    if (mpAudioPlayer == nullptr || m_SndMode != SOUND_ON) return timer - m_refms;
    const long long played = mpAudioPlayer->GetPlayTime();
    if (played < 0) return timer + m_timerDiff - m_refms;
    // Remembers how far the sound is from the timer, so that time runs on when the play position
    // is negative. With 5000 ms played, the timer at 5040 and m_refms 0, the difference is -40; at
    // timer 5140 without a position the result is 5100.
    m_timerDiff = played + m_refms - timer;
    return played;
}

bool AV_PLAYER::IsTimeForDecode()
{
    const float frameRate = m_pdecoder != nullptr ? m_pdecoder->GetFrameRate() : 0.0f;
    // At 2000 ms with 100 ms latency and 30 frames a second the goal is frame 63, so decoding is
    // due while the current frame is 62 or lower. Without a decoder the rate and the goal are 0,
    // and the answer is no.
    m_GoalFrame = static_cast<float>(SyncedAudioTime() + m_VideoLatencyInMs) * 0.001f * frameRate;
    return m_GoalFrame > static_cast<float>(m_CurFrame);
}

// A movie without a sound player counts as finished, so waiting for the sound does not hang on it.
bool AV_PLAYER::IsAudioFinished() { return mpAudioPlayer == nullptr || mpAudioPlayer->IsAudioFinished(); }

}  // namespace RCMP
