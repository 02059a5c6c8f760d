/*
 * Turns the messages of one front-end package into calls on FEManager, and keeps that package's
 * sounds and button prompts in step. A message enters through BaseNotify, which advances the text
 * randomizer on a tick and then calls the virtual NotificationMessage, where a derived screen can
 * step in. The base version records the pad's port before it dispatches, so the flows already see
 * the right player. BaseNotifySound is a separate path that looks a message up in a sound table.
 * Construction and destruction keep a linked list of standing screens, which IsLive searches on
 * behalf of late callbacks.
 */
#include "menus/MenuScreen.h"

#include <cstring>

#include "attrib/gen/AttribGen.h"
#include "core/hash/bStringHash.h"
#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/movieplayer/MoviePlayer.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEPackage.h"
#include "main/GameFlowManager.h"
#include "menus/FEStringRandomizer.h"
#include "platform/BuildFlags.h"
#include "sound/SoundPause.h"
#include "sound/ZubSound.h"

bool bNunchuckMessageShown = false;

namespace {
// Has the same value as MenuMsg::SCREEN_TICK, so the two have to change together.
constexpr unsigned int kScreenTick = 0xC98356BAu;
constexpr unsigned int kMouseChanged = 0x9803F6E2u;
constexpr unsigned int kSoundMappingCollection = 0xC831160Au;
constexpr const char* kControllerConfigPackage = "FeControllerConfig_rev.fng";

// Buttons 0 to 9, then the left and right triggers.
constexpr unsigned int kButtonPressed[] = {0xC519BFBFu, 0xC519BFC0u, 0xC519BFC1u, 0xC519BFC2u,
                                           0xC519BFC3u, 0xC519BFC4u, 0xC519BFC5u, 0xC519BFC6u,
                                           0xC519BFC7u, 0xC519BFC8u, 0x5073EF13u, 0xD9FEEC59u};
constexpr unsigned int kButtonReleased[] = {0xD4671F83u, 0xD871B0A4u, 0xDC7C41C5u, 0xE086D2E6u,
                                            0xE4916407u, 0xE89BF528u, 0xECA68649u, 0xF0B1176Au,
                                            0xF4BBA88Bu, 0xF8C639ACu, 0x091DCD57u, 0x7A39195Du};

// Taking the array by reference to exactly 12 elements makes a table of another length fail to
// compile.
bool IsOneOf(unsigned long msg, const unsigned int (&set)[12])
{
    for (unsigned int m : set)
        if (m == msg) return true;
    return false;
}

// Gives 0 when a message carries no object. The pad left and right and the mouse cases pass that 0
// on, while highlight and press are dropped instead.
unsigned int NameHashOf(const FEObject* obj) { return obj != nullptr ? static_cast<unsigned int>(obj->NameHash) : 0u; }

// The prompt objects and, per controller type, the texture each shows.
constexpr int kNumPrompts = 12;
constexpr int kNumControllerTypes = 6;
const char* const kPromptObjects[kNumPrompts] = {
    "FE_BUTTON_DPAD", "FE_BUTTON_CROSS", "FE_BUTTON_TRIANGLE",     "FE_BUTTON_CIRCLE", "FE_BUTTON_SQUARE", "FE_BUTTON_R1",
    "FE_BUTTON_R2",   "FE_BUTTON_L1",    "FE_BUTTON_RIGHT_ANALOG", "FE_BUTTON_START",  "FE_BUTTON_R1_B",   "FE_BUTTON_L1_B",
};
// textures[i] belongs to kPromptObjects[i], so both arrays must keep the same order. The last two
// entries are second copies of the R1 and L1 prompts and repeat their textures.
struct ControllerPrompts {
    const char* show;
    const char* textures[kNumPrompts];
};
const ControllerPrompts kRemote = {"SHOW_WIIMOTE",
                                   {"DPAD", "CROSS", "TRIANGLE", "CIRCLE", "SQUARE", "R1", "R2", "L1", "RIGHT_ANALOG",
                                    "START", "R1", "L1"}};
// Indexed by the controller type held in FEManager::mControllerConfig. Types 0 and 1 share the
// kRemote row, and a new type needs both a row here and a larger kNumControllerTypes.
const ControllerPrompts kPrompts[kNumControllerTypes] = {
    kRemote,
    kRemote,
    {"SHOW_NUNCHUCK",
     {"DPAD", "CROSS", "TRIANGLE", "CIRCLE", "SQUARE", "R1", "R2", "L1", "RIGHT_ANALOG", "START", "R1", "L1"}},
    {"SHOW_CLASSIC",
     {"DPAD", "CLASSIC_A", "CLASSIC_B", "CLASSIC_X", "CLASSIC_Y", "CLASSIC_R", "CLASSIC_MINUS", "CLASSIC_L",
      "CLASSIC_R_ANALOG", "CLASSIC_PLUS", "CLASSIC_R", "CLASSIC_L"}},
    {"SHOW_WHEEL",
     {"DPAD", "CROSS", "WHEEL_B", "CIRCLE", "SQUARE", "R1", "R2", "L1", "RIGHT_ANALOG", "START", "R1", "L1"}},
    {"SHOW_GAMECUBE",
     {"DPAD", "GC_A", "GC_B", "GC_X", "GC_Y", "GC_R", "GC_Z", "GC_L", "GC_C", "GC_START", "GC_R", "GC_L"}},
};
}  // namespace

