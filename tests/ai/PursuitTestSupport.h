// What the pursuit tests share: small cars that can be attached to a pursuit
// (a pursued car with a level record, cops that log what the pursuit asks of
// them), a vault with one pursuit level, and a listener for the pursuit's
// start and end messages.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ai/AIPursuit.h"
#include "ai/AITarget.h"
#include "attrib/VaultTestSupport.h"
#include "attrib/gen/AttribGen.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "events/messages/Messages.h"
#include "lib/VaultWriter.h"
#include "main/AttribVaultLoad.h"
#include "main/Startup.h"
#include "physics/VehicleClass.h"
#include "sim/IAttachable.h"
#include "sim/InterfaceStubs.h"
#include "sim/SimAttachments.h"
#include "sim/interfaces/IPursuitAI.h"
#include "support/SimHost.h"

namespace PursuitTest {

// A car at a place, heading along +z, whose driver has a target and a
// pursuit offset; it can be attached to activities.
struct Car : UCOM::Object,
             Stubs::StubSimable,
             Stubs::StubVehicle,
             Stubs::StubVehicleAI,
             Stubs::StubRigidBody,
             IAttachable {
    Car(const char* name, const UMath::Vector3& at, unsigned int extra = 0)
        : UCOM::Object(5 + extra), StubSimable(this), StubVehicle(this), StubVehicleAI(this), StubRigidBody(this),
          IAttachable(this), mName(name), mPosition(at), mAttachments(this)
    {
        AITarget::Register(this);  // as a vehicle does: only registered cars can be aimed at
    }
    ~Car() override
    {
        AITarget::UnRegister(this);
        mAttachments.DetachAll();
    }

    // Attachments
    bool Attach(UCOM::IUnknown* object) override { return mAttachments.Attach(object); }
    bool Detach(UCOM::IUnknown* object) override { return mAttachments.Detach(object); }
    bool IsAttached(const UCOM::IUnknown* object) const override { return mAttachments.IsAttached(object); }
    void OnAttached(IAttachable*) override {}
    void OnDetached(IAttachable*) override {}
    const Sim::Attachments* GetAttachments() const override { return &mAttachments; }

    // Place and identity
    const UMath::Vector3& GetPosition() const override { return mPosition; }
    ISimable* GetSimable() const override { return const_cast<Car*>(this); }
    ISimable* GetSimable() override { return this; }
    const char* GetVehicleName() const override { return mName.c_str(); }
    const UCrc32& GetVehicleClass() const override { return mClass; }
    bool IsActive() const override { return true; }
    IVehicleAI* GetAIVehiclePtr() const override { return const_cast<Car*>(this); }
    IPlayer* GetPlayer() const override { return mPlayer; }

    // Driver
    AITarget* GetTarget() const override { return const_cast<AITarget*>(&mTarget); }
    bool GetDrivableToTargetPos() const override { return mDrivable; }
    UMath::Vector3& GetPursuitOffset() override { return mPursuitOffset; }
    const UCrc32& GetGoalName() override { return mGoal; }
    AIPursuit* GetPursuit() override { return mPursuit; }
    // As a driver does: the pursuit is attached to the car.
    void AttachPursuit(AIPursuit* pursuit) override
    {
        if (pursuit != nullptr) Attach(static_cast<IAttachable*>(pursuit));
        mPursuit = pursuit;
    }

    std::string mName;
    UMath::Vector3 mPosition;
    UCrc32 mClass = VehicleClass::CAR;
    IPlayer* mPlayer = nullptr;
    AITarget mTarget;
    bool mDrivable = true;
    UMath::Vector3 mPursuitOffset = {0.0f, 0.0f, 0.0f};
    UCrc32 mGoal;
    AIPursuit* mPursuit = nullptr;
    Sim::Attachments mAttachments;
};

// The pursued car: its heat and its pursuit level.
struct Perp : Car, Stubs::StubPerpetrator {
    Perp(const UMath::Vector3& at, const Attrib::Gen::pursuitlevels& level)
        : Car("perp", at, 1), StubPerpetrator(this), mLevel(level)
    {
    }
    float GetHeat() const override { return mHeat; }
    const Attrib::Gen::pursuitlevels& GetPursuitLevelAttrib() override { return mLevel; }
    float mHeat = 0.0f;
    Attrib::Gen::pursuitlevels mLevel;
};

// A police car whose driver keeps what the pursuit sets and counts what it asks.
struct Cop : Car, Stubs::StubPursuitAI {
    Cop(const char* name, const UMath::Vector3& at) : Car(name, at, 1), StubPursuitAI(this) {}

