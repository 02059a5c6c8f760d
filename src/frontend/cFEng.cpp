// The binding of the packaged-screen engine to the game: see cFEng.h.
#include "frontend/cFEng.h"

#include <cstring>
#include <new>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALPauseStates.h"
#include "devlink/MoskInterface.h"
#include "frontend/FEManager.h"
#include "menus/hud/FEngHud.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/FEngObjectCallbacks.h"
#include "frontend/FEPackageManager.h"
#include "frontend/cFEngGameInterface.h"
#include "frontend/feng/FEMessages.h"
#include "frontend/feng/FEngine.h"
#include "host/os/OSTime.h"
#include "main/GameFlowManager.h"
#include "main/TimeManager.h"
#include "platform/input/InputDevice.h"
#include "sim/interfaces/INIS.h"
#include "sound/SoundPause.h"

// Owns the screen engine and turns the game's requests into engine calls: screens entered, popped
// or put up as errors, and messages sent to packages. Init must run before the instance is used,
// and Service then advances the engine by real elapsed time. Ordinary screens are queued with the
// control mask of the controlling player's port, while error screens are pushed at once and may
// pause the game. Look-ups walk the engine's package list or ask the package manager, and most of
// the message calls rely on them to turn a name into a package.
cFEng* cFEng::mInstance = nullptr;

namespace {
// Twelve pads match the twelve bits of kAllPortsMask, ports 0 to 11.
constexpr int kNumJoyPads = 12;
constexpr unsigned long kAllPortsMask = 0xFFFu;
constexpr unsigned long kUserParamAll = 0xFFFFu;
constexpr unsigned long kPadAcceptBit = 0x10u;

FEPackage* FirstPackage(const FEngine* engine) { return engine->PackList.GetFirstPackage(); }
}  // namespace

// Converts timer ticks to engine ticks at 1200 a second: half of OS_TIMER_CLOCK gives 600.
// Multiplying before dividing keeps fractions of a second, and zero or negative time gives 0.
long FEngTicksFromOSTime(long long elapsed)
{
    if (elapsed <= 0) return 0;
    return static_cast<long>(elapsed * 1200 / static_cast<long long>(OS_TIMER_CLOCK));
}

void cFEng::Init()
{
    // A second call keeps the existing instance. If the allocation gives null, mInstance stays
    // null and a later call tries again.
    if (mInstance != nullptr) return;
    void* mem = operator new(sizeof(cFEng), kMemCategory_FE, "cFEng", 0);
    mInstance = mem != nullptr ? new (mem) cFEng() : nullptr;
}

cFEng::cFEng()
{
    void* mem = operator new(sizeof(FEngine), kMemCategory_FE, "FEngine", 0);
    // Built in place in its own front-end block, so the destructor has to end the engine by hand
    // and then free the block.
    mFEng = new (mem) FEngine();
    mFEng->pInterface = cFEngGameInterface::pInstance;
    mFEng->SetNumJoyPads(kNumJoyPads);
    mFEng->SetInitialState();
    mFEng->SetExecution(true);
}

cFEng::~cFEng()
{
    mFEng->~FEngine();
    operator delete(mFEng);
}

void cFEng::Service() { mFEng->Update(FEngTicksFromOSTime(TimeManager::RealTimeElapsed), 0); }

// Runs an engine update in which no time passes.
void cFEng::ServiceFengOnly() { mFEng->Update(0, 0); }

void cFEng::PrepareToEnterAnyPackage(const char* name)
{
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    // Input on all ports may be off, since QueuePackagePop can disable it when no ordinary screen
    // remains; a new screen needs it back.
    if (joy != nullptr && !joy->IsJoyEnabled(JOYSTICK_PORT_ALL)) joy->JoyEnable(JOYSTICK_PORT_ALL, true);
    if (!Mosk::MoskInterface::IsConnected() || name == nullptr) return;
    // The options and pause menus keep the screen they were opened over.
    if (std::strcmp(name, "FeOptionsScreen.fng") != 0 && std::strcmp(name, "FePauseMain.fng") != 0)
        Mosk::ZYLExtension::LogScreenName(name, 0);
    if (Mosk::TelemetryPlugin* telemetry = Mosk::MoskInterface::GetTelemetryPlugin())
        telemetry->LogAsset("FePackage", name, nullptr, 1);
}

void cFEng::QueueEnter(bool isSwitch, const char* name, int arg)
{
    PrepareToEnterAnyPackage(name);
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) HideEverySingleHud();
    // The argument is stored under the package's name before the package is queued, so it is in
    // place when the screen is made.
    if (FEPackageManager* packages = FEPackageManager::Get()) packages->SetPackageDataArg(name, arg);
    const unsigned long mask = static_cast<unsigned long>(MapCurrControllingPlayerJoyportToControlMask());
    if (isSwitch)
        mFEng->QueuePackageSwitch(name, mask);
    else
        mFEng->QueuePackagePush(name, mask);
}