// A null sd is accepted and leaves an empty ConstructData. The structure is copied, but
// PackageFilename is a bare pointer, so the string must outlive the screen.
// mStartedRandomizingSound begins as true for a missing name or for FEAnyMovie.fng, which keeps
// BaseNotify from ever queueing the text drawing sound there. Its initializer reads
// PackageFilename, so it must stay declared after that member.
MenuScreen::MenuScreen(ScreenConstructorData* sd)
    : PackageFilename(sd != nullptr ? sd->PackageFilename : nullptr),
      ConstructData(sd != nullptr ? *sd : ScreenConstructorData{nullptr, nullptr, 0}),
      mStartedRandomizingSound(PackageFilename == nullptr || std::strcmp(PackageFilename, "FEAnyMovie.fng") != 0)
{
    zyl::Audio::SoundPause::Instance().FESoundControl(true, PackageFilename);
    // Japanese builds get no randomizer, so every use of the pointer has to allow for null.
    if (!ZYL::isJPBuild) pStringRandomizer = new FEStringRandomizer(ConstructData.pPackage);
    RefreshButtonCalloutTextures();
    // The new screen goes in at the front of the list; mPrevLive stays null, which marks it as the
    // head.
    mNextLive = sLiveScreens;
    if (sLiveScreens != nullptr) sLiveScreens->mPrevLive = this;
    sLiveScreens = this;
}

// Leaves the live list before anything else is torn down, so IsLive already answers false for this
// screen while the flows are told of its destruction.
MenuScreen::~MenuScreen()
{
    // Without a predecessor this screen is the head, so the head pointer moves on instead of a
    // neighbour's link.
    if (mPrevLive != nullptr) mPrevLive->mNextLive = mNextLive;
    else sLiveScreens = mNextLive;
    if (mNextLive != nullptr) mNextLive->mPrevLive = mPrevLive;
    if (ScreenReportsToFlows(ConstructData.pPackage) && FEManager::mInstance != nullptr)
        FEManager::mInstance->OnScreenDestructing(this);
    delete pStringRandomizer;
    pStringRandomizer = nullptr;
    // Pairs with the call made with true in the constructor.
    zyl::Audio::SoundPause::Instance().FESoundControl(false, PackageFilename);
}

// Compares addresses and never reads through the argument, so a callback may ask about a screen
// that has been destroyed. Null gives false.
bool MenuScreen::IsLive(const MenuScreen* screen)
{
    for (const MenuScreen* s = sLiveScreens; s != nullptr; s = s->mNextLive)
        if (s == screen) return true;
    return false;
}

void MenuScreen::QueueSound(const char* name)
{
    if (cFEng::mInstance != nullptr) cFEng::mInstance->QueueSoundMessage(FEHashUpper(name), PackageFilename);
}

// Handles what applies to every screen before the virtual call, so an override of
// NotificationMessage can't stop the text effect by accident.
void MenuScreen::BaseNotify(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    if (Message == kScreenTick && pStringRandomizer != nullptr && CanStartRandomizingStrings()) {
        pStringRandomizer->Update();
        // The drawing sound is queued once, on the first tick that finds at least one string. A
        // package without strings stays silent.
        if (!mStartedRandomizingSound && pStringRandomizer->GetNumStrings() > 0) {
            mStartedRandomizingSound = true;
            QueueSound("SOUND_TEXT_DRAW");
        }
        // Deleting the finished randomizer and clearing the pointer makes later ticks skip this
        // block. The closing sound is queued only if there were strings.
        if (pStringRandomizer->IsDone()) {
            if (pStringRandomizer->GetNumStrings() > 0) QueueSound("SOUND_STRING_RANDOMIZE_DONE");
            delete pStringRandomizer;
            pStringRandomizer = nullptr;
        }
    }
    // A package that takes no input does not follow the pointer.
    if (Message == kMouseChanged && (ConstructData.pPackage == nullptr || ConstructData.pPackage->Controllers == 0))
        return;
    NotificationMessage(Message, pObject, Param1, Param2);
}

