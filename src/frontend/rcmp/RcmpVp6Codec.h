// The VP6 codec of the movie package: reads the header chunk, pools the
// pictures, skips to key frames when playback lags and decodes chunks.
#pragma once

#include "core/qx/QxAllocator.h"
#include "frontend/rcmp/RcmpCodec.h"
#include "frontend/rcmp/Vp6Kit.h"

namespace RCMP {

struct VP6_FRAME : FRAME {
    VP6_FRAME(int width, int height);
    ~VP6_FRAME();
    VP6_FRAME* m_Next;  // list node
    int m_ReferenceCount;
};

class VP6_CODEC_INTERNAL : public CODEC {
public:
    explicit VP6_CODEC_INTERNAL(const VP6_KIT& kit);
    ~VP6_CODEC_INTERNAL() override;
    int Init(DECODER* decoder, CHUNK* chunk) override;
    FRAME* GetFrame(unsigned long frame) override;
    unsigned long GetCurrentFrameNumber() override { return m_CurrentFrameNumber; }
    float GetFrameRate() override { return m_FrameRate; }
    void ReleaseFrame(FRAME* frame) override;

    void* m_pPB_INST;
    int m_Width, m_Height;
    int m_YPlaneSize, m_UVPlaneSize;
    float m_FrameRate;
    int m_FirstTime;  // 1 until the header is read
    unsigned long m_CurrentFrameNumber;
    VP6_FRAME* m_UsedFrames;
    VP6_FRAME* m_FreeFrames;
    DECODER* m_Decoder;
    const VP6_KIT& m_Kit;

private:
    CHUNK* TakeChunk();
    bool ReadHeader();
    VP6_FRAME* GetFrameFromList();
    FRAME* DecodePicture(CHUNK* chunk);
};

// The kit's allocator: counts its use and keeps each block's size before it.
class MyAllocator : public Qx::Allocator::IAllocator {
public:
    void* Alloc(size_t size, const Qx::TagValuePair& tags) override;
    void Free(void* p, size_t size) override;
    int AddRef() override { return ++mRefcount; }
    int Release() override;
    int mRefcount = 1;
    unsigned int mHighWater = 0;
    unsigned int mMemUsage = 0;
    unsigned int mAllocCount = 0;
};
extern MyAllocator myalloc;

// Skips to a key frame so far, and the frame number of the last one (-1: none).
extern int RCMP_global_VP6_skipK;
extern int RCMP_global_VP6_skipK_frameNo;

// Tag of a chunk as a big-endian value.
constexpr unsigned int RcmpTag(char a, char b, char c, char d)
{
    return (static_cast<unsigned int>(static_cast<unsigned char>(a)) << 24) |
           (static_cast<unsigned int>(static_cast<unsigned char>(b)) << 16) |
           (static_cast<unsigned int>(static_cast<unsigned char>(c)) << 8) | static_cast<unsigned char>(d);
}
constexpr unsigned int kTagMVhd = RcmpTag('M', 'V', 'h', 'd');
constexpr unsigned int kTagMV0K = RcmpTag('M', 'V', '0', 'K');
constexpr unsigned int kTagMV0F = RcmpTag('M', 'V', '0', 'F');
constexpr unsigned int kTagMpeg = RcmpTag('m', 'p', 'e', 'g');
unsigned int ChunkTag(const unsigned char* p);

}  // namespace RCMP
