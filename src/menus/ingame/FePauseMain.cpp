// The pause screen's pages, menu buttons and settings: see FePauseMain.h.
#include "menus/ingame/FePauseMain.h"

#include <new>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLExtension.h"
#include "frontend/FEManager.h"
#include "frontend/FEngJoyInput.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "frontend/localization/Localization.h"
#include "menus/ingame/InGameScreenUtil.h"

namespace {

// Runs the pause screen: Setup picks the first button, labels the controlling player and opens the
// main page, and each Show method switches pages through ShowPage. The settings page works on a
// copy: InitSettingsOptions loads the stored values into mSettingsValue, ScrollSettingOption
// changes the highlighted row, and CommitSettingOptions writes the rows back after each change.
// mCurrControllingPlayer decides whose controller and drive assist are read and written.
constexpr unsigned int kPauseControllerChanged = 0x52FC4C7Au;
constexpr unsigned int kPauseMainPageMessage = 0x84C522E1u;
constexpr unsigned int kPauseControlsPageMessage = 0x5D85F5CCu;

constexpr unsigned int kPausePlayerLabel = 0xAB4F3C5Du;
constexpr unsigned int kPauseTitleMain = 0x4B4972B2u;
constexpr unsigned int kPauseTitleControls = 0xC1A66264u;
constexpr unsigned int kPauseTitleSettings = 0x91F75061u;
constexpr unsigned int kPauseMph = 0xBC911BE3u;
constexpr unsigned int kPauseKmh = 0xBC911361u;
constexpr unsigned int kPauseOff = 0x70DFE5C2u;
constexpr unsigned int kPauseOn = 0x417B2604u;

constexpr int kPauseIdMusicVolume = 5011;
constexpr int kPauseIdEffectsVolume = 5013;
constexpr int kPauseIdDriveAssist = 5031;
constexpr int kPauseIdCatchUp = 5043;
constexpr int kPauseIdSpeedUnits = 5045;

// The settings rows, in order; the first two are volumes kept as fractions.
constexpr int kPauseSettingIds[FePauseMain::NUM_SETTINGS_OPTIONS] = {
    kPauseIdMusicVolume, kPauseIdEffectsVolume, kPauseIdSpeedUnits, kPauseIdDriveAssist, kPauseIdCatchUp};
constexpr int kPauseVolumeRows = 2;
constexpr int kPauseSpeedUnitsRow = 2;
constexpr int kPauseDriveAssistRow = 3;
// Row fields.
enum { kPauseValue = 0, kPauseMin = 1, kPauseMax = 2, kPauseStep = 3 };

bool PauseLinkConnected() { return Mosk::MoskInterface::IsConnected(); }

void PauseLogButton(const char* name)
{
    // Button names are logged only while the link is connected; without it the call does nothing.
    if (PauseLinkConnected()) Mosk::ZYLExtension::LogButtonName(name);
}

FEString* PauseTextOption(const char* package, int row)
{
    FEString* text = FE::String::FindString(package, FE::String::HashString("OPTION_VALUE_%d", row));
    if (text != nullptr) text->Flags |= 0x2;
    return text;
}

FEString* PauseText(const char* package, const char* name)
{
    FEString* text = IngameUi::FindText(package, name);
    if (text != nullptr) text->Flags |= 0x2;
    return text;
}

}  // namespace

FePauseMain::FePauseMain(ScreenConstructorData* sd) : MenuScreen(sd)
{
    sInstance = this;
    // The press that paused is not the menu's.
    if (cFEngJoyInput::mInstance != nullptr) cFEngJoyInput::mInstance->FlushActions();
    // These lookups come before Setup, which already writes the player text and moves the title
    // group.
    mPlayerText = PauseText(PackageFilename, "WII_PLAYER_TEXT");
    mCtrlText = PauseText(PackageFilename, "CTRL_TYPE_TEXT");
    mTitleGroup = IngameUi::Find(PackageFilename, "TITLE_GROUP");
    mTitleText = PauseText(PackageFilename, "TITLE");
    for (int i = 0; i < NUM_SETTINGS_OPTIONS; ++i) {
        mSettingsFengString[i] = PauseTextOption(PackageFilename, i);
        for (int& field : mSettingsValue[i]) field = 0;
    }
    Setup();
}