// Makes the pad behind a message the current one. The port is stored in FEManager in any game
// state, but the required joypads change only in the front end.
void MenuScreen::TrackPadPort(unsigned long controlMask)
{
    // A mask of 0 names no pad, and 0xFFFF or more is not treated as a single pad. Both leave the
    // last used port as it was.
    if (controlMask == 0 || controlMask >= 0xFFFF) return;
    const int port = cFEng::MapControlMaskToJoyport(static_cast<int>(controlMask));
    // Exactly the port that sent the message becomes required; every other port is cleared in the
    // same pass.
    if (TheGameFlowManager.GetState() == GAMEFLOW_STATE_IN_FRONTEND && cFEngJoyInput::mInstance != nullptr)
        for (int p = 0; p < FEManager::kNumControllerPorts; ++p) cFEngJoyInput::mInstance->SetRequiredJoy(p, p == port);
    if (FEManager::mInstance != nullptr) {
        FEManager::mInstance->SetLastUsedFeJoyport(static_cast<signed char>(port));
        FEManager::mInstance->SetLastInputPort(static_cast<unsigned char>(port));
    }
}

// The engine hands a screen the control mask of the pad that caused a
// message first and the package second (see FEPackageData): the pad
// bookkeeping reads the mask. Read from the package's place it never saw a
// pad, so the player who accepted the title kept port 0.
void MenuScreen::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long)
{
    // Runs before the dispatch because the handlers below may act on the player's port, and before
    // the manager test because the joypad part doesn't need FEManager.
    TrackPadPort(Param1);
    FEManager* manager = FEManager::mInstance;
    if (manager == nullptr) return;
    // Numbered buttons and triggers share one handler, which receives the translated hash.
    // Returning here keeps them out of the switch.
    if (IsOneOf(Message, kButtonPressed)) {
        manager->OnPadButton(FEStateManager::TranslateFEButtonHash(static_cast<unsigned int>(Message)));
        return;
    }
    if (IsOneOf(Message, kButtonReleased)) {
        manager->OnPadButtonRelease(FEStateManager::TranslateFEButtonHash(static_cast<unsigned int>(Message)));
        return;
    }
    const unsigned int name = NameHashOf(pObject);
    switch (Message) {
    case 0x406415E3u: manager->OnPadAccept(); break;
    case 0x911AB364u: manager->OnPadBack(); break;
    case 0xB5AF2461u: manager->OnPadStart(); break;
    case 0x912342F6u: manager->OnPadQuit(); break;
    case 0x72619778u: manager->OnPadUp(); break;
    case 0x911C0A4Bu: manager->OnPadDown(); break;
    case 0x9120409Eu: manager->OnPadLeft(name, static_cast<unsigned int>(Param1)); break;
    case 0xB5971BF1u: manager->OnPadRight(name, static_cast<unsigned int>(Param1)); break;
    case 0xABC08912u:
        if (pObject != nullptr) manager->OnButtonHighlight(name);
        break;
    case 0x0C407210u:
        if (pObject != nullptr) manager->OnButtonPressed(name);
        break;
    case 0x5B481ED5u:
        // The prompts are refreshed before the flows hear that the screen has entered, unless the
        // controller setup package is up.
        if (cFEng::mInstance == nullptr || !cFEng::mInstance->IsPackagePushed(kControllerConfigPackage))
            RefreshButtonCalloutTextures();
        manager->OnEnterComplete();
        break;
    case 0xE1FDE1D1u: manager->OnExitComplete(); break;
    case kScreenTick: manager->OnScreenTick(); break;
    case 0xC3960EB9u:
        // The movie is stopped first, so OnMovieComplete doesn't run while the player still
        // reports it as playing.
        if (gMoviePlayer != nullptr && gMoviePlayer->IsMoviePlaying()) gMoviePlayer->Stop();
        manager->OnMovieComplete();
        break;
    case 0x13F4BD45u: manager->OnMouseEnter(name); break;
    // Leaving an object also counts as a pointer change, hence the two reports in this order.
    case 0xB30793C1u:
        manager->OnMouseExit(name);
        manager->OnMouseChanged();
        break;
    case kMouseChanged: manager->OnMouseChanged(); break;
    case 0x1301F220u: manager->OnMouseWheelUp(); break;
    case 0xDB3DAEF3u: manager->OnMouseWheelDown(); break;
    case 0x93E8A57Cu:
    case 0x2E76EDFBu: TerminateStringRandomizerSound(); break;
    case 0x52FC4C7Au: RefreshButtonCalloutTextures(); break;
    case 0x84378BEFu:
        // The garage follows every screen's exit.
        if (cFEng::mInstance != nullptr)
            cFEng::mInstance->QueueGameMessage(static_cast<unsigned int>(Message), "FeGarageMain.fng", 0xFFFF);
        break;
    default: break;
    }
}

