/*
 * Feeds chunks from the caller's data functions to one codec and forwards the frame calls to it.
 * GetFrame pulls a first chunk and parks it in m_FirstChunk; ChooseCodec must have run during that
 * read, or there is no codec to ask and the result is null. The codec then calls back into
 * GetChunk and receives the parked chunk before any new one.
 */
#include "frontend/rcmp/RcmpCodec.h"

#include "frontend/rcmp/RcmpSystem.h"
#include "frontend/rcmp/RcmpVp6Codec.h"

namespace RCMP {

CODEC* (*DECODER::sCodecFactoryHook)() = nullptr;

DECODER::DECODER(const CODEC_IDATA& idata) : m_FirstChunk(nullptr), m_IData(idata), m_codec(nullptr) {}

DECODER::~DECODER()
{
    if (m_FirstChunk != nullptr) ReleaseChunk(m_FirstChunk);
    FreeChosenCodec();
}

FRAME* DECODER::GetFrame(unsigned long n)
{
    // The first fetch reads up to the header chunk, where the codec is chosen.
    if (m_codec == nullptr && m_FirstChunk == nullptr) m_FirstChunk = GetChunk();
    return m_codec != nullptr ? m_codec->GetFrame(n) : nullptr;
}

CHUNK* DECODER::GetChunk()
{
    // Clearing the field hands the release over to the caller, so the destructor cannot release
    // the same chunk again.
    if (m_FirstChunk != nullptr) {
        CHUNK* chunk = m_FirstChunk;
        m_FirstChunk = nullptr;
        return chunk;
    }
    CHUNK* chunk = nullptr;
    if (!m_IData.m_GetDataFunc(this, m_IData.m_Streamer, &chunk)) return nullptr;
    return chunk;
}

void DECODER::ReleaseChunk(CHUNK* chunk)
{
    if (chunk != nullptr) m_IData.m_ReleaseDataFunc(this, m_IData.m_Streamer, chunk);
}

float DECODER::GetFrameRate() { return m_codec != nullptr ? m_codec->GetFrameRate() : 0.0f; }

unsigned long DECODER::GetCurrentFrameNumber() { return m_codec != nullptr ? m_codec->GetCurrentFrameNumber() : 0; }

void DECODER::ReleaseFrame(FRAME* frame)
{
    if (m_codec != nullptr && frame != nullptr) m_codec->ReleaseFrame(frame);
}

int DECODER::ChooseCodec(CODEC* codec, CHUNK* chunk)
{
    // From here the decoder owns the codec, whatever Init returns, and FreeChosenCodec deletes it.
    m_codec = codec;
    return codec->Init(this, chunk);
}

void DECODER::FreeChosenCodec()
{
    Delete(m_codec);
    m_codec = nullptr;
}

CODEC* DECODER::CreateCodec()
{
    if (sCodecFactoryHook != nullptr) return sCodecFactoryHook();
    return New<VP6_CODEC_INTERNAL>(Vp6AvcodecKit());
}

}  // namespace RCMP
