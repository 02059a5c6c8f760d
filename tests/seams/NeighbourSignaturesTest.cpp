// Every neighbour service the kernel, events and physics call exists with the signature they call it by.
#include <gtest/gtest.h>

#include <type_traits>

#include "anim/AnimCandidateData.h"
#include "anim/AnimChooser.h"
#include "anim/AnimCarStates.h"
#include "anim/AnimLocator.h"
#include "anim/AnimPlayer.h"
#include "anim/WorldAnims.h"
#include "devlink/DevLinkServices.h"
#include "devlink/HIOStreamWriter.h"
#include "devlink/MoskInterface.h"
#include "devlink/QVAudioProfileStreamWriter.h"
#include "devlink/ScreenPrintf.h"
#include "frontend/FEButtonPrompts.h"
#include "frontend/localization/Localization.h"
#include "frontend/FEManagerServices.h"
#include "frontend/flows/FEBundleStateManager.h"
#include "menus/loading/GameTips.h"
#include "menus/ingame/FeChyron.h"
#include "menus/movie/FEAnyMovieScreen.h"
#include "menus/hud/FEngHud.h"
#include "frontend/FrontendFlow.h"
#include "frontend/FrontendServices.h"
#include "platform/input/GameDevice.h"
#include "sim/interfaces/IAudible.h"
#include "sim/interfaces/ICause.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/ICountdown.h"
#include "sim/interfaces/IDamageable.h"
#include "sim/interfaces/IDamageableVehicle.h"
#include "sim/interfaces/IEngine.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/IHud.h"
#include "sim/interfaces/IHudPlayerReady.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IInput.h"
#include "sim/interfaces/IInputPlayer.h"
#include "sim/interfaces/IMenuZoneTrigger.h"
#include "sim/interfaces/INISCarControl.h"
#include "sim/interfaces/INISCarEngine.h"
#include "sim/interfaces/IPerpetrator.h"
#include "sim/interfaces/IPlaceableScenery.h"
#include "sim/interfaces/IPursuitAI.h"
#include "sim/interfaces/IRaceEngine.h"
#include "sim/interfaces/IRaceOverMessage.h"
#include "sim/interfaces/IRenderable.h"
#include "sim/interfaces/IResetable.h"
#include "sim/interfaces/ISceneryModel.h"
#include "sim/interfaces/ISurveyor.h"
#include "sim/interfaces/ISuspension.h"
#include "sim/interfaces/ITimeExtension.h"
#include "sim/interfaces/ITrafficAI.h"
#include "sim/interfaces/ITrafficMgr.h"
#include "sim/interfaces/ITransmission.h"
#include "sim/interfaces/ITriggerableModel.h"
#include "sim/interfaces/IVehicleAI.h"
#include "sim/interfaces/IVehicleCache.h"
#include "ai/AIPursuit.h"
#include "ai/AIServices.h"
#include "cars/ExtrapolatedCar.h"
#include "ai/AITarget.h"
#include "ai/AIVehicleHuman.h"
#include "ai/AIPerpVehicle.h"
#include "ai/AIVehiclePursuit.h"
#include "ai/AIVehicleScripted.h"
#include "ai/AIVehicleTraffic.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "camera/TrackCopCameraMover.h"
#include "camera/CameraAI.h"
#include "camera/KIVManager.h"
#include "cars/CarServices.h"
#include "cars/PresetCar.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "cars/VehicleFX.h"
#include "cars/VehicleRenderConn.h"
#include "database/DALManager.h"
#include "database/DALPauseStates.h"
#include "database/carstable/FEPlayerCarDB.h"
#include "database/memcard/MemcardManager.h"
#include "database/PlayerSettings.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/BillboardZone.h"
#include "gameplay/GRuntimeInstance.h"
#include "gameplay/GameplayServices.h"
#include "gameplay/RUrTheZone.h"
#include "lua/LuaRuntime.h"
#include "platform/PlenkSyncTask.h"
#include "platform/compress/LZCompress.h"
#include "platform/compress/LZHeader.h"
#include "platform/gamefile/QueuedFile.h"
#include "platform/gamefile/bFile.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/KeyboardManager.h"
#include "platform/memory/GeneralAllocator.h"
#include "platform/startup/ConsoleShell.h"
#include "platform/startup/WiiHomeMenu.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/RenderConnPackets.h"
#include "render/EmitterSystem.h"
#include "render/LightMaterial.h"
#include "render/RenderFrameServices.h"
#include "render/RenderEngine.h"
#include "render/RenderServices.h"
#include "render/RenderTexture.h"
#include "render/ScreenEffects.h"
#include "render/View.h"
#include "render/eRenderSync.h"
#include "sound/AudioProfile.h"
#include "sound/NIS_RevManager.h"
#include "sound/PickupEvent.h"
#include "sound/SndCamera.h"
#include "sound/SoundConn.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "sound/Zub_CarState.h"
#include "world/CustomWorld.h"
#include "world/DamageZone.h"
#include "world/Props.h"
#include "world/SceneryGroup.h"
#include "world/TrackPathManager.h"
#include "world/TrackStreamer.h"
#include "world/VisibleSectionManager.h"
#include "world/WCollider.h"
#include "world/WCollisionAssets.h"
#include "world/WCollisionMgr.h"
#include "world/WGridMaker.h"
#include "world/WGridManagedDynamicElem.h"
#include "world/WRoadNav.h"
#include "world/WTrigger.h"
#include "world/WTriggerManager.h"
#include "world/WWorldPos.h"
#include "world/WorldConn.h"
#include "world/WorldServices.h"

// Compares declarations with the types callers expect while the code compiles, so a mismatch stops
// the build with the expression as its message. Taking an address inside decltype neither calls
// nor links anything; it needs just an accessible declaration. A free function or static member
// yields a plain pointer, while a non-static member yields one tied to its class. Commas inside
// parentheses survive the macro, but those between template arguments would split it, so
// constructor and base-class checks use static_assert directly. An overloaded name has no single
// address type, so a static_cast first selects the form.
#define SIG(expr, type) static_assert(std::is_same_v<decltype(expr), type>, #expr)

