// The type registry's choice of class by manager slot and class number, the
// ids and memory of what it makes, and the sound object base's mixer reads.
#include <gtest/gtest.h>

#include <iterator>

#include "audio/mixer/ZYLMixShape.h"
#include "core/memory/XAllocator.h"
#include "database/DALManager.h"
#include "sound/SoundStates.h"
#include "support/ScopedFEProfiles.h"
#include "tests/sound/SoundProbes.h"

namespace {

using namespace soundprobe;
using Info = SndBase::TypeInfo;

// Classes named after the catalogue's cases: the player car's physics and
// rear position, the truck's physics over an unregistered AI base, the cop's
// rear position over the player's, and the skids of cars and traffic.
using PlayerPhysics = ProbeOf<TypeId(0, eMM_PLAYERCAR, 0)>;
using AIPhysics = ProbeOf<TypeId(0, eMM_AIRACECAR, 0)>;
using TruckPhysics = ProbeOf<TypeId(0, eMM_TRUCK, 0)>;
using PlayerRearPos = ProbeOf<TypeId(0, eMM_PLAYERCAR, 8)>;
using CopRearPos = ProbeOf<TypeId(0, eMM_COPCAR, 8)>;
using PlayerSkids = ProbeOf<TypeId(0, eMM_PLAYERCAR, 5)>;
using TrafficSkids = ProbeOf<TypeId(0, eMM_TRAFFIC, 3)>;
using WorldBase = ProbeOf<TypeId(0, eMM_ENVIRONMENT, 1)>;
using WorldDerived = ProbeOf<TypeId(0, eMM_ENVIRONMENT, 1) | 1 << 28>;  // same number, another class
using WorldOther = ProbeOf<TypeId(0, eMM_ENVIRONMENT, 1) | 2 << 28>;
using TempObject = ProbeOf<TypeId(1, eMM_MUSIC, 0)>;

// Starts from empty class lists and ties the probe descriptors into small inheritance chains, so
// each test decides what is registered and in which order.
struct SoundRegistryTest : RegistryScope {
    void SetUp() override
    {
        RegistryScope::SetUp();
        // The descriptors are created without a base, and the registry learns of a derivation only
        // through this pointer, not from the C++ classes. WorldOther gets none and so stays
        // unrelated to the other two of its number.
        TruckPhysics::s_TypeInfo.baseTypeInfo = &AIPhysics::s_TypeInfo;
        CopRearPos::s_TypeInfo.baseTypeInfo = &PlayerRearPos::s_TypeInfo;
        TrafficSkids::s_TypeInfo.baseTypeInfo = &PlayerSkids::s_TypeInfo;
        WorldDerived::s_TypeInfo.baseTypeInfo = &WorldBase::s_TypeInfo;
    }
    // The descriptor of what a manager of `slot` makes for `classNumber`, or null.
    static const Info* Chosen(eMAINMAPSTATES slot, int classNumber, bool controller)
    {
        // A new manager for each question, so an earlier answer can't influence the next one.
        CSTATEMGR_Base manager;
        manager.Initialize(slot);
        SndBase* made = controller ? manager.CreateSFXCTL(0, classNumber) : manager.CreateSFX(0, classNumber);
        // The descriptor is static and outlives the object, so the pointer is still good after the
        // delete. A null result needs no special case there, since deleting null does nothing.
        const Info* info = made != nullptr ? made->GetTypeInfo() : nullptr;
        delete made;
        return info;
    }
};

// The choice goes by slot and class number. A car manager takes its own slot's class if there is
// one, else the player car's, and a class that derives from another match is preferred. For the AI
// car's number 0, its own physics is only named as a base and never registered, so the player's is
// taken. For the cop's number 8, both its own and the player's match, and its own wins.
TEST_F(SoundRegistryTest, CarManagersFallBackOnThePlayerCarsClassUntilTheirOwnOrADerivedOneIsRegistered)
{
    // Controllers in one order, objects in the other, so that no answer
    // comes from the registration order alone.
    for (Info* info : {&CopRearPos::s_TypeInfo, &PlayerPhysics::s_TypeInfo, &TruckPhysics::s_TypeInfo,
                       &PlayerRearPos::s_TypeInfo})
        CSTATEMGR_Base::RegisterSFXCTL(info);
    // The unrelated class is registered between the base and the derived one, so taking the first
    // match, or comparing only with the next entry, would give a wrong answer.
    for (Info* info : {&PlayerSkids::s_TypeInfo, &TrafficSkids::s_TypeInfo, &WorldBase::s_TypeInfo,
                       &WorldOther::s_TypeInfo, &WorldDerived::s_TypeInfo, &TempObject::s_TypeInfo})
        CSTATEMGR_Base::RegisterSFX(info);
    const struct {
        eMAINMAPSTATES slot;
        int classNumber;
        bool controller;
        // Null where nothing is to be made.
        const Info* chosen;
    } cases[] = {
        {eMM_AIRACECAR, 0, true, &PlayerPhysics::s_TypeInfo},   // its own physics is not registered
        {eMM_TRUCK, 0, true, &TruckPhysics::s_TypeInfo},        // its own class
        {eMM_COPCAR, 8, true, &CopRearPos::s_TypeInfo},         // registered before the player's
        {eMM_AIRACECAR, 8, true, &PlayerRearPos::s_TypeInfo},   // the cop's class is not the AI car's
        {eMM_PLAYERCAR, 8, true, &PlayerRearPos::s_TypeInfo},
        {eMM_TRAFFIC, 5, false, &PlayerSkids::s_TypeInfo},      // no traffic skids of number 5
        {eMM_TRAFFIC, 3, false, &TrafficSkids::s_TypeInfo},
        {eMM_PLAYERCAR, 3, false, nullptr},                     // the traffic's class is no player fallback
        {eMM_ENVIRONMENT, 1, false, &WorldDerived::s_TypeInfo}, // a derived class over its base, past an unrelated one
        {eMM_ENVIRONMENT, 5, false, nullptr},
        {eMM_COLLISION, 0, true, nullptr},                      // no fallback outside the car managers
        {eMM_MUSIC, 0, false, &TempObject::s_TypeInfo},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chosen(c.slot, c.classNumber, c.controller), c.chosen)
            << "slot " << c.slot << (c.controller ? " controller " : " object ") << c.classNumber;

    // The same two car physics registered the other way round choose alike.
    CSTATEMGR_Base::ClearClassLists();
    for (Info* info : {&PlayerRearPos::s_TypeInfo, &CopRearPos::s_TypeInfo}) CSTATEMGR_Base::RegisterSFXCTL(info);
    // The cop's class was registered before the player's in the first round and comes after it
    // here, with the same result.
    EXPECT_EQ(Chosen(eMM_COPCAR, 8, true), &CopRearPos::s_TypeInfo);
    // Between unrelated own classes the first registered wins.
    for (Info* info : {&WorldOther::s_TypeInfo, &WorldBase::s_TypeInfo}) CSTATEMGR_Base::RegisterSFX(info);
    // Neither derives from the other, so only the order decides: WorldOther was registered before
    // WorldBase.
    EXPECT_EQ(Chosen(eMM_ENVIRONMENT, 1, false), &WorldOther::s_TypeInfo);
}

// Follows two objects with different allocator indexes through creation, checking the id each is
// given and the memory category that is charged for it.
TEST_F(SoundRegistryTest, MadeObjectsCarryTheirIdAndTheirMemoryAndRestartTheRunningTime)
{
    CSTATEMGR_Base::RegisterSFX(&PlayerSkids::s_TypeInfo);
    CSTATEMGR_Base::RegisterSFX(&TempObject::s_TypeInfo);
    CSTATEMGR_Base cars;
    cars.Initialize(eMM_PLAYERCAR);
    // An allocation is counted under either the general or the small-block statistics, so the sum
    // holds whichever of them served the object.
    const auto allocs = [](xcore::MemCategoryID c) {
        const xcore::tCategoryInfo& info = xcore::XAllocator::Get().GetCategoryInfo(c);
        return info.mMemStats[0].mNumAllocs + info.mMemStatsSmallBlock.mNumAllocs;
    };
    const unsigned audio = allocs(kMemCategory_Audio), temp = allocs(kMemCategory_AudioTemp);
    // Any value but 0 would do; it makes the restart visible.
    SndBase::m_fRunningTime = 5.0f;
    SndBase* skids = cars.CreateSFX(3, 5);
    ASSERT_NE(skids, nullptr);
    // The class number starts at bit 4, the instance at bit 11 and the slot at bit 16. Here that
    // is 5 * 16 = 80 and 3 * 2048 = 6144, plus the slot's part.
    EXPECT_EQ(skids->objectID, 5 << 4 | 3 << 11 | eMM_PLAYERCAR << 16);
    EXPECT_EQ(SndBase::m_fRunningTime, 0.0f) << "any new object restarts the running time";
    EXPECT_EQ(allocs(kMemCategory_Audio), audio + 1) << "allocator index 0";
    CSTATEMGR_Base music;
    music.Initialize(eMM_MUSIC);
    // 31 is the largest instance number that fits in the five bits below the slot.
    SndBase* temporary = music.CreateSFX(31, 0);
    ASSERT_NE(temporary, nullptr);
    // The allocator index of the descriptor is not carried into the object's id.
    EXPECT_EQ(temporary->objectID, 31 << 11 | eMM_MUSIC << 16);
    EXPECT_EQ(allocs(kMemCategory_AudioTemp), temp + 1) << "any other index";
    // Objects made directly by a manager's create call belong to the caller here.
    delete skids;
    delete temporary;
    // An abstract descriptor makes nothing.
    EXPECT_EQ(SndBase::s_TypeInfo.CreateObject(), nullptr);
}

// A state is looked up by slot and sub-type, preferring a derived class. If no class has the
// sub-type, the slot's first registered class serves instead, so a null comes only from a slot
// with no class at all.
TEST_F(SoundRegistryTest, AStateIsTheSlotsMostDerivedClassOfItsSubTypeElseItsFirst)
{
    using First = ProbeState<eMM_DRIVEBY>;
    using Sub = ProbeState<eMM_DRIVEBY, 2>;
    using SubDerived = ProbeState<eMM_DRIVEBY, 2 | 0x100>;  // the same sub-type, deriving from Sub
    // The extra 0x100 only makes the template argument, and so the class, different from Sub. The
    // id is put back to plain sub-type 2 before registering, or a request for 2 would not match
    // it.
    SubDerived::s_StateInfo.StateID = eMM_DRIVEBY << kSndSlotShift | 2;
    SubDerived::s_StateInfo.baseStateInfo = &Sub::s_StateInfo;
    // CSTATE_Main belongs to another slot and comes first, so the fallback has to be the first
    // class of the slot, not of the list.
    for (CSTATE_Base::StateInfo* info : {&CSTATE_Main::s_StateInfo, &First::s_StateInfo, &Sub::s_StateInfo,
                                         &SubDerived::s_StateInfo})
        CSTATEMGR_Base::RegisterSTATE(info);
    CSTATEMGR_Base drives;
    drives.Initialize(eMM_DRIVEBY);
    CSTATE_Base* plain = drives.CreateState(0, 0);
    CSTATE_Base* sub = drives.CreateState(2, 0);
    CSTATE_Base* other = drives.CreateState(7, 0);
    ASSERT_TRUE(plain && sub && other);
    EXPECT_EQ(plain->GetStateInfo(), &First::s_StateInfo);
    // Sub was registered earlier with the same sub-type, but the class deriving from it wins.
    EXPECT_EQ(sub->GetStateInfo(), &SubDerived::s_StateInfo);
    EXPECT_EQ(other->GetStateInfo(), &First::s_StateInfo) << "no class of sub-type 7";
    // The instance keeps the sub-type that was asked for, even though its class is of sub-type 0.
    EXPECT_EQ(other->m_StateInstType, 7);
    // Instances are numbered from 0 in order of creation, so the third is 2. Each is also linked
    // to the one made before it.
    EXPECT_EQ(other->m_InstNum, 2);
    EXPECT_EQ(other->m_eStateType, eMM_DRIVEBY);
    EXPECT_EQ(other->m_pStateMgr, &drives);
    EXPECT_EQ(other->m_pPreviousState, sub);
    EXPECT_EQ(drives.m_CurNumStates, 3);
    CSTATEMGR_Base empty;
    empty.Initialize(eMM_TRUCK);
    EXPECT_EQ(empty.CreateState(0, 0), nullptr);
    // A failed creation must not be counted.
    EXPECT_EQ(empty.m_CurNumStates, 0);
}

// The fixture has emptied the lists, so they hold just what the two catalogue calls add. The order
// is part of the check because the first registered class wins where nothing else decides.
TEST_F(SoundRegistryTest, TheCataloguesStatesGoToTheirSlotsInOrder)
{
    RegisterStates();
    RegisterSFX();
    const struct {
        const char* name;
        eMAINMAPSTATES slot;
    } expected[] = {{"ZubAITunerCar", eMM_AIRACECAR}, {"ZubTrafficCar", eMM_TRAFFIC},
                    {"ZubTunerCar", eMM_PLAYERCAR},   {"ZubTruck", eMM_TRUCK},
                    {"ZubCopCar", eMM_COPCAR},        {"CSTATE_Collision", eMM_COLLISION},
                    {"CSTATE_Pickup", eMM_PICKUP},    {"CSTATE_Main", eMM_MAIN},
                    {"CSTATE_DriveBy", eMM_DRIVEBY},  {"CSTATE_Music", eMM_MUSIC},
                    {"CSTATE_WorldObject", eMM_ENVIRONMENT}};
    // Fatal on purpose: the loop indexes the list by the expected table's length.
    ASSERT_EQ(CSTATEMGR_Base::m_STATEClassList.size(), std::size(expected));
    for (unsigned i = 0; i < std::size(expected); ++i) {
        const CSTATE_Base::StateInfo* info = CSTATEMGR_Base::m_STATEClassList[i];
        EXPECT_STREQ(info->stateName, expected[i].name);
        EXPECT_EQ(SndSlot(static_cast<unsigned>(info->StateID)), expected[i].slot);
        // The music state alone is made with allocator 1.
        EXPECT_EQ(SndAllocatorIndex(static_cast<unsigned>(info->StateID)), expected[i].slot == eMM_MUSIC ? 1 : 0);
    }
    // The controllers built so far, at their places.
    const char* const controllers[] = {"SFXCTL_AccelTrans",   "SFXCTL_Engine_CG",    "SFXCTL_Physics",
                                       "SFXCTL_TruckPhysics", "SFXCTL_Shifting",     "SFXCTL_Wheel",        "SFXCTL_Tunnel",
                                       "SFXCTL_MasterVol",
                                       "SFXCTL_Jitter",       "SFXCTL_GameState",    "SFXCTL_CopSiren",
                                       "SFXCTL_PlayerSiren",  "SFXCTL_Colortake",
                                       "SFXCTL_3DCarPos",     "SFXCTL_3DRearPos",    "SFXCTL_3DAIRearPos",
                                       "SFXCTL_3DCopRearPos", "SFXCTL_3DColPos",     "SFXCTL_3DScrapePos",
                                       "SFXCTL_3DTrafficPos", "SFXCTL_3DFountainPos", "SFXCTL_3DPickupPos",
                                       "SFXCTL_3DWooshPos",   "SFXCTL_3DRightWheelPos",
                                       "SFXCTL_3DLeftWheelPos", "SFXCTL_3DRightWindPos", "SFXCTL_3DLeftWindPos",
                                       "SFXCTL_3DTrailerPos",
                                       "zyl::Audio::SFXCTL_DynMusic"};
    // As with the states, a wrong length must stop the test before the loop indexes the list.
    ASSERT_EQ(CSTATEMGR_Base::m_SFXCTRLClassList.size(), std::size(controllers));
    for (unsigned i = 0; i < std::size(controllers); ++i)
        EXPECT_STREQ(CSTATEMGR_Base::m_SFXCTRLClassList[i]->typeName, controllers[i]);
}

// Asks the real catalogue rather than probe classes, and creates each object to learn its class.
// Number 16 gives the same name for the truck and the player car, in line with the fallback to the
// player car's slot.
TEST_F(SoundRegistryTest, TheCheapCarSoundsAreWhatTheTrafficTruckAndLightRacerStatesMake)
{
    RegisterSFX();
    const struct {
        eMAINMAPSTATES slot;
        int classNumber;
        const char* name;
    } cases[] = {
        {eMM_TRAFFIC, 0, "CARSFX_TrafficEngine"},  {eMM_TRAFFIC, 1, "CARSFX_TrafficWoosh"},
        {eMM_TRAFFIC, 2, "CARSFX_TrafficHorn"},    {eMM_AIRACECAR, 19, "CARSFX_LowLodAiEngine"},
        {eMM_COPCAR, 19, "CARSFX_LowLodCopEngine"}, {eMM_TRUCK, 11, "CARSFX_TruckWoosh"},
        {eMM_TRUCK, 16, "SFXObj_TruckFX"},         {eMM_TRUCK, 17, "CARSFX_TruckHorn"},
        {eMM_PLAYERCAR, 16, "SFXObj_TruckFX"},
    };
    for (const auto& c : cases) {
        const Info* info = Chosen(c.slot, c.classNumber, false);
        // Stops before the name is read through a null descriptor.
        ASSERT_NE(info, nullptr) << c.name;
        EXPECT_STREQ(info->typeName, c.name);
    }
}

// Each output word holds two values: value i is in word i / 2, in the low half when i is even and
// the high half when it is odd. The type then decides how the half is read.
TEST(SoundBase, MixerOutputsAreHalfWordsByTypeAndAzimuthNeedsStereo)
{
    int inputs[16] = {};
    int outputs[16] = {};
    // Volume keeps 15 bits, so 0xC000 reads as 0x4000 and 0x8001 as 1. Azimuth keeps all 16, and
    // pitch passes the whole half, 0xC000, to the cents conversion.
    outputs[0] = static_cast<int>(0x8001C000u);  // value 0 in the low half, value 1 in the high
    // Value 2 is the low half of this second word.
    outputs[1] = 0x00001234;
    Morvex::DMixIO io;
    io.SetDMixInputPtr(inputs);
    io.SetDMixOutputPtr(outputs);
    ScopedFEProfiles profiles;  // the audio mode option
    SndBase object;
    // Has to come before the block is attached: without one, every read gives 0.
    EXPECT_EQ(object.GetDMixOutput(0, Morvex::DMixIO::DMX_VOL), 0) << "no exchange block";
    object.m_pDMixIO = &io;
    int mode = -1;
    // The option's value is kept so that it can be put back after the table has switched it.
    ASSERT_TRUE(DALManager::Get().GetInt(5058, mode));
    const struct {
        int index;
        int type;
        int mode;
        int value;
    } cases[] = {
        {0, Morvex::DMixIO::DMX_VOL, 1, 0x4000},      // 15 bits of the low half
        {1, Morvex::DMixIO::DMX_VOL, 1, 0x0001},      // the high half
        {1, Morvex::DMixIO::DMX_DEPTH, 1, 0x0001},
        {2, Morvex::DMixIO::DMX_FREQ, 1, 0x1234},
        {0, Morvex::DMixIO::DMX_AZIM, 1, 0xC000},     // 16 bits
        {1, Morvex::DMixIO::DMX_AZIM, 1, 0x8001},
        {0, Morvex::DMixIO::DMX_AZIM, 0, 0},          // mono
        {0, Morvex::DMixIO::DMX_PITCH, 1, ZYLMixShape::GetIntPitchMultFromCents(0xC000)},
        {0, 5, 1, 0},                                  // no such type
    };
    for (const auto& c : cases) {
        // Set before each read because azimuth is given only in mode 1; in mode 0 the same half
        // reads as 0.
        DALManager::Get().SetInt(5058, c.mode);
        EXPECT_EQ(object.GetDMixOutput(c.index, static_cast<Morvex::DMixIO::DMX_PRESET_TYPE>(c.type)), c.value)
            << "output " << c.index << " type " << c.type << " mode " << c.mode;
    }
    DALManager::Get().SetInt(5058, mode);

    // Inputs are whole integers, one per index, not packed halves like the outputs.
    inputs[3] = 77;
    EXPECT_EQ(object.GetDMIX_InputValue(3), 77);
    // The last of the sixteen output words serves as the object's on switch: initialising sets it
    // to 1 and turning the mixer off clears it.
    object.InitSFX();
    EXPECT_EQ(outputs[15], 1) << "the data is ready: the output goes on";
    object.TurnOffMixer();
    EXPECT_EQ(outputs[15], 0);
    // With the block gone, the input reads give 0 and null, as the output read did at the start.
    object.m_pDMixIO = nullptr;
    EXPECT_EQ(object.GetDMIX_InputValue(3), 0);
    EXPECT_EQ(object.GetDMixInputPtr(), nullptr);
}

}  // namespace
