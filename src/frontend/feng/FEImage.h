// The image objects: plain, vertex-coloured, animated, multi-layer and simple images.
#pragma once

#include "frontend/feng/FEObject.h"

struct TextureInfo;

class FEImage : public FEObject {
public:
    FEImage() : ImageFlags(0), pTextureInfo(nullptr) { Type = FE_Image; }
    FEImage(const FEImage& src, bool reference) : FEObject(src, reference), ImageFlags(src.ImageFlags), pTextureInfo(nullptr) {}
    // Stores the handle and looks its texture up (a placeholder when it is not loaded).
    void setHandle(unsigned long handle) override;
    FEObject* Clone(bool reference) override;
    // The loaded textures changed: the next draw looks the handle up again,
    // so a package pushed before its textures arrived shows them once they do.
    void ForgetTexture() { pTextureInfo = nullptr; }
    // The texture to draw, looked up again when it was forgotten.
    TextureInfo* BoundTexture();

    unsigned long ImageFlags;
    TextureInfo* pTextureInfo;  // the game's texture record; not copied
};

class FEColoredImage : public FEImage {
public:
    FEColoredImage() { Type = FE_ColoredImage; }
    FEColoredImage(const FEColoredImage& src, bool reference) : FEImage(src, reference) {}
    FEObject* Clone(bool reference) override;
};

class FEAnimImage : public FEImage {
public:
    FEAnimImage() { Type = FE_AnimImage; }
    FEAnimImage(const FEAnimImage& src, bool reference) : FEImage(src, reference) {}
    FEObject* Clone(bool reference) override;
};

class FEMultiImage : public FEImage {
public:
    FEMultiImage();
    FEMultiImage(const FEMultiImage& src, bool reference);
    FEObject* Clone(bool reference) override;
    // The handle of extra layer i; 0xFFFFFFFF past the third.
    unsigned long GetTexture(unsigned long i) const { return i < 3 ? hTexture[i] : 0xFFFFFFFFu; }
    // Entry i of the data block's layer coordinates; i past the third is ignored.
    void SetUVs(unsigned long i, FEVector2 topLeft, FEVector2 bottomRight);
    void GetUVs(unsigned long i, FEVector2& topLeft, FEVector2& bottomRight) const;

    unsigned long hTexture[3];
    unsigned long TextureFlags[3];
};

// Derives from FEObject, not FEImage.
class FESimpleImage : public FEObject {
public:
    FESimpleImage() { Type = FE_SimpleImage; }
    FESimpleImage(const FESimpleImage& src, bool reference) : FEObject(src, reference) {}
    FEObject* Clone(bool reference) override;
};

class FEModel : public FEObject {
public:
    FEModel() { Type = FE_Model; }
    FEModel(const FEModel& src, bool reference) : FEObject(src, reference) {}
    FEObject* Clone(bool reference) override;
};

class FEMovie : public FEObject {
public:
    FEMovie() : CurTime(0) { Type = FE_Movie; }
    FEMovie(const FEMovie& src, bool reference) : FEObject(src, reference), CurTime(src.CurTime) {}
    FEObject* Clone(bool reference) override;

    unsigned long CurTime;  // ticks played
};