// Platform services and input.
SIG(&InitPlatform, void (*)());
// From C++17 on, which is_same_v needs, noexcept is part of a function's type. Adding it to a
// function whose address is taken directly, as here, makes the comparison fail. The lines with a
// static_cast tolerate it, because a noexcept function pointer converts to an ordinary one.
SIG(&EnableInterrupts, void (*)());
SIG(&ServicePlatform, void (*)());
SIG(&ServiceFileStats, void (*)());
SIG(&InitQueuedFiles, void (*)());
SIG(&SYNCTASK_run, void (*)());
SIG(&IOModule::Update, void (IOModule::*)());
SIG(&IOModule::InitializeSecondaryDevices, void (IOModule::*)());
// The trailing const belongs to the type, so dropping it from GetDevice breaks this line. The
// device comes back as a non-const pointer even from a const IOModule, which lets callers use the
// non-const InputDevice accessors on it.
SIG(&IOModule::GetDevice, InputDevice* (IOModule::*)(int) const);
// A plain function pointer here means AddFunction needs no KeyboardManager object. The handler
// parameter is also a plain function pointer, so a lambda that captures something cannot be
// passed; state has to live elsewhere.
SIG(&KeyboardManager::AddFunction, bool (*)(KeyboardManager::eKey, const char*, bool (*)(), KeyboardManager::eKeyboardMode));
SIG(&WiiHomeMenu::Update, void (WiiHomeMenu::*)(bool));
SIG(&WiiHomeMenu::MaybeEnterModalLoop, void (WiiHomeMenu::*)());
SIG(&WiiHomeMenu::CancelLockout, void (WiiHomeMenu::*)(int));
SIG(&WiiStrapScreen::Shutdown, void (*)());
// mObj is a static pointer, so its address is a pointer to a pointer. The two flags after it are
// ordinary members and give bool WiiStrapScreen::*, which means they can be read just through an
// object, normally the one mObj points to.
SIG(&WiiStrapScreen::mObj, WiiStrapScreen**);
SIG(&WiiStrapScreen::mInitialized, bool WiiStrapScreen::*);
SIG(&WiiStrapScreen::mCanShutdown, bool WiiStrapScreen::*);
SIG(&ServiceQueuedFiles, void (*)());
SIG(&BlockWhileQueuedFileBusy, void (*)());
// With a cast, the cast itself is the real test: it compiles when a form with this parameter list
// and return type exists. The is_same comparison then holds by construction.
SIG(static_cast<int (*)(const char*)>(&bFileSize), int (*)(const char*));
// The result is int, not bool. Callers that test it for truth would work with either, but changing
// the declaration to bool fails here because the types must be identical, not merely convertible.
SIG(&bFileExists, int (*)(const char*));
SIG(&bFileFlushCachedFiles, void (*)());
SIG(&bWaitUntilAsyncDone, void (*)(bFile*));
SIG(&LZValidHeader, bool (*)(LZHeader*));
SIG(static_cast<int (*)(unsigned char*, unsigned char*)>(&LZDecompress), int (*)(unsigned char*, unsigned char*));
SIG(&ActionQueue::IsEnabled, bool (ActionQueue::*)() const);
SIG(&ActionQueue::Enable, void (ActionQueue::*)(bool));
SIG(&ActionQueue::SetPort, void (ActionQueue::*)(int));
// unsigned long and unsigned int are distinct types even on platforms where both are 32 bits wide,
// so swapping one for the other in the declaration is caught here.
SIG(&ActionQueue::SetConfig, void (ActionQueue::*)(unsigned long, const char*));
SIG(&ActionQueue::PopAction, void (ActionQueue::*)());
SIG(&Qx::Allocator::GetCallStack, int (*)(void**, int));

// World and roads.
SIG(&WWorld::Init, void (*)());
SIG(&WWorld::Close, void (*)());
// The const applies to the group pointed to, not to the member. Code may make fRootWorldGroup
// point elsewhere but cannot change the UGroup through it.
SIG(&WWorld::fRootWorldGroup, const UGroup* WWorld::*);
SIG(&World_Service, void (*)());
SIG(&emProcessAllEvents, void (*)());
SIG(&TickOverTimeOfday, void (*)());
SIG(&TrackInfo::GetTrackInfo, TrackInfo* (*)(int));
SIG(&TrackStreamer::InitRegion, void (TrackStreamer::*)(const char*, bool));
SIG(&TrackStreamer::CloseRegion, void (TrackStreamer::*)());
SIG(&TrackStreamer::SetStreamingPosition, void (TrackStreamer::*)(int, const bVector3*));
SIG(&TrackStreamer::ClearStreamingPositions, void (TrackStreamer::*)());
SIG(&TrackStreamer::BlockUntilLoadingComplete, void (TrackStreamer::*)());
SIG(&TrackStreamer::WaitForCurrentLoadingToComplete, void (TrackStreamer::*)());
SIG(&TrackStreamer::IsLoadingInProgress, bool (TrackStreamer::*)() const);
SIG(&TrackStreamer::EnableZoneSwitching, void (TrackStreamer::*)());
// The pair is not symmetrical: disabling takes a string and enabling takes nothing, so a call
// cannot be turned into its opposite by changing the name alone.
SIG(&TrackStreamer::DisableZoneSwitching, void (TrackStreamer::*)(const char*));
SIG(&TrackStreamer::ServiceGameState, void (TrackStreamer::*)());
SIG(&TrackStreamer::ServiceNonGameState, void (TrackStreamer::*)());
SIG(&LoadPrecullerBooBooScripts, void (*)());
SIG(&FindSceneryGroup, SceneryGroup* (*)(unsigned int));
SIG(&EnableSceneryGroup, void (*)(unsigned int, bool));
SIG(&DisableSceneryGroup, void (*)(unsigned int));
SIG(&DisableAllSceneryGroups, void (*)());
// This is an int despite reading like a switch. Retyping it as bool or an enum would change the
// address type and fail the check.
SIG(&ForceAllSceneryDetailLevels, int*);
SIG(&VisibleSectionManager::GetGroupInfo, VisibleGroupInfo* (VisibleSectionManager::*)(const char*));
SIG(&VisibleSectionManager::EnableGroup, void (VisibleSectionManager::*)(unsigned int));
SIG(&TrackPathManager::DisableAllBarriers, void (TrackPathManager::*)());
SIG(&TrackPathManager::EnableBarriers, void (TrackPathManager::*)(const char*, int));
SIG(&TrackPathManager::FindZone, TrackPathZone* (TrackPathManager::*)(const bVector2*, eTrackPathZoneType, TrackPathZone*));
SIG(&TrackPathZone::VisitInfo, short TrackPathZone::*);
SIG(&WCollisionAssets::LoadCollisionPack, void (WCollisionAssets::*)(bChunk*));
SIG(&WCollisionAssets::UnLoadCollisionPack, void (WCollisionAssets::*)(bChunk*));
SIG(&WCollisionAssets::sWCollisionAssets, WCollisionAssets**);
SIG(&ServiceSpaceNodes, void (*)());
SIG(&DynamicSurface::Init, void (*)());
// The bool result and the SimSurface are separate outputs. Because the reference is non-const, the
// caller must pass a named SimSurface; a temporary does not bind to it.
SIG(&DynamicSurface::Query, bool (*)(const UMath::Vector3&, SimSurface&));
SIG(&DynamicSurface::Create, void (*)(const UMath::Vector3&, const UMath::Vector3&, const Attrib::Gen::dynamicsurface&));
SIG(&WorldConn::InitServices, void (*)());
SIG(&WorldConn::RestoreServices, void (*)());
SIG(&WorldConn::UpdateServices, void (*)(float));
// is_constructible asks whether these arguments are accepted, not whether the constructor is
// declared with exactly these types. A parameter reached by implicit conversion would pass too, so
// this is looser than the SIG lines. It also requires an accessible constructor and destructor.
static_assert(std::is_constructible_v<WorldConn::Pkt_Body_Open, unsigned int, const UMath::Matrix4&>);
static_assert(std::is_constructible_v<WorldConn::Pkt_Body_Send, unsigned int, const UMath::Matrix4&>);
SIG(&Props::Init, void (*)());
SIG(&Props::AddExclusions, void (*)(unsigned int));
SIG(&Props::RemoveExclusions, void (*)(unsigned int));
SIG(&Props::Pose, void (*)());
SIG(&World_RestoreProps, void (*)());
SIG(&SunTrackLoader, void (*)());
SIG(&SunTrackUnloader, void (*)());
SIG(&EstablishRemoteMurvaneConnection, void (*)());
SIG(&CustomWorld::Instance, CustomWorld* (*)());
// A setter that also returns a string. A version returning void would still suit callers that
// ignore the result, but it fails here.
SIG(&CustomWorld::SetPresetCar, const char* (CustomWorld::*)(int));
SIG(&CustomWorld::FreeSceneryCustoms, void (CustomWorld::*)());
SIG(&WTriggerManager::Update, void (WTriggerManager::*)(float));
SIG(&WGridManagedDynamicElem::UpdateElems, void (*)());
SIG(&WGridMaker::SetStartPos, void (WGridMaker::*)(const UMath::Vector3&));
SIG(&World_DEBUGStartLocation, void (*)(UMath::Vector3&, UMath::Vector3&));
SIG(&WCollisionMgr::GetWorldHeightAtPoint, bool (WCollisionMgr::*)(const UMath::Vector3&, float&, UMath::Vector3*));
// Same type as GetWorldHeightAtPoint, so replacing one with the other compiles everywhere and
// these checks cannot notice. Both deliver the height through the float& and keep the bool result
// separate.
SIG(&WCollisionMgr::GetWorldHeightAtPointRigorous, bool (WCollisionMgr::*)(const UMath::Vector3&, float&, UMath::Vector3*));
SIG(&WCollisionMgr::CheckHitWorld, bool (WCollisionMgr::*)(const UMath::Vector4*, WCollisionMgr::WorldCollisionInfo&, unsigned int));
// The handler is an interface nested in the manager. A pointer to a virtual member has the same
// type as one to a non-virtual member, so these checks do not show whether a method can be
// overridden.
SIG(&WCollisionMgr::ICollisionHandler::OnWCollide, bool (WCollisionMgr::ICollisionHandler::*)(const WCollisionMgr::WorldCollisionInfo&, const UMath::Vector3&, void*));
// FindClosestFace is overloaded: the cast compiles only when this form exists.
SIG(static_cast<bool (WWorldPos::*)(const UMath::Vector3&, bool)>(&WWorldPos::FindClosestFace),
    bool (WWorldPos::*)(const UMath::Vector3&, bool));
