// Tests of how activities and managers are found: the interface singletons
// and the registered lists of vehicle caches and traffic centres.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "sim/interfaces/IGameState.h"
#include "sim/interfaces/INIS.h"
#include "sim/interfaces/ITrafficCenter.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/IVehicleCache.h"
#include "tests/sim/InterfaceStubs.h"

namespace {

// Checks that constructing an implementer of an interface makes it findable through that
// interface's static state, and that destroying it undoes this. CheckSingleton follows one global
// pointer, read through Current, while CheckListOrder compares snapshots of a global table. Both
// are templates, run once per interface with a minimal implementer. The state outlives each test,
// so every check ends by confirming that it is back where it started.
struct GameState : UCOM::Object, IGameState {
    GameState() : UCOM::Object(1), IGameState(this) {}
    bool InChronovel() const override { return false; }
    void RaceReset() override {}
};

struct TrafficMgr : UCOM::Object, ITrafficMgr {
    TrafficMgr() : UCOM::Object(1), ITrafficMgr(this) {}
    void FlushAllTraffic(bool) override {}
    void QuickDespawn(bool) override {}
    UMath::Vector3 GetClosestPos(UMath::Vector3 position) override { return position; }
};

// A cinematic that does nothing; only its presence matters here.
struct Cinematic : UCOM::Object, Stubs::StubNIS {
    Cinematic() : UCOM::Object(1), Stubs::StubNIS(this) {}
};

template <typename I>
I* Current()
{
    return UTL::Collections::Singleton<I>::mInstance;
}

// Each singleton is null until its object exists, names the newest one and is
// null again once it dies.
template <typename I, typename Impl>
void CheckSingleton()
{
    // Needs a program in which no earlier test has left an implementer alive.
    EXPECT_EQ(Current<I>(), nullptr);
    {
        Impl first;
        // The cast matters because the implementer has several bases, so the interface part may
        // lie at another address than the object.
        EXPECT_EQ(Current<I>(), static_cast<I*>(&first));
        I* found = nullptr;
        EXPECT_TRUE(static_cast<I&>(first).QueryInterface(&found));
        EXPECT_EQ(found, static_cast<I*>(&first));
        {
            Impl second;
            EXPECT_EQ(Current<I>(), static_cast<I*>(&second));
        }
        // The first object is still alive here, yet the pointer is null: the death of the newest
        // clears it and does not fall back to an older one.
        EXPECT_EQ(Current<I>(), nullptr);
    }
    EXPECT_EQ(Current<I>(), nullptr);
}

TEST(ManagerInterfaces, SingletonsAreNullWhenAbsent)
{
    CheckSingleton<IGameState, GameState>();
    CheckSingleton<INIS, Cinematic>();
    CheckSingleton<ITrafficMgr, TrafficMgr>();
}

TEST(ManagerInterfaces, CinematicHidesTheUnplugMessageWhileItLives)
{
    const auto& unplug = IUnplugErrorAllowable::_mTable;
    // Taken as a baseline, since other implementers may already be listed.
    const unsigned int before = unplug.size();
    {
        Cinematic cinematic;
        ASSERT_EQ(unplug.size(), before + 1);
        // New entries join at the end, so the last slot is the cinematic's. The assertion above
        // stops the test before a wrong slot is read.
        IUnplugErrorAllowable* entry = unplug[unplug.size() - 1];
        EXPECT_EQ(entry, static_cast<IUnplugErrorAllowable*>(&cinematic));
        EXPECT_FALSE(entry->IsUnplugMessageAllowed());
    }
    EXPECT_EQ(unplug.size(), before);
}

struct Cache : UCOM::Object, IVehicleCache {
    Cache() : UCOM::Object(1), IVehicleCache(this) {}
    const char* GetCacheName() const override { return "Cache"; }
    eVehicleCacheResult OnQueryVehicleCache(const IVehicle*, const IVehicleCache*) const override
    {
        return VCR_DONTCARE;
    }
    void OnRemovedVehicleCache(IVehicle*) override {}
};

// Has no UCOM::Object base, unlike the others; constructing the interface alone is enough to be
// listed.
struct Centre : ITrafficCenter {
    bool GetTrafficBasis(UMath::Matrix4&, UMath::Vector3&) override { return false; }
};

// Four implementers join in order after those already listed (the gameplay
// manager is a vehicle cache from start-up on); removing any one leaves the
// others in order.
template <typename I, typename Impl>
void CheckListOrder()
{
    const std::vector<I*> before(I::_mTable.begin(), I::_mTable.end());
    for (int removed = 0; removed < 4; ++removed) {
        SCOPED_TRACE(removed);
        std::vector<Impl*> made;
        // Made on the heap so that any one of the four can die first; automatic objects would die
        // only in reverse order.
        for (int i = 0; i < 4; ++i) made.push_back(new Impl);
        std::vector<I*> expected = before;
        expected.insert(expected.end(), made.begin(), made.end());
        ASSERT_EQ(std::vector<I*>(I::_mTable.begin(), I::_mTable.end()), expected);

        delete made[removed];
        // Skips the entries that were there before: with one earlier entry and removed = 2, index
        // 3 is erased.
        expected.erase(expected.begin() + static_cast<long>(before.size()) + removed);
        EXPECT_EQ(std::vector<I*>(I::_mTable.begin(), I::_mTable.end()), expected);
        for (int i = 0; i < 4; ++i) {
            // The removed one is already deleted, so it is passed over to avoid deleting it twice.
            if (i != removed) delete made[i];
        }
        EXPECT_EQ(std::vector<I*>(I::_mTable.begin(), I::_mTable.end()), before);
    }
}

TEST(ManagerInterfaces, DestroyedImplementersLeaveTheirListsInOrder)
{
    CheckListOrder<IVehicleCache, Cache>();
    CheckListOrder<ITrafficCenter, Centre>();
}

TEST(ManagerInterfaces, VehicleCacheResultsAndListCapacities)
{
    EXPECT_EQ(VCR_WANT, 0);
    EXPECT_EQ(VCR_DONTCARE, 1);
    EXPECT_EQ(IVehicleCache::_mTable.GetMaxCapacity(), 24ul);
    // CheckListOrder adds four centres at a time, so a capacity of 8 leaves it room only while at
    // most four others are listed.
    EXPECT_EQ(ITrafficCenter::_mTable.GetMaxCapacity(), 8ul);
}

}  // namespace
