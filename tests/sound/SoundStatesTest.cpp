// Sound states and their managers: building the object and controller
// lists, the order they run in, attaching and detaching, leaving the world,
// and the simple states' hold on what they carry.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "sound/CollisionEvent.h"
#include "sound/PickupEvent.h"
#include "sound/SoundPause.h"
#include "sound/SoundStates.h"
#include "support/TestSound.h"
#include "support/ThrowingAsserts.h"
#include "tests/sound/SoundProbes.h"

namespace {

using namespace soundprobe;
using Strings = std::vector<std::string>;

// Objects 0 and 1 of the main slot share controller 1; controller 4 asks for
// controller 2; object 2 asks for a controller class nobody registered.
using Obj0 = ProbeOf<TypeId(0, eMM_MAIN, 0), 4, 1>;
using Obj1 = ProbeOf<TypeId(0, eMM_MAIN, 1), 1, 0>;
using Obj2 = ProbeOf<TypeId(0, eMM_MAIN, 2), 9>;
using Ctl0 = ProbeOf<TypeId(0, eMM_MAIN, 0)>;
using Ctl1 = ProbeOf<TypeId(0, eMM_MAIN, 1)>;
using Ctl2 = ProbeOf<TypeId(0, eMM_MAIN, 2)>;
using Ctl3 = ProbeOf<TypeId(0, eMM_MAIN, 3)>;
using Ctl4 = ProbeOf<TypeId(0, eMM_MAIN, 4), 2>;
using Ctl6 = ProbeOf<TypeId(0, eMM_MAIN, 6)>;
using MainState = ProbeState<eMM_MAIN>;

// The fixture registers probe objects, probe controllers and one probe state, so the tests build
// states from known classes. Base SetUp runs first and base TearDown last, which keeps these
// registrations inside RegistryScope. A test picks its objects by mask bits: 0b11 gives objects 0
// and 1, and controllers come along only because something asks for them.
struct SoundStatesTest : RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        for (SndBase::TypeInfo* info : {&Obj0::s_TypeInfo, &Obj1::s_TypeInfo, &Obj2::s_TypeInfo})
            CSTATEMGR_Base::RegisterSFX(info);
        // Registered out of number order on purpose: 4, 6, 2, 0, 3, 1. A controller list that
        // comes out as 0, 1, 2, 4 therefore cannot simply mirror the order of registration.
        for (SndBase::TypeInfo* info : {&Ctl4::s_TypeInfo, &Ctl6::s_TypeInfo, &Ctl2::s_TypeInfo, &Ctl0::s_TypeInfo,
                                        &Ctl3::s_TypeInfo, &Ctl1::s_TypeInfo})
            CSTATEMGR_Base::RegisterSFXCTL(info);
        CSTATEMGR_Base::RegisterSTATE(&MainState::s_StateInfo);
        // The pause controller is a singleton that outlives a test, and one test here pauses it.
        // It is replaced by a fresh one both before and after, so a test that stops early at an
        // ASSERT cannot leave the next one paused.
        zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();
    }
    void TearDown() override
    {
        zyl::Audio::SoundPause::Instance() = zyl::Audio::SoundPause();
        RegistryScope::TearDown();
    }
    // The classes of a list in its order.
    static std::vector<int> Classes(SndBase* head)
    {
        // Follows m_pNextSFX from the head and takes the class number out of objectID. A null head
        // gives an empty vector, and a duplicate would show up twice, so comparing the result
        // checks order and uniqueness together.
        std::vector<int> out;
        for (SndBase* s = head; s != nullptr; s = s->m_pNextSFX) out.push_back(SndObjectClass(unsigned(s->objectID)));
        return out;
    }
    // An unchecked downcast: it holds only for children made from the ProbeOf classes. A null
    // comes back as null, so a caller that dereferences the result must know the child exists.
    static Probe* P(SndBase* s) { return static_cast<Probe*>(s); }

    TestSound mSound;  // states read the pause controller and the asset manager through it
};

