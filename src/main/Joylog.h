// The replay log: records values that could differ between runs, or plays them back.
// Interim: the log is never switched on, so nothing is recorded or read back;
// only the record-or-replay call for plain values exists so far.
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
    // Interim: neither capturing nor replaying, so the value given is the value used.
    static unsigned int AddOrGetData(unsigned int value, int bits, JoylogChannel channel);
};
