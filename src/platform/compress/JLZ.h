// Encoder state of "JDLZ" containers: hash chains over the most recent positions.
#pragma once

struct JLZHashPool {
    struct Entry {
        int position;                  // source offset, -1 when unused
        const unsigned char* pointer;  // the source bytes at that offset
        int newer;                     // pool index of the next newer entry of the chain, -1 at the head
        int older;                     // pool index of the next older entry, -1 at the tail
    };
    static constexpr int PoolSize = 2064;  // the largest distance the format can express
    static constexpr int HeadCount = 8192;

    Entry* pPool;
    int* pHead;  // pool index of the newest entry of each chain, -1 when empty
};
