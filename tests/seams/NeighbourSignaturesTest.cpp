// Every neighbour service the kernel, events and physics call exists with the signature they call it by.
#include <gtest/gtest.h>

#include <type_traits>

#include "ai/AIServices.h"
#include "ai/AITarget.h"
#include "ai/AIVehicleStagger.h"
#include "camera/Camera.h"
#include "camera/CameraAI.h"
#include "camera/KIVManager.h"
#include "cars/CarServices.h"
#include "cars/PresetCar.h"
#include "cars/RideInfo.h"
#include "cars/VehicleCustomizations.h"
#include "cars/VehicleFX.h"
#include "cars/VehicleRenderConn.h"
#include "database/DALManager.h"
#include "database/FEPlayerCarDB.h"
#include "database/MemcardManager.h"
#include "database/PlayerSettings.h"
#include "gameplay/GArcadeStatus.h"
#include "gameplay/GRaceStatus.h"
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
#include "render/EmitterSystem.h"
#include "render/LightMaterial.h"
#include "render/RenderFrameServices.h"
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
#include "sound/SoundStartup.h"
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

#define SIG(expr, type) static_assert(std::is_same_v<decltype(expr), type>, #expr)

// Platform services and input.
SIG(&InitPlatform, void (*)());
SIG(&EnableInterrupts, void (*)());
SIG(&ServicePlatform, void (*)());
SIG(&ServiceFileStats, void (*)());
SIG(&InitQueuedFiles, void (*)());
SIG(&SYNCTASK_run, void (*)());
SIG(&IOModule::Update, void (IOModule::*)());
SIG(&IOModule::InitializeSecondaryDevices, void (IOModule::*)());
SIG(&IOModule::GetDevice, InputDevice* (IOModule::*)(int) const);
SIG(&KeyboardManager::AddFunction, bool (*)(KeyboardManager::eKey, const char*, bool (*)(), KeyboardManager::eKeyboardMode));
SIG(&WiiHomeMenu::Update, void (WiiHomeMenu::*)(bool));
SIG(&WiiHomeMenu::MaybeEnterModalLoop, void (WiiHomeMenu::*)());
SIG(&WiiHomeMenu::CancelLockout, void (WiiHomeMenu::*)(int));
SIG(&WiiStrapScreen::Shutdown, void (*)());
SIG(&WiiStrapScreen::mObj, WiiStrapScreen**);
SIG(&WiiStrapScreen::mInitialized, bool WiiStrapScreen::*);
SIG(&WiiStrapScreen::mCanShutdown, bool WiiStrapScreen::*);
SIG(&ServiceQueuedFiles, void (*)());
SIG(&BlockWhileQueuedFileBusy, void (*)());
SIG(static_cast<int (*)(const char*)>(&bFileSize), int (*)(const char*));
SIG(&bFileExists, int (*)(const char*));
SIG(&bFileFlushCachedFiles, void (*)());
SIG(&bWaitUntilAsyncDone, void (*)(bFile*));
SIG(&LZValidHeader, bool (*)(LZHeader*));
SIG(static_cast<int (*)(unsigned char*, unsigned char*)>(&LZDecompress), int (*)(unsigned char*, unsigned char*));
SIG(&ActionQueue::IsEnabled, bool (ActionQueue::*)() const);
SIG(&ActionQueue::Enable, void (ActionQueue::*)(bool));
SIG(&ActionQueue::SetPort, void (ActionQueue::*)(int));
SIG(&ActionQueue::SetConfig, void (ActionQueue::*)(unsigned long, const char*));
SIG(&ActionQueue::PopAction, void (ActionQueue::*)());
SIG(&Qx::Allocator::GetCallStack, int (*)(void**, int));

