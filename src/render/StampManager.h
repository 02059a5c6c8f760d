// The stamp manager: queued requests to compose up to sixteen textured layers
// into the frame buffer and capture the result into an output texture
// (compressed to DXT1 when the output is). The queue is drawn once a frame in
// the stamping view, while loading or in the front end.
#pragma once

#include "render/CaptureBuffer.h"

struct TextureInfo;

enum {
    STAMPCHUNK_WRITE_COLOUR = 0x01,
    STAMPCHUNK_WRITE_ALPHA = 0x02,
    STAMPCHUNK_MULTIPLY = 0x04,
    STAMPCHUNK_ADDITIVE = 0x08,
    STAMPCHUNK_ALPHA_FROM_GREEN = 0x10,
    STAMPCHUNK_GRADIENT = 0x20,
    STAMPCHUNK_GRADIENT_MULTIPLY = 0x40,
    STAMPCHUNK_WRITE_DEST_ALPHA = 0x80,
};

// One layer of a stamp; flags 0 or no texture skip it.
struct eStampChunk {
    unsigned char mFlags = 0;
    unsigned int mColor = 0xFFFFFFFFu;
    TextureInfo* mTextureInfo = nullptr;
    TextureInfo* mGradientMap = nullptr;
};

// One stamp request: its layers in drawing order and where the result goes.
struct eStampDef {
    static constexpr int kNumChunks = 16;
    eStampChunk mStampChunkArray[kNumChunks];
    TextureInfo* mOutputTexture = nullptr;  // null: the result stays in the capture buffer
    int mBoxFiltering = 0;
    void (*mCallback)(void*) = nullptr;
    void* mCallbackParam = nullptr;
};

// The polygon renderer's drawing mode of a chunk's flags.
int eStampChunkMode(unsigned char flags);

class eStampManager {
public:
    static constexpr int MAX_STAMP_BUFFER = 48;
    static constexpr int kStampingMapSize = 512;

    eStampManager();
    eStampManager(const eStampManager&) = delete;
    eStampManager& operator=(const eStampManager&) = delete;

    // Queues a copy of the request; a full queue drops it.
    void AddStamp(const eStampDef& stamp);
    // Draws every queued stamp, then empties the queue.
    void RenderAll();
    // The capture buffer, set up on first use: the memory manager is not up
    // yet when the manager is constructed.
    cCaptureBuffer& StampingMap();

    eStampDef mStampBuffer[MAX_STAMP_BUFFER];
    cCaptureBuffer mStampingMap;
    int mNbStamp = 0;

private:
    void Render(const eStampDef& stamp);
    void CopyToOutput(TextureInfo* pOutputTexture, TextureInfo* pCaptureTexture);
};

extern eStampManager TheStampManager;
eStampManager* eGetStampManager();
void eRenderStamps();