// Objects 0 and 1 ask for controllers 4, 1, 1 and 0, and controller 4 asks for 2. Five requests
// thus end as four controllers: 0, 1, 2 and 4. Object 2 asks for class 9, which adds none.
TEST_F(SoundStatesTest, ControllersAreSharedMadeOnceAndRunByClassNumberWithForcedOnesLast)
{
    CSTATEMGR_Base manager;
    Fill(manager, eMM_MAIN, 1, 0b111);
    CSTATE_Base* state = manager.GetStateObj(0);
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(Classes(state->m_pHeadSFXObj), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Classes(state->m_pHeadSFXCTL), (std::vector<int>{0, 1, 2, 4})) << "each class once, sorted";
    EXPECT_EQ(state->m_NumLoadedSFXObj, 3);
    EXPECT_EQ(state->m_NumLoadedSFXCTL, 4);
    SndBase* one = state->GetSFXCTLObject(1);
    // Controllers are handed over in the order the object asked for them, 4 before 1, even though
    // the state's list is sorted the other way. The pointer for controller 1 must be the same one
    // object 1 receives below, which proves the sharing.
    EXPECT_EQ(P(state->GetSFXObject(0))->mAttached, (std::vector<SndBase*>{state->GetSFXCTLObject(4), one}));
    EXPECT_EQ(P(state->GetSFXObject(1))->mAttached, (std::vector<SndBase*>{one, state->GetSFXCTLObject(0)}));
    EXPECT_EQ(P(state->GetSFXCTLObject(4))->mAttached, std::vector<SndBase*>{state->GetSFXCTLObject(2)});
    EXPECT_EQ(P(state->GetSFXObject(2))->mAttached, std::vector<SndBase*>{nullptr}) << "a registry miss hands null";
    EXPECT_EQ(state->GetSFXCTLObject(9), nullptr);

    // Forced controllers 3 and 6 go to the tail and are not sorted in, so 3 ends up behind 4. Bit
    // 1 names a controller already in the list: it is neither made again nor moved, and its
    // pointer stays valid.
    state->ForceCreateSFXCtrls(1 << 6 | 1 << 3 | 1 << 1);  // controller 1 exists already
    EXPECT_EQ(Classes(state->m_pHeadSFXCTL), (std::vector<int>{0, 1, 2, 4, 3, 6}));
    EXPECT_EQ(state->GetSFXCTLObject(1), one);

    state->Attach(&manager);
    // Cleared after Attach, so the comparison below covers just the two frame passes.
    Journal().clear();
    manager.UpdateParams(0.25f);
    manager.ProcessUpdate();
    // Entries carry the class number alone, so the second "update 0" belongs to object 0 and the
    // first to controller 0. A child's outputs follow its own update before the next child runs,
    // so later children can see the finished outputs of earlier ones. The process entries come
    // from the separate ProcessUpdate pass.
    EXPECT_EQ(Journal(), (Strings{"update 0", "outputs 0", "update 1", "outputs 1", "update 2", "outputs 2",
                                  "update 4", "outputs 4", "update 3", "outputs 3", "update 6", "outputs 6",
                                  "update 0", "outputs 0", "update 1", "outputs 1", "update 2", "outputs 2",
                                  "process 0", "process 1", "process 2"}))
        << "controllers first, then objects; only objects process";
    // 0.25 is exact in binary, so plain equality works here and for the clocks.
    EXPECT_EQ(P(state->GetSFXCTLObject(6))->mLastDt, 0.25f);
    EXPECT_EQ(state->t_CurTime, 0.25f);
}