SIG(&WWorldPos::HeightAtPoint, float (WWorldPos::*)(const UMath::Vector3&) const);
SIG(&WWorldPos::UNormal, void (WWorldPos::*)(UMath::Vector3*) const);
// Default arguments are not part of a function's type. The full list of five parameters is fixed
// here, but a call that leaves some out relies on defaults this line does not cover.
SIG(&WWorldPos::Update, bool (WWorldPos::*)(const UMath::Vector3&, UMath::Vector4&, bool, const WCollider*, bool));
SIG(&WWorldPos::fYOffset, float WWorldPos::*);
SIG(&WTrigger::UpdateBox, void (WTrigger::*)(const UMath::Matrix4&, const UMath::Vector3&));
// is_same looks through typedefs, so a handle name such as HSIMABLE stands for whatever type its
// header gives it. Changing the alias itself changes both sides together and goes unnoticed here.
SIG(&WTrigger::FireEvents, void (WTrigger::*)(HSIMABLE));
SIG(&WTrigger::MakeMatrix, void (WTrigger::*)(UMath::Matrix4&, bool, bool) const);
static_assert(std::is_constructible_v<WTrigger, const UMath::Matrix4&, const UMath::Vector3&, EventSys::StaticData*, unsigned int>);
SIG(&DamageZone::GetImpactStimulus, unsigned int (*)(unsigned int));
// Create and Destroy are both reached without an object. Destroy takes the pointer type that
// Create returns, so the two form a matching pair.
SIG(&WCollider::Create, WCollider* (*)(unsigned int, WCollider::eColliderShape, unsigned int, unsigned int));
SIG(&WCollider::Destroy, void (*)(WCollider*));
SIG(&WCollider::Refresh, void (WCollider::*)(const UMath::Vector3&, float, bool));
SIG(&WCollider::IsEmpty, bool (WCollider::*)() const);
SIG(&WCollider::Clear, void (WCollider::*)());
SIG(static_cast<void (WRoadNav::*)(bool)>(&WRoadNav::SetCookieTrail), void (WRoadNav::*)(bool));
SIG(&WRoadNav::IncNavPosition, void (WRoadNav::*)(float, const UMath::Vector3&, float, bool));
SIG(&WRoadNav::UpdateOccludedPosition, void (WRoadNav::*)(bool, bool, IRigidBody*));
SIG(&WRoadNav::IsOccluded, bool (WRoadNav::*)() const);
// Declared as int although the b prefix suggests a bool, and the check holds it to int.
SIG(&bStreamingPositionFromKIV, int*);

// AI.
SIG(&InitASinLut, void (*)());
SIG(&AIVehicleHuman::SetForcedLookBack, void (AIVehicleHuman::*)(bool));
SIG(&AITarget::TrackAll, void (*)());
SIG(&AITarget::Register, void (*)(ISimable*));
SIG(&AITarget::UnRegister, void (*)(ISimable*));
// Track accepts a const ISimable, while Register and UnRegister need a mutable one. Code holding
// just a const pointer can therefore call Track but not the other two.
SIG(&AITarget::Track, void (*)(const ISimable*));
// The four mStagger lines show that each name resolves to a static float. They do not show four
// separate variables: a static inherited from a shared base would give the same float* under each
// class name.
SIG(&AIVehicleTraffic::mStagger, float*);
SIG(&AIPerpVehicle::mStagger, float*);
SIG(&AIVehiclePursuit::mStagger, float*);
SIG(&AIVehicleScripted::mStagger, float*);
SIG(&AIPursuit::SpikesHit, void (AIPursuit::*)(IVehicleAI*));
SIG(&AI::IAvoidable::MakeAIAvoidable, void (AI::IAvoidable::*)(bool));
static_assert(std::is_constructible_v<ExtrapolatedCar, unsigned long, DriverClass>);