FePauseMain::~FePauseMain() { sInstance = nullptr; }

MenuScreen* CreateCommonPauseMenu(ScreenConstructorData* sd)
{
    return new (kMemCategory_FE, "FePauseMain", 0) FePauseMain(sd);
}

void FePauseMain::Setup()
{
    SwitchPauseMenuButton(1);
    // Set before the label and ShowControllerPort, which both use it. Players count from 0 here
    // and from 1 on screen, so player 0 is labelled 1.
    mCurrControllingPlayer = FEManager::mInstance != nullptr ? FEManager::mInstance->mCurrControllingPlayer : 0;
    char text[32];
    bSNPrintf(text, sizeof(text), "%s %d", GetLocalizedString(kPausePlayerLabel), mCurrControllingPlayer + 1);
    IngameUi::SetText(mPlayerText, text);
    ShowControllerPort();
    ShowMainMenu();
}

// Takes either a button number from 1 to kNumMenuButtons or the hash of a button group's name.
// Going from 2 to 3 dims group 2 and highlights group 3. A value that matches no button dims the
// current one and leaves mCurrentMenuButton at 0.
void FePauseMain::SwitchPauseMenuButton(unsigned int n)
{
    const bool isNumber = n >= 1 && n <= static_cast<unsigned int>(kNumMenuButtons);
    int lit = 0;
    for (int i = 1; i <= kNumMenuButtons; ++i) {
        char name[32];
        bSNPrintf(name, sizeof(name), "BUTTON_GROUP_%d", i);
        FEObject* button = IngameUi::Find(PackageFilename, name);
        if (isNumber ? n == static_cast<unsigned int>(i) : n == bStringHash(name)) {
            IngameUi::Run(button, "HIGHLIGHT");
            lit = i;
            PauseLogButton(name);
        } else if (i == mCurrentMenuButton) {
            IngameUi::Run(button, "DIM");
        }
    }
    mCurrentMenuButton = lit;
}

// A zero title, null position or zero message leaves that part as it is, which is how the dialog
// page keeps the old title. The scripts for the three page groups are run on each call, so every
// caller must state which groups show and which hide.
void FePauseMain::ShowPage(unsigned int title, const char* position, unsigned int message, const char* buttons,
                           const char* controls, const char* options)
{
    if (title != 0) IngameUi::SetLabelText(mTitleText, title);
    if (position != nullptr) {
        IngameUi::Run(mTitleGroup, position);
        IngameUi::Run(PackageFilename, "WII_PLAYER_GROUP", position);
    }
    if (message != 0 && cFEng::mInstance != nullptr) cFEng::mInstance->QueuePackageMessage(message, PackageFilename, nullptr);
    IngameUi::Run(PackageFilename, "PAUSE_BUTTON_GROUP", buttons);
    IngameUi::Run(PackageFilename, "PAUSE_CONTROL_GROUP", controls);
    IngameUi::Run(PackageFilename, "PAUSE_OPTIONS_GROUP", options);
}

void FePauseMain::ShowMainMenu()
{
    ShowPage(kPauseTitleMain, "POS_PAUSE", kPauseMainPageMessage, "SHOW", "HIDE", "HIDE");
}

void FePauseMain::ShowControlsMenu()
{
    InitControlOptions();
    ShowPage(kPauseTitleControls, "POS_CONTROLS", kPauseControlsPageMessage, "HIDE", "SHOW", "HIDE");
}

void FePauseMain::ShowSettingsMenu()
{
    InitSettingsOptions();
    ShowPage(kPauseTitleSettings, "POS_SETTINGS", kPauseMainPageMessage, "HIDE", "HIDE", "SHOW");
}

void FePauseMain::ShowDialogMenu() { ShowPage(0, "POS_DIALOG", 0, "HIDE", "HIDE", "HIDE"); }

void FePauseMain::HideAllMenus() { ShowPage(0, "HIDE", 0, "HIDE", "HIDE", "HIDE"); }

// A hash highlights that option and is remembered; 0 dims the remembered one. Passing a second
// hash does not dim the first, so that takes a call with 0 in between.
void FePauseMain::SetControlOption(unsigned int hash)
{
    if (hash != 0)
        IngameUi::Run(FE::Object::FindObject(PackageFilename, hash), "HIGHLIGHT");
    else
        IngameUi::Run(FE::Object::FindObject(PackageFilename, mControlOption), "DIM");
    mControlOption = hash;
}

