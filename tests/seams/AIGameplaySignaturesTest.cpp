// Every neighbour service the AI drivers and race gameplay call exists with
// the signature they call it by.
#include <gtest/gtest.h>

#include <type_traits>

#include "ai/AIRandom.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribSupport.h"
#include "attrib/AttribVaultPack.h"
#include "attrib/Instance.h"
#include "attrib/TypeDesc.h"
#include "attrib/gen/AttribGen.h"
#include "core/Korb.hpp"
#include "core/PackedDecimal.h"
#include "core/crypto/MD5.h"
#include "core/hash/UCrc32.h"
#include "core/hash/bStringHash.h"
#include "core/random/SimRandom.h"
#include "core/random/bRandom.h"
#include "core/spline/UMathSpline.h"
#include "core/tune/AverageWindow.h"
#include "core/tune/Graph.h"
#include "core/tune/PidError.h"
#include "core/tune/Table.h"
#include "core/umath/UMath.h"
#include "core/umath/UQxLibs.h"
#include "core/umath/VU0.h"
#include "database/BinarySavableHelpers.h"
#include "database/DALManager.h"
#include "database/DALWorldMap.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/GlobalProfile.h"
#include "database/memcard/MemcardManager.h"
#include "database/PlayerSettings.h"
#include "devlink/MoskInterface.h"
#include "devlink/ScreenPrintf.h"
#include "devlink/ZYLWiiTelemetry.h"
#include "events/Dudaza.h"
#include "events/EventSys.h"
#include "frontend/localization/Localization.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GCareer.h"
#include "gameplay/GCurveTagManager.h"
#include "gameplay/GEliminationRace.h"
#include "gameplay/GEventTimer.h"
#include "gameplay/GIcon.h"
#include "gameplay/GManager.h"
#include "gameplay/GObjectBlock.h"
#include "gameplay/GPickUp.h"
#include "gameplay/GStartGrid.h"
#include "gameplay/GTargetting.h"
#include "gameplay/GTeamRace.h"
#include "gameplay/GTimer.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceDatabase.h"
#include "gameplay/GSpeedTrap.h"
#include "gameplay/GTrafficMarker.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GVault.h"
#include "gameplay/RUrTheZone.h"
#include "lua/LuaBindery.h"
#include "lua/LuaPostOffice.h"
#include "lua/LuaRuntime.h"
#include "platform/compress/LZCompress.h"
#include "platform/compress/LZHeader.h"
#include "platform/gamefile/bFile.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/GameDevice.h"
#include "render/EmitterSystem.h"
#include "render/View.h"
#include "render/eModel.h"
#include "sim/Sim.h"
#include "sim/SimCollisionUtil.h"
#include "sim/SimObject.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/ITrafficCenter.h"
#include "sound/PickupAudioEvent.h"
#include "sound/PickupEvent.h"
#include "sound/music/SFXCTL_DynMusic.h"
#include "sound/ZubSound.h"
#include "sound/SpeechManager.h"
#include "world/TimeOfDay.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionMgr.h"
#include "world/WGrid.h"
#include "world/WRoadNav.h"
#include "world/WRoadNetwork.h"
#include "world/WWorldMath.h"
#include "world/WWorldPos.h"
#include "world/PropModels.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "anim/WorldAnim.h"
#include "world/WorldModel.h"
#include "cars/VehicleRenderConn.h"

// The cast-free form compares the exact declared type, so a changed parameter, result, const or
// noexcept stops the build with the expression as the message. The operand of decltype is never
// evaluated: nothing is called, and a declaration is enough. Default arguments are not part of the
// type and go unchecked.
#define SIG(expr, type) static_assert(std::is_same_v<decltype(expr), type>, #expr)

// Core library.
static_assert(std::is_constructible_v<AverageWindow, float, float>);
// With a cast inside, the two types are equal by construction, so the cast itself does the
// checking: it compiles if Record has an overload taking two floats. A mismatch is reported as an
// invalid cast and not through the assertion's text.
SIG(static_cast<void (AverageWindow::*)(float, float)>(&AverageWindow::Record), void (AverageWindow::*)(float, float));
SIG(&bAssertFailPrint, void (*)(const char*, const char*, int));
SIG(&bOverlappedMemCpy, void (*)(void*, const void*, int));
// bRandom is checked once for float and once for int. The bare name of an overloaded function has
// no single type for decltype, so each overload needs its own cast. The argument's type also picks
// the overload at a call: bRandom(2) asks for the int one, bRandom(2.0f) for the float one.
SIG(static_cast<float (*)(float)>(&bRandom), float (*)(float));
SIG(static_cast<int (*)(int)>(&bRandom), int (*)(int));
SIG(static_cast<char* (*)(char*, const char*, int)>(&bSafeStrCpy), char* (*)(char*, const char*, int));
SIG(static_cast<int (*)(const char*, const char*)>(&bStrCmp), int (*)(const char*, const char*));
SIG(static_cast<int (*)(const char*)>(&bStrLen), int (*)(const char*));
SIG(static_cast<unsigned int (*)(const char*)>(&bStringHash), unsigned int (*)(const char*));
SIG(static_cast<unsigned int (*)(const char*)>(&bStringHashUpper), unsigned int (*)(const char*));
// The trailing const is part of the compared type. Dropping it from GetValue would fail here, as
// well as at callers that hold the graph by const reference.
SIG(&Graph::GetValue, float (Graph::*)(float) const);
SIG(&MD5::Reset, void (MD5::*)());
SIG(&MD5::Update, void (MD5::*)(const void*, int));
// Two floats are followed by two bools, and C++ converts silently between them. A call with its
// arguments shuffled would still compile, so pinning the order here catches a reordered
// declaration that call sites would accept without complaint.
SIG(&PidError::Record, void (PidError::*)(float, float, bool, bool));
SIG(&PidError::GetErrorIntegral, float (PidError::*)() const);
SIG(&SimRandom::SimRandom_Generate, unsigned int (SimRandom::*)());
SIG(&SimRandom::_SimRandom_FloatRange, float (SimRandom::*)(float));
// The result is a reference, so callers should draw through it directly. Storing it in a plain
// SimRandom variable makes a copy, and SimRandom_Generate, which is not const, would then advance
// the copy and leave the returned object where it was.
SIG(&Sim::GetRandom, SimRandom& (*)());
SIG(static_cast<unsigned int (*)(const char*)>(&stringhash32), unsigned int (*)(const char*));
SIG(&Table::GetValue, float (Table::*)(float) const);
SIG(static_cast<float (*)(float, float, float)>(&UMath::Lerp), float (*)(float, float, float));
SIG(&UMath::Ramp, float (*)(float, float, float));
SIG(&VU0_ACos, float (*)(float));
SIG(&VU0_ASin, float (*)(float));
SIG(&VU0_Atan2, float (*)(float, float));
// Neither function takes a generator object, unlike the SimRandom methods above, so whatever state
// links the seed to the numbers is not visible in the call. Note the types as well: the seed is
// unsigned, the drawn number is a signed int.
SIG(&AI::CRand, int (*)());
SIG(&AI::SeedCRand, void (*)(unsigned int));