// Race gameplay.
SIG(&GManager::Init, void (*)(const char*));
// Get returns the base type. Update and FindInstance can be called on the result directly, but
// StartRaceFromInGame below is declared in GManager and needs a GManager pointer.
SIG(&GManagerBase::Get, GManagerBase* (*)());
SIG(&GManagerBase::Update, void (GManagerBase::*)(float));
SIG(&GManagerBase::FindInstance, GRuntimeInstance* (GManagerBase::*)(unsigned int) const);
SIG(&GManager::StartRaceFromInGame, void (GManager::*)(unsigned int));
SIG(&GRaceDatabase::GetRaceFromHash, GRaceParameters* (GRaceDatabase::*)(unsigned int));
SIG(&GRaceDatabase::GetRaceFromActivity, GRaceParameters* (GRaceDatabase::*)(GActivity*));
SIG(&GRaceDatabase::SetStartupRace, void (GRaceDatabase::*)(GRaceCustom*, GRace::Context));
// A const getter that hands out a mutable race: constness of the database does not extend to the
// GRaceCustom it returns, so callers can go on to call SetDifficulty on it.
SIG(&GRaceDatabase::GetStartupRace, GRaceCustom* (GRaceDatabase::*)() const);
SIG(&GCareer::Init, void (*)());
SIG(&GCareer::CheckPlayOnceMovieRegister, bool (GCareer::*)(const char*) const);
SIG(&GRaceParameters::GetRaceType, GRaceType (GRaceParameters::*)() const);
SIG(&GRaceParameters::GetPlayerCarType, const char* (GRaceParameters::*)(int) const);
SIG(&GRaceParameters::GetRaceOverNISWin, const char* (GRaceParameters::*)() const);
SIG(&GRaceStatus::UpdateAdaptiveDifficulty, void (GRaceStatus::*)(eAdaptiveGainReason, ISimable*));
// Overloaded: by the racer's car and by its index.
SIG(static_cast<GRacerInfo* (GRaceStatus::*)(ISimable*)>(&GRaceStatus::GetRacerInfo), GRacerInfo* (GRaceStatus::*)(ISimable*));
// With both forms present, GetRacerInfo(0) picks this one, because the literal 0 is exactly an
// int, while GetRacerInfo(nullptr) picks the ISimable* form. A literal zero therefore means index
// 0, not a missing car.
SIG(static_cast<GRacerInfo* (GRaceStatus::*)(int)>(&GRaceStatus::GetRacerInfo), GRacerInfo* (GRaceStatus::*)(int));
SIG(&GRaceStatus::fObj, GRaceStatus**);
SIG(&GRacerInfo::Finish, void (GRacerInfo::*)(int));
// If Difficulty is an enum, as its use suggests, a plain int does not convert to it implicitly, so
// a caller holding a number has to cast it on purpose.
SIG(&GRaceCustom::SetDifficulty, void (GRaceCustom::*)(GRace::Difficulty));
SIG(&RUrTheZone::Get, RUrTheZone* (*)(int));
SIG(&RUrTheZone::AddStylePoints, void (RUrTheZone::*)(RUrTheZone::Style, float));
SIG(&GArcadeStatus::Update, void (GArcadeStatus::*)(float));
SIG(&GActivity::EnterState, void (GActivity::*)(GState*));
SIG(&GTrigger::NotifySimableTrigger, void (GTrigger::*)(ISimable*, int));
SIG(&MassiveDoZoneChange, void (*)(const char*));
SIG(&RaceStarter::StartSkipFERace, void (*)());
static_assert(std::is_constructible_v<GArcadeStatus, ISimable*, const Attrib::Gen::pvehicle&>);

// Lua scripting.
SIG(&LuaRuntime::Init, void (*)());
SIG(&LuaRuntimeBase::Get, LuaRuntimeBase* (*)());
SIG(&LuaBindery::BindToGameCode, void (LuaBindery::*)(lua_State*));
SIG(&LuaAttributes::BindAccessors, void (LuaAttributes::*)(lua_State*));
// The handler vector is taken by non-const reference, so the function can change the caller's own
// vector and a temporary cannot be passed.
SIG(&BindMessagesToLua, void (*)(DudazaHandlerVector&));

// Cameras.
SIG(&UpdateCameraMovers, void (*)(float));
// A plain function pointer is what both a namespace function and a static member give. These lines
// would still pass if such a name changed from a class to a namespace or back.
SIG(&CameraAI::Update, void (*)(float));
SIG(&CameraAI::GetMover, CameraMover* (*)(EVIEW_ID));
SIG(&CameraAI::AddAvoidable, void (*)(IBody*));
SIG(&CameraAI::SetCarHandleOverride, void (*)(EVIEW_ID, HSIMABLE));
SIG(&CameraMover::GetAnchor, CameraAnchor* (CameraMover::*)() const);
SIG(&Camera::UpdateAll, void (*)(float));
SIG(&KIVManager::GetNisCameraLength, float (KIVManager::*)(unsigned int, int));
// This one uses KIV::Vector3, where neighbouring services use UMath::Vector3 or bVector3. The
// pointer types are interchangeable just where the names are aliases of one type, so an argument
// may need converting first.
SIG(&KIVManager::GetNisCameraEyeAtTimeZero, bool (KIVManager::*)(unsigned int, int, KIV::Vector3*, int*));
// The camera-shake event starts a default shake; gameplay gives its length and frequency.
SIG(static_cast<void (*)(int, bVector3*)>(&ForceCameraShake), void (*)(int, bVector3*));
// The two forms have to be real overloads. A single five-parameter function with three default
// arguments would accept the same calls, yet the two-parameter cast above would not compile, since
// defaults do not create another function type.
SIG(static_cast<void (*)(int, bVector3*, float, float, float)>(&ForceCameraShake), void (*)(int, bVector3*, float, float, float));
SIG(&TrackCopCameraMover_IdleSim, bool*);

// Renderer.
SIG(&eDisplayFrame, void (*)());
SIG(&eWaitUntilRenderingDone, void (*)());
SIG(&eFixUpTables, void (*)());
SIG(&eMathInit, void (*)());
SIG(&eUnloadAllStreamingTextures, void (*)(const char*));
SIG(&View::Get, View* (*)(int));
// View::Get supplies the object this is called on. The method is not const, so a const View* is
// not enough.
SIG(&View::GetGameCameraMover, CameraMover* (View::*)());
SIG(&Rendering::LayerMemory::setupLayerMemory, void (Rendering::LayerMemory::*)(Rendering::LayerMemoryModes));
SIG(&Rendering::LayerManager::enterTrack, void (*)());
SIG(&Rendering::RenderTexture::copyEFB, void (Rendering::RenderTexture::*)() const);
SIG(&FrameSync::getFPS, float (FrameSync::*)() const);
SIG(&EmitterSystem::AddAcidEffect, void (EmitterSystem::*)(AcidEffect*));
// The callback is a plain function pointer paired with a void*. A captureless lambda or static
// function fits, but captured state does not, so a subscriber's own data has to travel through a
// void*.
SIG(&AcidEffect::SubscribeToDeletion, void (AcidEffect::*)(void*, void (*)(void*, AcidEffect*)));
SIG(&RenderConn::UpdateServices, void (*)(float));
// The colour-sized vector is taken by value. Switching the parameter to a const reference would
// leave most call sites compiling but changes the type, and so fails here.
SIG(&FullScreenFade::FadeScreenTo, void (FullScreenFade::*)(UMath::Vector3, float, float));
SIG(&elGetLightMaterial, eLightMaterial* (*)(u32, int));
SIG(&FacePixelation::SetDimensions, void (*)(float, float));
// The last parameter is an unsigned short, so a wider integer is reduced to 16 bits on the way in:
// 65536 arrives as 0 and 65537 as 1, with at most a compiler warning.
SIG(&eRotateZ, void (*)(bMatrix4*, const bMatrix4*, unsigned short));