// World and roads.
SIG(&WWorld::Init, void (*)());
SIG(&WWorld::Close, void (*)());
SIG(&WWorld::fRootWorldGroup, WWorldGroup* WWorld::*);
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
SIG(&TrackStreamer::DisableZoneSwitching, void (TrackStreamer::*)(const char*));
SIG(&TrackStreamer::ServiceGameState, void (TrackStreamer::*)());
SIG(&TrackStreamer::ServiceNonGameState, void (TrackStreamer::*)());
SIG(&LoadPrecullerBooBooScripts, void (*)());
SIG(&FindSceneryGroup, SceneryGroup* (*)(unsigned int));
SIG(&EnableSceneryGroup, void (*)(unsigned int, bool));
SIG(&DisableSceneryGroup, void (*)(unsigned int));
SIG(&DisableAllSceneryGroups, void (*)());
SIG(&ForceAllSceneryDetailLevels, int*);
SIG(&VisibleSectionManager::GetGroupInfo, VisibleGroupInfo* (VisibleSectionManager::*)(const char*));
SIG(&VisibleSectionManager::EnableGroup, void (VisibleSectionManager::*)(unsigned int));
SIG(&TrackPathManager::DisableAllBarriers, void (TrackPathManager::*)());
SIG(&TrackPathManager::EnableBarriers, void (TrackPathManager::*)(const char*, int));
SIG(&TrackPathManager::FindZone, TrackPathZone* (TrackPathManager::*)(const bVector2*, eTrackPathZoneType, TrackPathZone*));
SIG(&TrackPathZone::VisitInfo, unsigned short TrackPathZone::*);
SIG(&WCollisionAssets::LoadCollisionPack, void (WCollisionAssets::*)(bChunk*));
SIG(&WCollisionAssets::UnLoadCollisionPack, void (WCollisionAssets::*)(bChunk*));
SIG(&WCollisionAssets::sWCollisionAssets, WCollisionAssets**);
SIG(&ServiceSpaceNodes, void (*)());
SIG(&DynamicSurface::Init, void (*)());
SIG(&DynamicSurface::Query, void (*)(const UMath::Vector3&, SimSurface&));
SIG(&DynamicSurface::Create, void (*)(const UMath::Vector3&, const UMath::Vector3&, const Attrib::Gen::dynamicsurface&));
SIG(&WorldConn::InitServices, void (*)());
SIG(&WorldConn::RestoreServices, void (*)());
SIG(&WorldConn::UpdateServices, void (*)(float));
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
SIG(&CustomWorld::SetPresetCar, void (CustomWorld::*)(int));
SIG(&CustomWorld::FreeSceneryCustoms, void (CustomWorld::*)());
SIG(&WTriggerManager::Update, void (WTriggerManager::*)(float));
SIG(&WGridManagedDynamicElem::UpdateElems, void (*)());
SIG(&WGridMaker::SetStartPos, void (WGridMaker::*)(const UMath::Vector3&));
SIG(&World_DEBUGStartLocation, void (*)(UMath::Vector3&, UMath::Vector3&));
SIG(&WCollisionMgr::GetWorldHeightAtPoint, bool (WCollisionMgr::*)(const UMath::Vector3&, float&, UMath::Vector3*));
SIG(&WCollisionMgr::GetWorldHeightAtPointRigorous, bool (WCollisionMgr::*)(const UMath::Vector3&, float&, UMath::Vector3*));
SIG(&WCollisionMgr::CheckHitWorld, unsigned int (WCollisionMgr::*)(const UMath::Vector4*, WCollisionMgr::WorldCollisionInfo&, unsigned int));
SIG(&WCollisionMgr::ICollisionHandler::OnWCollide, bool (WCollisionMgr::ICollisionHandler::*)(const WCollisionMgr::WorldCollisionInfo&, const UMath::Vector3&, void*));
SIG(&WWorldPos::FindClosestFace, bool (WWorldPos::*)(const UMath::Vector3&, bool));
SIG(&WWorldPos::HeightAtPoint, float (WWorldPos::*)(const UMath::Vector3&) const);
SIG(&WWorldPos::UNormal, void (WWorldPos::*)(UMath::Vector3*) const);
SIG(&WWorldPos::Update, bool (WWorldPos::*)(const UMath::Vector3&, UMath::Vector4&, bool, const WCollider*, bool));
SIG(&WWorldPos::fYOffset, float WWorldPos::*);
SIG(&WTrigger::UpdateBox, void (WTrigger::*)(const UMath::Matrix4&, const UMath::Vector3&));
SIG(&WTrigger::FireEvents, void (WTrigger::*)(HSIMABLE));
SIG(&WTrigger::MakeMatrix, void (WTrigger::*)(UMath::Matrix4&, bool, bool) const);
static_assert(std::is_constructible_v<WTrigger, const UMath::Matrix4&, const UMath::Vector3&, EventSys::StaticData*, unsigned int>);
SIG(&DamageZone::GetImpactStimulus, unsigned int (*)(unsigned int));
SIG(&WCollider::Create, WCollider* (*)(unsigned int, WCollider::eColliderShape, unsigned int, unsigned int));
SIG(&WCollider::Destroy, void (*)(WCollider*));
SIG(&WCollider::Refresh, void (WCollider::*)(const UMath::Vector3&, float, bool));
SIG(&WCollider::IsEmpty, bool (WCollider::*)() const);
SIG(&WCollider::Clear, void (WCollider::*)());
SIG(&WRoadNav::SetCookieTrail, void (WRoadNav::*)(bool));
SIG(&WRoadNav::IncNavPosition, void (WRoadNav::*)(float, const UMath::Vector3&, float, bool));
SIG(&WRoadNav::UpdateOccludedPosition, void (WRoadNav::*)(bool, bool, IRigidBody*));
SIG(&WRoadNav::IsOccluded, bool (WRoadNav::*)() const);
SIG(&bStreamingPositionFromKIV, int*);

