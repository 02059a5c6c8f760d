// The renderer's stamp manager: composites queued by the car skin code, each a
// list of textured full-target passes captured into an output texture.
// Interim: until the stamp pass is built nothing is drawn; AddStamp keeps a
// copy of each definition in queue order and runs its callback at once, as
// the pass would after capturing it, and the gradient texture keeps the two
// colours it was given. The frame's stamp pass only empties the count of
// stamps waiting.
#pragma once

#include <vector>

struct TextureInfo;

enum {
    STAMPCHUNK_WRITE_COLOUR = 0x01,
    STAMPCHUNK_WRITE_ALPHA = 0x02,
    STAMPCHUNK_WRITE_DEST_ALPHA = 0x80,
};

struct eStampChunk {
    unsigned char mFlags = 0;  // 0: no pass
    unsigned int mColor = 0xFFFFFFFFu;
    TextureInfo* mTextureInfo = nullptr;  // a chunk without a source is skipped
    TextureInfo* mGradientMap = nullptr;
};

struct eStampDef {
    static constexpr int kNumChunks = 16;
    eStampChunk mChunks[kNumChunks];
    TextureInfo* mOutputTexture = nullptr;
    int mBoxFiltering = 0;
    void (*mCallback)(void*) = nullptr;
    void* mCallbackParam = nullptr;
};

void AddStamp(const eStampDef& def);
// Interim: the definitions queued so far, oldest first; tests clear it.
std::vector<eStampDef>& StampQueueInterim();

// Interim: the gradient's end colours, kept on the side of its texture.
void UpdateGradientTexture(TextureInfo* gradient, unsigned int colour0, unsigned int colour1);
bool GetGradientColoursInterim(const TextureInfo* gradient, unsigned int* colour0, unsigned int* colour1);

class eStampManager {
public:
    // Draws every queued stamp, then empties the queue.
    void RenderAll() { mNbStamp = 0; }
    int mNbStamp = 0;
};

extern eStampManager TheStampManager;
eStampManager* eGetStampManager();
void eRenderStamps();