// Car models.
SIG(&CarPartDatabase::GetCarType, CarType (CarPartDatabase::*)(unsigned int) const);
SIG(&CarLoader::SetLoadingMode, void (CarLoader::*)(CarLoader::eLoadingMode, int));
SIG(&FindFEPresetCar, PresetCar* (*)(unsigned int));
SIG(&FindFEPresetSkin, PresetSkin* (*)(unsigned int));
SIG(static_cast<void (VehicleCustomizations::*)(const PresetCar*)>(&VehicleCustomizations::ReadFrom), void (VehicleCustomizations::*)(const PresetCar*));
// The method is const but its argument is not: writing leaves the customizations unchanged and may
// alter the pvehicle. ReadFrom goes the other way, with a const source and a non-const object.
SIG(static_cast<bool (VehicleCustomizations::*)(Attrib::Gen::pvehicle&) const>(&VehicleCustomizations::WriteTo), bool (VehicleCustomizations::*)(Attrib::Gen::pvehicle&) const);
SIG(&VehicleRenderConn::Find, VehicleRenderConn* (*)(unsigned int));
SIG(&VehicleRenderConn::HandleEvent, void (VehicleRenderConn::*)(VehicleRenderConn::EventID));
SIG(&VehicleFX::LookupID, unsigned int (*)(UCrc32));
SIG(&CarInfo_IsSkinned, bool (*)(CarType));
// Three bools in a row have the same type, so exchanging two of them at a call, or reordering them
// in the declaration, passes this check. Their order must be kept by hand.
SIG(&CarInfo_GetResourceCost, int (*)(CarType, bool, bool, bool));
// Takes an int rather than a bool. A bool argument still works by promotion, arriving as 0 or 1.
SIG(&SetNISRaceDriverVisible, void (*)(int));
static_assert(std::is_constructible_v<RideInfo, CarType, int, int, int>);

// Audio engine and game audio.
SIG(&qv::audio::profile::Profile::Start, void (qv::audio::profile::Profile::*)(qv::audio::core::System*, qv::audio::profile::IStreamWriter*));
SIG(&qv::audio::core::System::spInstance, qv::audio::core::System**);
SIG(&ZubSound::LoadQumsFrontEnd, void (*)(void (*)(void*), void*));
// Both load functions take the same callback and void* pair, so one handler can serve either, with
// the void* available to tell the two apart.
SIG(&ZubSound::LoadQumsInGame, void (*)(void (*)(void*), void*));
SIG(&ZubSound::SetSndGameMode, void (ZubSound::*)(eSndGameMode));
SIG(&CloseSound, void (*)());
SIG(&zyl::Audio::SoundPause::SetSoundControlState, void (zyl::Audio::SoundPause::*)(eSndState, eSNDCTLSTATE, const char*));
SIG(&SoundConn::UpdateServices, void (*)(float));
SIG(&NIS_RevManager::AddVehicle, void (NIS_RevManager::*)(IVehicle*));
SIG(&NIS_RevManager::LoadRevvingFile, void (NIS_RevManager::*)(const char*, int));
// The first argument is a const reference to unsigned long. Passing an unsigned int still compiles
// by making a temporary, which lasts just until the call's full expression ends.
SIG(&zyl::Audio::PickupEvent::PlaySingleShotPickup, void (*)(const unsigned long&, ISimable*));
SIG(&Zub_CarState::Find, Zub_CarState* (*)(unsigned int));
SIG(&g_pZubSound, ZubSound**);

// Game database.
SIG(&DALManager::GetInt, bool (DALManager::*)(int, int&, int, int, int));
SIG(&DALManager::SetInt, bool (DALManager::*)(int, int, int, int, int));
SIG(&DALPauseStates::ShouldPause, bool (*)());
SIG(&MemcardManager::RequestAutosave, void (MemcardManager::*)());
SIG(&FEPlayerCarDB::GetCarRecordByHandle, FECarRecord* (FEPlayerCarDB::*)(unsigned int));
// Customization handles are unsigned char here, while car handles above are unsigned int. A wider
// number passed by mistake keeps its low eight bits, so 256 would look up handle 0 and 257 handle
// 1.
SIG(&FEPlayerCarDB::GetCustomizationRecordByHandle, FECustomizationRecord* (FEPlayerCarDB::*)(unsigned char));
SIG(&FECustomizationRecord::WriteToGame, void (FECustomizationRecord::*)(unsigned long, VehicleCustomizations*));
SIG(&PlayerSettings::GetControllerAttribs, unsigned long (PlayerSettings::*)(eControllerAttribs, bool) const);

// Platform services and input: the module accessor and the rumble switch.
SIG(&IOModule::GetIOModule, IOModule* (*)());
SIG(&bRumbleEnabled, bool*);
// Despite the plural name, the result is a single IFeedback pointer, not a list.
SIG(&InputDevice::GetInterfaces, IFeedback* (InputDevice::*)());
SIG(&InputDevice::GetSecondaryDevice, ISteeringWheel* (InputDevice::*)());

// Vehicle physics behaviours: the catalogue interfaces.
SIG(&IDamageable::Destroy, void (IDamageable::*)());
SIG(&IDamageable::ResetDamage, void (IDamageable::*)());
SIG(&IDamageable::SetInShock, void (IDamageable::*)(float));
SIG(&IEngine::HasNOS, bool (IEngine::*)() const);
SIG(&IEngine::GetNOSCapacity, float (IEngine::*)() const);
SIG(&IEngine::MatchSpeed, void (IEngine::*)(float));
SIG(&IEngine::ChargeNOS, void (IEngine::*)(float));
SIG(&IEngine::GetRPM, float (IEngine::*)() const);
// The const in the cast is part of the choice. If a non-const overload with the same name exists,
// it is not the one selected.
SIG(static_cast<float (IEngine::*)() const>(&IEngine::GetPowerslideNOSCapacity), float (IEngine::*)() const);
SIG(&IEngine::ChargePowerslideNOS, void (IEngine::*)(float));
SIG(&IEngine::SetPowerslideNOSLockBarsDelay, void (IEngine::*)(float));
SIG(&IEngine::GetStagingNitroFillRate, float (IEngine::*)() const);
SIG(&IEngine::GetStagingNitroEmptyRate, float (IEngine::*)() const);
SIG(&IEngine::GetStagingMaxNitro, float (IEngine::*)() const);
SIG(&IEngine::SetStagingRPMRange, void (IEngine::*)(float));
// Returns a float but is not const, unlike the Get methods around it, so it cannot be called
// through a const IEngine.
SIG(&IEngine::OverRevStagingRumbleStrength, float (IEngine::*)());
SIG(&ISuspension::IsPowersliding, bool (ISuspension::*)() const);
SIG(&ISuspension::SetInView, void (ISuspension::*)(bool));
SIG(&ISuspension::GetNumWheelsOnGround, int (ISuspension::*)() const);
// The wheel total is unsigned, while the count on the ground is a signed int. Comparing the two
// directly converts the signed one: with a 32-bit int, -1 would become 4294967295 and exceed any
// real total.
SIG(&ISuspension::GetNumWheels, unsigned int (ISuspension::*)() const);
// Returns a reference, not a copy. A caller that keeps the reference depends on the lifetime of
// what it refers to and sees later changes; one that needs a fixed position must copy the vector.
SIG(&ISuspension::GetWheelLocalPos, const UMath::Vector3& (ISuspension::*)(unsigned int) const);
SIG(&ISuspension::GetWheelPos, const UMath::Vector3& (ISuspension::*)(unsigned int) const);
SIG(&ISuspension::GetRideHeight, float (ISuspension::*)(unsigned int) const);
SIG(&ISuspension::GuessCompression, float (ISuspension::*)(unsigned int, float) const);
SIG(&ISuspension::GetPerfectLaunched, bool (ISuspension::*)() const);
SIG(&ISuspension::MatchSpeed, void (ISuspension::*)(float));
SIG(&IResetable::ResetVehicle, bool (IResetable::*)(bool, float));
SIG(&IResetable::SetResetPosition, void (IResetable::*)(const UMath::Vector3&, const UMath::Vector3&));
SIG(&INISCarControl::SetBurnout, void (INISCarControl::*)(float));
SIG(&INISCarControl::SetBrakeLock, void (INISCarControl::*)(bool, bool));
SIG(&INISCarControl::SetConstraintAngle, void (INISCarControl::*)(float));
SIG(&INISCarControl::SetSteering, void (INISCarControl::*)(float, float));
SIG(&INISCarControl::SetAnimPitch, void (INISCarControl::*)(float, float));
SIG(&INISCarControl::SetAnimRoll, void (INISCarControl::*)(float, float));
SIG(&INISCarControl::SetAnimShake, void (INISCarControl::*)(float, float, float, float));
SIG(&INISCarEngine::SetNeutralRev, void (INISCarEngine::*)(bool, float, float));
SIG(&INISCarEngine::SetNitro, void (INISCarEngine::*)(bool));
// Two floats come out of one call, one as the result and one through the reference, so the caller
// must supply a float variable.
SIG(&IRaceEngine::GetPerfectLaunchRange, float (IRaceEngine::*)(float&));
SIG(&ITransmission::IsGearChanging, bool (ITransmission::*)() const);
SIG(&ITransmission::IsReversing, bool (ITransmission::*)() const);
SIG(&ITransmission::GetSpeedometer, float (ITransmission::*)() const);