// Platform services and input.
SIG(&bOpen, bFile* (*)(const char*, int, int));
// bSeek returns void, so its caller gets no result to test, whereas bRead hands back an int.
SIG(&bSeek, void (*)(bFile*, int, int));
SIG(&bRead, int (*)(bFile*, void*, int));
SIG(&bClose, void (*)(bFile*));
SIG(&bServiceFileSystem, void (*)());
SIG(&LZByteSwapHeader, void (*)(LZHeader*));
SIG(&LZValidHeader, bool (*)(LZHeader*));
// A constructor has no address, so SIG cannot describe it. std::is_constructible_v asks whether
// such a call would compile, which is a looser test: it accepts implicit conversions, so a
// constructor taking long instead of int would still pass.
static_assert(std::is_constructible_v<ActionQueue, int, unsigned long, const char*, bool>);
SIG(&ActionQueue::IsEmpty, bool (ActionQueue::*)() const);
SIG(&ActionQueue::Flush, void (ActionQueue::*)());
SIG(&ActionQueue::SetPort, void (ActionQueue::*)(int));
SIG(&ActionQueue::Enable, void (ActionQueue::*)(bool));
SIG(&ActionQueue::PopAction, void (ActionQueue::*)());
SIG(&GameDevice::GetNGCAbsStickY, float (GameDevice::*)(int));
SIG(&GameDevice::GetNunchuckAbsStickY, float (GameDevice::*)(int));
SIG(&GameDevice::GetClassicAbsStickY, float (GameDevice::*)(int));
SIG(&GameDevice::GetWiimoteZAcc, float (GameDevice::*)(int));
SIG(&GameDevice::HasMPLSAndNunchuckPlugged, bool (GameDevice::*)());
SIG(&GameDevice::GetMPLSPowerslideAngle, float (GameDevice::*)());
SIG(&GameDevice::SetWheelStyleActive, void (GameDevice::*)(bool));

// Attribute database.
SIG(&Attrib::DefaultDataArea, void* (*)(unsigned int));
// Both parameters are unsigned int, the same type the string hash functions below return. The
// compiler therefore cannot tell the two keys apart, and a caller that swaps them still builds.
SIG(&Attrib::FindCollection, Attrib::Collection* (*)(unsigned int, unsigned int));
SIG(static_cast<unsigned int (*)(const char*)>(&Attrib::StringHash32), unsigned int (*)(const char*));
SIG(static_cast<unsigned int (*)(const char*)>(&Attrib::StringToKey), unsigned int (*)(const char*));
// The result is an untyped pointer, so the caller chooses what to cast it to and the compiler
// cannot check that choice against the attribute's real type.
SIG(&Attrib::Instance::GetAttributePointer, void* (Attrib::Instance::*)(unsigned int, unsigned int) const);
// A member pointer's type names the class that declares the member. This line holds while
// aiprofile declares the accessor itself; moving it to a base class would change the type and fail
// the check, even though ordinary calls would go on compiling.
SIG(&Attrib::Gen::aiprofile::Num_DCBDistanceLimiter, unsigned int (Attrib::Gen::aiprofile::*)() const);
SIG(&Attrib::Gen::aivehicle::Num_PlayerCollisions, unsigned int (Attrib::Gen::aivehicle::*)() const);
SIG(&Attrib::Gen::pursuitlevels::Num_CopFormations, unsigned int (Attrib::Gen::pursuitlevels::*)() const);
SIG(&Attrib::Gen::pvehicle::pidvalues, const Attrib::RefSpec& (Attrib::Gen::pvehicle::*)(unsigned int) const);

// Events and messages.
SIG(&Dudaza::Message::Send, void (Dudaza::Message::*)(EventSys::Hash32));
// Enqueue differs from Send by one extra int, so switching a call from one to the other means
// supplying that argument too.
SIG(&Dudaza::Message::Enqueue, void (Dudaza::Message::*)(EventSys::Hash32, int));
// The plain function pointer type shows that Destroy needs no Handler object. The handle passed by
// value is all that identifies what to destroy.
SIG(&Dudaza::Handler::Destroy, void (*)(Dudaza::HHANDLER));

