// The game's side of the packaged-screen engine: see cFEngGameInterface.h.
#include "frontend/cFEngGameInterface.h"

#include <cstring>
#include <new>
#include <string>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "devlink/ScreenPrintf.h"
#include "devlink/ZylRpc.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/FEngObjectCallbacks.h"
#include "frontend/cFEngRender.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEInput.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEPackageFile.h"
#include "attrib/gen/AttribGen.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/GRacerInfo.h"
#include "sound/PickupEvent.h"
#include "host/os/OSReport.h"
#include "host/sc/SC.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "platform/startup/ConsoleShell.h"

// Answers the screen engine's calls on behalf of the game. A package passes through in order: its
// bytes are fetched, its resource names become handles, loading runs visitors over its objects,
// and each frame brackets its drawing between a begin and an end call. The begin call decides
// RenderThisPackage, which RenderObject then obeys for each object until the next begin. Movie
// names allocated at load are owned by the resource requests and freed at unload. Messages go on
// to the package manager, and pointer and pad state is read from the input devices on request.
cFEngGameInterface* cFEngGameInterface::pInstance = nullptr;
// The calls made through this pointer below are skipped while it is null, so packages can load and
// run without a renderer.
cFEngRender* cFEngRender::mInstance = nullptr;
const char* FEngPleaseRenderSinglePackage = nullptr;
bool displayMe = false;