void FePauseMain::InitControlOptions()
{
    UpdateControls();
    IngameUi::Run(PackageFilename, "CTRL_IMAGE_GROUP", "SHOW");
    IngameUi::Run(PackageFilename, "CTRL_BUTTON_GROUP", "SHOW");
    IngameUi::Run(PackageFilename, "CTRL_TYPE_GROUP", "SHOW");
}

void FePauseMain::UpdateControls()
{
    int type = 0;
    gTheDALManager.GetInt(DALManager::kControllerConfig, type, mCurrControllingPlayer);
    DisplayControllerInfo(type);
    ShowControllerPort();
}

void FePauseMain::ShowControllerPort()
{
    const int port = FEManager::mInstance != nullptr ? FEManager::mInstance->GetPlayersJoystickPort(mCurrControllingPlayer) : -1;
    FEObject* back = IngameUi::Find(PackageFilename, "WII_PLAYER_CUBE_BACK");
    FEObject* cube = IngameUi::Find(PackageFilename, "WII_PLAYER_CUBE");
    // Ports 8 to 11 get a dots picture numbered from 1, so port 9 uses GC_DOTS_2, and the cube is
    // hidden. For the other ports the cube's script is numbered from 0 by the remainder: port 6
    // runs PLAYER_2.
    if (port >= 8 && port <= 11) {
        FE::Image::SetTextureHash(FEObjectAs<FEImage>(back, FE_Image), FE::String::HashString("GC_DOTS_%d", port - 7));
        IngameUi::Run(cube, "HIDE");
        return;
    }
    FE::Image::SetTextureHash(FEObjectAs<FEImage>(back, FE_Image), bStringHashUpper("WiiPlayerCubeBack"));
    FE::Object::SetScript(cube, FE::String::HashString("PLAYER_%d", port % 4), true);
}

void FePauseMain::InitSettingsOptions()
{
    float volumes[kPauseVolumeRows] = {};
    for (int row = 0; row < kPauseVolumeRows; ++row) {
        gTheDALManager.GetFloat(kPauseSettingIds[row], volumes[row]);
        // The exact fraction is kept because the row shows whole tenths: 0.75 is shown as 7, and 7
        // alone could not give 0.75 back on commit.
        mLoadedVolume[row] = volumes[row];
        mSettingsValue[row][kPauseValue] = static_cast<int>(volumes[row] * 10.0f);
        mSettingsValue[row][kPauseMax] = 10;
    }
    for (int row = kPauseVolumeRows; row < NUM_SETTINGS_OPTIONS; ++row) {
        int value = 0;
        // Drive assist is stored per player; the other switches are read with -1 in place of a
        // player. CommitSettingOptions has to write with the same split.
        const int player = row == kPauseDriveAssistRow ? mCurrControllingPlayer : -1;
        gTheDALManager.GetInt(kPauseSettingIds[row], value, player);
        mSettingsValue[row][kPauseValue] = value;
        mSettingsValue[row][kPauseMax] = 1;
    }
    for (int row = 0; row < NUM_SETTINGS_OPTIONS; ++row) {
        mSettingsValue[row][kPauseMin] = 0;
        mSettingsValue[row][kPauseStep] = 1;
        ShowSettingText(row);
    }
    // The values and texts are in place before the first row is highlighted, so scrolling can
    // start from loaded numbers.
    SwitchSettingsOption(0);
}

void FePauseMain::ShowSettingText(int row)
{
    const int value = mSettingsValue[row][kPauseValue];
    char text[32];
    // The speed row shows its unit, the rows after it show off or on, and the volume rows before
    // it show their number from 0 to 10.
    if (row == kPauseSpeedUnitsRow)
        bSafeStrCpy(text, GetLocalizedString(value == 0 ? kPauseMph : kPauseKmh), sizeof(text));
    else if (row > kPauseSpeedUnitsRow)
        bSafeStrCpy(text, GetLocalizedString(value == 0 ? kPauseOff : kPauseOn), sizeof(text));
    else
        bSNPrintf(text, sizeof(text), "%d", value);
    IngameUi::SetText(mSettingsFengString[row], text);
}