// Main loop and simulation kernel.
SIG(&Sim::GetTime, float (*)());
SIG(&Sim::IsInputEnabled, bool (*)());
SIG(&Sim::DistanceToCamera, float (*)(const UMath::Vector3&));
SIG(&Sim::SetStream, void (*)(const UMath::Vector3&, bool, int));
SIG(&Sim::ProfileTask, void (*)(HSIMTASK, const char*));
// AddTask returns the handle that RemoveTask and Sim::ProfileTask take, so an owner has to keep it
// for as long as it may want to remove or label the task.
SIG(&Sim::Object::AddTask, HSIMTASK (Sim::Object::*)(int, float, float, Sim::TaskMode));
SIG(&Sim::Object::RemoveTask, void (Sim::Object::*)(HSIMTASK));

// World and roads.
SIG(&SetCurrentTimeOfDay, void (*)(float));
SIG(&ApplyTimeOfDayTickOver, void (*)());
SIG(&VU0_v3distancexz, float (*)(const UMath::Vector3&, const UMath::Vector3&));
SIG(&WCollisionAssets::AddTrigger, void (WCollisionAssets::*)(WTrigger*));
SIG(&WCollisionAssets::RemoveTrigger, void (WCollisionAssets::*)(WTrigger*));
// These are plain function pointers, so the barrier and segment calls work without a WRoadNetwork
// object. Turning one into an ordinary member function would change its type to a member pointer
// and fail here.
SIG(&WRoadNetwork::ResolveBarriers, void (*)());
SIG(&WRoadNetwork::ResetBarriers, void (*)());
SIG(&WRoadNetwork::ResetRaceSegments, void (*)());
SIG(&WRoadNetwork::GetSegmentNumTrafficLanes, int (*)(const WRoadSegment&));
SIG(&WRoadNetwork::GetSegmentTrafficLaneInd, int (*)(const WRoadSegment&, int));
SIG(static_cast<void (*)(int, UMath::Vector3&)>(&WRoadNetwork::GetSegmentForwardVector), void (*)(int, UMath::Vector3&));
SIG(&WRoadProfile::GetNumTrafficLanes, int (WRoadProfile::*)(bool) const);
SIG(&WRoadSegment::GetLength, float (WRoadSegment::*)() const);
SIG(&WRoadLane::GetOffset, float (WRoadLane::*)() const);
SIG(&NavCookie::get_line_position, UMath::Vector2 (NavCookie::*)() const);
SIG(&WRoadNav::SetVehicle, void (WRoadNav::*)(IVehicleAI*));
SIG(&WRoadNav::SetPathType, void (WRoadNav::*)(WRoadNav::EPathType));
// The source is taken by const reference, so one nav can be initialised from another that the
// caller may hold as const.
SIG(&WRoadNav::InitFromOtherNav, void (WRoadNav::*)(const WRoadNav&, bool));
SIG(&WRoadNav::ChangeLanes, void (WRoadNav::*)(float, float));
SIG(&WRoadNav::Reverse, void (WRoadNav::*)());
SIG(&WRoadNav::CancelPathFinding, void (WRoadNav::*)());
SIG(&WRoadNav::FindingPath, bool (WRoadNav::*)() const);
// The position and direction arguments here are pointers, while IsPointInCookieTrail below takes a
// reference. Callers therefore write an ampersand for one and not for the other, and changing
// either form breaks them.
SIG(&WRoadNav::FindPathNow, bool (WRoadNav::*)(const UMath::Vector3*, const UMath::Vector3*, const char*));
SIG(&WRoadNav::GetPathDistanceRemaining, float (WRoadNav::*)(bool) const);
SIG(&WRoadNav::IsPointInCookieTrail, bool (WRoadNav::*)(const UMath::Vector3&, float) const);
SIG(&WRoadNav::IsSegmentInCookieTrail, bool (WRoadNav::*)(int, bool) const);
SIG(&WRoadNav::IsSegmentInPath, bool (WRoadNav::*)(int) const);
SIG(&WRoadNav::BestLineCurvature, float (WRoadNav::*)(const UMath::Vector3&, const UMath::Vector3&) const);
SIG(&WRoadNav::ResetCookieTrail, void (WRoadNav::*)());
SIG(&WRoadNav::ChangeDragLanes, void (WRoadNav::*)(int));
SIG(&WRoadNav::GetDesiredDragLane, int (WRoadNav::*)(int, const UMath::Vector3&));
SIG(&WRoadNav::CalculateLaneNumberFromLaneOffset, int (WRoadNav::*)(bool) const);
SIG(&WRoadNav::AreWeGoingBackwardOrIsOurProfileInverted, bool (WRoadNav::*)() const);
// This overload is const and returns a float, so the snapped value reaches the caller through the
// result, and ignoring that result loses it. SnapToSelectableLane on the next line is the
// opposite: it returns nothing and is not const.
SIG(static_cast<float (WRoadNav::*)(float) const>(&WRoadNav::SnapToDrivableLane), float (WRoadNav::*)(float) const);
SIG(static_cast<void (WRoadNav::*)()>(&WRoadNav::SnapToSelectableLane), void (WRoadNav::*)());
// The list is a non-const reference and serves as the output, since the function returns void. The
// commas between the parameter types do not split the macro's arguments because they sit inside
// parentheses; a comma protected by angle brackets alone would.
SIG(static_cast<void (WGrid::*)(const UMath::Vector3&, float, WGridNodeList&) const>(&WGrid::FindNodes),
    void (WGrid::*)(const UMath::Vector3&, float, WGridNodeList&) const);
