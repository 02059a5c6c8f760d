// The "FEGarage" script object: the garage's car by handle or name, the
// loading question with and without a garage, and the camera steps.
#include <gtest/gtest.h>

#include "../CustomizeFixture.h"
#include "frontend/FEManager.h"
#include "frontend/GarageCarLoader.h"
#include "menus/cmdtranslators/GarageCmdTranslator.h"
#include "support/FytIntegrationScope.h"

namespace {

using CustomizeFixture::CustomizeTest;
using G = GarageCmdTranslator;

// Every test starts with an open garage, mGarage, and the stock car shown in it. Tests call the
// translator directly or through Call, then look at the effect in the loader or in the garage's
// own fields. Resetting mGarage in the middle of a test gives the case without a garage.
class GarageCmdTranslatorTest : public CustomizeTest {
protected:
    void SetUp() override
    {
        CustomizeTest::SetUp();
        mUi.emplace("fegarage");
        // With a car already showing, a null ride later in a test can only mean that the call
        // unloaded it.
        ShowStockCar();
    }
    void TearDown() override
    {
        mUi.reset();
        CustomizeTest::TearDown();
    }
    void ShowStockCar()
    {
        G::ChangeCar(static_cast<int>(mCar->Handle));
        GarageCarLoader::GetInstance()->Update();  // the fixture's cars load at once
        // A fatal assertion leaves only this function: a test body that calls it goes on, with the
        // failure recorded.
        ASSERT_NE(Loader().GetCurrentRideInfo(), nullptr);
    }
    static GarageCarLoader& Loader() { return *GarageCarLoader::GetInstance(); }
    static std::string Call(const char* method, FytValue* a = nullptr)
    {
        // The argument's presence picks the call, so a null pointer means a method without
        // arguments.
        if (a != nullptr) return FytProbe("invoke1", FytText("FEGarage"), FytText(method), a);
        return FytProbe("invoke0", FytText("FEGarage"), FytText(method));
    }
    static FytValue* Bool(bool b) { return FytValueFactory::CreateBoolean(b); }
    std::optional<FytIntegrationScope> mUi;
};

TEST_F(GarageCmdTranslatorTest, NoCarEmptiesAnOpenGarageOnly)
{
    Call("ChangeCar", FytValueFactory::CreateInteger(-1));
    EXPECT_EQ(Loader().GetCurrentRideInfo(), nullptr);

    // The call above emptied the garage, so a car is needed again before the closed garage can be
    // shown to keep it.
    ShowStockCar();
    mGarage.reset();  // the garage screen closes
    G::ChangeCar(-1);
    EXPECT_NE(Loader().GetCurrentRideInfo(), nullptr) << "nothing without a garage";
    G::ChangeCarByName("");
    G::SetRequireWorld(true);
    EXPECT_NE(Loader().GetCurrentRideInfo(), nullptr);
    EXPECT_TRUE(FEManager::mInstance->mRequireWorld) << "the world switch works without a garage";
}

TEST_F(GarageCmdTranslatorTest, AnEmptyOrUnknownNameUnloadsTheCar)
{
    for (const char* name : {"", "NO_SUCH_CAR"}) {
        SCOPED_TRACE(name);
        // Needed in each round, because the previous name has unloaded the car.
        ShowStockCar();
        Call("ChangeCarByName", FytText(name));
        EXPECT_EQ(Loader().GetCurrentRideInfo(), nullptr);
        // The loader must not be left waiting for a ride that will never come.
        EXPECT_FALSE(Loader().IsLoadingRide);
    }
    ShowStockCar();
    // False is enough to unload the car while the garage is open; without a garage the same method
    // leaves the car alone.
    G::SetRequireWorld(false);
    EXPECT_EQ(Loader().GetCurrentRideInfo(), nullptr) << "the world's needs come first";
}

TEST_F(GarageCmdTranslatorTest, LoadingIsTheGaragesWaitOrTheBodyShopsDelay)
{
    // State 0 counts as loading and state 1 does not.
    mGarage->mCarState = 0;
    EXPECT_EQ(Call("IsCarLoading"), "true");
    mGarage->mCarState = 1;
    EXPECT_FALSE(G::IsCarLoading());

    mGarage.reset();
    gCarCustomizeManager.Activate(mCar);
    // gCarCustomizeManager is global; a fresh timer makes sure that no delay is running before the
    // first check.
    gCarCustomizeManager.mPartLoadDelay = Timer();
    EXPECT_FALSE(G::IsCarLoading());
    gCarCustomizeManager.StartPartLoadDelay();
    EXPECT_TRUE(G::IsCarLoading()) << "no garage, but a part preview is waiting";
    // Ends the wait although the delay was just started, and leaves the global manager inactive
    // for later tests.
    gCarCustomizeManager.DeActivate();
    EXPECT_FALSE(G::IsCarLoading());
}

TEST_F(GarageCmdTranslatorTest, TheCameraStepsWithinItsLevelsAndOnlyWithAGarage)
{
    mGarage->mCameraOrbitLevel = 0;
    // Three steps from level 0 end at 2, so the third finds the top level and changes nothing.
    for (int i = 0; i < 3; ++i) Call("SetCameraVOrbit", Bool(true));
    EXPECT_EQ(mGarage->mCameraOrbitLevel, 2);
    Call("SetBlackCar", Bool(true));
    EXPECT_TRUE(mGarage->mCarShownLocked);
    Call("SetCameraUpdate", Bool(true));
    EXPECT_TRUE(mGarage->mUpdateCameraEnabled);
    Call("ResetCameraPosition", FytValueFactory::CreateInteger(FeGarageMain::eCamera_Paint));
    EXPECT_EQ(mGarage->mCameraMode, FeGarageMain::eCamera_Paint);
    Call("ResetCameraPosition", FytValueFactory::CreateInteger(9));
    EXPECT_EQ(mGarage->mCameraMode, FeGarageMain::eCamera_Paint) << "no such mode";

    mGarage.reset();
    EXPECT_EQ(Call("ResetCameraPosition", FytValueFactory::CreateInteger(0)), "undefined");
    EXPECT_EQ(Call("SetCameraVOrbit", Bool(false)), "undefined");
}

}  // namespace
