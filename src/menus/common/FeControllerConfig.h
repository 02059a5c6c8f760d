// The controller configuration screen of "FeControllerConfig_Rev.fng": one
// player's controller picture with the action of each button beside it, and
// that player's vibration and steering sensitivity, stored at once through
// the data ids. The triggers step through the local players.
#pragma once

#include "menus/ArrayScrollerMenu.h"
#include "menus/FEWidget.h"

class FeControllerConfig;

class VibrationToggle : public FEToggleWidget {
public:
    explicit VibrationToggle(FeControllerConfig& screen);
    void Act(const char* pkg, unsigned int msg) override;
    void Draw() override;
    FeControllerConfig& mScreen;
};

class SensitivityToggle : public FEToggleWidget {
public:
    explicit SensitivityToggle(FeControllerConfig& screen);
    void Act(const char* pkg, unsigned int msg) override;
    void Draw() override;
    FeControllerConfig& mScreen;
};

// The one row of a controller without options.
class EmptyToggle : public FEToggleWidget {
public:
    explicit EmptyToggle(FeControllerConfig& screen);
    void Act(const char*, unsigned int) override {}
    void Draw() override {}
    FeControllerConfig& mScreen;
};

class FeControllerConfig : public ArrayWidgetMenu {
public:
    static constexpr int kNumButtonRows = 17;

    explicit FeControllerConfig(ScreenConstructorData* sd);
    ~FeControllerConfig() override;
    void NotificationMessage(unsigned long Message, FEObject* pObject, unsigned long Param1, unsigned long Param2) override;

    static FeControllerConfig* Get();
    void Setup();
    void SetupControllerConfig();
    void LoadControllerConfig();
    void UnloadControllerConfig();
    void FinishedLoadingTexture_Callback();
    void ShowControllerConfig();
    void ToggleNextPlayer();
    void TogglePrevPlayer();
    int GetResolvedJoystickPortForPlayer(int player) const;
    void RefreshButtonCalloutTextures();
    void ShowRaceSpecificDPADButtons() {}

    int mCurrentPortToEditFor = 0;
    int mCurrentConfig = 0;
    unsigned int mControllerTexture = 0;
    int mCurrentPlayerToEditFor = 0;
    bool mIsLoadingImage = false;
    bool mShowResetToDefaults = false;
    bool mIsWheel = false;
    // No second wheel model is told apart: always false.
    bool mIsOtherWheelModel = false;
    bool mIsWheelConnected[2] = {};

    static inline FeControllerConfig* mInstance = nullptr;

private:
    int NumLocalRacers() const;
    int EditedPort() const;
    void DimWheelRows(int player);
};
