// The movie package's player: streams a ".vp6" file, feeds its video chunks
// to the decoder and paces the pictures by the movie's sound.
#pragma once

#include "frontend/rcmp/RcmpCodec.h"
#include "frontend/rcmp/RcmpSystem.h"

namespace zyl { namespace Audio { class AudioPlayer; class AudioPlayerFactory; } }

namespace RCMP {

using AudioPlayer = zyl::Audio::AudioPlayer;
using AudioPlayerFactory = zyl::Audio::AudioPlayerFactory;

class AV_PLAYER;

struct STREAMER {
    AV_PLAYER* m_Player;
};

// Milliseconds of system time, run at a speed (4096 = normal).
struct AV_MS_TIMER {
    AV_MS_TIMER();
    void Update();
    unsigned long long GetMS() const;
    long long m_OldTime;
    unsigned long long m_AccTime;
    unsigned long m_Speed;
};

class AV_PLAYER {
public:
    AV_PLAYER(const char* videoFile, unsigned int bufferSize, const char* audioFile, LOAD_ENUM loadMode,
              SOUND_ENUM soundMode, AudioPlayerFactory* audioFactory);
    ~AV_PLAYER();
    AV_PLAYER(const AV_PLAYER&) = delete;
    AV_PLAYER& operator=(const AV_PLAYER&) = delete;

    void Init(const char* videoFile, unsigned int bufferSize, const char* audioFile, LOAD_ENUM loadMode,
              SOUND_ENUM soundMode, AudioPlayerFactory* audioFactory);
    FRAME* GetFirstFrame(unsigned long maxFramesOutstanding, long latencyMs);
    FRAME* GetFrame(float goal);
    bool IsTimeForDecode();
    bool IsAudioFinished();
    void SetSpeed(unsigned long speed);
    void Pause() { SetSpeed(0); }
    void UnPause() { SetSpeed(4096); }
    void SetVol(unsigned long volume);
    long long SyncedAudioTime();

    // The decoder's get-data and release-data functions.
    static bool GetRCMPChunk(DECODER* decoder, STREAMER* streamer, CHUNK** chunk);
    static void ReleaseRCMPChunk(DECODER* decoder, STREAMER* streamer, CHUNK* chunk);
    // Whether the chunk is a video chunk (a VP6 header or a frame); a header
    // offered to a decoder without a codec chooses its codec.
    static bool OfferChunk(DECODER* decoder, CHUNK* chunk);

    void* m_VideoStreamBuff;
    const char* m_VideoFileName;
    const char* m_AudioStreamFileName;
    LOAD_ENUM m_LoadMode;
    SOUND_ENUM m_SndMode;
    void* m_VideoData;
    int m_AyncVideoFileHandle;
    void* m_VideoStream;
    int m_VideoStreamRequestID;
    long m_VideoLatencyInMs;
    unsigned long m_CurFrame;
    float m_GoalFrame;
    long long m_refms;
    long long m_timerDiff;
    long long m_oldaudiotime;
    bool m_trackingaudio;
    float m_filterederror;
    AV_MS_TIMER* m_MSTimer;
    STREAMER m_data_streamer;
    DECODER* m_pdecoder;
    void* m_VideoChunkParser;
    void* m_AudioChunkParser;
    void* m_SubtitleArray;
    FRAME* m_CurRCMPFrame;
    CHUNK m_ChunkPool[2];
    int m_CurChunk;
    AudioPlayerFactory* mpAudioFactory;
    AudioPlayer* mpAudioPlayer;
    int m_VideoDataSize;
    unsigned int m_ExpectedBytes;  // the file's size
    unsigned int m_StreamedBytes;  // of the chunks taken so far
    bool m_BadChunk;  // a chunk that cannot be read ended the movie
    bool m_CutReported;

private:
    // Warns once, naming the file, where the movie stops.
    void ReportBadChunk(unsigned int offset);
};

// The length of the run of whole chunks at the start of the data; the rest
// (a chunk whose size is below its header or runs past the data) is unreadable.
unsigned int RcmpWholeChunks(const unsigned char* data, unsigned int size);

}  // namespace RCMP
