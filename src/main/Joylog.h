// The replay log: while capturing, every value that could differ between two
// runs is appended to a log file on a numbered channel; while replaying, the
// same call sites read the recorded values back, so the run follows the
// recorded one. Both modes start off; `zyl` switches one on before InitJoylog.
//
// The file is a plain run of entries: a header byte (low 4 bits the channel,
// high 4 bits the value's size in bytes) and the value, low byte first.
#pragma once

enum JoylogChannel {
    JOYLOG_CHANNEL_NONE = 0,
    JOYLOG_CHANNEL_CONFIG = 1,
    JOYLOG_CHANNEL_JOYEVENTS = 2,
    JOYLOG_CHANNEL_TIMESTEP = 3,
    JOYLOG_CHANNEL_CHECKSUM = 4,
    JOYLOG_CHANNEL_LOOP_COUNTER = 5,
    JOYLOG_CHANNEL_QUEUEDFILE_STATUS = 6,
    JOYLOG_CHANNEL_QUEUEDFILENAME = 7,
    JOYLOG_CHANNEL_MOVIE_PLAYER_STATUS = 8,
    JOYLOG_CHANNEL_MEMORY_CARD = 9,
    JOYLOG_CHANNEL_RANDOM = 10,
    JOYLOG_CHANNEL_PRINTF = 11,
    JOYLOG_CHANNEL_SOUND_LOADING = 12,
    JOYLOG_CHANNEL_PATHFINDER_TIMEOUT = 13,
    JOYLOG_CHANNEL_STRING = 14,
    JOYLOG_NUM_CHANNELS = 15,
};

struct JoylogChannelInfo {
    JoylogChannel ChannelNumber;
    const char* Name;
    signed char YieldRepeatCount;  // carried, not consulted
    signed char ReadAheadOnly;     // skipped by ordinary reads
};
extern const JoylogChannelInfo ZYLJoylogChannelInfoTable[JOYLOG_NUM_CHANNELS];

// One decoded entry.
struct JoylogBufferEntry {
    int ChannelNumber;
    int DataSize;  // bytes
    unsigned int Data;
};

constexpr int JOYLOG_BUFFER_SIZE = 16384;

// A window of the log file: the capture side appends into it and flushes it
// to the file; the replay side loads it from the file and decodes entries.
struct JoylogBuffer {
    int CurrentPosition;      // file position of the next entry
    int NumBytesInBuffer;     // bytes written since the last flush
    int CurrentLoadPosition;  // file position just after the loaded window
    int BufferStartPosition;  // file position of Buffer[0]
    int TopPosition;          // end of the log
    char Filename[256];
    bool WriteFailed;         // a part of the capture could not be written
    unsigned char Buffer[JOYLOG_BUFFER_SIZE];

    // A capture buffer over a new log file, or a replay buffer over the
    // whole of an existing one (TopPosition its size).
    void InitForCapture(const char* filename);
    bool InitForReplay(const char* filename);

    void AddData(unsigned int value, int bits, int channel);
    unsigned int GetData(int bits, int channel);
    void AddEntry(const JoylogBufferEntry* entry);
    // Decodes the entry at CurrentPosition and steps past it; false (the
    // entry left undecoded) when its size is over 4 bytes or it runs past
    // the end of the log.
    bool GetEntry(JoylogBufferEntry* entry);
    bool PeekEntry(JoylogBufferEntry* entry);
    void SaveBuffer();
    void LoadBuffer(int position);
    void PrintNearbyJoylogEntries(int position);
};

class Joylog {
public:
    static inline int CapturingFlag = 0;
    static inline int ReplayingFlag = 0;
    static inline JoylogBuffer* pCapturingBuffer = nullptr;
    static inline JoylogBuffer* pReplayingBuffer = nullptr;
    // The whole replay file, for the read-ahead reader.
    static inline unsigned char* ReadAheadBuffer = nullptr;
    static inline int ReadAheadBufferSize = 0;
    static inline int ReadAheadBufferPos = 0;
    // Where the replay went out of step (a channel or checksum mismatch); -1 while it has not.
    static inline int OutOfStepPosition = -1;

    static bool IsCapturing() { return CapturingFlag != 0; }
    static bool IsReplaying() { return ReplayingFlag != 0; }
    static void StopReplaying();
    static void Init() {}

    static void AddData(int value, int bits, JoylogChannel channel);
    static void AddData(float value, JoylogChannel channel);
    static void AddData(const void* block, int bytes, JoylogChannel channel);

    static unsigned int GetData(int bits, JoylogChannel channel);
    static int GetSignedData(int bits, JoylogChannel channel);
    static float GetData(JoylogChannel channel);
    static void GetData(void* block, int bytes, JoylogChannel channel);

    static unsigned int AddOrGetData(unsigned int value, int bits, JoylogChannel channel);
    static float AddOrGetData(float value, JoylogChannel channel);
    // Texts of 8-bit characters always go to the STRING channel: a length
    // (at most 255 characters are recorded) and the characters in 32-bit
    // groups. On replay `text` is overwritten, so it must hold 256 bytes.
    static void AddOrGetData(char* text, JoylogChannel channel);
    // Wide texts: a 16-bit length (at most 255), then one 16-bit value per
    // character; `text` must hold 256 characters.
    static void AddOrGetData(unsigned short* text, JoylogChannel channel);

    // Flushes the capture and copies it over the replay file, so the last
    // capture becomes the next replay. False when either file could not be
    // written whole.
    static bool Save();
    static int ReadAheadFromChannel(void* dest, int maxBytes, int channel);
    static void FreeReadAheadBuffer();

    // Puts the run into capture over "CaptureJoylog.jlg" or into replay of
    // "ReplayJoylog.jlg" (false when that file is missing or empty). Called
    // before InitJoylog.
    static void StartCapturing();
    static bool StartReplaying();
    // Switches both modes off and drops the buffers (tests, the end of a run).
    static void Shutdown();
};

extern const char* const kCaptureJoylogFilename;  // "CaptureJoylog.jlg"
extern const char* const kReplayJoylogFilename;   // "ReplayJoylog.jlg"
extern int SaveJoylog;  // a save is asked for at the next service

void InitJoylog();
void ServiceJoylog();
void WriteJoylogFileHeader();
void JoylogConfigItems();
void LoadConfigItems();
void SaveConfigItems();
void VerifyJoylogChecksum();
bool JoylogPutStringFunction(int level, const char* text);
void DumpJoylogPrint();