SIG(&TrackStreamer::FindSection, TrackStreamingSection* (TrackStreamer::*)(int));
SIG(&TrackStreamer::AddSectionActivateCallback, void (TrackStreamer::*)(TrackStreamer::SectionActivateCallback));
SIG(&VisibleSectionManager::UnactivateOverlay, void (VisibleSectionManager::*)());
SIG(&WorldModel::SetMatrix, void (WorldModel::*)(bMatrix4*));
static_assert(std::is_constructible_v<WorldModel, unsigned int, bMatrix4*, bool, bool>);
// The bool is the result to test, and the new object comes back through the pointer to a pointer.
// Callers pass the address of their own IPlaceableScenery pointer.
SIG(&Props::CreateInstance, bool (*)(IPlaceableScenery**, const char*, unsigned long));
SIG(&IPlaceableScenery::Place, bool (IPlaceableScenery::*)(const UMath::Matrix4&, bool));
SIG(&WRoadNav::DetermineVehicleHalfWidth, void (WRoadNav::*)());
SIG(&WorldAnimTreePool::FindAnimTree, WorldAnim* (WorldAnimTreePool::*)(unsigned int));
// Taking the address yields WorldAnimTreePool*, which proves that g_WorldAnimTrees is the pool
// object itself. If it became a pointer, this expression would have type WorldAnimTreePool** and
// callers using a dot would break with it.
SIG(&g_WorldAnimTrees, WorldAnimTreePool*);
SIG(&WorldAnim::Play, void (WorldAnim::*)());
SIG(&WorldAnim::JumpToBeginForTrigger, void (WorldAnim::*)());
// Seven floats go in and two come back by reference, with the bool as the direct result. The types
// cannot catch swapped inputs, so the argument order at call sites needs care.
SIG(&WWorldMath::IntersectCircle, bool (*)(float, float, float, float, float, float, float, float&, float&));

// Race gameplay.
SIG(&GArcadeStatus::SetIsBusted, void (GArcadeStatus::*)(bool, IVehicle*));
SIG(&GArcadeStatus::InitiateSpinout, void (GArcadeStatus::*)(GArcadeStatus::SpinOutSettings));
SIG(&GArcadeStatus::SpinoutComplete, void (GArcadeStatus::*)());
// For a field, SIG pins its type, the class that declares it and the fact that it can be reached
// from outside. Making it private or replacing it with a getter fails here, just as it would in
// code that reads the field directly.
SIG(&GArcadeStatus::mSmokeVisionTimer, float GArcadeStatus::*);
SIG(&GArcadeStatus::mBusted, bool GArcadeStatus::*);
SIG(&GVehicleDamage::GetHitpoints, float (GVehicleDamage::*)() const);
SIG(&GVehicleDamage::DoVehicularDamage, float (GVehicleDamage::*)(GVehicleDamage*, bool, bool, float, UMath::Vector3));
// This getter and the three after it are not const, unlike GetHitpoints, so they cannot be called
// through a const GVehicleDamage pointer or reference.
SIG(&GVehicleDamage::GetTotalAmountOfDamageCaused, float (GVehicleDamage::*)());
SIG(&GVehicleDamage::GetAttackScalar, float (GVehicleDamage::*)());
SIG(&GVehicleDamage::GetDefenseScalar, float (GVehicleDamage::*)());
SIG(&GVehicleDamage::GetAIRamAgressivityMultiplier, float (GVehicleDamage::*)());
// Enable is callable without an instance while GetDriftPoints needs one, so switching the mode
// does not require a RUrTheZone object but reading a score does.
SIG(&RUrTheZone::Enable, void (*)(bool));
SIG(&RUrTheZone::GetDriftPoints, int (RUrTheZone::*)() const);
SIG(&GTimer::Start, void (GTimer::*)());
SIG(&GTimer::Stop, void (GTimer::*)());
// GTimer::Reset takes a float, whereas GEventTimer::Reset further down takes nothing. The two
// timers are not interchangeable at call sites.
SIG(&GTimer::Reset, void (GTimer::*)(float));
SIG(&GTimer::AddTime, void (GTimer::*)(float));
SIG(&GTimer::SetTime, void (GTimer::*)(float));
SIG(&GTimer::GetTime, float (GTimer::*)() const);
static_assert(std::is_constructible_v<GTargetting, IVehicle*>);
SIG(&GTargetting::GetClosestTarget, IVehicle* (GTargetting::*)(float, bool));
SIG(static_cast<GTeamRace::Team (GTeamRace::*)(ISimable*) const>(&GTeamRace::GetWhichTeam),
    GTeamRace::Team (GTeamRace::*)(ISimable*) const);
SIG(&GEliminationRace::HasPlayerBeenEliminated, bool (GEliminationRace::*)(GRacerInfo*) const);
SIG(&GEliminationRace::SetCopSpawned, void (GEliminationRace::*)(ISimable*));
SIG(&GEliminationRace::mRoundDuration, float GEliminationRace::*);
SIG(&GPickUp::GetCarrier, ISimable* (GPickUp::*)() const);
SIG(&GPickUp::mType, ePickUpType GPickUp::*);
// The press and release handlers each come in two forms, one for a GPickUp and one for an
// ISimable. Both take a pointer, so a bare nullptr argument fits either equally well and would
// need a cast to choose.
SIG(static_cast<void (GPickUpManager::*)(GPickUp*)>(&GPickUpManager::OnTriggerPickUpPress),
    void (GPickUpManager::*)(GPickUp*));
