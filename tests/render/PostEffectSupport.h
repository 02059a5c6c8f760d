// What the post-effect tests share: a plain texture found by name, and the
// track's look bound to a collection of the given fields.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "attrib/VaultTestSupport.h"
#include "core/hash/bStringHash.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/TexturePlatform.h"
#include "render/VisualLook.h"

// An 8 x 8 RGBA8 texture of one colour, found by its name through the
// texture look-up's cache while it lives. Its image is `image`, which must
// be static: the graphics read texture images where the console's memory is.
class NamedTexture {
public:
    using Image = unsigned char[8 * 8 * 4];
    NamedTexture(const char* name, GXColor colour, Image& image)
    {
        // RGBA8 tiles of 4 x 4 texels: 16 (alpha, red) pairs, then 16 (green, blue).
        for (int tile = 0; tile < 4; ++tile)
            for (int i = 0; i < 16; ++i) {
                unsigned char* t = image + 64 * tile;
                t[2 * i] = colour.a, t[2 * i + 1] = colour.r;
                t[32 + 2 * i] = colour.g, t[32 + 2 * i + 1] = colour.b;
            }
        mTexture.Width = mTexture.Height = 8;
        mTexture.NumMipMapLevels = 1;
        mTexture.ImageData = image;
        mTexture.ImageSize = sizeof(Image);
        mTexture.NameHash = bStringHash(name);
        mPlat.Format = GX_TF_RGBA8;
        mTexture.SetPlatInfo(&mPlat);
        mTexture.Init(false);
        mSlot = mTexture.NameHash % 256;
        mSaved = TextureInfoCache[mSlot];
        mSavedSafety = TextureInfoCacheSafety[mSlot];
        TextureInfoCache[mSlot] = &mTexture;
        TextureInfoCacheSafety[mSlot] = mTexture.NameHash;
    }
    ~NamedTexture()
    {
        TextureInfoCache[mSlot] = mSaved;
        TextureInfoCacheSafety[mSlot] = mSavedSafety;
        eClearCachedTextureState();
    }
    NamedTexture(const NamedTexture&) = delete;
    NamedTexture& operator=(const NamedTexture&) = delete;

private:
    TextureInfo mTexture = {};
    TextureInfoPlatInfo mPlat;
    unsigned int mSlot = 0, mSavedSafety = 0;
    TextureInfo* mSaved = nullptr;
};

// The "environment" look of a database of its own, with the fields given as
// JSON members, bound as the track's look while it lives.
class TrackLook {
public:
    explicit TrackLook(const std::string& fields)
    {
        const std::string text = R"({"vaults": [{"name": "db", "database": true, "classes": ["visuallook"],
            "collections": [{"class": "visuallook", "name": "environment", "fields": {)" + fields + "}}]}]}";
        std::string error;
        EXPECT_TRUE(VaultWriter::BuildVaultPackFromJson(text, mPack, error)) << error;
        mDb = LoadAttributeVaultFromPack("LOOKS.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        EXPECT_NE(mDb, nullptr);
        envVisLook = Attrib::Gen::visuallook(Attrib::StringToKey("environment"), 0);
    }
    ~TrackLook()
    {
        envVisLook = Attrib::Gen::visuallook();
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    TrackLook(const TrackLook&) = delete;
    TrackLook& operator=(const TrackLook&) = delete;

private:
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
};
