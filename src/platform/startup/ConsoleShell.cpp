// Console start-up in its fixed order, the orderly exits and the disc-error task.
#include "platform/startup/ConsoleShell.h"

#include <atomic>
#include <cstring>
#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "core/memory/XAllocator.h"
#include "core/singleton/DynamicMemorySingleton.h"
#include "database/memcard/MemcardManager.h"
#include "devlink/NetworkCore.h"
#include "frontend/FrontendServices.h"
#include "host/dvd/DVD.h"
#include "host/gx/GX.h"
#include "host/hio/HIO2.h"
#include "host/input/PAD.h"
#include "host/input/WPAD.h"
#include "host/os/OS.h"
#include "host/os/OSPower.h"
#include "host/sc/SC.h"
#include "host/vi/VI.h"
#include "platform/BuildFlags.h"
#include "platform/MainServices.h"
#include "platform/PlenkPrint.h"
#include "platform/PlenkSyncTask.h"
#include "platform/PlenkThread.h"
#include "platform/PlenkTimer.h"
#include "platform/file/PlenkAsyncFile.h"
#include "platform/file/PlenkFileSys.h"
#include "platform/input/GameDevice.h"
#include "platform/input/IOModule.h"
#include "platform/startup/WiiHomeMenu.h"
#include "platform/startup/WiiStrapScreen.h"
#include "render/RenderEngine.h"
#include "render/RenderServices.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"
#include "world/TrackStreamer.h"

// Brings the console up, takes it down again, and keeps the player informed while the disc cannot
// be read. InitPlatform registers DVDErrorTask as a sync task; that task makes one pass when the
// drive is well and otherwise holds its caller in a loop until the drive has recovered. Reset
// wishes from pads, buttons and the home menu gather in the file's statics, and the task hands the
// winning one to CheckReset, which does not come back unless the memory card is busy. The error
// flags outlive a single run of the task, so a later run can carry on with the same error.
s32 g_hio2Initilized = 0;
u32 arenaLo = 0;
u32 g_GC_Disk_GameName = 0;
s32 PowerButtonPressed = 0;
bool gShutdownInProgress = false;
bool AbortBootRetraceCallback = false;
bool InDVDErrorTask = false;
// Set on the first pass that sees a drive error and cleared when the drive next reports
// DVD_STATE_END, not as soon as the error goes away. In between, the loading text is shown and the
// task keeps looping.
s32 g_discErrorOccured = 0;
s32 g_discErrorNumber = 0;
s32 g_discErrorFrames = 0;
unsigned short s_CurrentError[1024];
PADStatus HardwarePadStatus[4];

namespace {

// The pending RESET_CODE value, or -1 for none; RESET_CODE_RESTART is 0, so zero cannot mean "no
// request".
s32 resetMode = -1;
s32 resetButtonPressed = 0;
s32 queuedSavingResetButtonPressed = 0;
s32 num_queued_resets = 0;
s32 softwareResetCheckStarted = 0;
u32 softwareResetStartTick = 0;
bool sJoystickInitialised = false;

DVDCommandBlock sCheckBlock;
std::atomic<bool> sDiscCheckPending{false};
void DiscCheckDone(s32, DVDCommandBlock*) { sDiscCheckPending = false; }

// The sum of 0x0200, 0x0400 and 0x1000; the test compares the masked buttons with the whole value,
// so all three must be down on the same pad.
constexpr u16 kPadResetCombination = 0x1600;  // B, X and START
constexpr int kLoadingTextSize = 16;

// Copies at most 1023 units and then writes the terminator, so a longer text is cut and the buffer
// ends in zero.
void SetCurrentError(const unsigned short* text) {
    size_t n = 0;
    for (; n + 1 < sizeof(s_CurrentError) / sizeof(s_CurrentError[0]) && text[n]; ++n) s_CurrentError[n] = text[n];
    s_CurrentError[n] = 0;
}

}  // namespace