// Searches the mapping table row by row, and the first row with the message's hash decides. If
// that row is disabled the search ends with no sound, even if a later row has the same hash. A
// soundId of -1 stands for no sound, which BaseNotifySound tests.
zyl::Audio::FeSoundInfo MenuScreen::GetSoundInfoFromFEMsg(unsigned int Message) const
{
    const zyl::Audio::FeSoundInfo none = {0.0f, -1};
    const Attrib::Gen::frontend_sfx sfx(kSoundMappingCollection, 0);
    if (!sfx.IsValid()) return none;
    for (unsigned int i = 0; i < sfx.Num_QumsSoundMapping(); ++i) {
        const FESoundMapping& row = sfx.QumsSoundMapping(i);
        if (row.mSoundName.GetHash32() != Message) continue;
        if (!row.mIsEnabled) return none;
        return {row.Volume, static_cast<int>(row.mSoundId)};
    }
    return none;
}

void MenuScreen::BaseNotifySound(unsigned long Message, FEObject*, unsigned long, unsigned long)
{
    const zyl::Audio::FeSoundInfo info = GetSoundInfoFromFEMsg(static_cast<unsigned int>(Message));
    if (info.soundId != -1 && g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(info);
}

// Queues the closing sound while strings are still being drawn. The randomizer itself is not
// deleted here; BaseNotify does that once it reports that it is done.
void MenuScreen::TerminateStringRandomizerSound()
{
    if (pStringRandomizer != nullptr && pStringRandomizer->GetNumStrings() > 0 && !pStringRandomizer->IsDone())
        QueueSound("SOUND_STRING_RANDOMIZE_DONE");
}

// Sets the player cube from the controlling port, then the button textures from the type of
// controller on that port. It runs at construction, on entry and on message 0x52FC4C7A, so it has
// to be repeatable.
void MenuScreen::RefreshButtonCalloutTextures()
{
    if (cFEng::mInstance != nullptr && cFEng::mInstance->IsPackagePushed("FeControllerConfig_Rev.fng")) return;
    if (FEManager::mInstance == nullptr) return;
    const int port = FEManager::mInstance->GetCurrControllingPlayerJoyPort();
    const unsigned int back = bStringHash("WII_PLAYER_CUBE_BACK");
    const unsigned int cube = bStringHashUpper("WII_PLAYER_CUBE");
    // Ports 8 to 11 get a dots texture counted from 1: port 9 gives 9 % 4 + 1 = 2, so GC_DOTS_2.
    if (port >= 8 && port <= 11) {
        FE::Image::SetTextureHash(PackageFilename, back, FE::String::HashString("GC_DOTS_%d", port % 4 + 1));
        FE::Object::SetScript(PackageFilename, cube, 0x0016A259u, true);
    } else if (port >= 0 && port <= 7) {
        // Ports 0 to 7 fold onto four players counted from 0: port 5 gives 5 % 4 = 1, so PLAYER_1.
        FE::Image::SetTextureHash(PackageFilename, back, bStringHashUpper("WiiPlayerCubeBack"));
        FE::Object::SetScript(PackageFilename, cube, FE::String::HashString("PLAYER_%d", port % 4), true);
    }
    // No controlling player: no controller type to show.
    if (port < 0 || port >= FEManager::kNumControllerPorts) return;
    const int type = FEManager::mInstance->mControllerConfig[port];
    // The type indexes kPrompts, so a value outside the table leaves the textures as they are.
    if (type < 0 || type >= kNumControllerTypes) return;
    const ControllerPrompts& prompts = kPrompts[type];
    if (bNunchuckMessageShown && cFEng::mInstance != nullptr)
        cFEng::mInstance->QueuePackageMessage(bStringHashUpper(prompts.show), nullptr, nullptr);
    for (int i = 0; i < kNumPrompts; ++i)
        FE::Image::SetTextureHash(PackageFilename, bStringHash(kPromptObjects[i]), bStringHash(prompts.textures[i]));
}
