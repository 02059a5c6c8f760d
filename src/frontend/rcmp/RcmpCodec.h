// The movie package's decoder side: chunks, pictures, the codec interface and
// the decoder that chooses a codec from the stream's header chunk.
#pragma once

struct STREAMCHUNKHDR;
namespace PlenkShape { struct Shape; }

namespace RCMP {

class DECODER;
struct STREAMER;

// Bytes of a chunk's tag and size.
constexpr unsigned int kRcmpChunkHeader = 8;

struct CHUNK {
    STREAMCHUNKHDR* m_UserChunkData;  // the stream's chunk
    const unsigned char* m_DataToDecode;  // the chunk start, header included
    unsigned int m_DataToDecodeSize;      // the chunk size from its header
};

// Only FRAME_VP6 is produced; the other kinds keep their values.
enum FRAME_TYPE_ENUM { FRAME_MPC = 0, FRAME_MAD = 1, FRAME_PS2_SONY = 2, FRAME_VP6 = 3 };

struct FRAME {
    FRAME_TYPE_ENUM m_FrameType;
    PlenkShape::Shape* m_Shp;  // the picture
    float m_dispWidth, m_dispHeight;
    bool m_dropFrameFlag;  // the previous picture is repeated
};

struct CODEC_IDATA {
    STREAMER* m_Streamer;
    bool (*m_GetDataFunc)(DECODER*, STREAMER*, CHUNK**);
    void (*m_ReleaseDataFunc)(DECODER*, STREAMER*, CHUNK*);
    unsigned long m_MaxFramesOutstanding;
};

class CODEC {
public:
    virtual ~CODEC() {}
    // 2 when the codec accepts the stream whose header chunk this is.
    virtual int Init(DECODER* decoder, CHUNK* chunk) = 0;
    virtual FRAME* GetFrame(unsigned long frame) = 0;
    virtual unsigned long GetCurrentFrameNumber() = 0;
    virtual float GetFrameRate() = 0;
    virtual void ReleaseFrame(FRAME* frame) = 0;
};

class DECODER {
public:
    explicit DECODER(const CODEC_IDATA& idata);
    virtual ~DECODER();

    FRAME* GetFrame(unsigned long n);
    // The held first chunk once, else the stream's next video chunk (null at its end).
    CHUNK* GetChunk();
    void ReleaseChunk(CHUNK* chunk);
    float GetFrameRate();
    unsigned long GetCurrentFrameNumber();
    void ReleaseFrame(FRAME* frame);
    int ChooseCodec(CODEC* codec, CHUNK* chunk);
    void FreeChosenCodec();
    // Makes the codec offered a stream's header chunk.
    CODEC* CreateCodec();

    CHUNK* m_FirstChunk;  // fetched before a codec existed
    CODEC_IDATA m_IData;
    CODEC* m_codec;

    // Tests put their own codec in place of the VP6 one; null: VP6.
    static CODEC* (*sCodecFactoryHook)();
};

}  // namespace RCMP