// Alpha sits in the top byte but is passed last: 0xFFFFAF41 gives red 255, green 175, blue 65,
// alpha 255.
FEColor FEColorFromARGB(unsigned int argb)
{
    return FEColor((argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF, argb >> 24);
}

FEColor gNormal = FEColorFromARGB(0xFFE6E6C8u);
FEColor gTint = FEColorFromARGB(0xFFFFAF41u);
FEColor gRapsheet = FEColorFromARGB(0xFFAAE646u);

namespace {
// Messages the package scripts send that the game has no use for.
constexpr unsigned long kDroppedGameMessages[] = {0x05922615u, 0x7E4D1288u};
// A wide screen is 854 units across and shares its centre, 320, with the narrow one: 320 - 427 =
// -107 and 320 + 427 = 747. Layouts made for 0 to 640 therefore stay centred.
constexpr long kWideLeft = -107;
constexpr long kWideRight = 747;
constexpr long kNarrowRight = 640;
// The group flag a package's groups hand down to their children as it loads.
constexpr unsigned long kTransferredGroupFlag = 0x4;
// The sound message of the HUD's repair reminder.
constexpr unsigned long kRepairReminderSoundMessage = 0x052A9A8Fu;
// Stops the build if the generated key ever takes another value.
static_assert(Attrib::Hash::audio_pickup::key_repair_reminder == 0x35FFABA4u);

// Null when there is no input module, so callers must test the result before using it.
InputDevice* FEngPortDevice(unsigned char port)
{
    IOModule* io = GetIOModule();
    return io != nullptr ? io->GetDevice(port) : nullptr;
}

long FEngClamp(long v, long lo, long hi) { return v < lo ? lo : (v > hi ? hi : v); }

// Frees the movie-name texts of the first `count` requests.
void FreeMovieNames(long count, FEResourceRequest* requests)
{
    for (long i = 0; i < count; ++i) {
        FEResourceRequest& r = requests[i];
        // Other resource types keep a name hash in Handle, which must never reach operator delete.
        if (r.Type != kMovieResourceType || r.Handle == 0) continue;
        operator delete(reinterpret_cast<void*>(r.Handle));
        // Zero marks the text as freed, so a second pass over the same requests skips it.
        r.Handle = 0;
    }
}
}  // namespace

// Maps -1 to 1 onto the screen width around 320. At 0.5 a wide screen gives 427 * 0.5 + 320 =
// 533.5, cut to 533, and a narrow one gives 480. Pointing beyond the edge is held at the edge.
long FEngPointerX(float pointingX, bool wide)
{
    const long left = wide ? kWideLeft : 0;
    const long right = wide ? kWideRight : kNarrowRight;
    const long x = static_cast<long>(static_cast<float>(right - left) * 0.5f * pointingX + 320.0f);
    return FEngClamp(x, left, right);
}

long FEngPointerY(float pointingY) { return FEngClamp(static_cast<long>(240.0f * pointingY + 240.0f), 0, 480); }

// Scans once, remembering the last separator and the last dot. "movies/intro.bin" gives "INTRO",
// while "v1.2/intro" gives an empty name because its only dot lies before the separator.
bool FEngResourceBaseName(const char* filename, char* out, int size)
{
    const char* start = filename;
    const char* dot = nullptr;
    for (const char* c = filename; *c != '\0'; ++c) {
        if (*c == '\\' || *c == '/') start = c + 1;
        if (*c == '.') dot = c;
    }
    const char* end = dot == nullptr ? filename + std::strlen(filename) : dot;
    const int length = end > start ? static_cast<int>(end - start) : 0;
    // The length must stay below size to leave room for the terminator. On failure the output
    // becomes an empty string, never a cut-off name.
    if (length >= size) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    for (int i = 0; i < length; ++i) {
        const char ch = start[i];
        out[i] = ch >= 'a' && ch <= 'z' ? static_cast<char>(ch - 'a' + 'A') : ch;
    }
    out[length] = '\0';
    return true;
}

bool cFEngGameInterface::GetPackageData(const char* name, unsigned char** buffer, bool& owns, unsigned long& size)
{
    // The caller is told it does not own the bytes, so it must not free them. Without a manager
    // the size stays 0 and the buffer pointer is set to null.
    owns = false;
    size = 0;
    FEPackageManager* packages = FEPackageManager::Get();
    unsigned char* bytes = packages != nullptr ? static_cast<unsigned char*>(packages->GetPackageData(name, size)) : nullptr;
    if (bytes == nullptr) OSReport("FEPackageManager: no package \"%s\"\n", name != nullptr ? name : "");
    if (buffer != nullptr) *buffer = bytes;
    return bytes != nullptr;
}

// Turns each request's file name into a handle: movies get an allocated copy of the base name,
// everything else gets the hash of it. The handle's meaning thus depends on Type, and the code
// that frees handles has to check Type first.
bool cFEngGameInterface::LoadResources(FEPackage* package, long count, FEResourceRequest* requests)
{
    for (long i = 0; i < count; ++i) {
        FEResourceRequest& r = requests[i];
        r.UserParam = 0;
        const char* filename = r.pFilename != nullptr ? r.pFilename : "";
        if (r.Type == kMovieResourceType) {
            // Cleared before the allocation so that a failure leaves no stale handle in this
            // request.
            r.Handle = 0;
            char* text = static_cast<char*>(operator new(kMovieFilenameSize, kMemCategory_FE, "Movie filename", 0));
            if (text == nullptr || !FEngResourceBaseName(filename, text, kMovieFilenameSize)) {
                // The name comes from the package: refuse the package, not the game.
                OSReport("cFEngGameInterface: package \"%s\" names a movie too long: \"%s\"\n",
                         package != nullptr && package->name != nullptr ? package->name : "", filename);
                if (text != nullptr) operator delete(text);
                // Only the requests before this one hold texts; this one's was freed just above.
                // The load either succeeds whole or keeps no movie name.
                FreeMovieNames(i, requests);
                return false;
            }
            r.Handle = reinterpret_cast<unsigned long>(text);
        } else {
            // The buffer is as long as the whole path plus a terminator, so the base name fits and
            // the result needs no check. Hashing goes through c_str() to stop at the terminator,
            // not at the buffer's end.
            std::string base(std::strlen(filename) + 1, '\0');
            FEngResourceBaseName(filename, base.data(), static_cast<int>(base.size()));
            r.Handle = bStringHash(base.c_str());
        }
    }
    return true;
}

void cFEngGameInterface::UnloadResources(FEPackage*, long count, FEResourceRequest* requests)
{
    // The playing movie reads its name from one of these texts.
    if (gMoviePlayer != nullptr && gMoviePlayer->fStatus == MoviePlayer::kStatusPlaying) {
        // Any movie name in this package blocks the unload, whether or not it is the one playing.
        // The scan finishes before anything is freed, so the texts are kept or released together.
        for (long i = 0; i < count; ++i) {
            if (requests[i].Type == kMovieResourceType && requests[i].Handle != 0) {
                bAssertMsg(false, "Movie resources unloaded while the movie plays");
                return;
            }
        }
    }
    FreeMovieNames(count, requests);
}

void cFEngGameInterface::PackageWasLoaded(FEPackage* package)
{
    package->InitializePackage();
    package->bExecuting = true;
    // An update with zero elapsed ticks runs before the manager hears of the package. Libraries
    // are left out.
    if (!package->bIsLibrary && cFEng::mInstance != nullptr) package->Update(cFEng::mInstance->mFEng, 0);
    if (FEPackageManager* packages = FEPackageManager::Get()) packages->PackageWasLoaded(package);
    FEngMovieStarter movies(package);
    package->ForAllObjects(movies);
    FEngHidePCObjects hide;
    package->ForAllObjects(hide);
    FEngTransferFlagsToChildren transfer(kTransferredGroupFlag);
    package->ForAllObjects(transfer);
    // The mode is sampled at load, so a race that starts later does not recolour objects until
    // another package loads. It overwrites any earlier mode, including 2.
    iGameMode = GRaceStatus::Exists() ? 1 : 0;
}

// The visitors need the package's objects, so they run while these still exist. The manager is
// told last, and the unload is never refused.
bool cFEngGameInterface::PackageWillUnload(FEPackage* package)
{
    FEngMovieStopper movies;
    package->ForAllObjects(movies);
    RenderObjectDisconnect disconnect(cFEngRender::mInstance);
    package->ForAllObjects(disconnect);
    if (FEPackageManager* packages = FEPackageManager::Get()) packages->PackageWillBeUnloaded(package);
    return true;
}

// Drops the two unwanted messages and hands the others to the manager, if there is one.
void cFEngGameInterface::NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package)
{
    for (unsigned long dropped : kDroppedGameMessages)
        if (msg == dropped) return;
    if (FEPackageManager* packages = FEPackageManager::Get()) packages->NotificationMessage(msg, obj, param, package);
}