// AI: the catalogue interfaces.
SIG(&IVehicleAI::IsOnHighway, bool (IVehicleAI::*)() const);
// const on a by-value parameter is dropped from the function's type, so this line treats const
// bool and bool as the same. The const after a method's parameter list, as on IsOnHighway, does
// count.
SIG(&IVehicleAI::SetCrashed, void (IVehicleAI::*)(const bool));
SIG(&IVehicleAI::GetPursuit, AIPursuit* (IVehicleAI::*)());
SIG(&IVehicleAI::GetTarget, AITarget* (IVehicleAI::*)() const);
SIG(static_cast<float (IVehicleAI::*)(AISkill, bool)>(&IVehicleAI::GetSkill), float (IVehicleAI::*)(AISkill, bool));
SIG(&IPerpetrator::SetHeat, void (IPerpetrator::*)(float));
SIG(&ICause::OnCausedExplosion, void (ICause::*)(IExplosion*, ISimable*));
SIG(&ICause::OnCausedCollision, void (ICause::*)(const Sim::Collision::Info&, ISimable*, ISimable*));
SIG(&ICopMgr::NoNewPursuitsOrCops, void (ICopMgr::*)());
SIG(&ICopMgr::AllowNewPursuitsOrCops, void (ICopMgr::*)());
SIG(&ITrafficMgr::FlushAllTraffic, void (ITrafficMgr::*)(bool));
SIG(&ISurveyor::Create, ISurveyor* (*)());
SIG(&IHumanAI::GetAiControl, bool (IHumanAI::*)() const);
SIG(&IHumanAI::SetAiControl, void (IHumanAI::*)(bool));
SIG(&IPursuitAI::StartPursuit, void (IPursuitAI::*)(AITarget*, ISimable*, FormationType));
SIG(&IPursuitAI::EndPursuit, void (IPursuitAI::*)());
SIG(&IPursuitAI::StartRoadBlock, void (IPursuitAI::*)());
SIG(&IInput::ClearInput, void (IInput::*)());
SIG(&IInput::GetControlBrake, float (IInput::*)() const);
SIG(&IInput::GetControlPowerslideBrake, bool (IInput::*)() const);
SIG(&IInput::GetControlGas, float (IInput::*)() const);
SIG(&IInput::GetControlPowerslideNOS, bool (IInput::*)() const);
SIG(&IInput::SetControlPowerslideNOS, void (IInput::*)(bool));
// Names no method and checks just the relation to IUnknown. ITrafficAI must be a complete type for
// this to compile. is_base_of is also true for a private or ambiguous base, so it does not promise
// that a pointer converts.
static_assert(std::is_base_of_v<UCOM::IUnknown, ITrafficAI>);
SIG(&IVehicleCache::GetCacheName, const char* (IVehicleCache::*)() const);
SIG(&IVehicleCache::OnQueryVehicleCache, eVehicleCacheResult (IVehicleCache::*)(const IVehicle*, const IVehicleCache*) const);
// The removal notice gets a mutable IVehicle, whereas the query is const throughout: it may change
// neither the vehicle, the other cache nor, through its const qualifier, the cache being asked.
SIG(&IVehicleCache::OnRemovedVehicleCache, void (IVehicleCache::*)(IVehicle*));

// World and roads, platform input and car models: the catalogue interfaces.
SIG(&ISceneryModel::RestoreScene, void (ISceneryModel::*)());
SIG(&ISceneryModel::WakeUp, void (ISceneryModel::*)());
SIG(&ISceneryModel::GetWakeCount, int (ISceneryModel::*)() const);
SIG(&ITriggerableModel::PlaceTrigger, void (ITriggerableModel::*)(const UMath::Matrix4&, bool));
static_assert(std::is_base_of_v<UCOM::IUnknown, IPlaceableScenery>);
SIG(&IInputPlayer::BlockInput, void (IInputPlayer::*)(bool));
SIG(&IInputPlayer::IsBlocked, bool (IInputPlayer::*)() const);
SIG(&IInputPlayer::FetchInput, void (IInputPlayer::*)());
SIG(&IInputPlayer::ClearInput, void (IInputPlayer::*)());
SIG(&IRenderable::InView, bool (IRenderable::*)() const);
SIG(&IRenderable::IsRenderable, bool (IRenderable::*)() const);
SIG(&IRenderable::GetModelHandle, HMODEL (IRenderable::*)() const);
// The cast has no trailing const, so it selects the form callable on a mutable IRenderable.
SIG(static_cast<IModel* (IRenderable::*)()>(&IRenderable::GetModel), IModel* (IRenderable::*)());
SIG(&IAudible::IsAudible, bool (IAudible::*)() const);