// AI.
SIG(&InitASinLut, void (*)());
SIG(&AIVehicleHuman::SetForcedLookBack, void (*)(bool));
SIG(&AITarget::TrackAll, void (*)());
SIG(&AITarget::Register, void (*)(ISimable*));
SIG(&AITarget::UnRegister, void (*)(ISimable*));
SIG(&AITarget::Track, void (*)(const ISimable*));
SIG(&AIVehicleTraffic::mStagger, float*);
SIG(&AIPerpVehicle::mStagger, float*);
SIG(&AIVehiclePursuit::mStagger, float*);
SIG(&AIVehicleScripted::mStagger, float*);
SIG(&AIPursuit::SpikesHit, void (AIPursuit::*)(IVehicleAI*));
SIG(&AI::IAvoidable::MakeAIAvoidable, void (AI::IAvoidable::*)(bool));
static_assert(std::is_constructible_v<ExtrapolatedCar, int, DriverClass>);

// Race gameplay.
SIG(&GManager::Init, void (*)(const char*));
SIG(&GManagerBase::Get, GManagerBase* (*)());
SIG(&GManagerBase::Update, void (GManagerBase::*)(float));
SIG(&GManagerBase::FindInstance, GRuntimeInstance* (GManagerBase::*)(unsigned long));
SIG(&GManager::StartRaceFromInGame, void (GManager::*)(unsigned int));
SIG(&GRaceDatabase::GetRaceFromHash, GRaceParameters* (GRaceDatabase::*)(unsigned int));
SIG(&GRaceDatabase::GetRaceFromActivity, GRaceParameters* (GRaceDatabase::*)(GActivity*));
SIG(&GRaceDatabase::SetStartupRace, void (GRaceDatabase::*)(GRaceCustom*, GRace::Context));
SIG(&GRaceDatabase::GetStartupRace, GRaceCustom* (GRaceDatabase::*)() const);
SIG(&GCareer::Init, void (*)());
SIG(&GCareer::CheckPlayOnceMovieRegister, bool (GCareer::*)(const char*) const);
SIG(&GRaceParameters::GetRaceType, GRaceType (GRaceParameters::*)() const);
SIG(&GRaceParameters::GetPlayerCarType, const char* (GRaceParameters::*)(int) const);
SIG(&GRaceParameters::GetRaceOverNISWin, unsigned int (GRaceParameters::*)() const);
SIG(&GRaceStatus::UpdateAdaptiveDifficulty, void (GRaceStatus::*)(eAdaptiveGainReason, ISimable*));
SIG(&GRaceStatus::GetRacerInfo, GRacerInfo* (GRaceStatus::*)(ISimable*));
SIG(&GRaceStatus::fObj, GRaceStatus**);
SIG(&GRacerInfo::Finish, void (GRacerInfo::*)(int));
SIG(&GRaceCustom::SetDifficulty, void (GRaceCustom::*)(GRace::Difficulty));
SIG(&RUrTheZone::Get, RUrTheZone* (*)(int));
SIG(&RUrTheZone::AddStylePoints, void (RUrTheZone::*)(Style, float));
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
SIG(&BindMessagesToLua, void (*)(DudazaHandlerVector&));

// Cameras.
SIG(&UpdateCameraMovers, void (*)(float));
SIG(&CameraAI::Update, void (*)(float));
SIG(&CameraAI::GetMover, CameraMover* (*)(EVIEW_ID));
SIG(&CameraAI::AddAvoidable, void (*)(IBody*));
SIG(&CameraAI::SetCarHandleOverride, void (*)(EVIEW_ID, HSIMABLE));
SIG(&CameraMover::GetAnchor, CameraAnchor* (CameraMover::*)());
SIG(&Camera::UpdateAll, void (*)(float));
SIG(&KIVManager::GetNisCameraLength, float (KIVManager::*)(unsigned int, int));
SIG(&KIVManager::GetNisCameraEyeAtTimeZero, bool (KIVManager::*)(unsigned int, int, KIV::Vector3*, int*));
SIG(&ForceCameraShake, void (*)(int, bVector3*));
SIG(&TrackCopCameraMover_IdleSim, bool*);

