// The audio core's object layer over the platform's chunk streams: one
// object per stream and per tap, forwarding requests and chunks unchanged.
#pragma once

#include <cstdint>

#include "platform/stream/PlenkFileStream.h"

namespace qv { namespace core { namespace filesys {

class MainStream;

class Stream {
public:
    typedef PlenkFile::ParseReturnValue ParseReturnValue;
    typedef PlenkFile::ChunkInfo ChunkInfo;

    // CreateEx with one filter and one tap.
    static Stream* Create(int requests, void* buffer, int bufferBytes, int unused, PlenkFile::StreamParseFunc parse,
                          void* parseContext, int unused2);
    // Null when the tap count is below 1, the platform refuses the stream
    // or memory runs out; nothing is left behind.
    static MainStream* CreateEx(int requests, int filters, int taps, void* buffer, int bufferBytes, int unused,
                                PlenkFile::StreamParseFunc parse, void* parseContext, int unused2);

    virtual void Destroy();
    virtual void SetFilter(PlenkFile::StreamFilterFunc filter, void* context);
    virtual Stream* CreateTap();
    virtual ~Stream() = default;

    // The request id, or 0 when nothing was queued. The platform reads
    // signed 32-bit offsets: an offset past 2 GiB - 1 (or negative) is
    // refused with a report, rather than read from its low 32 bits, which
    // would stream other bytes of the file (4 GiB + 16 read at 16).
    int QueueFile(const char* path, int64_t offset, PlenkFile::StreamParseFunc parse, void* parseContext);
    void CancelRequest(int requestId) { mpPlenkStream->CancelRequest(requestId); }
    void Kill() { mpPlenkStream->Kill(); }
    int Gettable() { return mpPlenkStream->Gettable(); }
    int Gettable(int requestId) { return mpPlenkStream->Gettable(requestId); }
    int GetRequestState(int requestId) { return mpPlenkStream->GetRequestState(requestId); }
    int GetFileSize() { return mpPlenkStream->GetFileSize(); }
    int GetState() { return mpPlenkStream->GetState(); }
    ChunkInfo* GetChunk() { return mpPlenkStream->GetChunk(); }
    void ReleaseChunk(ChunkInfo* chunk) { mpPlenkStream->ReleaseChunk(chunk); }
    // Nothing to close on this console: the platform opens per request.
    void CloseFileHandle() {}

    PlenkFile::Stream* mpPlenkStream = nullptr;
    MainStream* mpParent = nullptr;
    int32_t mTapNum = 0;  // 1-based

protected:
    Stream(PlenkFile::Stream* plenk, MainStream* parent, int32_t tap) : mpPlenkStream(plenk), mpParent(parent), mTapNum(tap) {}
    friend class MainStream;
};

class MainStream : public Stream {
public:
    void Destroy() override;
    void SetFilter(PlenkFile::StreamFilterFunc filter, void* context) override;
    Stream* CreateTap() override;
    ~MainStream() override;

    Stream** mpStreamTaps = nullptr;  // entry 0: this stream
    int32_t mMaxNumTaps = 0;
    int32_t mMaxNumFilters = 0;
    int32_t mNumTaps = 1;
    int32_t mNumFilters = 0;

private:
    MainStream(PlenkFile::Stream* plenk, int32_t taps, int32_t filters)
        : Stream(plenk, nullptr, 1), mMaxNumTaps(taps), mMaxNumFilters(filters)
    {
    }
    friend class Stream;
};

}}}  // namespace qv::core::filesys
