// The replay log: records values that could differ between runs, or plays them back.
// Interim: each channel keeps its record in one fixed in-memory bit stream
// (values packed most significant bit first); nothing saves or loads it yet,
// and nothing in the game switches capture or replay on.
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

class Joylog {
public:
    static inline bool CapturingFlag = false;  // recording
    static inline bool ReplayingFlag = false;  // playing back

    static bool IsReplaying() { return ReplayingFlag; }

    // While capturing, records `value`; while replaying, returns the recorded
    // value instead; otherwise returns `value`.
    static unsigned int AddOrGetData(unsigned int value, int bits, JoylogChannel channel);

    // While capturing, appends the low `bits` bits of `value` to the channel.
    static void AddData(int value, int bits, JoylogChannel channel);
    // While replaying, the channel's next `bits`-bit value (0 otherwise); the
    // replay stops when the channel's record is used up.
    static int GetData(int bits, JoylogChannel channel);
    static int GetSignedData(int bits, JoylogChannel channel);
    // Text form: the channel is not used, texts always go to the STRING
    // channel as an 8-bit length and the characters in 32-bit groups. While
    // replaying the buffer (at least 256 bytes) receives the recorded text.
    static void AddOrGetData(char* text, JoylogChannel channel);

    // Interim: empties every channel, rewinds its reading point and switches
    // both flags off (tests and the start of a new recording).
    static void Reset();
};

// Start-up of the replay log. Interim: capture and replay stay off (no
// configuration switches them on), so it does nothing.
void InitJoylog();
// Per-frame service and checksum check; nothing while neither capturing nor replaying.
void ServiceJoylog();
void VerifyJoylogChecksum();