// Renderer.
SIG(&eDisplayFrame, void (*)());
SIG(&eWaitUntilRenderingDone, void (*)());
SIG(&eFixUpTables, void (*)());
SIG(&eMathInit, void (*)());
SIG(&eUnloadAllStreamingTextures, void (*)(const char*));
SIG(&View::Get, View* (*)(int));
SIG(&View::GetGameCameraMover, CameraMover* (View::*)());
SIG(&Rendering::LayerMemory::setupLayerMemory, void (Rendering::LayerMemory::*)(Rendering::LayerMemoryModes));
SIG(&Rendering::LayerManager::enterTrack, void (*)());
SIG(&Rendering::RenderTexture::copyEFB, void (Rendering::RenderTexture::*)());
SIG(&FrameSync::getFPS, float (FrameSync::*)() const);
SIG(&EmitterSystem::AddAcidEffect, void (EmitterSystem::*)(AcidEffect*));
SIG(&AcidEffect::SubscribeToDeletion, void (AcidEffect::*)(void*, void (*)(void*, AcidEffect*)));
SIG(&RenderConn::UpdateServices, void (*)(float));
SIG(&FullScreenFade::FadeScreenTo, void (FullScreenFade::*)(UMath::Vector3, float, float));
SIG(&elGetLightMaterial, eLightMaterialData* (*)(unsigned int, int));
SIG(&FacePixelation::SetDimensions, void (*)(float, float));
SIG(&eRotateZ, void (*)(bMatrix4*, const bMatrix4*, unsigned short));

// Car models.
SIG(&CarPartDatabase::GetCarType, CarType (CarPartDatabase::*)(unsigned int) const);
SIG(&CarLoader::SetLoadingMode, void (CarLoader::*)(CarLoader::eLoadingMode, int));
SIG(&FindFEPresetCar, PresetCar* (*)(unsigned int));
SIG(&FindFEPresetSkin, PresetSkin* (*)(unsigned int));
SIG(static_cast<void (VehicleCustomizations::*)(const PresetCar*)>(&VehicleCustomizations::ReadFrom), void (VehicleCustomizations::*)(const PresetCar*));
SIG(&VehicleCustomizations::WriteTo, bool (VehicleCustomizations::*)(Attrib::Gen::pvehicle&) const);
SIG(&VehicleRenderConn::Find, VehicleRenderConn* (*)(unsigned int));
SIG(&VehicleRenderConn::HandleEvent, void (VehicleRenderConn::*)(VehicleRenderConn::EventID));
SIG(&VehicleFX::LookupID, unsigned int (*)(UCrc32));
SIG(&CarInfo_IsSkinned, bool (*)(CarType));
SIG(&CarInfo_GetResourceCost, int (*)(CarType, bool, bool, bool));
SIG(&SetNISRaceDriverVisible, void (*)(int));
static_assert(std::is_constructible_v<RideInfo, CarType, int, int, int>);

// Audio engine and game audio.
SIG(&qv::audio::profile::Profile::Start, void (qv::audio::profile::Profile::*)(qv::audio::core::System*, qv::audio::profile::IStreamWriter*));
SIG(&qv::audio::core::System::spInstance, qv::audio::core::System**);
SIG(&ZubSound::LoadQumsFrontEnd, void (*)(void (*)(void*), void*));
SIG(&ZubSound::LoadQumsInGame, void (*)(void (*)(void*), void*));
SIG(&ZubSound::SetSndGameMode, void (ZubSound::*)(eSndGameMode));
SIG(&CloseSound, void (*)());
SIG(&zyl::Audio::SoundPause::SetSoundControlState, void (zyl::Audio::SoundPause::*)(eSndState, eSNDCTLSTATE, const char*));
SIG(&SoundConn::UpdateServices, void (*)(float));
SIG(&NIS_RevManager::AddVehicle, void (NIS_RevManager::*)(IVehicle*));
SIG(&NIS_RevManager::LoadRevvingFile, void (NIS_RevManager::*)(const char*, int));
SIG(&zyl::Audio::PickupEvent::PlaySingleShotPickup, void (*)(const unsigned long&, ISimable*));
SIG(&Zub_CarState::Find, Zub_CarState* (*)(unsigned int));
SIG(&g_pZubSound, ZubSound**);

// Game database.
SIG(&DALManager::GetInt, bool (DALManager::*)(int, int&, int, int, int));
SIG(&DALManager::SetInt, void (DALManager::*)(int, int, int, int, int));
SIG(&DALPauseStates::ShouldPause, bool (*)());
SIG(&MemcardManager::RequestAutosave, void (MemcardManager::*)());
SIG(&FEPlayerCarDB::GetCarRecordByHandle, FECarRecord* (FEPlayerCarDB::*)(unsigned int));
SIG(&FEPlayerCarDB::GetCustomizationRecordByHandle, FECustomizationRecord* (FEPlayerCarDB::*)(unsigned char));
SIG(&FECustomizationRecord::WriteToGame, bool (FECustomizationRecord::*)(unsigned long, VehicleCustomizations*) const);
SIG(&PlayerSettings::GetControllerAttribs, unsigned long (PlayerSettings::*)(eControllerAttribs, bool) const);

TEST(SeamsSignatures, NamesResolve) { SUCCEED(); }