    void StartRoadBlock() override { ++mRoadBlockStarts; }
    void SetInPursuit(bool inPursuit) override { mInPursuit = inPursuit; }
    bool GetInPursuit() override { return mInPursuit; }
    void StartPursuit(AITarget* target, ISimable*, FormationType) override
    {
        mInPursuit = true;
        mPursuitTarget = target;
        ++mPursuitStarts;
        mGoal = UCrc32("AIGoalPursuit");
    }
    void DoInPositionGoal() override { mGoal = mInPositionGoal; }
    void EndPursuit() override
    {
        mInPursuit = false;
        ++mPursuitEnds;
    }
    AITarget* GetPursuitTarget() override { return mPursuitTarget; }
    bool StartSupportGoal() override
    {
        ++mSupportStarts;
        return true;
    }
    void SetInFormation(bool inFormation) override { mInFormation = inFormation; }
    bool GetInFormation() override { return mInFormation; }
    void SetInPosition(bool inPosition) override { mInPosition = inPosition; }
    bool GetInPosition() override { return mInPosition; }
    void SetInPositionGoal(const UCrc32& goal) override { mInPositionGoal = goal; }
    const UCrc32& GetInPositionGoal() const override { return mInPositionGoal; }
    void SetInPositionOffset(const UMath::Vector3& offset) override { mInPositionOffset = offset; }
    const UMath::Vector3& GetInPositionOffset() const override { return mInPositionOffset; }
    const UCrc32& GetSupportGoal() const override { return mSupportGoal; }
    void SetSupportGoal(UCrc32 goal) override { mSupportGoal = goal; }