TEST_F(SoundStatesTest, DetachingSilencesAndAttachingAgainReinitialisesAndReloads)
{
    CSTATEMGR_Base manager;
    Fill(manager, eMM_MAIN, 2, 0b11);
    CSTATE_Base* state = manager.GetStateObj(1);
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->bIsAttached);
    // Both states are free, and the lower index is the one handed out.
    EXPECT_EQ(manager.GetFreeState(nullptr), manager.GetStateObj(0));
    int inputs[2][16], outputs[2][16];
    Morvex::DMixIO io[2];
    for (int i = 0; i < 2; ++i) {
        // Inputs start at 9 and outputs at 0, so a write in either direction shows. Attaching has
        // to raise output 15 to 1; detaching has to bring it back to 0 and clear all 16 inputs.
        for (int& v : inputs[i]) v = 9;
        std::memset(outputs[i], 0, sizeof outputs[i]);
        io[i].SetDMixInputPtr(inputs[i]);
        io[i].SetDMixOutputPtr(outputs[i]);
    }
    // One object and one controller get a mixer block, to show that detaching silences both kinds
    // of child. Controller 1 exists because objects 0 and 1 ask for it.
    state->GetSFXObject(0)->m_pDMixIO = &io[0];
    state->GetSFXCTLObject(1)->m_pDMixIO = &io[1];

    int thing = 0;
    state->Attach(&thing);
    EXPECT_TRUE(state->bIsAttached);
    // This overload searches by attachment pointer, whereas the integer one takes an index.
    EXPECT_EQ(manager.GetStateObj(&thing), state);
    EXPECT_EQ(P(state->GetSFXCTLObject(1))->mInits, 1);
    EXPECT_EQ(P(state->GetSFXObject(0))->mLoads, 1);
    EXPECT_EQ(outputs[0][15], 1) << "the object's data was ready at once";

    EXPECT_TRUE(state->Detach());
    EXPECT_EQ(state->m_pAttachment, nullptr);
    EXPECT_EQ(outputs[0][15], 0) << "the mixer output goes off";
    // The OR of the two inputs is 0 only if both are, so one check per channel covers the object
    // and the controller.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(inputs[0][i] | inputs[1][i], 0) << i;
    EXPECT_EQ(P(state->GetSFXObject(0))->mDetaches, 1);
    EXPECT_EQ(P(state->GetSFXCTLObject(1))->mDetaches, 1);
    EXPECT_EQ(manager.GetFreeState(nullptr), manager.GetStateObj(0));

    // The children are kept over a detach and used again: the same controller's init count goes
    // from 1 to 2, and so does the object's load count. Code that runs on attach must therefore
    // cope with being repeated on an old object.
    state->Attach(&thing);
    EXPECT_EQ(P(state->GetSFXCTLObject(1))->mInits, 2);
    EXPECT_EQ(P(state->GetSFXObject(1))->mLoads, 2);
    // The same attachment may sit on two states at once. What matters to GetFreeState is whether a
    // state is attached, so with both taken it gives null.
    manager.GetStateObj(0)->Attach(&thing);
    EXPECT_EQ(manager.GetFreeState(nullptr), nullptr) << "every state is attached";

    // A state of mask 0 has nothing, and attaches and detaches all the same.
    CSTATE_Base* bare = manager.CreateState(0, 0);
    bare->Setup(0);
    EXPECT_EQ(bare->m_pHeadSFXObj, nullptr);
    EXPECT_EQ(bare->m_pHeadSFXCTL, nullptr);
    bare->Attach(&thing);
    EXPECT_TRUE(bare->bIsAttached);
    EXPECT_TRUE(bare->Detach());
    EXPECT_FALSE(bare->bIsAttached);
}