void cFEng::QueuePackageSwitch(const char* name, int arg) { QueueEnter(true, name, arg); }

void cFEng::QueuePackagePush(const char* name, int arg) { QueueEnter(false, name, arg); }

void cFEng::QueuePackagePop(int n)
{
    const int count = static_cast<int>(mFEng->GetNumPackagesBelowPriority(kOverlayPriority));
    // Zero, a negative number or too large a number means every package below the overlay
    // priority: with three of them, 0 and 5 both pop three, while 2 pops two.
    if (n <= 0 || n > count) n = count;
    for (int i = 0; i < n; ++i) mFEng->QueuePackagePop();
    cFEngJoyInput* joy = cFEngJoyInput::mInstance;
    if (mFEng->GetNumPackagesBelowPriority(kOverlayPriority) == 0 && joy != nullptr &&
        joy->IsJoyEnabled(JOYSTICK_PORT_ALL)) {
        joy->JoyDisable(JOYSTICK_PORT_ALL, true);
    }
}

void cFEng::PushNoControlPackage(const char* name, FE_PACKAGE_PRIORITY priority)
{
    // The zero control mask keeps FindPackageWithControl from choosing this package.
    mFEng->PushPackage(name, static_cast<unsigned char>(priority), 0, false);
}

void cFEng::PopNoControlPackage(const char* name)
{
    FEPackage* pkg = FEPackageManager::Get() != nullptr ? FEPackageManager::Get()->FindPackage(name) : nullptr;
    if (pkg != nullptr) mFEng->UnloadPackage(pkg);
}

void cFEng::PushErrorPackage(const char* name, int port, int arg)
{
    PrepareToEnterAnyPackage(name);
    if (FEPackageManager* packages = FEPackageManager::Get()) packages->SetPackageDataArg(name, arg);
    // A screen that could not be pushed would never be popped, so it must not hold the pause.
    if (mFEng->PushErrorPackage(name, static_cast<unsigned long>(MapJoyportToControlMask(port))) < 0) return;
    // bWasPaused marks the pause as made here. A game that was already paused when the error
    // screen came up is not resumed by PopErrorPackage.
    if (!DALPauseStates::IsPaused()) {
        PauseAllSystems(name);
        bWasPaused = true;
    }
}

void cFEng::PopErrorPackage()
{
    FEPackage* control = FindPackageWithControl();
    // Only an error screen that has control may be popped; otherwise this asserts and leaves the
    // stack as it is.
    if (control == nullptr || !control->bErrorScreen) {
        bAssertMsg(false, "pPackageWithControl->IsErrorScreen()");
        return;
    }
    mFEng->PopErrorPackage();
    // The pause lasts until the last error screen goes: with two up, the first pop leaves one and
    // resumes nothing.
    if (mFEng->NumErrorPackages == 0 && bWasPaused) {
        ResumeAllSystems(true);
        bWasPaused = false;
    }
}

bool cFEng::IsErrorState() const { return mFEng != nullptr && mFEng->bErrorScreenMode; }

void cFEng::PauseAllSystems(const char*)
{
    DALPauseStates::RequestPause(true);
    if (INIS::mInstance != nullptr) INIS::mInstance->Pause();
    HideEverySingleHud();
    zyl::Audio::SoundPause::Instance().Pause(ePAUSE_ERROR, "PauseAllSystems");
}

void cFEng::ResumeAllSystems(bool flush)
{
    // The reason and name must be those PauseAllSystems gave, as the two calls form a pair.
    zyl::Audio::SoundPause::Instance().Resume(ePAUSE_ERROR, "PauseAllSystems");
    DALPauseStates::RequestUnPause();
    if (INIS::mInstance != nullptr) INIS::mInstance->UnPause();
    if (flush && cFEngJoyInput::mInstance != nullptr) cFEngJoyInput::mInstance->FlushActions();
}

FEPackage* cFEng::FindPackageWithControl() const
{
    // Searches from the tail, so of several packages with controllers the one latest in the list
    // wins.
    for (FEMinNode* n = mFEng->PackList.GetTail(); n != nullptr; n = n->GetPrev()) {
        FEPackage* p = static_cast<FEPackage*>(n);
        if (p->Controllers != 0) return p;
    }
    return nullptr;
}

FEPackage* cFEng::FindPackageAtBase() const
{
    // Searches from the head, the opposite end to FindPackageWithControl, and skips overlays.
    for (FEPackage* p = FirstPackage(mFEng); p != nullptr; p = p->GetNextPackage())
        if (p->Priority < kOverlayPriority) return p;
    return nullptr;
}