// Animation.
SIG(&DeInitWorldAnims, void (*)());
SIG(&UpdateWorldAnims, void (*)(float));
SIG(&ResetCarAnimState, void (*)(IVehicle*));
SIG(&AnimCfg_DisableAnimations, bool*);
SIG(&Tweak_EnableNISMomements, bool*);
// TheAnimPlayer is an object, so its address is a single pointer and calls use a dot.
// TheAnimCandidateData further down is itself a pointer, giving a double pointer here and an arrow
// at the call.
SIG(&TheAnimPlayer, CAnimPlayer*);
SIG(&CAnimPlayer::ResetGlobalAnims, void (CAnimPlayer::*)());
SIG(&CAnimPlayer::Load, bool (CAnimPlayer::*)(unsigned int, int, bool));
SIG(&CAnimPlayer::IsLoaded, bool (CAnimPlayer::*)(unsigned int));
// The int returned has the type FindAnimScene and Stop take, whereas Load, IsLoaded and Unload
// take an unsigned int like this method's first argument. int and unsigned int convert silently,
// so mixing the two kinds of number compiles.
SIG(&CAnimPlayer::CreateAndPlayAnim, int (CAnimPlayer::*)(unsigned int, int));
SIG(&CAnimPlayer::FindAnimScene, CAnimScene* (CAnimPlayer::*)(int));
SIG(&CAnimPlayer::Stop, bool (CAnimPlayer::*)(int, bool));
SIG(&CAnimPlayer::Unload, bool (CAnimPlayer::*)(unsigned int));
SIG(&CAnimPlayer::SetGlobalAnim, void (CAnimPlayer::*)(CAnimScene*));
static_assert(std::is_base_of_v<KIVScene, CAnimScene>);
SIG(&CAnimScene::Play, void (CAnimScene::*)());
SIG(&CAnimScene::UpdateTime, void (CAnimScene::*)(float));
SIG(&CAnimScene::AnimatedCars_Update, void (CAnimScene::*)(float));
SIG(&CAnimScene::JumpToEnd, void (CAnimScene::*)());
SIG(&CAnimScene::UnBindToGame, void (CAnimScene::*)());
SIG(&CAnimScene::GetSceneType, int (CAnimScene::*)() const);
// The name is delivered through a non-const char* and nothing is returned, so the caller provides
// the buffer and must make it large enough for the name.
SIG(&CAnimScene::GetSceneName, void (CAnimScene::*)(char*) const);
SIG(&CAnimScene::EnablePlayerCarControl, void (CAnimScene::*)());
SIG(&CAnimScene::mControllingCamera, bool CAnimScene::*);
SIG(&CAnimChooser::DetermineCarClassScene, void (*)(char*, int));
// The result is the chooser's nested enum, while CAnimScene::GetSceneType returns a plain int. By
// the tests above, "momentdynamic" gives MomentDynamic, so letter case does not matter there, and
// both "Bogus" and a null pointer give Unknown.
SIG(&CAnimChooser::eTypeStringToEnum, CAnimChooser::eType (*)(const char*));
SIG(&CAnimCandidateData::GetClosestMarker, TrackPositionMarker* (CAnimCandidateData::*)(unsigned int, bVector3&, int*, float*, unsigned short));
SIG(&CAnimCandidateData::GetSceneMomentMarkerType, int (CAnimCandidateData::*)(unsigned int));
// Takes an int, the type GetSceneMomentMarkerType returns, so a marker type can be turned into its
// name without a cast.
SIG(&CAnimCandidateData::GetMomentMarkerName, const char* (CAnimCandidateData::*)(int));
SIG(&TheAnimCandidateData, CAnimCandidateData**);
// The nis record is passed by value, unlike the pvehicle arguments elsewhere, which are
// references. Changes the function makes to its parameter object are made to its own copy.
SIG(&CAnimLocator::SetAnimOriginPosition, void (*)(const bVector3&, unsigned short, Attrib::Gen::nis));
SIG(&CAnimLocator::GetInitialAnimMatricies, void (*)(bMatrix4*, bMatrix4*, bool));

// Frontend framework.
SIG(&cFEng::Service, void (cFEng::*)());
SIG(&cFEng::ServiceFengOnly, void (cFEng::*)());
SIG(&cFEng::QueuePackagePush, void (cFEng::*)(const char*, int));
SIG(&cFEng::QueuePackagePop, void (cFEng::*)(int));
SIG(&cFEng::QueuePackageMessage, void (cFEng::*)(unsigned int, const char*, FEObject*));
SIG(static_cast<void (cFEng::*)(const char*, FE_PACKAGE_PRIORITY)>(&cFEng::PushNoControlPackage), void (cFEng::*)(const char*, FE_PACKAGE_PRIORITY));
SIG(&cFEng::IsPackagePushed, bool (cFEng::*)(const char*) const);
SIG(&cFEng::IsPackageInControl, bool (cFEng::*)(const char*) const);
SIG(&cFEngJoyInput::ClearControllerError, void (cFEngJoyInput::*)(int));
SIG(&FEngGetActiveScreensChecksum, unsigned int (*)());
SIG(&GarageCarLoader::GetInstance, GarageCarLoader* (*)());
SIG(&FEPackageManager::Init, void (*)());
SIG(&FEManager::Init, void (*)());
SIG(&FEManager::InitUserProfiles, void (FEManager::*)());
SIG(&FEManager::GetProfile, UserProfile* (FEManager::*)(const int) const);
// Has the same type as GetProfile, so the compiler cannot tell a mix-up of the two. The const on
// the int parameter has no effect on the type; the one after the list does.
SIG(&FEManager::GetUserProfile, UserProfile* (FEManager::*)(const int) const);
SIG(&FEManager::GetGlobalProfile, GlobalProfile* (FEManager::*)() const);
// The settings are stored inside the profile as an object, not behind a pointer, so they live
// exactly as long as the UserProfile.
SIG(&UserProfile::mOptionsSettings, PlayerSettings UserProfile::*);
// Leads on to the car records: GetGlobalProfile gives the profile, this gives its FEPlayerCarDB,
// and GetCarRecordByHandle looks up a car in that.
SIG(&GlobalProfile::GetCarStable, FEPlayerCarDB* (GlobalProfile::*)());
SIG(&FEManager::OnPauseRequest, void (FEManager::*)(int, bool, int));
SIG(&FEManager::OnUnpauseRequest, void (FEManager::*)());
SIG(&FEManager::OnQuitToFE, void (FEManager::*)(int));
SIG(&FEManager::OnMapRequest, void (FEManager::*)(int, unsigned long, unsigned long, bool));
SIG(&FEManager::OnUnMapRequest, void (FEManager::*)());
SIG(&FEManager::GetPostRaceBundleSize, int (FEManager::*)() const);
// signed char, char and unsigned char are three distinct types. Spelling out signed guarantees
// that a negative port can be represented, which plain char does not on every platform.
SIG(&FEManager::GetPlayersJoystickPort, signed char (FEManager::*)(int) const);
SIG(&FEManager::mCurrControllingPlayer, int FEManager::*);
// The address is taken through FEManager, yet its type names FEStateManager, because a pointer to
// member carries the class that declares the method. The line therefore shows that FEManager
// inherits IsGameMode. Declaring an override in FEManager would change the type and fail here.
SIG(&FEManager::IsGameMode, bool (FEStateManager::*)(int));
SIG(&FEManager::OnSignInComplete, void (FEStateManager::*)());
SIG(&FEStateManager::HandleChildFlowDone, void (FEStateManager::*)(int));
SIG(&FEStateManager::Start, void (FEStateManager::*)());
SIG(&FEBundleStateManager::mpNextStateManager, FEStateManager* FEBundleStateManager::*);
static_assert(std::is_constructible_v<FEBundleStateManager, FEStateManager*, const char*, int>);
static_assert(std::is_constructible_v<FEPostRaceStateManager, FEStateManager*>);
SIG(&FEAnyMovieScreen::sIsMoviePlaying, bool*);
SIG(&GetLoadingScreenPackageName, const char* (*)());
SIG(&SetLoadingScreenPackageName, void (*)(const char*));
SIG(&bSawLoadingScreen, bool*);
SIG(&DoesStringExist, bool (*)(unsigned int));
SIG(&GetTranslatedString, const char* (*)(int));
// The key is the unsigned int that FEHashUpper also returns. GetTranslatedString takes an int
// instead, so a 32-bit hash above 2147483647 would reach it as a negative number.
SIG(&GetLocalizedString, const char* (*)(unsigned int));
SIG(&FEHashUpper, unsigned int (*)(const char*));
SIG(&FindButtonTextureHashForAction, unsigned int (*)(int, unsigned long, JoystickPort));

