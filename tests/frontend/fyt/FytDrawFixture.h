// Drawing vector UI shapes as the front end draws them: the render layers
// started, shape files made by our writer and relocated, shapes built from
// them as the asset package builds them, and the packets their draws record.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <string>
#include <vector>

#include "frontend/fyt/FytAssetPackage.h"
#include "frontend/fyt/FytGeoFile.h"
#include "frontend/fyt/FytGeometry.h"
#include "frontend/fyt/FytRendering.h"
#include "fyt/fytaux/BaseRenderParams.h"
#include "fyt/render/FytMath.h"
#include "lib/FytGeoWriter.h"
#include "render/TextureInfo.h"
#include "render/TexturePack.h"
#include "render/Vantor.h"
#include "render/layers/LayerManager.h"
#include "render/layers/LayersFrontEnd.h"
#include "render/layers/PacketDisplayList.h"
#include "support/DisplayListPoolScope.h"
#include "support/LayerScope.h"

inline FytGeoSourceElement FytDrawElement(int32_t type, std::vector<float> vertices, uint32_t id = 0)
{
    FytGeoSourceElement e;
    e.renderType = type;
    e.vertices = std::move(vertices);
    e.id = id;
    return e;
}

struct FytDrawFixture : ::testing::Test {
    FytDrawFixture()
    {
        Rendering::LayerManager::init();
        Rendering::LayerManager::update();
        transform.vColorMul4.mnVal = 0xFFFFFFFFu;
        transform.vColorAdd4.mnVal = 0;
        FytMath::MatMakeIdentity(&transform.Pos44);
    }
    DisplayListPoolScope displayLists{0x10000};
    ~FytDrawFixture() override
    {
        for (unsigned int hash : textures) eRemoveOtherVantorTexture(hash);
    }
    // A texture of that name for the test's life.
    TextureInfo* Texture(const char* name, short width, short height)
    {
        TextureInfo& t = owned.emplace_back();
        std::memset(&t, 0, sizeof(t));
        t.NameHash = bStringHashUpper(name);
        t.Width = width;
        t.Height = height;
        eAddOtherVantorTexture(t.NameHash, &t);
        textures.push_back(t.NameHash);
        return &t;
    }
    // The shape of that id from a writer-made file, built for the screen.
    FytShape* Shape(const std::vector<FytGeoSourceShape>& shapes, int id, const char* screen = "main")
    {
        const std::vector<uint8_t> bytes = FytWriteGeo(shapes);
        std::vector<uint32_t>& words = files.emplace_back((bytes.size() + 3) / 4, 0);
        std::memcpy(words.data(), bytes.data(), bytes.size());
        const char* reason = nullptr;
        EXPECT_TRUE(FytGeoRelocate(words.data(), bytes.size(), &reason)) << reason;
        const tFytGeoFileShape* record = FytGeoFindShape(reinterpret_cast<const tFytGeoFile*>(words.data()), id);
        return record != nullptr ? new FytShape(record, screen) : nullptr;
    }
    // The geometry the runtime would hold for that shape (it takes the shape).
    FytGeometry Geometry(FytShape* shape) { return FytGeometry(new FytAsset(16, shape, 1, nullptr, shape != nullptr)); }
    Qx::fytaux::runtime::BaseRenderParams Params() { return Qx::fytaux::runtime::BaseRenderParams(&transform); }
    static Rendering::LayerFyt* Layer()
    {
        return Rendering::LayerManager::get<Rendering::LayerFyt>(Rendering::LAYER_FYT);
    }
    static unsigned int Packets() { return Layer()->packetCount(0); }

    LayerScope scope;
    FytMath::ClipTransform_t transform{};
    std::vector<std::vector<uint32_t>> files;
    std::deque<TextureInfo> owned;
    std::vector<unsigned int> textures;
};
