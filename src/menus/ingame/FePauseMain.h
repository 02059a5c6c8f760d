// The in-race pause screen of "FePauseMain.fng": the pausing player's number
// and controller port, and one of three pages: five menu buttons, the
// controller layout for the race, and five settings stored through data ids.
// The pause flow moves the highlights and changes the pages; what a button
// does is the flow's business.
#pragma once

#include "menus/MenuScreen.h"

class FEObject;
class FEString;

class FePauseMain : public MenuScreen {
public:
    static constexpr int NUM_SETTINGS_OPTIONS = 5;
    static constexpr int kNumMenuButtons = 5;

    explicit FePauseMain(ScreenConstructorData* sd);
    ~FePauseMain() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    void Setup();
    // n is a button number 1 to 5, or the name hash of a "BUTTON_GROUP_%d" object.
    void SwitchPauseMenuButton(unsigned int n);
    void ShowMainMenu();
    void ShowControlsMenu();
    void ShowSettingsMenu();
    void ShowDialogMenu();
    void HideAllMenus();
    // The pointer on the controls page: a hash lights that object, 0 dims the lit one.
    void SetControlOption(unsigned int hash);

    void InitControlOptions();
    void UpdateControls();
    // The layout of a controller type for the current race; rebuilt only when the type changes.
    void DisplayControllerInfo(int type);

    void InitSettingsOptions();
    // n is a row 0 to 4, or the name hash of an "OPTION_GROUP_%d" object.
    void SwitchSettingsOption(unsigned int n);
    static unsigned int GetIntSettingOption(unsigned int v);
    // +1 or -1 (as an unsigned value): steps the highlighted row, wrapping, and stores it.
    void ScrollSettingOption(unsigned int direction);
    void CommitSettingOptions();

    static inline FePauseMain* sInstance = nullptr;

    int mCurrControllingPlayer = 0;
    int mCurrentMenuButton = 0;
    unsigned int mControlOption = 0;
    int mControlSelected = -1;
    FEObject* mTitleGroup = nullptr;
    FEString* mTitleText = nullptr;
    FEString* mPlayerText = nullptr;
    FEString* mCtrlText = nullptr;
    FEString* mSettingsFengString[NUM_SETTINGS_OPTIONS] = {};
    // Per row: value, minimum, maximum, step.
    int mSettingsValue[NUM_SETTINGS_OPTIONS][4] = {};
    int mCurrentHighlightedSetting = -1;
    // The stored volumes as the rows were loaded: a row shows tenths, so a
    // volume the player leaves alone is written back as it was, not cut.
    float mLoadedVolume[2] = {};

private:
    void ShowControllerPort();
    void ShowSettingText(int row);
    // One page's positions and groups; a null script leaves that object alone.
    void ShowPage(unsigned int title, const char* position, unsigned int message, const char* buttons,
                  const char* controls, const char* options);
};