    bool mInPursuit = false;
    AITarget* mPursuitTarget = nullptr;
    int mPursuitStarts = 0, mPursuitEnds = 0, mSupportStarts = 0, mRoadBlockStarts = 0;
    bool mInFormation = false, mInPosition = false;
    UCrc32 mInPositionGoal;
    UMath::Vector3 mInPositionOffset = {0.0f, 0.0f, 0.0f};
    UCrc32 mSupportGoal;
};

// The local player, driving a car.
struct Player : UCOM::Object, Stubs::StubPlayer {
    explicit Player(ISimable* car) : UCOM::Object(1), Stubs::StubPlayer(this), mCar(car) { AddToList(PLAYER_LOCAL); }
    ISimable* GetSimable() const override { return mCar; }
    ISimable* mCar;
};

// One formation entry of a level: type, seconds, weight.
inline VaultWriter::Element Formation(int type, float seconds, float weight)
{
    const CopFormationRecord record{type, seconds, weight};
    VaultWriter::Element e;
    e.bytes.resize(sizeof(record));
    std::memcpy(e.bytes.data(), &record, sizeof(record));
    return e;
}

// Simulation, event system, a chase, a car to pursue (at the origin, heading
// along +z) and a vault with the pursuit level "level": three
// formation entries (PIT for 6 s, weight 1; BLOCK for 7 s, weight 1;
// SIDERAM for 8 s, weight 2), a 9 s default, spawn intervals of 5 s and 7 s
// and backup at 4 cops. The pursuit's start and end messages are counted.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!EventSys::Exists()) InitEventSystem();
        SimHost::SetExists(true);
        VaultWriter::VaultBuilder db("db");
        db.AddDatabase();
        db.AddClass("pursuitlevels");
        VaultWriter::CollectionBuilder* level = db.AddCollection("pursuitlevels", "level");
        EXPECT_TRUE(level->Set("CopFormations", 0, Formation(FORMATION_RAMPIT, 6.0f, 1.0f)));
        EXPECT_TRUE(level->Set("CopFormations", 1, Formation(FORMATION_BLOCK, 7.0f, 1.0f)));
        EXPECT_TRUE(level->Set("CopFormations", 2, Formation(FORMATION_SIDERAM, 8.0f, 2.0f)));
        EXPECT_TRUE(level->SetFloat("FormationDuration", 9.0f));
        EXPECT_TRUE(level->SetFloat("FirstSpawnInterval", 5.0f));
        EXPECT_TRUE(level->SetFloat("LaterSpawnInterval", 7.0f));
        EXPECT_TRUE(level->SetInt("NumCopsToTriggerBackup", 4));
        db.AddCollection("pursuitlevels", "empty");
        AddRecords(db);
        mPack = VaultWriter::BuildVaultPack({&db});
        mDb = LoadAttributeVaultFromPack("TEST.BIN", "db", mPack.data(), static_cast<unsigned int>(mPack.size()));
        ASSERT_NE(mDb, nullptr);
        sStarts = sOvers = 0;
        mHandlers[0] = Dudaza::Handler::Create(&OnStart, EventSys::Hash32("Gameplay"), 0);
        mHandlers[1] = Dudaza::Handler::Create(&OnOver, EventSys::Hash32("Gameplay"), 0);
        mPursuit = std::make_unique<AIPursuit>(Sim::Param());
        mPerp = std::make_unique<Perp>(UMath::Vector3{0.0f, 0.0f, 0.0f}, Level("level"));
    }
    void TearDown() override
    {
        {
            // Ending a chase hands its cops to the local player's car.
            Car standIn("standin", {0.0f, 0.0f, 0.0f});
            Player player(&standIn);
            mPursuit.reset();
        }
        mCops.clear();
        mPerp.reset();
        EventSys::Flush(0);
        for (Dudaza::HHANDLER h : mHandlers) Dudaza::Handler::Destroy(h);
        SimHost::SetExists(false);
        if (mDb != nullptr) VaultTest::UnloadVault("db", mDb, true);
    }
    // A test's own classes and records, written into the same vault.
    virtual void AddRecords(VaultWriter::VaultBuilder&) {}
    static Attrib::Gen::pursuitlevels Level(const char* name)
    {
        return Attrib::Gen::pursuitlevels(Attrib::StringToKey(name), 0);
    }
    // The pursued car joins the chase.
    void Chase() { ASSERT_TRUE(mPursuit->Attach(static_cast<IVehicle*>(mPerp.get()))); }
    // A cop joins the chase.
    Cop& Join(const UMath::Vector3& at = {0.0f, 0.0f, -30.0f}, const char* name = "copmidsize", bool drivable = true)
    {
        mCops.push_back(std::make_unique<Cop>(name, at));
        mCops.back()->mDrivable = drivable;
        EXPECT_TRUE(mPursuit->AddVehicle(mCops.back().get()));
        return *mCops.back();
    }
    static void OnStart(const MPursuitStart&) { ++sStarts; }
    static void OnOver(const MPursuitOver&) { ++sOvers; }

    static inline int sStarts = 0, sOvers = 0;
    std::vector<uint8_t> mPack;
    Attrib::Vault* mDb = nullptr;
    Dudaza::HHANDLER mHandlers[2] = {};
    std::unique_ptr<AIPursuit> mPursuit;
    std::unique_ptr<Perp> mPerp;
    std::vector<std::unique_ptr<Cop>> mCops;
};

}  // namespace PursuitTest
