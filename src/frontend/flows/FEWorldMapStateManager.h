// The world map over the game: opened for a rival challenge (mode 1) or a
// map acquisition (mode 3) once its bundle is in. The flow shows the map
// screen, lets the player zoom, toggle the map key and open the quick list,
// and on a rival challenge's panel accept the challenge (exit 3, going to its
// track) or reject it (exit 0). It drives the map screen every frame.
#pragma once

#include "frontend/flows/FEStateManager.h"

class FEWorldMapStateManager : public FEStateManager {
public:
    enum eMapState : int {
        MAP_STATE_BROWSE = 3,
        MAP_STATE_QUICK_LIST = 5,
        MAP_STATE_RIVAL_PANEL = 8,
        MAP_STATE_GO_TO_EVENT = 16,
    };
    enum eMapMode : int {
        MAP_MODE_RIVAL_CHALLENGE = 1,
        MAP_MODE_ACQUISITION = 3,
    };
    static constexpr const char* kMapPackage = "WorldMapMain.fng";
    static constexpr const char* kQuickListPackage = "FeWorldMapQuickList.fng";
    static constexpr const char* kRivalPanelPackage = "Fe_WorldMap_DefenceRace.fng";
    static constexpr int kExitLeft = 0;
    static constexpr int kExitGoToEvent = 3;

    FEWorldMapStateManager(FEStateManager* parent, int mode, unsigned long key1, unsigned long key2);
    ~FEWorldMapStateManager() override;

    void Start() override;
    void HandleScreenConstructed() override;
    void HandleScreenTick() override;
    void HandlePadAccept() override;
    void HandlePadBack() override;
    void HandlePadStart() override;
    void HandlePadButton4() override;
    void HandleLTrigger() override;
    void HandleRTrigger() override;
    void HandleMouseWheelDown() override;
    void HandleMouseWheelUp() override;
    void HandleButtonPressed(unsigned int hash) override;
    void HandleStateChange() override;
    eMenuSoundTriggers HandleNotifySound(unsigned int msg, eMenuSoundTriggers sound) override;

    static inline FEWorldMapStateManager* sInstance = nullptr;
    static inline bool mEnterdScreen = false;

    int mEventHash = 0;
    unsigned int mHashedImage = 0;
    unsigned long mAreaKey = 0;
    unsigned long mZoneKey = 0;
    unsigned long mEnterKey1;
    unsigned long mEnterKey2;
    bool mScreenTransition = true;
    bool mMultiExit = false;

private:
    void ZoomOut();
    void ZoomIn();
    // The controller kind the front end records for its last input port.
    static int LastInputConfig();
};