SIG(static_cast<void (GPickUpManager::*)(GPickUp*)>(&GPickUpManager::OnTriggerPickUpRelease),
    void (GPickUpManager::*)(GPickUp*));
SIG(static_cast<void (GPickUpManager::*)(ISimable*)>(&GPickUpManager::OnTriggerPickUpPress),
    void (GPickUpManager::*)(ISimable*));
SIG(static_cast<void (GPickUpManager::*)(ISimable*)>(&GPickUpManager::OnTriggerPickUpRelease),
    void (GPickUpManager::*)(ISimable*));
SIG(&GPickUpRocket::getTargetVehicle, IVehicle* (GPickUpRocket::*)() const);
SIG(&GPickUpRocket::getTimeSinceLostSightOfTarget, float (GPickUpRocket::*)() const);
SIG(&GPickUpLongRangeRocket::GetAOESquareDistance, float (GPickUpLongRangeRocket::*)() const);
SIG(&GPickUpEMP::GetMostRecentActiveEMP, GPickUpEMP* (*)());
// Despite the question in its name, IsInZone returns void. The GCurveTagInfo pointer is the one
// argument through which an answer can come back, so a caller has to inspect that structure after
// the call.
SIG(&GCurveTagManager::IsInZone,
    void (GCurveTagManager::*)(UMath::Vector3, eCurveTagKind, bool, GCurveTagManager::GCurveTagInfo*) const);
SIG(&GStartGrid::GetGrid, bool (*)(int, UMath::Vector3&, UMath::Vector3&, GRuntimeInstance*));
// The bool is the return value, and the int and float are written through references. The music
// controller's GetMusicTakeOverProbability, checked later, has the same result and outputs but is
// called without an object, while this one needs a GRaceStatus.
SIG(&GRaceStatus::GetTakeOverProbability, bool (GRaceStatus::*)(int&, float&) const);
static_assert(std::is_constructible_v<GVault, AttribVaultPackEntry*, const char*>);
SIG(&GVault::LoadResident, void (GVault::*)(AttribVaultPackImage*));
// The second argument is 64 bits wide, the same type SetUserID takes. Narrowing either to 32 bits
// would still compile at callers but could drop the upper half of the value, which is why the
// exact type matters.
SIG(&GVault::PreloadTransient, void (GVault::*)(AttribVaultPackImage*, u64));
SIG(&GVault::SetUserID, void (GVault::*)(u64));
SIG(&GVault::FinalizePreloading, void (GVault::*)());
SIG(&GVault::InitTransient, unsigned int (GVault::*)(unsigned char*, unsigned char*));
SIG(&GRaceBin::SetRaceBinFlag, void (*)(GVault*));
SIG(&GVault::LoadSyncTransient, void (GVault::*)());
SIG(&GVault::CreateGameplayObjects, void (GVault::*)());
SIG(&GVault::DestroyGameplayObjects, void (GVault::*)());
// Unloading is split over three calls that take no arguments and return nothing. The types cannot
// express an order between them, so a caller that runs them in the wrong sequence gets no help
// from the compiler.
SIG(&GVault::UnloadDereference, void (GVault::*)());
SIG(&GVault::UnloadCollections, void (GVault::*)());
SIG(&GVault::UnloadDevault, void (GVault::*)());
SIG(&GVault::GetName, const char* (GVault::*)() const);
SIG(&GVault::GetAttribVault, Attrib::Vault* (GVault::*)() const);
// std::is_same_v looks through typedefs, so u32 is compared as its underlying type. That matters
// for 32-bit code: unsigned int and unsigned long are different types even where both are four
// bytes wide, and swapping them fails the check.
SIG(&GVault::GetObjectCount, u32 (GVault::*)() const);
SIG(&GVault::GetCollectionCount, u32 (GVault::*)() const);
SIG(&GVault::GetFootprint, u32 (GVault::*)() const);
SIG(&GVault::GetDataOffset, u32 (GVault::*)() const);
SIG(&GVault::GetDataSize, u32 (GVault::*)() const);
SIG(&GVault::GetLoadDataOffset, u32 (GVault::*)() const);
SIG(&GVault::GetLoadDataSize, u32 (GVault::*)() const);
SIG(&GVault::IsLoaded, bool (GVault::*)() const);
SIG(&GVault::IsResident, bool (GVault::*)() const);
SIG(&GVault::IsTransient, bool (GVault::*)() const);
SIG(&GVault::IsFlagSet, bool (GVault::*)(u32) const);
SIG(&GVault::mGameObjSize, u32 GVault::*);
SIG(&GVault::mGameObjCount, u32 GVault::*);
SIG(&GManagerBase::CalculateVaultStorage, void (*)(GVault&, unsigned long, unsigned int));
SIG(&GObjectBlock::CalcNumConnections, unsigned int (*)(unsigned long));
// The trigger iterator is built straight from an unsigned int. The next line checks Advance on the
// GActivity version, so the template has to work for both element types.
static_assert(std::is_constructible_v<GObjectIterator<GTrigger>, unsigned int>);
SIG(&GObjectIterator<GActivity>::Advance, void (GObjectIterator<GActivity>::*)());
SIG(&GSpeedTrap::Init, void (GSpeedTrap::*)(unsigned int));
SIG(&GSpeedTrap::GetTrapTrigger, GTrigger* (GSpeedTrap::*)() const);
// SaveSpeedTraps and LoadSpeedTraps, checked below, take GSpeedTrap pointers, and pointer
// arithmetic steps by this size: three consecutive records span 60 bytes. A field that changes the
// size stops the build here, before any stored layout can shift unnoticed.
static_assert(sizeof(GSpeedTrap) == 20);
static_assert(std::is_constructible_v<GIcon, GIcon::Type, const UMath::Vector3&, float>);
static_assert(sizeof(GIcon) == 40);
SIG(&GIcon::Spawn, void (GIcon::*)());
SIG(&GIcon::Unspawn, void (GIcon::*)());
SIG(&GIcon::Enable, void (GIcon::*)());
SIG(&GIcon::Disable, void (GIcon::*)());
SIG(&GIcon::FindSection, void (GIcon::*)());
SIG(&GIcon::RefreshEffects, void (GIcon::*)());
SIG(&GEventTimer::Reset, void (GEventTimer::*)());
SIG(&GEventTimer::Start, void (GEventTimer::*)());
SIG(&GEventTimer::Stop, void (GEventTimer::*)());
SIG(&GEventTimer::SetInterval, void (GEventTimer::*)(float));
SIG(&GEventTimer::SetName, void (GEventTimer::*)(const char*));
SIG(&GEventTimer::Update, void (GEventTimer::*)(float));
// Serialize is const and writes through a plain pointer, while Deserialize changes the timer and
// reads through a pointer to const. Passing a read-only record to Serialize is therefore a compile
// error.
SIG(&GEventTimer::Serialize, void (GEventTimer::*)(SavedTimerInfo*) const);
SIG(&GEventTimer::Deserialize, void (GEventTimer::*)(const SavedTimerInfo*));
// The array bound is part of the member's type, so resizing the buffer fails here. Twenty chars
// leave room for a 19-character name and its terminating zero.
SIG(&GEventTimer::mName, char (GEventTimer::*)[20]);
// The expected type says GMarker, not GTrafficMarker, because mPosition is declared in that base
// class and a member pointer names the declaring class. Redeclaring the field in GTrafficMarker
// would break this line.
SIG(&GTrafficMarker::mPosition, UMath::Vector3 GMarker::*);
SIG(&GTrafficMarker::mTrafficPattern, unsigned int GTrafficMarker::*);
SIG(&GTrafficMarker::IsEnabled, bool (GTrafficMarker::*)() const);
SIG(&GTrafficMarker::Update, void (GTrafficMarker::*)(float));
SIG(&GTrafficMarker::GetTimeSinceSpawn, float (GTrafficMarker::*)() const);
SIG(&GTrafficMarker::SetRespawnCountdown, void (GTrafficMarker::*)(float));
// The first parameter is a reference to a pointer, so the function can move the caller's write
// position. The caller must pass a real pointer variable: an array name will not bind to it. The
// last parameter is likewise a reference that can be updated.
SIG(&GCareer::SerializeCareerData,
    bool (GCareer::*)(unsigned char*&, unsigned char*, unsigned int, unsigned int&));