// Turns the hash of an option group's name into its row and returns other values unchanged. Both 3
// and the hash of OPTION_GROUP_3 give 3; an unknown hash comes back as itself and is left for the
// caller's range check.
unsigned int FePauseMain::GetIntSettingOption(unsigned int v)
{
    for (unsigned int i = 0; i < static_cast<unsigned int>(NUM_SETTINGS_OPTIONS); ++i)
        if (v == FE::String::HashString("OPTION_GROUP_%u", i)) return i;
    return v;
}

void FePauseMain::SwitchSettingsOption(unsigned int n)
{
    const unsigned int row = GetIntSettingOption(n);
    bAssertMsg(row < static_cast<unsigned int>(NUM_SETTINGS_OPTIONS), "_OptionNum < NUM_SETTINGS_OPTIONS");
    // Keeps a bad row out of mCurrentHighlightedSetting, so the previous highlight stays current.
    if (row >= static_cast<unsigned int>(NUM_SETTINGS_OPTIONS)) return;
    for (int i = 0; i < NUM_SETTINGS_OPTIONS; ++i) {
        char name[32];
        bSNPrintf(name, sizeof(name), "OPTION_GROUP_%d", i);
        FEObject* group = IngameUi::Find(PackageFilename, name);
        if (static_cast<unsigned int>(i) == row) {
            IngameUi::Run(group, "HIGHLIGHT");
            PauseLogButton(name);
        } else if (i == mCurrentHighlightedSetting) {
            IngameUi::Run(group, "DIM");
        }
    }
    mCurrentHighlightedSetting = static_cast<int>(row);
}

void FePauseMain::ScrollSettingOption(unsigned int direction)
{
    const int row = mCurrentHighlightedSetting;
    // Before the settings page was shown there is no row to change.
    if (row < 0 || row >= NUM_SETTINGS_OPTIONS) return;
    int* setting = mSettingsValue[row];
    // The cast lets an unsigned direction carry a step down: 0xFFFFFFFF becomes -1. Values wrap at
    // both ends, so a volume of 10 stepped up gives 11 and lands on 0, and 0 stepped down lands on
    // 10. With a range of 0 to 1, either step flips a switch.
    int value = setting[kPauseValue] + static_cast<int>(direction) * setting[kPauseStep];
    if (value < setting[kPauseMin])
        value = setting[kPauseMax];
    else if (value > setting[kPauseMax])
        value = setting[kPauseMin];
    setting[kPauseValue] = value;
    ShowSettingText(row);
    CommitSettingOptions();
}

// Writes all five settings, not just the changed one, so InitSettingsOptions must have loaded them
// first; otherwise the zeros from the constructor would be stored.
void FePauseMain::CommitSettingOptions()
{
    for (int row = 0; row < kPauseVolumeRows; ++row) {
        // A stored 0.75 loads as 7, and while 7 is shown 0.75 is written back. Stepping to 8
        // stores 0.8, and stepping back to 7 restores 0.75 rather than 0.7.
        const int shown = mSettingsValue[row][kPauseValue];
        // A row still showing what it loaded keeps the stored fraction it came from.
        const bool untouched = shown == static_cast<int>(mLoadedVolume[row] * 10.0f);
        gTheDALManager.SetFloat(kPauseSettingIds[row], untouched ? mLoadedVolume[row] : static_cast<float>(shown) / 10.0f);
    }
    gTheDALManager.SetInt(kPauseIdSpeedUnits, mSettingsValue[kPauseSpeedUnitsRow][kPauseValue]);
    gTheDALManager.SetInt(kPauseIdDriveAssist, mSettingsValue[kPauseDriveAssistRow][kPauseValue], mCurrControllingPlayer);
    // Row 4 is the catch-up entry of kPauseSettingIds, so a change to that table's order must be
    // matched here.
    gTheDALManager.SetInt(kPauseIdCatchUp, mSettingsValue[4][kPauseValue]);
}

void FePauseMain::NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2)
{
    // The controller picture and port are refreshed here, and the message still goes on to
    // MenuScreen like any other.
    if (Message == kPauseControllerChanged) UpdateControls();
    MenuScreen::NotificationMessage(Message, pObject, Param1, Param2);
}