FEPackage* cFEng::FindPackage(const char* name) const
{
    if (name == nullptr || name[0] == '\0') return nullptr;
    return FEPackageManager::Get() != nullptr ? FEPackageManager::Get()->FindPackage(name) : nullptr;
}

bool cFEng::IsPackagePushed(const char* name) const
{
    if (name == nullptr || name[0] == '\0') return false;
    // While a screen is being constructed the package manager answers instead of the engine's
    // list.
    if (FEPackageManager::InScreenConstructor()) return FindPackage(name) != nullptr;
    for (FEPackage* p = FirstPackage(mFEng); p != nullptr; p = p->GetNextPackage())
        if (p->name != nullptr && std::strcmp(p->name, name) == 0) return true;
    return false;
}

bool cFEng::IsPackageInControl(const char* name) const
{
    const FEPackage* control = FindPackageWithControl();
    return control != nullptr && name != nullptr && control->name != nullptr && std::strcmp(control->name, name) == 0;
}

// Picks one port when several bits are set: 4 to 11 first, then 1 to 3, and 0 last. Bits 1 and 4
// together (0x12) give 4, 0x3 gives 1, and a mask without any of these bits gives
// JOYSTICK_PORT_ALL.
int cFEng::MapControlMaskToJoyport(int mask)
{
    const unsigned int bits = static_cast<unsigned int>(mask);
    for (int port = 4; port <= 11; ++port)
        if (bits & (1u << port)) return port;
    for (int port = 1; port <= 3; ++port)
        if (bits & (1u << port)) return port;
    if (bits & 1u) return 0;
    return JOYSTICK_PORT_ALL;
}

int cFEng::MapJoyportToControlMask(int port)
{
    // The unsigned cast turns a negative port into a large number, so one comparison catches both
    // ends: port 3 gives 0x8, while -1 and 12 give all ports.
    return static_cast<unsigned int>(port) < 12u ? 1 << port : static_cast<int>(kAllPortsMask);
}

int cFEng::MapCurrControllingPlayerJoyportToControlMask()
{
    const FEManager* fe = FEManager::mInstance;
    // Without a manager or a player index below 4 there is no single port to use, so every port
    // gets control.
    if (fe == nullptr || fe->mCurrControllingPlayer >= 4) return static_cast<int>(kAllPortsMask);
    return MapJoyportToControlMask(fe->GetCurrControllingPlayerJoyPort());
}

void cFEng::QueueMessage(unsigned int msg, const char* package, FEObject* target, unsigned int param)
{
    // Only a null name broadcasts. An empty or unknown name finds no package and the message is
    // dropped.
    if (package != nullptr) {
        FEPackage* pkg = FindPackage(package);
        if (pkg != nullptr) mFEng->QueueMessage(msg, nullptr, pkg, target, param);
        return;
    }
    // A broadcast carries no parameter: each package reads its own.
    for (FEPackage* p = FirstPackage(mFEng); p != nullptr; p = p->GetNextPackage())
        mFEng->QueueMessage(msg, nullptr, p, target, 0);
}

void cFEng::QueueGameMessage(unsigned int msg, const char* package, unsigned int param)
{
    QueueMessage(msg, package, FETargetObject(FETarget_Game), param);
}

void cFEng::QueuePackageMessage(unsigned int msg, const char* package, FEObject* obj)
{
    // Without an object the message goes to the package itself. The parameter reaches a named
    // package only, as a broadcast sends 0.
    QueueMessage(msg, package, obj != nullptr ? obj : FETargetObject(FETarget_OwnPackage), kUserParamAll);
}

void cFEng::QueueSoundMessage(unsigned int msg, const char* package)
{
    // Unlike QueueMessage, a null name does not broadcast here; nothing is sent.
    FEPackage* pkg = FindPackage(package);
    if (pkg != nullptr) mFEng->QueueMessage(msg, nullptr, pkg, FETargetObject(FETarget_Sound), 0);
}

void cFEng::MakeLoadedPackagesDirty()
{
    ObjectDirtySetter dirty;
    for (FEPackage* p = FirstPackage(mFEng); p != nullptr; p = p->GetNextPackage()) p->ForAllObjects(dirty);
}

bool cFEng::IsMouseDown(unsigned char port) const
{
    // The port indexes the engine's pad array, so it is checked against the pad count first.
    if (port >= mFEng->NumJoyPads) return false;
    const FEJoyPad& pad = mFEng->pJoyPad[port];
    // Counts both the press and the hold, so the answer stays true from the first press while the
    // button is held.
    return pad.WasPressed(kPadAcceptBit) || pad.WasHeld(kPadAcceptBit);
}