SIG(&GCareer::DeserializeCareerData, bool (GCareer::*)(unsigned char*&, unsigned int));
SIG(&GCareer::EnableCareerBarriers, void (GCareer::*)(bool));
SIG(&GCareer::Get, GCareer* (*)());
// Three career templates have to agree on the element type: an iterator is built from a
// GCareerElementMap and looked up entries come from a GCareerElementSet, here all for
// GCareerTrack.
static_assert(std::is_constructible_v<GCareerElementIterator<GCareerTrack>, const GCareerElementMap<GCareerTrack>&>);
SIG(&GCareerElementIterator<GCareerTrack>::IsValid, bool (GCareerElementIterator<GCareerTrack>::*)() const);
SIG(&GCareerElementSet<GCareerTrack>::Find, GCareerTrack* (GCareerElementSet<GCareerTrack>::*)(unsigned long) const);
SIG(&GManager::ReleaseSpeedTraps, void (GManager::*)());
SIG(&GManager::ResetSpeedTraps, void (GManager::*)());
SIG(&GManager::SaveSpeedTraps, unsigned int (GManager::*)(GSpeedTrap*) const);
// Loading needs the number of records as well as the pointer. SaveSpeedTraps takes no such limit,
// so its caller has to supply an array that is large enough.
SIG(&GManager::LoadSpeedTraps, void (GManager::*)(GSpeedTrap*, unsigned int));
SIG(&GManager::ServicePendingCharacters, void (GManager::*)());
SIG(&GManager::UnspawnUselessCharacters, void (GManager::*)());
SIG(&GManager::ClearStockCars, void (GManager::*)());
SIG(&GManager::GetCacheName, const char* (GManager::*)() const);
// IsSingleMultiplayerRace is a plain function pointer while its neighbours are member functions,
// so it can be asked without a GManager object.
SIG(&GManager::IsSingleMultiplayerRace, bool (*)());
SIG(&GManagerBase::AllocateResidentVaultStorage, void* (GManagerBase::*)(unsigned int));
SIG(&GManagerBase::AllocateVaultBuffer, void* (GManagerBase::*)(unsigned int));
SIG(&GManagerBase::AllocateBuffer, void* (GManagerBase::*)(unsigned int, const char*));
SIG(&GManagerBase::NotifyVaultLoaded, void (GManagerBase::*)(GVault*));
SIG(&GManagerBase::NotifyVaultUnloading, void (GManagerBase::*)(GVault*));
// This group of counters takes no arguments and returns unsigned int. Loops over them should use
// an unsigned index, and subtracting one from a count of zero wraps round to a huge number instead
// of giving -1.
SIG(&Attrib::Gen::gameplay::Num_Children, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_Checkpoint, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_Shortcuts, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_ScriptedCars, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_Opponents, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_TrafficSpawners, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_SpeedTrapList, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_DisableSelectionSet, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_EnableSelectionSet, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_Barriers, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_WorldRaces, unsigned int (Attrib::Gen::gameplay::*)() const);
SIG(&Attrib::Gen::gameplay::Num_FilterBlocks, unsigned int (Attrib::Gen::gameplay::*)() const);

