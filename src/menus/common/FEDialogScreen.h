// The front end's modal message box on "FeDialog.fng": a text and up to three
// buttons. A flow asks through the static Show calls; the configuration waits
// in sConfig until the screen's Setup takes it, so a request while the box is
// up rebuilds it in place. The flow learns the answer by comparing the
// pressed button with GetButtonHash.
#pragma once

#include "menus/MenuScreen.h"
#include "menus/common/KeyboardMode.h"

struct FEDialogConfig {
    FEDialogConfig() = default;
    ~FEDialogConfig();
    FEDialogConfig(const FEDialogConfig&) = delete;
    FEDialogConfig& operator=(const FEDialogConfig&) = delete;

    bool mIsKeyboard = false;
    char* mpKeyboardInitialString = nullptr;
    unsigned char mNumButtons = 0;
    unsigned short* mpMsg = nullptr;
    unsigned short* mButtonTextStrings[3] = {};
    unsigned int mKeyboardMaxLength = 128;
    eKEYBOARD_MODE meKeyboardMode = MODE_ALL_KEYS;
};

class FEDialogScreen : public MenuScreen {
public:
    static constexpr int MAX_NUM_BUTTONS = 3;

    explicit FEDialogScreen(ScreenConstructorData* sd);
    ~FEDialogScreen() override;
    void BaseNotifySound(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    static void ShowOk(const char* msg);
    static void ShowOkCancel(const char* msg);
    static void ShowYesNo(const char* msg);
    static void ShowDialog(const char* msg, const char* b1, const char* b2, const char* b3);
    static void ShowDialog(unsigned short* msg, unsigned short* b1, unsigned short* b2, unsigned short* b3);
    static void ShowDialog();
    static unsigned int GetButtonHash(int buttonIdx);
    static void DeleteConfig();

    void Setup();
    void HideAllButtons();
    void HideButton(unsigned int hash);
    void ShowButton(unsigned int hash);

    unsigned int mLastButtonHash = 0;
    const unsigned int* mButtonHashes = nullptr;

    static inline FEDialogScreen* sInstance = nullptr;
    static inline FEDialogConfig* sConfig = nullptr;
    static inline int mDialogType = 4;
    static inline int sDefaultButton = -1;
    static const unsigned int sLargeButtonHashes[MAX_NUM_BUTTONS];
    static const unsigned int sSmallButtonHashes[MAX_NUM_BUTTONS];
};