void cFEngGameInterface::NotifySoundMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package)
{
    // The reminder also plays a pickup sound on the first racer's simable, but only during a race.
    // The message still goes on to the manager afterwards.
    if (msg == kRepairReminderSoundMessage && GRaceStatus::Exists()) {
        const GRacerInfo* racer = GRaceStatus::Get().GetRacerInfo(0);
        if (racer != nullptr && racer->GetSimable() != nullptr)
            zyl::Audio::PickupEvent::PlaySingleShotPickup(Attrib::Hash::audio_pickup::key_repair_reminder,
                                                          racer->GetSimable());
    }
    if (FEPackageManager* packages = FEPackageManager::Get()) packages->NotifySoundMessage(msg, obj, param, package);
}

void cFEngGameInterface::BeginPackageRendering(FEPackage* package)
{
    const unsigned int hash = package->name != nullptr ? FEHashUpper(package->name) : 0;
    // Drawing starts allowed and each test below can only withdraw it, so their order does not
    // matter. A named package needs a manager that reports it visible; a nameless one skips that
    // test and hashes as 0.
    RenderThisPackage = true;
    if (g_discErrorOccured != 0 && hash != kDiscErrorPackageHash) RenderThisPackage = false;
    if (FEngPleaseRenderSinglePackage != nullptr && FEHashUpper(FEngPleaseRenderSinglePackage) != hash)
        RenderThisPackage = false;
    FEPackageManager* packages = FEPackageManager::Get();
    if (package->name != nullptr && (packages == nullptr || !packages->GetVisibility(package->name))) RenderThisPackage = false;
    // Done even for a package that will not be drawn, because its groups may still generate
    // contexts and the renderer names the current package in its reports.
    if (cFEngRender::mInstance != nullptr) cFEngRender::mInstance->PrepForPackage(package);
}

void cFEngGameInterface::EndPackageRendering(FEPackage* package)
{
    // The printed lines are cleared once their own package has finished, after its objects had
    // their chance to draw them.
    if (package->name != nullptr && FEHashUpper(package->name) == FEHashUpper(kScreenPrintfPackage)) ResetScreenPrintf();
    if (cFEngRender::mInstance != nullptr) cFEngRender::mInstance->PackageFinished(package);
}

void cFEngGameInterface::GenerateRenderContext(unsigned short context, FEObject* group)
{
    if (cFEngRender::mInstance != nullptr) cFEngRender::mInstance->GenerateRenderContext(context, group);
}

