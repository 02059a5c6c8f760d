// The pictures of a car: custom body paint, custom logo and preview, one
// table of each in the car stable, each record saved on its own.
#pragma once

#include "database/MemcardSavable.h"

struct TextureInfo;

constexpr int CAR_PAINT_IMAGE_DATA_SIZE = 131072;
constexpr int LOGO_PAINT_IMAGE_DATA_SIZE = 131072;
constexpr int CAR_PREVIEW_IMAGE_DATA_SIZE = 8192;

// A picture buffer kept while anybody requires it.
class FEImageBufferRecord : public IBinaryMemcardSavable {
public:
    static constexpr int kImageSize = 131072;

    ~FEImageBufferRecord() override;
    void Default();
    void SetRequired(bool required);
    // Frees the picture unless somebody requires it.
    void Release();
    // Gives the record a picture (white) when it has none.
    void ValidateBuffers();
    unsigned int GetSizeOfSaveData() override { return kImageSize + kRecordHeaderSize; }
    char* SaveData(char* buffer, char* endOfBuffer) override;
    char* LoadData(char* buffer, char* endOfBuffer) override;
    using IBinaryMemcardSavable::LoadData;

    int mRequired = 0;
    unsigned char* ImageData = nullptr;

protected:
    explicit FEImageBufferRecord(const char* tag) : mTag(tag) {}
    virtual void FillNew() = 0;

private:
    const char* mTag;
};

class FECarPaintRecord : public FEImageBufferRecord {
public:
    FECarPaintRecord() : FEImageBufferRecord("FECarPaintRecord Data") {}
    // A 32-bit texture is compressed into the record; a DXT1 one is copied.
    void SavePaint(TextureInfo* in);
    void LoadPaint(TextureInfo* out);

protected:
    void FillNew() override;
};

class FELogoPaintRecord : public FEImageBufferRecord {
public:
    FELogoPaintRecord() : FEImageBufferRecord("FELogoPaintRecord Data") {}
    // Only 16-bit intensity-alpha textures are taken.
    void SavePaint(TextureInfo* in);
    void LoadPaint(TextureInfo* out);

protected:
    void FillNew() override;
};

// The preview picture lives in the texture "MCUSTOM<index>_preview".
class FECarPreviewRecord : public IBinaryMemcardSavable {
public:
    FECarPreviewRecord() { Release(); }
    void Default() { Release(); }
    void Release() { Texture = nullptr; }
    void ValidateBuffers();
    void SavePreview(TextureInfo* in);
    unsigned int GetSizeOfSaveData() override { return CAR_PREVIEW_IMAGE_DATA_SIZE + kRecordHeaderSize; }
    char* SaveData(char* buffer, char* endOfBuffer) override;
    char* LoadData(char* buffer, char* endOfBuffer) override;
    using IBinaryMemcardSavable::LoadData;

    TextureInfo* Texture = nullptr;
    unsigned char Index = 0;
};