TEST_F(SoundStatesTest, TheWorldGatesTheManagerAndLeavingItDestroysEveryState)
{
    CSTATEMGR_Base manager;
    Fill(manager, eMM_MAIN, 2, 0b11);
    int thing = 0;
    manager.GetStateObj(0)->Attach(&thing);
    // Leaving the world destroys attached and free states alike: state 0 is attached, state 1 is
    // not. Both hold objects 0 and 1 and controllers 0, 1, 2 and 4, so 12 probes go.
    manager.ExitWorld();
    EXPECT_FALSE(manager.bIsInitialized);
    EXPECT_EQ(manager.m_CurNumStates, 0);
    EXPECT_EQ(manager.m_pHeadStateObj, nullptr);
    EXPECT_EQ(Probe::sDestroyed, 2 * (2 + 4)) << "each state's two objects and four controllers";
    EXPECT_TRUE(manager.IsDataLoaded()) << "an empty manager";

    // Out of the world a manager ignores the frame passes; its states do not run.
    CSTATE_Base* state = manager.CreateState(0, 0);
    state->Setup(0b1);
    // A state can be created, set up and attached while the manager is out of the world. It stays
    // idle until EnterWorld, which keeps it: the same state runs in the next pass.
    state->Attach(&thing);
    Journal().clear();
    manager.UpdateParams(0.5f);
    manager.ProcessUpdate();
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(manager.m_CurTime, 0.0f);
    manager.EnterWorld(SND_FRONTEND);
    manager.UpdateParams(0.5f);
    EXPECT_FALSE(Journal().empty());
    EXPECT_EQ(manager.m_CurTime, 0.5f);

    // Paused: the manager's and the state's clocks stand still, the children get the step.
    zyl::Audio::SoundPause::Instance().Pause(eSNDPAUSE_PAUSEMENU, "test");
    // The manager passes a step of 0 to its own clock and the state's, but the children still
    // receive the real 0.5. A child that must hold still during a pause cannot rely on its step
    // being 0.
    manager.UpdateParams(0.5f);
    EXPECT_EQ(manager.m_DeltaTime, 0.0f);
    EXPECT_EQ(manager.m_CurTime, 0.5f);
    EXPECT_EQ(state->t_DeltaTime, 0.0f);
    EXPECT_EQ(state->t_CurTime, 0.5f);
    EXPECT_EQ(P(state->GetSFXObject(0))->mLastDt, 0.5f);
    // A free state's clock keeps counting.
    state->Detach();
    zyl::Audio::SoundPause::Instance().Resume(eSNDPAUSE_PAUSEMENU, "test");
    manager.UpdateParams(0.25f);
    EXPECT_EQ(state->t_CurTime, 0.75f);
}

TEST_F(SoundStatesTest, TooManyControllersAndControllerMinusOneStop)
{
    CSTATEMGR_Base manager;
    Fill(manager, eMM_MAIN, 1, 0);
    CSTATE_Base* state = manager.GetStateObj(0);
    // FailureOf gives the text of the assertion that fired, or an empty string if none did. The
    // checks match on the asserted expression, and here on the source file's name, so rewording or
    // moving an assertion breaks them.
    EXPECT_NE(FailureOf([&] { state->NewSFXCtrl(-1); }).find("[false] in STATE_Base.cpp"), std::string::npos);
    // The count is set by hand, with no controllers behind it, to reach the limit cheaply. The
    // bound is strict: MAX_NUM_SFX_CTLS - 1 sorts without complaint and MAX_NUM_SFX_CTLS itself
    // stops.
    state->m_NumLoadedSFXCTL = CSTATE_Base::MAX_NUM_SFX_CTLS - 1;
    EXPECT_EQ(FailureOf([&] { state->SortSFXCtl(); }), "");
    state->m_NumLoadedSFXCTL = CSTATE_Base::MAX_NUM_SFX_CTLS;
    EXPECT_NE(FailureOf([&] { state->SortSFXCtl(); }).find("m_NumLoadedSFXCTL < MAX_NUM_SFX_CTLS"), std::string::npos);
}

TEST_F(SoundStatesTest, AStateWaitsForItsObjectsDataAndDropsTheirRequestsWhenItDetaches)
{
    mSound.SetLoadsPending(false);  // an audio asset manager over fake files
    zyl::Audio::AssetManagement::AudioAssetManager* assets = mSound->mpAudioAssetManager;
    CSTATEMGR_Base manager;
    Fill(manager, eMM_MAIN, 1, 0b1);
    CSTATE_Base* state = manager.GetStateObj(0);
    SndBase* object = state->GetSFXObject(0);
    object->LoadAsset("engine.bin", zyl::Audio::AssetManagement::eAssetDataPath_Engine, 1, 1);
    assets->Update();
    // One asset update does not finish the load, so the object is still waiting. That one object
    // holds back its state, and the state holds back the manager.
    EXPECT_FALSE(state->IsDataLoaded());
    EXPECT_FALSE(manager.IsDataLoaded());
    // This state was never attached, yet Detach still has to drop the request. Without that, the
    // state and its manager would go on reporting data as not loaded.
    state->Detach();  // withdraws the object's wait
    EXPECT_TRUE(state->IsDataLoaded());
    EXPECT_TRUE(manager.IsDataLoaded());
}

