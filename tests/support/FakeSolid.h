// Test helper: a solid built in memory for the model submission and the
// world layers: strips in polygon groups, a texture table, optionally a
// light-material table, a box and strip flags. Its display lists are empty.
#pragma once

#include <cstring>
#include <vector>

#include "render/TextureInfo.h"
#include "render/Vantor.h"
#include "render/eModel.h"
#include "render/eSolid.h"
#include "render/eSolidPlat.h"

struct FakeSolid {
    // Polygon groups of that many strips each; every strip names the one
    // texture, by default a blank one of the solid's own.
    explicit FakeSolid(std::vector<unsigned short> groups = {1}, TextureInfo* texture = nullptr)
        : mGroups(groups)
    {
        unsigned int strips = 0;
        for (unsigned short n : mGroups) strips += n;
        mStrips.assign(strips, eStripEntry{});
        std::memset(&mPlat, 0, sizeof(mPlat));
        mPlat.NumStrips = static_cast<u16>(strips);
        mPlat.StripEntryTable = mStrips.data();
        mPlat.PolygroupNum = static_cast<u16>(mGroups.size());
        mPlat.PolygroupSizeDataList = mGroups.data();
        mPlat.StripDataStart = mData;
        mTexture.PlatInfo = &mTexturePlat;
        mTextures[0] = {0x1234u, texture != nullptr ? texture : &mTexture};
        solid.PlatInfo = &mPlat;
        solid.NameHash = 0x5011D;
        std::strcpy(solid.Name, "FAKE_SOLID");
        solid.NumTextureTableEntries = 1;
        solid.pTextureTable = mTextures;
        solid.NumLightMaterials = 0;
        solid.LightMaterialTable = nullptr;
        SetBox(-1.0f, 1.0f);
        model.Solid = &solid;
    }
    FakeSolid(const FakeSolid&) = delete;
    FakeSolid& operator=(const FakeSolid&) = delete;
    ~FakeSolid() { model.Solid = nullptr; }

    void SetBox(float lo, float hi)
    {
        for (int i = 0; i < 3; ++i) {
            solid.AABBMin[i] = lo;
            solid.AABBMax[i] = hi;
            solid.AABBCenter[i] = (lo + hi) / 2.0f;
        }
    }

    std::vector<unsigned short> mGroups;
    std::vector<eStripEntry> mStrips;
    eSolidPlatInfo mPlat;
    alignas(32) unsigned char mData[64] = {};
    TextureInfoPlatInfo mTexturePlat;
    TextureInfo mTexture{};
    eTextureEntry mTextures[1];
    eSolid solid{};
    eModel model;
};
