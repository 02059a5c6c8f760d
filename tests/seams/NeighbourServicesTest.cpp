// Behaviour of the animation chooser's type names, the HUD, front-end and screen-text stand-ins the kernel and events rely on.
#include <gtest/gtest.h>

#include <cstdlib>

#include "anim/AnimChooser.h"
#include "events/EventSys.h"
#include "frontend/FELocalization.h"
#include "frontend/FEngHud.h"
#include "frontend/FrontendServices.h"

TEST(AnimChooserStandIn, SceneTypeNames)
{
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("Intro"), CAnimChooser::Intro);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("momentdynamic"), CAnimChooser::MomentDynamic);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("FinishCam"), CAnimChooser::FinishCam);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum("Bogus"), CAnimChooser::Unknown);
    EXPECT_EQ(CAnimChooser::eTypeStringToEnum(nullptr), CAnimChooser::Unknown);
}

TEST(HudStandIn, PackagesPerLayoutAndHudWideResets)
{
    EXPECT_STREQ(TheHudResourceManager.GetHudFengName(PHT_STANDARD), "HUD_SingleRace.fng");
    EXPECT_STREQ(TheHudResourceManager.GetHudFengName(PHT_SPLIT2), "HUD_Player2.fng");
    EXPECT_STREQ(TheHudResourceManager.GetHudFengName(PHT_QUAD3), "HUD_QUAD_Player3.fng");

    FEngHud* a = new FEngHud(PHT_SPLIT1, "HUD_Player1.fng", nullptr, 0);
    FEngHud* b = new FEngHud(PHT_SPLIT2, "HUD_Player2.fng", nullptr, 1);
    EXPECT_EQ(IHud::_mTable.size(), 2u);
    FEngHud::ClearHudElements();
    EXPECT_FALSE(a->mHasCountdown);
    EXPECT_FALSE(b->mHasReadyElement);
    a->FadeAll(true);
    FEngHud::ResetHudElements();
    EXPECT_FALSE(a->mFaded);
    a->Release();
    b->Release();
    EXPECT_EQ(IHud::_mTable.size(), 0u) << "a released HUD leaves the list";
}

namespace {
class TestAllocator : public EventSys::IAllocator {
public:
    void* Alloc(unsigned int size, const char*) override
    {
        return size == 0 ? nullptr : std::aligned_alloc(16, (size + 15) & ~15u);
    }
    void Free(void* block, unsigned int, const char*) override { std::free(block); }
};
}  // namespace

TEST(FrontEndStandIn, ChildManagersGoToTheirDeletionEvent)
{
    if (!EventSys::Exists()) {
        static TestAllocator allocator;
        EventSys::InitParameters params;
        params.allocator = &allocator;
        params.event_pool_sizes[0] = 4096;
        params.event_pool_sizes[1] = 4096;
        params.disable_dictionary = true;
        EventSys::Init(&params);
    }
    EventSys::Flush(0);
    static int deleted = 0;
    struct Child : FEStateManager {
        using FEStateManager::FEStateManager;
        ~Child() override { ++deleted; }
    };
    FEStateManager parent(nullptr);
    parent.mChild = new Child(&parent);
    parent.DeleteChildManagers();
    EXPECT_EQ(parent.mChild, nullptr);
    EXPECT_EQ(deleted, 0) << "not while its own code may run";
    EXPECT_EQ(EventSys::Flush(0), 1) << "one EDeleteChildManager in queue 0";
    EXPECT_EQ(deleted, 1);
}