// Leaves the identity for context 0, an index past the table, or a context no group has filled. It
// returns true in those cases too, so the result does not tell whether a context was found.
bool cFEngGameInterface::GetContextTransform(unsigned short context, FEMatrix4& out)
{
    out.Identify();
    if (context != 0 && cFEngRender::mInstance != nullptr) {
        if (context < cFEngRender::MAX_RENDER_CONTEXTS) {
            const cFEngRender::RenderContext& rc = cFEngRender::mInstance->GetRenderContext(context);
            if (rc.group != nullptr) std::memcpy(&out, &rc.matrix, sizeof(out));
        }
    }
    return true;
}

void cFEngGameInterface::RenderObject(FEObject* obj)
{
    // The colour is set before the object is handed on, so the renderer reads the new one. A mode
    // other than 0, 1 or 2 leaves the object's own colour.
    if (obj->Flags & kFEObjectGameModeColourFlag) {
        const FEColor* colour = iGameMode == 0 ? &gNormal : iGameMode == 1 ? &gTint : iGameMode == 2 ? &gRapsheet : nullptr;
        if (colour != nullptr) obj->SetColor(*colour, false);
    }
    if (RenderThisPackage && cFEngRender::mInstance != nullptr) cFEngRender::mInstance->AddToRenderList(obj);
}

void cFEngGameInterface::GetViewTransformation(FEMatrix4* out) { out->Identify(); }

unsigned long cFEngGameInterface::GetJoyPadMask(unsigned char port)
{
    return cFEngJoyInput::mInstance != nullptr ? cFEngJoyInput::mInstance->GetJoyPadMask(port) : 0;
}

void cFEngGameInterface::UpdateDPDState(unsigned char port, bool enable)
{
    InputDevice* device = FEngPortDevice(port);
    // Calls the device only when the state really changes, so asking for the same state every
    // frame costs nothing.
    if (device == nullptr || device->IsDPDEnable() == enable) return;
    if (enable)
        device->EnableDPD();
    else
        device->DisableDPD();
}

// Without a device the caller's info is left exactly as it was, so it must be initialised
// beforehand.
void cFEngGameInterface::GetMouseInfo(unsigned char port, FEMouseInfo& info)
{
    InputDevice* device = FEngPortDevice(port);
    if (device == nullptr) return;
    using Mosk::Integration::ZylAutoRpcImplementation;
    const bool wide = SCGetAspectRatio() == 1;
    const bool overridden = ZylAutoRpcImplementation::DoCursorOverride();
    // Override coordinates are already screen units and need only clamping, while the device's run
    // from -1 to 1 and must be scaled. An override also counts as a valid position, but
    // connection, roll and distance still come from the device.
    if (overridden) {
        info.XPos = FEngClamp(static_cast<long>(ZylAutoRpcImplementation::GetCursorPositionX()), wide ? kWideLeft : 0,
                              wide ? kWideRight : kNarrowRight);
        info.YPos = FEngClamp(static_cast<long>(ZylAutoRpcImplementation::GetCursorPositionY()), 0, 480);
    } else {
        info.XPos = FEngPointerX(device->GetPointingPositionX(), wide);
        info.YPos = FEngPointerY(device->GetPointingPositionY());
    }
    info.IsConnected = device->IsConnected();
    info.IsPosValid = overridden || device->IsPointingPositionValid();
    info.Roll = static_cast<long>(device->GetPointingRoll());
    info.WheelDelta = 0;
    info.ButtonMask = cFEng::mInstance != nullptr && cFEng::mInstance->IsMouseDown(port) ? 1 : 0;
    info.DistanceFromScreen = device->GetPointingDistance();
    // The print position is measured from the screen centre, so a pointer at (533, 360) prints at
    // (213, 120).
    if (displayMe)
        ScreenPrintf(static_cast<int>(info.XPos - 320), static_cast<int>(info.YPos - 240), kScreenPrintfWhite, "%d-%s",
                     port, info.ButtonMask != 0 ? "down" : "up");
}

bool cFEngGameInterface::DoesPointTouchObject(float x, float y, FEObject* obj)
{
    return FE::Object::TestForIntersection(x, y, obj);
}

// The lowest flag bit means hidden, and a null object counts as not visible.
bool cFEngGameInterface::IsFEObjectVisible(FEObject* obj) { return obj != nullptr && (obj->Flags & 0x1u) == 0; }
