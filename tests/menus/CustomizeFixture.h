// The global profile's car stable with a custom car "X" and a small catalogue
// of its body-kit pieces, bumpers, exhausts, wheels and world-takeover
// logo and wall among the stable
// fixture's own parts; a garage screen to show cars on; the front end's
// render textures and paints; and a sink that keeps the last reported failure.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "database/carstable/CarStableFixture.h"
#include "main/ResourceFile.h"
#include "main/TimeManager.h"
#include "menus/customize/CarCustomizeManager.h"
#include "menus/customize/ShoppingCart.h"
#include "frontend/FrontendServices.h"
#include "menus/garage/FeGarageMain.h"
#include "support/GarageCars.h"
#include "support/RenderEngineScope.h"

namespace CustomizeFixture {

using CarFixture::Attribute;

class CustomizeTest : public StableFixture::CarStableTest {
protected:
    // The textures of the car's world-takeover logo and wall.
    static constexpr unsigned int kLogoTexture = 0x444u;
    static constexpr unsigned int kWallTexture = 0x555u;

    void SetUp() override
    {
        StableFixture::CarStableTest::SetUp();
        mCars.mInstant = true;

        mCar = Stable().CreateNewCustomCar(StockCar());
        ASSERT_NE(mCar, nullptr);
        mRecord = Stable().GetCustomizationRecordByHandle(mCar->Customization);
        ASSERT_NE(mRecord, nullptr);
        mRecord->mType = 0;
        // The front end's render textures and paints, as the garage has them.
        mRender.emplace();
        Rendering::Engine::get()->initFrontEndRenderTextures();
        ScreenConstructorData screen;
        screen.PackageFilename = "FeGarageMain.fng";
        mGarage.emplace(&screen);
        mSavedSink = bAssertFailFunction;
        bAssertFailFunction = [](const char* text) { LastFailure() = text; };
        LastFailure().clear();
        mSavedFrame = TimeManager::RealTimeElapsed;
    }
    // Body-kit pieces, exhausts, wheels and spoilers of car "X".
    void AddParts(CarDataWriter::PartPack& pack) override
    {
        const Attribute kit3 = Attribute::Int("KITNUMBER", 3);
        AddPart(pack, "X_KIT00_BODY", CARSLOTID_BODY, {Attribute::Int("STOCK", 1)});
        AddPart(pack, "X_KIT03_BODY", CARSLOTID_BODY, {kit3});
        AddPart(pack, "X_KIT00_FRONT_BUMPER", CARSLOTID_FRONT_BUMPER);
        AddPart(pack, "X_KIT00_REAR_BUMPER", CARSLOTID_REAR_BUMPER);
        AddPart(pack, "X_KIT00_SKIRT", CARSLOTID_SKIRT);
        AddPart(pack, "X_KIT03_REAR_BUMPER", CARSLOTID_REAR_BUMPER, {kit3});
        AddPart(pack, "X_KIT03_EXHAUST", CARSLOTID_EXHAUST);
        AddPart(pack, "X_KIT00_EXHAUST", CARSLOTID_EXHAUST);
        AddPart(pack, "RIM", CARSLOTID_FRONT_WHEEL, {Attribute::Int("INNER_RADIUS", 17)});
        for (int inches : {16, 18, 21, 22}) {
            const std::string name = "WHEEL_" + std::to_string(inches) + "_SPOKE";
            AddPart(pack, name.c_str(), CARSLOTID_FRONT_WHEEL, {Attribute::Int("INNER_RADIUS", inches)});
        }
        AddPart(pack, "NAMED_SPOILER", CARSLOTID_SPOILER, {Attribute::UInt("LANGUAGEHASH", 0x1234u)});
        AddPart(pack, "BAD_SPOILER", CARSLOTID_SPOILER, {Attribute::UInt("LANGUAGEHASH", 0xFFFFFFFFu)});
        AddPart(pack, "X_CTK_LOGO", CarCustomizeManager::kCTKLogoSlot, {Attribute::UInt("TEXTURE_NAME", kLogoTexture)});
        AddPart(pack, "X_CTK_WALL", CarCustomizeManager::kCTKWallSlot, {Attribute::UInt("TEXTURE_NAME", kWallTexture)});
    }
    void TearDown() override
    {
        // Texture loads the test started finish, as the next frame would finish them.
        ServiceResourceLoading();
        gCarCustomizeManager.DeActivate();
        gCarCustomizeManager.TuningCar = nullptr;
        gCarCustomizeManager.ThePVehicle = Attrib::Gen::pvehicle();
        gCarCustomizeManager.PreviewRecord.Default();
        CarCustomizeManager::twkDumpPreview = false;
        mGarage.reset();
        GarageCarLoader::Destroy();
        mRender.reset();
        bAssertFailFunction = mSavedSink;
        TimeManager::RealTimeElapsed = mSavedFrame;
        StableFixture::CarStableTest::TearDown();
    }

    static void AddPart(CarDataWriter::PartPack& pack, const char* name, int slot, std::vector<Attribute> more = {})
    {
        pack.AddPart("X", CarFixture::Named(name, slot, 0, std::move(more)));
    }
    static std::string& LastFailure()
    {
        static std::string text;
        return text;
    }
    // The name of the part installed in a slot of a record, "(none)" when empty.
    static std::string Installed(const FECustomizationRecord& record, int slot)
    {
        const DBCarPart* part = record.GetInstalledPart(CarType(0), slot);
        return part != nullptr ? part->GetName() : "(none)";
    }
    // A frame of the given length for the count-downs.
    static void Frame(float seconds) { TimeManager::RealTimeElapsed = Timer(seconds).mOSTime; }

    FECarRecord* mCar = nullptr;
    FECustomizationRecord* mRecord = nullptr;
    // How many cars the garage has shown, once its loader's next tick has
    // brought in what is loading and started what is pending.
    int Shown()
    {
        GarageCarLoader::GetInstance()->Update();
        return mCars.mLoads;
    }

    GarageCars mCars;
    std::optional<FeGarageMain> mGarage;
    std::optional<RenderEngineScope> mRender;
    bAssertFailFunctionType mSavedSink = nullptr;
    s64 mSavedFrame = 0;
};

}  // namespace CustomizeFixture