// Menu screens and HUD.
SIG(&LoadingScreenBase::mAllowLoadingScreenToExit, bool*);
SIG(&LoadingScreenBase::mDoneLoading, bool*);
SIG(&FeGarageMain::spInstance, FeGarageMain**);
SIG(&FeGarageMain::mCarState, int FeGarageMain::*);
static_assert(std::is_base_of_v<IHud, FEngHud>);
// An abstract class is not constructible, so this also shows that FEngHud implements every pure
// virtual method it inherits. The HUD test above uses these four arguments with a null player.
static_assert(std::is_constructible_v<FEngHud, ePlayerHudType, const char*, IPlayer*, int>);
// Static, so it works on elements shared across HUDs. In the HUD test the race-start elements
// remain after both HUDs are released, and their pointers become null when this runs.
SIG(&FEngHud::ClearHudElements, void (*)());
SIG(&FEngHud::ResetHudElements, void (*)());
SIG(&FEngHud::ResetCountdowns, void (*)());
SIG(&IHud::JoyEnable, void (IHud::*)());
SIG(&IHud::FadeAllForSlowvane, void (IHud::*)(bool));
SIG(&IHud::FadeAll, void (IHud::*)(bool));
SIG(&IHud::BeginFadeToBlack, void (IHud::*)());
SIG(&IHud::EndFadeToBlack, void (IHud::*)());
SIG(&IHud::Update, void (IHud::*)(IPlayer*, float));
SIG(&IHud::ShouldDeleteHUD, bool (IHud::*)());
// HUDs are given up through Release. In the HUD test the list holds two after two are created and
// none once both have been released.
SIG(&IHud::Release, void (IHud::*)());
SIG(&IHud::AreResourcesLoaded, bool (IHud::*)());
// The list size is part of the base type. Changing it in IHud gives a different base class, and
// this check fails until it is updated too.
static_assert(std::is_base_of_v<UTL::Collections::Listable<IHud, 4>, IHud>);
SIG(&HudResourceManager::GetHudFengName, const char* (HudResourceManager::*)(ePlayerHudType) const);
SIG(&HudResourceManager::LoadMinimapResources, void (HudResourceManager::*)());
SIG(&TheHudResourceManager, HudResourceManager*);
SIG(&FESubtitler::SetMovieName, void (*)(const char*));
SIG(&FEAnyMovieScreen::SetMovieName, void (*)(const char*));
SIG(&FeChyron::Dismiss, void (*)());
// Returns an eGameTips value, so the caller still has to turn that choice into a screen.
SIG(&FELoadingScreenSelector::WhatLoadingScreenShouldIUseToday, eGameTips (*)(eLoadingScreenDirection));
SIG(&IGenericMessage::HideLoopingGenericMessage, void (IGenericMessage::*)(MESSAGE_PLACEMENT, MESSAGE_PRIORITY));
SIG(&IGenericMessage::ShowQuickMessage, bool (IGenericMessage::*)(const char*, MESSAGE_MODE, MESSAGE_PRIORITY));
SIG(&IRaceOverMessage::RequestRaceOverMessage, void (IRaceOverMessage::*)(IPlayer*, bool));
static_assert(std::is_base_of_v<UCOM::IUnknown, IMenuZoneTrigger>);
static_assert(std::is_base_of_v<UCOM::IUnknown, ITimeExtension>);
static_assert(std::is_base_of_v<UCOM::IUnknown, IHudPlayerReady>);

// Developer tools link.
SIG(&Mosk::MoskInterface::CreateInstance, void (*)());
SIG(&Mosk::MoskInterface::StartMosk, bool (*)());
SIG(&Mosk::MoskInterface::IsConnected, bool (*)());
SIG(&Mosk::MoskInterface::GetTelemetryPlugin, Mosk::TelemetryPlugin* (*)());
SIG(&Mosk::MoskInterface::DisplayMoskSessionIdInternal, void (*)());
SIG(&Mosk::MoskCore::NotifyUpdate, void (Mosk::MoskCore::*)());
SIG(&Mosk::TelemetryPlugin::SetState, void (Mosk::TelemetryPlugin::*)(const char*, const char*));
SIG(&Mosk::ZYLExtension::ResetBEStates, void (*)());
static_assert(std::is_constructible_v<HIOStreamWriter, const char*, void*, unsigned int>);
SIG(&HIOStreamWriter::Open, void (HIOStreamWriter::*)(const char*));
SIG(&HIOStreamWriter::Start, void (HIOStreamWriter::*)());
SIG(&HIOStreamWriter::Stop, void (HIOStreamWriter::*)());
SIG(static_cast<void (HIOStreamWriter::*)(const unsigned long&)>(&HIOStreamWriter::Write), void (HIOStreamWriter::*)(const unsigned long&));
// With just these two forms, Write(5) would be ambiguous, since an int converts equally well to
// unsigned long and to float. Arguments should already have the intended type, such as 5ul or
// 5.0f.
SIG(static_cast<void (HIOStreamWriter::*)(const float&)>(&HIOStreamWriter::Write), void (HIOStreamWriter::*)(const float&));
SIG(&HIOStreamWriter::WriteBinaryString, void (HIOStreamWriter::*)(const char*));
SIG(&HIOStreamWriter::WriteData, void (HIOStreamWriter::*)(const char*, unsigned int));
static_assert(std::is_base_of_v<qv::audio::profile::IStreamWriter, QVAudioProfileStreamWriter>);
SIG(&InitScreenPrintf, void (*)());
// The four forms pick their own overload: plain, duration, colour, duration and colour.
static_assert(std::is_void_v<decltype(ScreenPrintf(0, 0, "%d", 1))>);
// The suffix matters: 2.0f is exactly a float, while a bare 2.0 is a double that can convert to a
// float or an integer parameter alike. The call sits in decltype, so nothing is printed; the check
// covers that it resolves and returns void, not which form was chosen.
static_assert(std::is_void_v<decltype(ScreenPrintf(0, 0, 2.0f, "%d", 1))>);
static_assert(std::is_void_v<decltype(ScreenPrintf(0, 0, 0xFF00FF00u, "%d", 1))>);
static_assert(std::is_void_v<decltype(ScreenPrintf(0, 0, 1.0f, 0xFF00FF00u, "%d", 1))>);
SIG(&CancelScreenPrintf, void (*)(int, int));
SIG(&setScreenPrintfScale, void (*)(float));
SIG(&ResetScreenPrintfScale, void (*)());
SIG(&DebugVehicleSelection::Init, void (*)());
SIG(&DebugWorld::Init, void (*)());

// By the time this runs, the checks above have already passed, because otherwise the file would
// not have compiled. The empty case gives the test runner something to report for them.
TEST(SeamsSignatures, NamesResolve) { SUCCEED(); }