// Lua scripting: the C API calls the race scripts rely on, and the runtime's services.
SIG(&lua_gettop, int (*)(lua_State*));
// Popping is done with this call: a negative index counts from the top, so lua_settop(L, -2)
// removes one value and lua_settop(L, -3) removes two.
SIG(&lua_settop, void (*)(lua_State*, int));
// Some other Lua releases return a pointer from lua_pushstring. The void result here ties the
// bindings to the API variant they are built against, so swapping the library shows up at compile
// time.
SIG(&lua_pushstring, void (*)(lua_State*, const char*));
SIG(&lua_pushnil, void (*)(lua_State*));
SIG(&lua_pushvalue, void (*)(lua_State*, int));
SIG(&lua_pushlightuserdata, void (*)(lua_State*, void*));
SIG(&lua_newuserdata, void* (*)(lua_State*, size_t));
SIG(&lua_pushcclosure, void (*)(lua_State*, lua_CFunction, int));
SIG(&lua_gettable, void (*)(lua_State*, int));
SIG(&lua_settable, void (*)(lua_State*, int));
SIG(&lua_type, int (*)(lua_State*, int));
SIG(&lua_isstring, int (*)(lua_State*, int));
SIG(&lua_touserdata, void* (*)(lua_State*, int));
SIG(&lua_call, void (*)(lua_State*, int, int));
// This is a macro constant, so its value is asserted directly. Lua releases differ in this number,
// and code compiled with one value against a library that expects another would index the wrong
// slot.
static_assert(LUA_REGISTRYINDEX == -10000);
SIG(&LuaBindery::AttachMetatable, void (LuaBindery::*)(lua_State*, const char*));
SIG(&LuaBindery::Get, LuaBindery* (*)());
// Registering and unregistering take the same pair, a message number and an activity, so a caller
// needs both values again when it withdraws a handler.
SIG(&LuaPostOffice::RegisterHandler, void (LuaPostOffice::*)(unsigned int, GActivity*));
SIG(&LuaPostOffice::UnregisterHandler, void (LuaPostOffice::*)(unsigned int, GActivity*));
SIG(&LuaMessageDeliveryInfo::BuildMessageTable, void (LuaMessageDeliveryInfo::*)());
SIG(&LuaRuntimeBase::Get, LuaRuntimeBase* (*)());
SIG(&LuaRuntimeBase::RunGarbageCollector, void (LuaRuntimeBase::*)());
// The writer is given a buffer but no size, so the caller has to guarantee enough room.
// DeserializeTable does take a length, and reads through a pointer to const.
SIG(&LuaRuntimeBase::SerializeTable, unsigned int (*)(lua_State*, unsigned char*, bool));
SIG(&LuaRuntimeBase::DeserializeTable, unsigned int (*)(lua_State*, const unsigned char*, unsigned int, bool));

// Renderer.
SIG(&eModel::Init, void (eModel::*)(unsigned int));
SIG(static_cast<eVisibleState (eViewPlatInterface::*)(const bVector3*, const bMatrix4*) const>(
        &eViewPlatInterface::GetVisibleStateSB),
    eVisibleState (eViewPlatInterface::*)(const bVector3*, const bMatrix4*) const);
SIG(static_cast<AcidEffect* (EmitterSystem::*)(const Attrib::StringKey&, unsigned int)>(&EmitterSystem::CreateAcidEffect),
    AcidEffect* (EmitterSystem::*)(const Attrib::StringKey&, unsigned int));
SIG(&AcidEffect::SetLocalWorld, void (AcidEffect::*)(const bMatrix4*));
SIG(&AcidEffect::UnSubscribe, void (AcidEffect::*)());

// Cameras.
SIG(&ITrafficCenter::GetTrafficBasis, bool (ITrafficCenter::*)(UMath::Matrix4&, UMath::Vector3&));

// Car models.
SIG(&VehicleRenderConn::TriggerCarFX, void (*)(unsigned int, unsigned char));

// Game audio.
SIG(&zyl::Audio::PickupEvent::PlaySingleShotPickup, void (*)(const unsigned long&, ISimable*));
SIG(&zyl::Audio::SFXCTL_DynMusic::GetMusicTakeOverProbability, bool (*)(int&, float&));
SIG(&zyl::Audio::SpeechManager::AddAction, void (zyl::Audio::SpeechManager::*)(eSpeechActor));
SIG(&zyl::Audio::SpeechManager::GetCopOnScreenTime, float (zyl::Audio::SpeechManager::*)());
SIG(static_cast<void (zyl::Audio::AudioEvent::*)(float)>(&zyl::Audio::AudioEvent::Update),
    void (zyl::Audio::AudioEvent::*)(float));
SIG(&zyl::Audio::AudioEvent::Release, void (zyl::Audio::AudioEvent::*)());
// CreateInstance needs no object and returns a pointer, while Release is called on the event
// itself.
SIG(&zyl::Audio::AudioEvent::CreateInstance, zyl::Audio::AudioEvent* (*)(unsigned long, const zyl::Audio::AudioEventParams&));