// The order matters: the OS and disc come up first because the build check looks up a path on the
// disc, and the default allocator is set before the file system is given an adaptor built on it.
// The controllers are initialised before low-level updating is switched on.
void InitPlatform() {
    KorbInit();
    OSInit();
    DVDInit();
    if (HIO2Init()) g_hio2Initilized = 1;
    // The path lookup gives -1 when the disc holds no such entry, so the file's mere presence
    // marks a European build; GC_GetOSLanguage depends on this flag.
    ZYL::isEUBuild = DVDConvertPathToEntrynum("buildID.EU") != -1;
    xcore::XAllocator::Get().SetAsDefaultAllocator();
    VIInit();
    PADInit();
    arenaLo = reinterpret_cast<u32>(OSGetArenaLo());
    PRINT_init();
    THREAD_init();
    TIMER_init(100);
    const DVDDiskID* id = DVDGetCurrentDiskID();
    std::memcpy(&g_GC_Disk_GameName, id->gameName, 4);

    Qx::Allocator::IAllocator* fileAllocator = gMainServices.NewAllocatorAdaptor(
        static_cast<xcore::Allocator*>(xcore::XAllocator::Get().GetCoreAllocator(kMemCategory_System)),
        kMemCategory_System, "PlenkFileAllocator");
    FILESYSOPTS opts;
    // The structure is cleared and given its size before the current options are fetched into it.
    // Only the allocator and the two limits are then changed, and they are handed back before
    // FILE_init runs.
    std::memset(&opts, 0, sizeof(opts));
    opts.size = sizeof(FILESYSOPTS);
    FILE_getopts(&opts);
    opts.allocator = fileAllocator;
    opts.MaxOpenFiles = 32;
    opts.MaxFileOps = 64;
    FILE_setopts(&opts);
    FILE_init(nullptr, 0);
    ASYNCFILE_init(16, 0);
    SYNCTASK_add(DVDErrorTask, 2, 0, nullptr);
    // The system's own fatal-error screen is turned off because DVDErrorTask draws its own text
    // for that state.
    DVDSetAutoFatalMessaging(FALSE);
    OSInitFastCast();
    OSSetGQR6(7, 8);
    OSSetGQR7(6, 6);
    TheNetworkingCoreHolder::Instance(kMemCategory_Debug);
    OSSetPowerCallback(PowerCallback);
    Render::Init();
    WiiStrapScreen::Init();
    WiiLowLevelControllerInit();
    GetIOModule()->InitializeLowLevelDevices();
    GetIOModule()->EnableUpdating(true);
    WiiHomeMenu::Init();
    WiiHomeMenu::mObj->Lockout(1);
}

void ServicePlatform() {}

void EnableInterrupts() { OSEnableInterrupts(); }

// The press comes from the host's power-button thread while the main thread
// reads the flag in the disc-error task.
void PowerCallback() { std::atomic_ref<s32>(PowerButtonPressed).store(1); }

// A manager that does not exist yet counts as not busy, so this can be called at any point of
// start-up.
bool MemcardBusy() { return MemcardManager::spInstance && MemcardManager::spInstance->IsCardBusy(); }

// CheckReset returns without doing anything while the card is busy, hence the assertion first: the
// caller expects to leave the game here.
void MemcardReboot() {
    bAssertMsg(!MemcardBusy(), "!MemcardBusy()");
    CheckReset(RESET_CODE_DATA_MANAGER);
}

// Waits for the graphics processor to finish before the retrace callback is removed. The error
// pause is lifted before the sound system is closed, and the controller motors are touched only
// once the controllers have been initialised.
void PrepareForShutdown(bool) {
    AbortBootRetraceCallback = true;
    GXDrawDone();
    gShutdownInProgress = true;
    VISetPostRetraceCallback(nullptr);
    OSCancelAlarms(234);
    if (GameDevice::WiiControllersInitialized)
        for (int chan = 0; chan < 4; ++chan) WPADControlMotor(chan, WPAD_MOTOR_STOP);
    zyl::Audio::SoundPause::Instance().Resume(ePAUSE_ERROR, "GC Error");
    if (g_pZubSound) g_pZubSound->CloseSound();
    GXAbortFrame();
    GXFlush();
}

