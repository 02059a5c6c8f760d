// Streams of file data cut into chunks by a parse function and routed to consumers ("taps"), class form.
#pragma once

#include "core/CoreTypes.h"

namespace PlenkFile {

struct STREAMSTRUCT;
struct CHUNKSTRUCT;

enum ParseReturnValue {
    PARSE_RETURN_MORE_DATA_NEEDED = 0,
    PARSE_RETURN_CHUNK = 1,          // a chunk of *chunkSizeOut bytes starts at data
    PARSE_RETURN_CHUNK_END_REQ = 2,  // such a chunk, and it ends the request
};

enum ChunkStatus { GETTABLE = 0, RECEIVED = 1, RELEASED = 2 };

// A chunk as a consumer sees it.
struct ChunkInfo {
    s32 reqId;
    u32 size;
    void* pData;
};

// Decides for the parse function whether a chunk belongs to the filter's tap.
typedef int (*StreamFilterFunc)(const void* data, unsigned int size, void* context);
// Cuts the next chunk off data (bytesAvailable bytes of the request requestId).
typedef ParseReturnValue (*StreamParseFunc)(void* data, unsigned int bytesAvailable, int requestId, void* parsecontext,
                                            StreamFilterFunc filterfunc, void* filtercontext,
                                            unsigned int* chunkSizeOut);

// Chunks of 2048 bytes whenever that many are available; ignores the filter.
ParseReturnValue stream_default_parser(void* data, unsigned int bytesAvailable, int requestId, void* parsecontext,
                                       StreamFilterFunc filterfunc, void* filtercontext, unsigned int* chunkSizeOut);

// One consumer of a stream: the handle of tap n is its tap record.
class Stream {
public:
    // Builds a stream in the caller's block and returns tap 1; a null parse
    // function means stream_default_parser. Null when the block cannot hold
    // the records and a ring of at least one read block.
    static Stream* Create(int requests, int filters, int taps, int chunks, void* memory, int size,
                          StreamParseFunc parsefunc, void* parsecontext);

    // Tap n (1-based), null when the stream has no such tap.
    Stream* TapHandle(int n);
    // Filter index (1-based) hands the chunks its function accepts to tapnum
    // (-1 or -2: dropped).
    void SetFilter(int index, int tapnum, StreamFilterFunc func, void* context);
    // Queues a file read from offset; a null parse function means the
    // stream's own parser and context. The request id, 0 when no request
    // record is free.
    int QueueFile(const char* name, int offset, StreamParseFunc parsefunc, void* parsecontext);
    // The tap's next chunk, or null; marked received.
    ChunkInfo* GetChunk();
    void ReleaseChunk(ChunkInfo* chunkinfo);
    // Bytes waiting for this tap; bytes of a request not yet taken.
    int Gettable();
    int Gettable(int requestid);
    int GetState();
    // 0 when no request has that id.
    int GetRequestState(int requestid);
    int GetFileSize();
    void CancelRequest(int requestid);
    void Kill();
    void Destroy();

    STREAMSTRUCT* stream;
    s32 tapnum;
    s32 gettable;
    CHUNKSTRUCT* gettablechunk;
};

}  // namespace PlenkFile
