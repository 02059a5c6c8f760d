// The formats the generic player can play: one registry per audio system,
// shared as the system object 'GFr0', listing each format's identify,
// chunk-parser and data-parser functions.
#pragma once

#include <atomic>
#include <cstdint>

#include "audio/core/Guid.h"

namespace qv { namespace audio { namespace core {

class System;

enum ParseReturnValue : uint32_t {
    PARSE_RETURN_MORE_DATA_NEEDED = 0,
    PARSE_RETURN_CHUNK = 1,
    PARSE_RETURN_CHUNK_END_REQ = 2,
};

struct GenericFileInfo {
    float sampleRate;
    uint32_t decoderGuid;  // 0 until the header is parsed
    uint32_t numChannels;
    int32_t numSamples;  // -1: length not given
};

struct GenericFormatDesc {
    GenericFormatDesc* pNext;
    // 0 when the data is of this format.
    int (*pIdentifyFn)(const void* data, uint32_t size);
    ParseReturnValue (*pChunkParserFn)(void* context, const void* data, uint32_t size, uint32_t preferredChunkSize,
                                       uint32_t* consumed);
    int (*pDataParserFn)(void* context, const void* data, uint32_t size, const void** outData, uint32_t* outSize,
                         int32_t* outSamples, uint8_t* outNewStream, uint8_t* outFlag, GenericFileInfo* outInfo);
    uint32_t guid;
    uint32_t maxIdSize;
    uint32_t parserStateSize;
};

class GenericFormatRegistry {
public:
    static constexpr uint32_t kObjectGuid = MakeGuid("GFr0");

    // The system's registry, made and registered as a system object on
    // first use; null when its memory cannot be had.
    static GenericFormatRegistry* GetInstance(System* system);
    // Appends a copy of `desc` and raises the identify and parser-context
    // sizes to its own. Only before any player exists (players size their
    // parser contexts at creation); 0 then, or when memory runs out.
    int RegisterFormat(const GenericFormatDesc& desc);
    // The first format whose identify function accepts the data, or null.
    const GenericFormatDesc* Identify(const void* data, uint32_t size) const;

    System* mpSystem = nullptr;
    GenericFormatDesc* mpFormatList = nullptr;
    uint32_t mMaxIdentifySize = 0;
    uint32_t mMaxParserContextSize = 0;
    std::atomic<int> mInUseFlag{0};  // set by the first player made
};

}}}  // namespace qv::audio::core
