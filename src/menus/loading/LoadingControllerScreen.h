// The controller loading screen of "Loading_Controller_Rev.fng": the
// player's controller with the action bound to each button, dimmed where
// the coming event does not offer it.
#pragma once

#include "menus/loading/LoadingScreenBase.h"

class LoadingControllerScreen : public LoadingScreenBase {
public:
    explicit LoadingControllerScreen(ScreenConstructorData* data);
    ~LoadingControllerScreen() override;
    // The block is reserved for the whole run: deleting the screen keeps it.
    static void operator delete(void*) {}
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    void StartLoadingStreamedTexture() override;
    void UnloadStreamedTexture() override;
    void LoadControllerConfigTexture();
    // Shows everything once both pictures are in.
    void FinishLoadingControllerTextureCallback();
    void SetupControllerConfigLabels();
    void ShowRaceSpecificDPADButtons() {}

    // Reserves the screen's block; once per run.
    static void InitLoadingControllerScreen();
    static inline void* mLoadingControllerScreenPtr = nullptr;

    unsigned int mControllerTexture[2] = {};  // the controller, the numbered images
    bool mIsWheel = false;
    bool mIsG25Wheel = false;
};
