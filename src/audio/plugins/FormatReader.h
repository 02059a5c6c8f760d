// One request's view of its file's format: identified from the first bytes
// through the format registry, it cuts the stream into chunks (it is the
// stream's parse callback) and reads each chunk's encoded data and the
// file's header information.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/plugins/GenericFormatRegistry.h"
#include "platform/stream/PlenkFileStream.h"

namespace qv { namespace core { namespace filesys {
class Stream;
}}}  // namespace qv::core::filesys

namespace qv { namespace audio { namespace core {

class FormatReader {
public:
    static constexpr uint32_t kDefaultChunkSize = 2048;

    void Initialize(GenericFormatRegistry* registry, void* chunkContext, void* dataContext, uint32_t contextSize);
    // Forgets the format and clears both parser contexts for a new request.
    void Reset();
    // Cuts the next chunk off `data`: identifies the format first; data no
    // format accepts is consumed whole once it is as long as the longest
    // identification needs.
    ParseReturnValue ChunkParser(const void* data, uint32_t size, uint32_t* consumed);
    // The stream's parse callback over ChunkParser.
    static PlenkFile::ParseReturnValue StreamParse(void* data, unsigned int bytesAvailable, int requestId,
                                                   void* parseContext, PlenkFile::StreamFilterFunc filter,
                                                   void* filterContext, unsigned int* chunkSizeOut);
    // The encoded data and sample count of one chunk; fills mFileInfo. No
    // data and a zeroed file info without an identified format.
    int ReadChunk(const void* data, uint32_t size, const void** outData, uint32_t* outSize, int32_t* outSamples,
                  uint8_t* outNewStream, uint8_t* outFlag);

    double mStreamFileOffset = 0.0;
    ParseReturnValue (*mpParseChunkFn)(void*, const void*, uint32_t, uint32_t, uint32_t*) = nullptr;
    int (*mpParseDataFn)(void*, const void*, uint32_t, const void**, uint32_t*, int32_t*, uint8_t*, uint8_t*,
                         GenericFileInfo*) = nullptr;
    qv::core::filesys::Stream* mpQvCoreStream = nullptr;
    GenericFormatRegistry* mpFormatRegistry = nullptr;
    void* mpChunkParserContext = nullptr;
    void* mpDataParserContext = nullptr;
    std::atomic<const GenericFormatDesc*> mpFormatDesc{nullptr};
    GenericFileInfo mFileInfo = {};
    uint32_t mParserStateSize = 0;
    uint32_t mPreferredChunkSize = kDefaultChunkSize;
};

}}}  // namespace qv::audio::core
