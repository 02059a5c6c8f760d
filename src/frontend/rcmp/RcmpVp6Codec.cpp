/*
 * Turns a movie's chunks into displayable frames through the decoder functions of a VP6_KIT. Init
 * must come first, as it sets the decoder that chunks are taken from. The first GetFrame reads the
 * header, which fixes the picture size, fills the free list and starts the kit's decoder; later
 * calls compare the requested number with the chunks taken so far and may discard some before
 * decoding one. Frames move from the free list to the used list and come back through
 * ReleaseFrame.
 */
#include "frontend/rcmp/RcmpVp6Codec.h"

#include <initializer_list>

#include "frontend/plenk/PlenkShape.h"
#include "frontend/rcmp/RcmpSystem.h"
#include "platform/PlenkAbort.h"

namespace RCMP {

int RCMP_global_VP6_skipK = 0;
int RCMP_global_VP6_skipK_frameNo = -1;
MyAllocator myalloc;

namespace {


// The header fields read, as offsets from the chunk start.
constexpr unsigned int kHeaderCodec = 8, kHeaderWidth = 12, kHeaderHeight = 14, kHeaderRate = 24,
                       kHeaderScale = 28, kHeaderSize = 30;
// Farther behind than this, playback jumps to the next key frame.
constexpr long kMaxFramesToCatchUp = 16;

// Works from the highest byte down: the bytes 80 02 give 2 << 8 | 0x80, which is 640.
unsigned int Le(const unsigned char* p, int bytes)
{
    unsigned int v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | p[i];
    return v;
}

bool IsFrameChunk(const CHUNK* chunk)
{
    const unsigned int tag = ChunkTag(chunk->m_DataToDecode);
    return tag == kTagMV0F || tag == kTagMV0K;
}

}  // namespace

unsigned int ChunkTag(const unsigned char* p)
{
    return RcmpTag(static_cast<char>(p[0]), static_cast<char>(p[1]), static_cast<char>(p[2]), static_cast<char>(p[3]));
}

VP6_FRAME::VP6_FRAME(int width, int height) : m_Next(nullptr), m_ReferenceCount(0)
{
    m_FrameType = FRAME_VP6;
    m_dispWidth = static_cast<float>(width);
    m_dispHeight = static_cast<float>(height);
    m_dropFrameFlag = false;
    PlenkShape::CreateStruct request;
    request.mShapeElements = PlenkShape::kElementTexture;
    request.mTextureType = PlenkShape::GSH_YV12;
    request.mWidth = width;
    request.mHeight = height;
    request.mTextureSharedData = 1;  // the planes are the decoder's
    m_Shp = PlenkShape::Shape::Create(request, 0);
}

VP6_FRAME::~VP6_FRAME() { PlenkShape::ShapeElement::Destroy(m_Shp); }

VP6_CODEC_INTERNAL::VP6_CODEC_INTERNAL(const VP6_KIT& kit)
    : m_pPB_INST(nullptr), m_Width(0), m_Height(0), m_YPlaneSize(0), m_UVPlaneSize(0), m_FrameRate(0.0f),
      m_FirstTime(1), m_CurrentFrameNumber(0), m_UsedFrames(nullptr), m_FreeFrames(nullptr), m_Decoder(nullptr),
      m_Kit(kit)
{
    // The skip counters are globals shared by all codecs, so creating a codec restarts them.
    RCMP_global_VP6_skipK = 0;
    RCMP_global_VP6_skipK_frameNo = -1;
    m_Kit.VPInitLibrary();
}

VP6_CODEC_INTERNAL::~VP6_CODEC_INTERNAL()
{
    // Frames a caller still holds are deleted as well, so none may be used after the codec. They
    // go before StopDecoder because their shapes refer to the decoder's planes.
    for (VP6_FRAME* list : {m_UsedFrames, m_FreeFrames}) {
        while (list != nullptr) {
            VP6_FRAME* next = list->m_Next;
            Delete(list);
            list = next;
        }
    }
    if (m_pPB_INST != nullptr) m_Kit.StopDecoder(m_pPB_INST);
    m_Kit.VPDeInitLibrary();
}

int VP6_CODEC_INTERNAL::Init(DECODER* decoder, CHUNK*)
{
    m_Decoder = decoder;
    m_CurrentFrameNumber = 0;
    return 2;
}

// Counts each chunk received, the header included: after the header the number is 1, after the
// first picture 2.
CHUNK* VP6_CODEC_INTERNAL::TakeChunk()
{
    CHUNK* chunk = m_Decoder->GetChunk();
    if (chunk != nullptr) ++m_CurrentFrameNumber;
    return chunk;
}

bool VP6_CODEC_INTERNAL::ReadHeader()
{
    CHUNK* head = TakeChunk();
    if (head == nullptr) return false;
    const unsigned char* p = head->m_DataToDecode;
    // A header too short for its fields gives no pictures.
    const bool whole = head->m_DataToDecodeSize >= kHeaderSize;
    if (whole) {
        m_Width = static_cast<int>(Le(p + kHeaderWidth, 2));
        m_Height = static_cast<int>(Le(p + kHeaderHeight, 2));
        const unsigned int rate = Le(p + kHeaderRate, 4), scale = Le(p + kHeaderScale, 2);
        // A rate of 30000 with a scale of 1001 gives about 29.97; a zero scale gives 0 instead of
        // a division by zero.
        m_FrameRate = scale == 0 ? 0.0f : static_cast<float>(rate) / static_cast<float>(scale);
    }
    m_Decoder->ReleaseChunk(head);
    if (!whole || m_Width == 0 || m_Height == 0) return false;
    m_YPlaneSize = m_Width * m_Height;
    m_UVPlaneSize = m_YPlaneSize / 4;
    // Makes one frame more than the caller may hold, so that one is left to decode into: a limit
    // of 2 makes 3. If memory runs out, the pool is simply shorter.
    for (unsigned long i = 0; i <= m_Decoder->m_IData.m_MaxFramesOutstanding; ++i) {
        VP6_FRAME* frame = New<VP6_FRAME>(m_Width, m_Height);
        if (frame == nullptr) break;
        frame->m_Next = m_FreeFrames;
        m_FreeFrames = frame;
    }
    // A null instance does not fail the header; DecodePicture then returns frames without
    // decoding.
    m_pPB_INST = m_Kit.StartDecoder(m_Width, m_Height);
    if (m_pPB_INST != nullptr) m_Kit.SetPbParam(m_pPB_INST, 0, 0);
    m_FirstTime = 0;
    return true;
}

FRAME* VP6_CODEC_INTERNAL::GetFrame(unsigned long n)
{
    CHUNK* chunk = nullptr;
    if (m_FirstTime != 0) {
        if (!ReadHeader()) return nullptr;
        chunk = TakeChunk();
    } else {
        chunk = TakeChunk();
        // The unsigned difference is read as signed, so a codec that is ahead gets a negative
        // value and neither branch runs: n = 5 with 7 chunks taken gives -2.
        const long behind = static_cast<long>(n - m_CurrentFrameNumber);
        if (behind > kMaxFramesToCatchUp) {
            ++RCMP_global_VP6_skipK;
            RCMP_global_VP6_skipK_frameNo = static_cast<int>(m_CurrentFrameNumber);
            // Pictures between key frames build on earlier ones, so a jump can only land on a key
            // frame. For n = 40 with 20 chunks taken, behind is 20 and chunks are released unseen
            // until one is found, which may lie beyond n, or until the data ends.
            while (chunk != nullptr && ChunkTag(chunk->m_DataToDecode) != kTagMV0K) {
                m_Decoder->ReleaseChunk(chunk);
                chunk = TakeChunk();
            }
        } else if (behind >= 1 && chunk != nullptr && IsFrameChunk(chunk)) {
            // One frame decoded only to keep the decoder's references right.
            if (chunk->m_DataToDecodeSize > kRcmpChunkHeader && m_pPB_INST != nullptr) {
                // A lag of 1 to 16 is worked off by one extra chunk a call, so it shrinks
                // gradually while n rises by one.
                m_Kit.DecodeFrameToYUV(m_pPB_INST, chunk->m_DataToDecode + kRcmpChunkHeader,
                                       chunk->m_DataToDecodeSize - kRcmpChunkHeader, m_Width, m_Height);
            }
            m_Decoder->ReleaseChunk(chunk);
            chunk = TakeChunk();
        }
    }
    if (chunk == nullptr) return nullptr;
    FRAME* picture = DecodePicture(chunk);
    m_Decoder->ReleaseChunk(chunk);
    return picture;
}

VP6_FRAME* VP6_CODEC_INTERNAL::GetFrameFromList()
{
    VP6_FRAME* frame = m_FreeFrames;
    if (frame == nullptr) {
        SYSTEM_abortmessage(
            "VP6_CODEC_INTERNAL::GetFrameFromList() out of frames did you call CODEC::ReleaseFrame( FRAME *Frame )\n");
    }
    m_FreeFrames = frame->m_Next;
    frame->m_Next = m_UsedFrames;
    m_UsedFrames = frame;
    // This one reference belongs to the caller, and ReleaseFrame takes it back.
    frame->m_ReferenceCount = 1;
    return frame;
}

// Takes a frame from the pool even when the chunk is empty or fails to decode, so the caller has
// to release every frame it gets.
FRAME* VP6_CODEC_INTERNAL::DecodePicture(CHUNK* chunk)
{
    VP6_FRAME* frame = GetFrameFromList();
    if (chunk->m_DataToDecodeSize <= kRcmpChunkHeader) {
        frame->m_dropFrameFlag = true;
        return frame;
    }
    frame->m_dropFrameFlag = false;
    if (m_pPB_INST == nullptr ||
        m_Kit.DecodeFrameToYUV(m_pPB_INST, chunk->m_DataToDecode + kRcmpChunkHeader,
                               chunk->m_DataToDecodeSize - kRcmpChunkHeader, m_Width, m_Height) != 0) {
        return frame;
    }
    YUV_BUFFER_CONFIG config = {};
    m_Kit.GetYUVConfig(m_pPB_INST, &config);
    if (frame->m_Shp != nullptr) {
        auto* texture = reinterpret_cast<PlenkShape::TextureElement*>(frame->m_Shp);  // its first element
        // Luminance plus two chroma planes of a quarter its size, borders included: 640 by 480
        // becomes 736 by 576, and 423936 * 3 / 2 is 635904 bytes.
        const int bordered = (m_Width + 2 * kVp6Border) * (m_Height + 2 * kVp6Border) * 3 / 2;
        texture->SetData(config.YBufferStart, bordered);
        texture->mWidth = config.YWidth;
        texture->mHeight = config.YHeight;
    }
    return frame;
}

void VP6_CODEC_INTERNAL::ReleaseFrame(FRAME* frame)
{
    // link addresses the pointer that leads to the frame, so the head and the middle of the list
    // unlink the same way. A null frame, or one not in the used list, changes nothing.
    VP6_FRAME** link = &m_UsedFrames;
    while (*link != nullptr && *link != frame) link = &(*link)->m_Next;
    VP6_FRAME* found = *link;
    if (found == nullptr || --found->m_ReferenceCount > 0) return;
    *link = found->m_Next;
    found->m_Next = m_FreeFrames;
    m_FreeFrames = found;
}

void* MyAllocator::Alloc(size_t size, const Qx::TagValuePair&)
{
    mMemUsage += static_cast<unsigned int>(size);
    if (mMemUsage > mHighWater) mHighWater = mMemUsage;
    ++mAllocCount;
    // The four extra bytes hold the size: a request for 100 allocates 104 and returns the address
    // 4 bytes in.
    auto* block = static_cast<unsigned int*>(RCMP::Alloc("MyAllocator::Alloc", static_cast<unsigned int>(size) + 4, 0, 4));
    if (block == nullptr) return nullptr;
    block[0] = static_cast<unsigned int>(size);
    return block + 1;
}

// Takes the size from the word in front of the block and ignores the caller's, so p must be a
// pointer that Alloc returned.
void MyAllocator::Free(void* p, size_t)
{
    if (p == nullptr) return;
    unsigned int* block = static_cast<unsigned int*>(p) - 1;
    mMemUsage -= block[0];
    RCMP::Free(block);
}

int MyAllocator::Release()
{
    const int count = --mRefcount;
    // The global is never deleted; only a heap copy would go at zero.
    if (count == 0 && this != &myalloc) delete this;
    return count;
}

}  // namespace RCMP