// Returns only when the card is busy, having changed nothing, so the caller must ask again later.
// Otherwise the screen goes black, everything is shut down and control leaves the game.
void CheckReset(int code) {
    if (MemcardBusy()) return;
    // The black setting reaches the display only after a flush and a retrace, so each pass waits
    // for one.
    for (int i = 0; i < 2; ++i) {
        VISetBlack(TRUE);
        VIFlush();
        VIWaitForRetrace();
    }
    PrepareForShutdown(code == RESET_CODE_RESTART || code == RESET_CODE_REBOOT);
    switch (code) {
    case RESET_CODE_RESTART: OSRestart(0); break;
    case RESET_CODE_REBOOT: OSRebootSystem(); break;
    case RESET_CODE_POWER_OFF: OSShutdownSystem(); break;
    case RESET_CODE_SYSTEM_MENU: OSReturnToMenu(); break;
    case RESET_CODE_DATA_MANAGER: OSReturnToDataManager(); break;
    default:
        // No other code is ever asked for; leaving to the system menu is the safe way out.
        OSReturnToMenu();
        break;
    }
    // Should the chosen OS call come back, the thread sleeps here for good, so no caller runs on
    // after the shutdown.
    OSSetThreadPriority(OSGetCurrentThread(), 0);
    for (;;) OSSleepTicks(OSSecondsToTicks(1));
}

// Passes the five error states through unchanged and turns the rest into 0. Zero therefore means
// "no error" and not "idle": a busy drive gives 0 as well, which is why the task tests
// DVD_STATE_END separately.
int DVDValidErrorState(int driveStatus) {
    switch (driveStatus) {
    case DVD_STATE_COVER_OPEN:
    case DVD_STATE_NO_DISK:
    case DVD_STATE_WRONG_DISK:
    case DVD_STATE_RETRY:
    case DVD_STATE_FATAL_ERROR: return driveStatus;
    default: return 0;
    }
}

// The build region limits what the console setting can choose. A console set to Dutch gives Dutch
// in a European build, provided the language service accepts it, but English in a North American
// one.
eLanguages GC_GetOSLanguage() {
    u8 console = SCGetLanguage();
    if (ZYL::isNABuild) {
        switch (console) {
        case SC_LANG_FRENCH: return eLANGUAGE_FRENCH;
        case SC_LANG_SPANISH: return eLANGUAGE_SPANISH;
        default: return eLANGUAGE_ENGLISH;
        }
    }
    if (ZYL::isEUBuild) {
        // English gives the European English (its own fatal text, English's
        // files) and French gives FRENCH, so that every result lies in the
        // European set of the build region and French consoles get French.
        eLanguages language = eLANGUAGE_ENGLISH_EUROPE;
        switch (console) {
        case SC_LANG_FRENCH: language = eLANGUAGE_FRENCH; break;
        case SC_LANG_GERMAN: language = eLANGUAGE_GERMAN; break;
        case SC_LANG_SPANISH: language = eLANGUAGE_SPANISH; break;
        case SC_LANG_ITALIAN: language = eLANGUAGE_ITALIAN; break;
        case SC_LANG_DUTCH: language = eLANGUAGE_DUTCH; break;
        default: break;
        }
        return gMainServices.IsLanguageValid(language) ? language : eLANGUAGE_ENGLISH_EUROPE;
    }
    return console == SC_LANG_JAPANESE ? eLANGUAGE_JAPANESE : eLANGUAGE_ENGLISH;
}

void PlatformInitJoystick() {
    PADRead(HardwarePadStatus);
    sJoystickInitialised = true;
}

