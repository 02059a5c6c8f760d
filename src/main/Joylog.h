// The replay log: records values that could differ between runs, or plays them back.
// Interim: each channel is one in-memory sequence of values, without frames;
// recording and playback are switched by the two flags.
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
    static bool CapturingFlag;  // recording
    static bool ReplayingFlag;  // playing back

    static bool IsReplaying() { return ReplayingFlag; }

    // While capturing, appends the low `bits` bits of value to the channel.
    static void AddData(int value, int bits, JoylogChannel channel);
    // While replaying, the channel's next value (unsigned, `bits` bits); 0
    // otherwise. Running out of recorded values stops the replay.
    static int GetData(int bits, JoylogChannel channel);
    // As GetData, sign-extended from `bits` bits.
    static int GetSignedData(int bits, JoylogChannel channel);
    // Records the value while capturing and answers the recorded one while
    // replaying; otherwise the value itself.
    static unsigned int AddOrGetData(unsigned int value, int bits, JoylogChannel channel);
    // Text form: the channel is not used, texts always go to the STRING
    // channel as an 8-bit length and the characters in 32-bit groups. While
    // replaying the buffer (at least 256 bytes) receives the recorded text.
    static void AddOrGetData(char* text, JoylogChannel channel);

    // Interim: empties every channel and switches both flags off (tests and
    // the start of a new recording).
    static void Reset();
};