// Frontend framework, HUD.
SIG(&GetLocalizedString, const char* (*)(unsigned int));
// The argument has the same type as GetLocalizedString's, so a caller can test a hash first and
// then fetch the text with the same value.
SIG(&DoesStringExist, bool (*)(unsigned int));
SIG(&IGenericMessage::FlushGenericMessages, void (IGenericMessage::*)(MESSAGE_PLACEMENT));

// Game database.
SIG(&DALManager::GetInt, bool (DALManager::*)(int, int&, int, int, int));
// Both calls take the handle by reference and return a bool, which gives the walk its shape: start
// with GetFirstTrack, then repeat GetNextTrack on the same handle while the result is true.
SIG(&DALWorldMap::GetFirstTrack, bool (DALWorldMap::*)(DALWorldMapHandle&, bool));
SIG(&DALWorldMap::GetNextTrack, bool (DALWorldMap::*)(DALWorldMapHandle&));
SIG(static_cast<bool (DALWorldMap::*)(DALWorldMapHandle&, int, int&, int)>(&DALWorldMap::GetInt),
    bool (DALWorldMap::*)(DALWorldMapHandle&, int, int&, int));
SIG(&DALWorldMap::IsOwned, bool (*)(unsigned int));
SIG(&DALWorldMap::IsDominated, bool (*)(unsigned int));
SIG(&FEPlayerCarDB::GetCarByIndex, FECarRecord* (FEPlayerCarDB::*)(int));
SIG(&FECarRecord::GetTier, int (FECarRecord::*)() const);
SIG(&FECarRecord::Handle, unsigned int FECarRecord::*);
// The two char pointers are the start and end of the buffer, and the result is the position after
// the written data. Several blocks can be chained by passing one call's result as the next call's
// start.
SIG(&GameplayBinarySavableHelper::SaveData, char* (GameplayBinarySavableHelper::*)(char*, char*));
SIG(static_cast<char* (GameplayBinarySavableHelper::*)(char*, char*)>(&GameplayBinarySavableHelper::LoadData), char* (GameplayBinarySavableHelper::*)(char*, char*));
SIG(&RaceDataBinarySavableHelper::SaveData, char* (RaceDataBinarySavableHelper::*)(char*, char*));
SIG(static_cast<char* (RaceDataBinarySavableHelper::*)(char*, char*)>(&RaceDataBinarySavableHelper::LoadData), char* (RaceDataBinarySavableHelper::*)(char*, char*));
SIG(&GRaceDatabase::LoadBestScores, void (GRaceDatabase::*)(const GRaceSaveInfo*, unsigned int));
// The saved scores are a count followed by records of this size, so two races take 4 + 2 * 16 = 36
// bytes. Changing the structure would shift each record after the first in a stored block.
static_assert(sizeof(GRaceSaveInfo) == 16);
// The buffer pointer is passed by value here, so the caller's own pointer does not move, unlike
// with GCareer::SerializeCareerData.
SIG(&GManager::SerializeGameplayData, bool (GManager::*)(unsigned char*, unsigned int));
SIG(&GManager::DeserializeGameplayData, bool (GManager::*)(unsigned char*, unsigned int));
// The bound kNumRaceTypes is part of the array's type, so the settings must hold exactly one entry
// per index below that constant.
SIG(&GlobalProfile::mQuickRaceSettings, RaceSettings (GlobalProfile::*)[GlobalProfile::kNumRaceTypes]);
SIG(&GameplaySettings::RubberBandAssist, bool GameplaySettings::*);
// An unsigned char holds 0 to 255 on this platform. A larger value wraps when stored: 300 would
// become 44.
SIG(&RaceSettings::AISkill, unsigned char RaceSettings::*);
SIG(&MemcardManager::mRaceDBVersionNumber, unsigned int MemcardManager::*);
SIG(&PlayerSettings::ScrollDriveCam, void (PlayerSettings::*)(int));
// SIG compares types and cannot see values, so these constants are asserted directly. The three
// tests share one assertion, and a failure does not say by itself which number moved.
static_assert(CC_CONFIG_WIIMOTE_WHEEL == 3 && CC_CONFIG_CLASSIC == 5 && CC_CONFIG_GAMECUBE == 2);

// Developer tools link.
SIG(&Mosk::MoskInterface::IsConnected, bool (*)());
SIG(static_cast<void (Mosk::TelemetryPlugin::*)(const char*, const char*, const char*, Mosk::Coordinate3d)>(
        &Mosk::TelemetryPlugin::LogEvent),
    void (Mosk::TelemetryPlugin::*)(const char*, const char*, const char*, Mosk::Coordinate3d));
SIG(&Mosk::ZYLWiiTelemetry::SetState_Car, void (*)(const char*));
// The coordinate is passed by value, and the cast selects the overload that carries one.
SIG(static_cast<void (*)(const char*, const char*, Mosk::Coordinate3d)>(&Mosk::ZYLWiiTelemetry::RaceEvent),
    void (*)(const char*, const char*, Mosk::Coordinate3d));
SIG(static_cast<const char* (*)(ISimable*)>(&Mosk::ZYLExtension::GetPlayerCar), const char* (*)(ISimable*));
SIG(static_cast<Mosk::Coordinate3d (*)(ISimable*)>(&Mosk::ZYLExtension::GetPlayerPosition),
    Mosk::Coordinate3d (*)(ISimable*));

// The checks above are done once the file compiles, so there is nothing left to run. This case
// gives the suite a visible entry in the test report; its body cannot fail.
TEST(AIGameplaySignatures, NamesResolve) { SUCCEED(); }
