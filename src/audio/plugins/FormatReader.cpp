// The generic player's format reader.
#include "audio/plugins/FormatReader.h"

#include <cstring>

#include "host/os/OSInterrupt.h"

namespace qv { namespace audio { namespace core {

// Follows one request's file from its first bytes to its encoded data. Initialize ties the reader
// to a registry and two parser contexts that it uses but does not own, and must come before
// anything else. The stream then calls StreamParse, which identifies the format once enough data
// is there and cuts chunks with it; ReadChunk later takes the format published that way and parses
// the chunks. Reset returns the reader to the unidentified state, so it can serve the next
// request.
void FormatReader::Initialize(GenericFormatRegistry* registry, void* chunkContext, void* dataContext,
                              uint32_t contextSize)
{
    mpFormatRegistry = registry;
    mpChunkParserContext = chunkContext;
    mpDataParserContext = dataContext;
    mParserStateSize = contextSize;
    Reset();
}

// Leaves the registry, the contexts and the stream pointer in place; the player sets the stream
// pointer itself.
void FormatReader::Reset()
{
    mStreamFileOffset = 0.0;
    mpParseChunkFn = nullptr;
    mpParseDataFn = nullptr;
    // The process side may be reading the format of the slot's old request.
    const BOOL level = OSDisableInterrupts();
    mpFormatDesc.store(nullptr);
    OSRestoreInterrupts(level);
    // The -1 marks a length not given yet, which is different from a known length of 0.
    mFileInfo = {0.0f, 0, 0, -1};
    mPreferredChunkSize = kDefaultChunkSize;
    if (mParserStateSize) {
        std::memset(mpChunkParserContext, 0, mParserStateSize);
        std::memset(mpDataParserContext, 0, mParserStateSize);
    }
}

ParseReturnValue FormatReader::ChunkParser(const void* data, uint32_t size, uint32_t* consumed)
{
    *consumed = 0;
    if (!mpParseChunkFn) {
        const GenericFormatDesc* format = mpFormatRegistry->Identify(data, size);
        if (!format) {
            // While the data is shorter than the longest identification needs, a refusal is not
            // final. If that length is 64, a refusal at 40 bytes asks for more, and one at 64
            // gives the data up.
            if (size < mpFormatRegistry->mMaxIdentifySize) return PARSE_RETURN_MORE_DATA_NEEDED;
            *consumed = size;
            return PARSE_RETURN_CHUNK_END_REQ;
        }
        const BOOL level = OSDisableInterrupts();
        mpFormatDesc.store(format);
        OSRestoreInterrupts(level);
        mpParseChunkFn = format->pChunkParserFn;
        if (!mpParseChunkFn) {
            // A format that cannot cut its data takes it as one chunk.
            *consumed = size;
            return PARSE_RETURN_CHUNK_END_REQ;
        }
    }
    // Starts at 0 for parsers that take nothing, and is cut to size below so the stream is never
    // told to move past the data it offered.
    uint32_t taken = 0;
    const ParseReturnValue result = mpParseChunkFn(mpChunkParserContext, data, size, mPreferredChunkSize, &taken);
    *consumed = taken < size ? taken : size;
    return result;
}

PlenkFile::ParseReturnValue FormatReader::StreamParse(void* data, unsigned int bytesAvailable, int, void* parseContext,
                                                      PlenkFile::StreamFilterFunc, void*, unsigned int* chunkSizeOut)
{
    uint32_t consumed = 0;
    const ParseReturnValue r = static_cast<FormatReader*>(parseContext)->ChunkParser(data, bytesAvailable, &consumed);
    *chunkSizeOut = consumed;
    // The value is carried over by number, so the two enums must keep matching values.
    return PlenkFile::ParseReturnValue(r);
}

int FormatReader::ReadChunk(const void* data, uint32_t size, const void** outData, uint32_t* outSize,
                            int32_t* outSamples, uint8_t* outNewStream, uint8_t* outFlag)
{
    *outData = nullptr;
    *outSize = 0;
    *outSamples = 0;
    *outNewStream = 0;
    *outFlag = 0;
    // Looked up on first use and then kept until Reset. While no format is published it stays
    // null, and the next call looks again.
    if (!mpParseDataFn) {
        const GenericFormatDesc* format = mpFormatDesc.load();
        mpParseDataFn = format ? format->pDataParserFn : nullptr;
    }
    if (!mpParseDataFn) {
        // Zeroes the sample count too, so the -1 from Reset does not remain.
        mFileInfo = {};
        return 0;
    }
    return mpParseDataFn(mpDataParserContext, data, size, outData, outSize, outSamples, outNewStream, outFlag,
                         &mFileInfo);
}

}}}  // namespace qv::audio::core