TEST_F(SoundStatesTest, TheSimpleStatesHoldWhatTheyCarryUntilTheyDetach)
{
    RegisterStates();
    CSTATEMGR_Base collisions, pickups, driveBys, world;
    Fill(collisions, eMM_COLLISION, 1, 0);
    Fill(pickups, eMM_PICKUP, 1, 0);
    Fill(driveBys, eMM_DRIVEBY, 1, 0);
    Fill(world, eMM_ENVIRONMENT, 1, 0);

    Sound::CollisionEvent event(Sound::AudioEventParams{}, false);
    // The event lives on the stack, so the test holds a reference of its own to keep the count
    // from reaching zero when the state lets go. A final count of 1 means that what the state took
    // was given back.
    ++event.mRefCount;  // the test's own
    auto* collision = dynamic_cast<CSTATE_Collision*>(collisions.GetFreeState(&event));
    ASSERT_NE(collision, nullptr);
    event.SetOwner(collision);
    collision->Attach(&event);
    EXPECT_EQ(collision->m_pCollisionEvent, &event);
    collision->Detach();
    EXPECT_EQ(event.Owner, nullptr);
    EXPECT_EQ(event.mRefCount, 1);
    EXPECT_EQ(collision->m_pCollisionEvent, nullptr);
    // The first Detach cleared m_pCollisionEvent, and that is what makes a second one harmless. A
    // second release would take the test's own reference and leave 0.
    collision->Detach();
    EXPECT_EQ(event.mRefCount, 1) << "released once";

    // A held pick-up sound: its holder's reference and the state's.
    auto* pickup = new zyl::Audio::PickupEvent(zyl::Audio::AudioEventParams(),
                                               zyl::Audio::eAudioPickupEventType_Persistent, 0, 1.0f);
    ++pickup->mRefCount;
    auto* pickupState = dynamic_cast<zyl::Audio::CSTATE_Pickup*>(pickups.GetStateObj(0));
    ASSERT_NE(pickupState, nullptr);
    pickupState->Attach(pickup);
    pickupState->Detach();
    EXPECT_EQ(pickup->mRefCount, 1);
    EXPECT_EQ(pickupState->mpEvent, nullptr);
    // The last reference goes here, so the pointer is not touched afterwards.
    pickup->Release();

    stDriveByInfo info;
    EXPECT_EQ(info.eDriveByType, DRIVE_BY_NONE);
    info.eDriveByType = DRIVE_BY_TUNNEL_IN;
    info.ClosingVelocity = 12.0f;
    info.UniqueID = 77;
    auto* driveBy = dynamic_cast<CSTATE_DriveBy*>(driveBys.GetStateObj(0));
    ASSERT_NE(driveBy, nullptr);
    driveBy->Attach(&info);
    // Changed after Attach to tell a copy from a reference: the state keeps 77 while the caller's
    // struct says 78. m_pAttachment still points at the caller's struct, so the two can disagree.
    info.UniqueID = 78;
    EXPECT_EQ(driveBy->m_DriveByInfo.UniqueID, 77u) << "a copy";
    EXPECT_EQ(driveBy->m_DriveByInfo.eDriveByType, DRIVE_BY_TUNNEL_IN);
    EXPECT_EQ(driveBy->m_pAttachment, &info);

    bVector3 position(1.0f, 2.0f, 3.0f);
    auto* emitter = dynamic_cast<CSTATE_WorldObject*>(world.GetStateObj(0));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->mSndType, eAudioObject_None);
    EXPECT_FALSE(emitter->mIsAnimated);
    // Unlike the drive-by state, this one keeps the caller's pointer and not a copy, so the vector
    // has to stay alive until Detach clears it.
    emitter->Attach(&position);
    EXPECT_EQ(emitter->mSndAttachment, &position);
    emitter->Detach();
    EXPECT_EQ(emitter->mSndAttachment, nullptr);
    EXPECT_FALSE(emitter->bIsAttached);
    EXPECT_STREQ(emitter->GetStateName(), "CSTATE_WorldObject");
}

}  // namespace