// Does nothing until PlatformInitJoystick has run.
bool ActualReadJoystickData() {
    if (!sJoystickInitialised) return false;
    PADRead(HardwarePadStatus);
    PADClamp(HardwarePadStatus);
    for (int port = 0; port < PAD_MAX_CONTROLLERS; ++port)
        if (HardwarePadStatus[port].err != PAD_ERR_NONE) {
            // Channel bits run downwards from port 0, so port 2 is the first bit shifted right by
            // two. Clearing the buttons keeps an old press on a failed pad from counting towards
            // the reset combination.
            PADReset(PAD_CHAN0_BIT >> port);
            HardwarePadStatus[port].button = 0;
        }
    return true;
}

void DVDErrorTask(void*, int) {
    // The loop below runs the sync tasks itself, and this task is one of them; without the guard
    // it would enter itself again.
    if (InDVDErrorTask) return;
    InDVDErrorTask = true;
    // Dimming stays off while the task runs, so both ways out below must switch it on again and
    // clear InDVDErrorTask.
    VIEnableDimming(FALSE);

    int messageIndex = 0;
    int iterations = 0;
    int dotPhase = 0;
    int hiddenDots = 0;
    bool comboTimedOut = false;
    bool coverOrDisc = false;
    bool previousShowedError = false;
    int previousErrorState = 0;
    eLanguages language = eLANGUAGE_ENGLISH;

    for (;;) {
        bool drawThisIteration = true;
        if (cFEngJoyInput::mInstance) cFEngJoyInput::mInstance->HandleJoy();
        if (!*gMainServices.FinishedLoadingGlobalSuccesful) ActualReadJoystickData();

        if ((HardwarePadStatus[0].button & kPadResetCombination) == kPadResetCombination ||
            (HardwarePadStatus[1].button & kPadResetCombination) == kPadResetCombination) {
            // The first pass with the combination held notes the time. The tick counter runs at a
            // quarter of the bus clock, so OS_BUS_CLOCK / 4000 ticks are one millisecond and the
            // restart is asked for once more than 500 have passed. The unsigned difference
            // survives a counter wrap: from 0xFFFFFF00 to 0x100 is 0x200 ticks. Letting go starts
            // the count afresh.
            if (!softwareResetCheckStarted) {
                softwareResetStartTick = OSGetTick();
                softwareResetCheckStarted = 1;
            } else if ((OSGetTick() - softwareResetStartTick) / (OS_BUS_CLOCK / 4000) > 500) {
                resetMode = RESET_CODE_RESTART;
                comboTimedOut = true;
            }
        } else {
            softwareResetCheckStarted = 0;
        }

        // Nothing is drawn or reset while the card is busy. A press is only noted, and becomes a
        // queued reset once the button is up again; the manager is updated here so that its work
        // can finish.
        if (MemcardBusy()) {
            if (OSGetResetButtonState() || comboTimedOut) {
                queuedSavingResetButtonPressed = 1;
            } else if (queuedSavingResetButtonPressed) {
                resetButtonPressed = 1;
                ++num_queued_resets;
            }
            MemcardManager::spInstance->Update(16);
            drawThisIteration = false;
        }

        if (drawThisIteration) {
            // After a pass that showed the error, the normal game loop is still waiting for this
            // task, so input, the other sync tasks and the memory card are served from here.
            if (previousShowedError) {
                GetIOModule()->Update();
                SYNCTASK_run();
                if (MemcardManager::spInstance) MemcardManager::spInstance->Update(16);
                // The drive is asked to look at the disc again while it
                // reports an error, one check at a time: the command block
                // must not be queued again while the drive still holds it,
                // and once the drive recovers a further check would only
                // keep it busy and the loading screen up.
                if (previousErrorState && !sDiscCheckPending.exchange(true))
                    DVDCheckDiskAsync(&sCheckBlock, DiscCheckDone);
                const u32 stop[4] = {PAD_MOTOR_STOP_HARD, PAD_MOTOR_STOP_HARD, PAD_MOTOR_STOP_HARD,
                                     PAD_MOTOR_STOP_HARD};
                PADControlAllMotors(stop);
            }

            // While the button is held the first branch keeps being taken; the restart is
            // requested on the first pass after release, or at once if a reset was queued during a
            // save.
            if (num_queued_resets <= 0 && resetMode == -1 && OSGetResetButtonState()) resetButtonPressed = 1;
            else if (num_queued_resets > 0 || resetButtonPressed) resetMode = RESET_CODE_RESTART;

            // Later tests override earlier ones: a system-menu request counts only when nothing
            // else is pending, a home-menu reset replaces it, and the power button beats them all.
            if (WiiHomeMenu::mObj) {
                if (resetMode < 0 && WiiHomeMenu::mObj->mRequestSysMenu) resetMode = RESET_CODE_SYSTEM_MENU;
                if (WiiHomeMenu::mObj->mRequestReset) resetMode = RESET_CODE_RESTART;
            }
            if (std::atomic_ref<s32>(PowerButtonPressed).load()) resetMode = RESET_CODE_POWER_OFF;

            int status = DVDGetDriveStatus();
            // In the fatal state the request stays pending. Otherwise it is cleared before the
            // call, since CheckReset returns if the card is busy. A restart needs a readable disc,
            // so once an earlier pass of this run has seen an open cover or a missing or wrong
            // disc, it becomes a return to the system menu.
            if (status != DVD_STATE_FATAL_ERROR && resetMode != -1) {
                int code = resetMode;
                resetMode = -1;
                if (code == RESET_CODE_RESTART && coverOrDisc) code = RESET_CODE_SYSTEM_MENU;
                CheckReset(code);
            }

            // The numbers are the message table's columns; a state not listed keeps the last one.
            switch (status) {
            case DVD_STATE_COVER_OPEN: messageIndex = 0; coverOrDisc = true; break;
            case DVD_STATE_NO_DISK: messageIndex = 1; coverOrDisc = true; break;
            case DVD_STATE_WRONG_DISK: messageIndex = 2; coverOrDisc = true; break;
            case DVD_STATE_RETRY: messageIndex = 3; break;
            case DVD_STATE_FATAL_ERROR: messageIndex = 4; break;
            default: break;
            }

            // Gives way to memory-card work that is under way and not waiting for the player. The
            // error flags are left set, so the next run continues with them.
            if (MemcardBusy() || (FEMemcardStateManager::sInstance && FEMemcardStateManager::sInstance->mSubState != -1 &&
                                  !FEMemcardStateManager::sInstance->mWaitingForInput)) {
                InDVDErrorTask = false;
                VIEnableDimming(TRUE);
                return;
            }

            int errorState = DVDValidErrorState(status);
            previousErrorState = errorState;
            if (errorState) {
                language = GC_GetOSLanguage();
                g_discErrorNumber = errorState;
                g_discErrorOccured = 1;
                ++g_discErrorFrames;
                if (gMoviePlayer && gMoviePlayer->IsMoviePlaying()) gMoviePlayer->Pause();
                zyl::Audio::SoundPause& pause = zyl::Audio::SoundPause::Instance();
                // Pausing only when not yet paused keeps to one pause however many passes the
                // error lasts, matched by the single Resume on recovery.
                if (!pause.IsPaused(ePAUSE_ERROR)) pause.Pause(ePAUSE_ERROR, "GC Error");
                if (g_pZubSound) g_pZubSound->Update(0.1f);
                SetCurrentError(DVDErrorMessage(language, messageIndex));
            } else if (g_discErrorOccured) {
                // The drive works again but is not idle yet; streaming is driven from here because
                // the game loop that would do it is held up.
                if (TheTrackStreamer.LoadingPhase != LOADING_IDLE) {
                    gMainServices.ServiceResourceLoading();
                    TheTrackStreamer.ServiceNonGameState();
                    TheTrackStreamer.ServiceGameState();
                }
                if (status != DVD_STATE_END) {
                    // Every 64 passes the number of hidden dots steps through 0, 3, 2, 1 and back
                    // to 0, so the dots vanish together and return one by one.
                    if (++dotPhase >= 64) {
                        dotPhase = 0;
                        hiddenDots = hiddenDots == 0 ? 3 : hiddenDots - 1;
                    }
                    const unsigned short* loading = DVDErrorMessage(language, 5);
                    int length = 0;
                    while (loading[length]) ++length;
                    // With "Loading..." (10 units) and 3 hidden dots, 7 units are copied and the
                    // last 3 become spaces, so the text keeps its length.
                    int copy_length = length - hiddenDots;
                    unsigned short the_loading_text[kLoadingTextSize];
                    bAssertMsg(copy_length < kLoadingTextSize, "copy_length < NUM_ELEMENTS(the_loading_text)");
                    for (int i = 0; i < length && i < kLoadingTextSize - 1; ++i)
                        the_loading_text[i] = i < copy_length ? loading[i] : u' ';
                    the_loading_text[length < kLoadingTextSize ? length : kLoadingTextSize - 1] = 0;
                    SetCurrentError(the_loading_text);
                    if (MemcardManager::spInstance) MemcardManager::spInstance->Update(16);
                } else {
                    // The drive is idle, so everything the error stopped is set going again;
                    // clearing the flag also ends the loop below.
                    g_discErrorOccured = 0;
                    g_discErrorNumber = 0;
                    zyl::Audio::SoundPause::Instance().Resume(ePAUSE_ERROR, "GC Error");
                    if (g_pZubSound) g_pZubSound->Update(0.1f);
                    if (gMoviePlayer && gMoviePlayer->IsMoviePlaying()) gMoviePlayer->UnPause(false);
                    if (cFEng::mInstance) cFEng::mInstance->MakeLoadedPackagesDirty();
                }
            }

            if (g_discErrorOccured) {
                Rendering::Engine::setViewForFE();
                VtxAttrMan::instance()->setVtxAttrFmt();
                __InitGXlite();
                eBeginScene();
                Rendering::LayerManager::update();
                bool fatal = g_discErrorNumber == DVD_STATE_FATAL_ERROR;
                // The home menu is updated and drawn under a temporary lockout, taken off again
                // straight after; a fatal error leaves it out.
                if (!fatal && WiiHomeMenu::mObj && !WiiHomeMenu::mObj->mActive) {
                    WiiHomeMenu::mObj->Lockout(16);
                    WiiHomeMenu::mObj->Update(false);
                    WiiHomeMenu::mObj->Render();
                    WiiHomeMenu::mObj->CancelLockout(16);
                }
                auto* layer = Rendering::LayerManager::get<Rendering::LayerText>(Rendering::LAYER_TEXT);
                Rendering::PacketText* packet = layer->createPacket(0);
                packet->setText(s_CurrentError);
                layer->render();
                eEndScene();
                if (!fatal) {
                    // Read into a local array first, so that a port with an error keeps its last
                    // good state. The first two ports are the ones the reset combination looks at
                    // on the next pass.
                    PADStatus pads[PAD_MAX_CONTROLLERS];
                    PADRead(pads);
                    for (int port = 0; port < 2; ++port)
                        if (pads[port].err == PAD_ERR_NONE) HardwarePadStatus[port] = pads[port];
                }
            }
            previousShowedError = g_discErrorOccured != 0;
        }

        ++iterations;
        if (!g_discErrorOccured) break;
    }
    VIEnableDimming(TRUE);
    InDVDErrorTask = false;
}

// Clears the reset requests, error flags, pad states and text together, so that nothing left from
// one run can trigger a reset in the next.
void ConsoleShellHostReset() {
    resetMode = -1;
    resetButtonPressed = queuedSavingResetButtonPressed = num_queued_resets = 0;
    softwareResetCheckStarted = 0;
    softwareResetStartTick = 0;
    InDVDErrorTask = false;
    g_discErrorOccured = g_discErrorNumber = g_discErrorFrames = 0;
    PowerButtonPressed = 0;
    gShutdownInProgress = AbortBootRetraceCallback = false;
    std::memset(HardwarePadStatus, 0, sizeof(HardwarePadStatus));
    s_CurrentError[0] = 0;
}
