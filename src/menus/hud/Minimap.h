// The HUD's minimap: the city map north up at a fixed scale in a corner of
// the race screen, an icon on it for each local player, AI racer and police
// car at its car's map position, and the race's static markers. Its map
// texture comes from the chopped-minimap manager; police and AI racer icons
// come from a pool of clones made once, re-used every frame.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "frontend/feng/FEMath.h"
#include "menus/hud/HudElement.h"
#include "menus/hud/HudTypes.h"
#include "menus/hud/MinimapSpeedTraps.h"
#include "sim/interfaces/IVehicle.h"

class FatLineMesh;
class ISimable;
class TrackInfo;

// A fixed item of the map (a marker the race places once).
struct MiniMapItem : public bTNode<MiniMapItem> {
    FEImage* pIcon = nullptr;
    bVector2 ItemPosition{0.0f, 0.0f};
    unsigned int ItemType = 0;
    bool bHidden = false;
};

// The map-plane position (p.z, -p.x) of the object's position p and, when it
// has a collision body, its heading (f.z, -f.x) of the body's forward vector
// f; without one the heading is left as it was.
void GetVehicleVectors(bVector2* pos, bVector2* dir, ISimable* simable);

class Minimap : public HudElement {
public:
    static constexpr int kNumSpeedTraps = 3;
    static constexpr int kNumRaceTypes = 10;
    static constexpr int kNumIcons = 30;
    static constexpr int kNumRocketIcons = 100;
    static constexpr int kNumEMPIcons = 12;

    // Icon colours, alpha in the top byte.
    static constexpr unsigned int kPlayerColours[4] = {0xFF5789A6, 0xFFE1601D, 0xFFAEB747, 0xFFDEBA20};
    static constexpr unsigned int kAiRacerColour = 0xFF3A4051;
    static constexpr unsigned int kCopColours[4] = {0xFF0000FF, 0xFFCCCCCC, 0xFFA00000, 0xFFCCCCCC};
    // Seconds of one siren step.
    static constexpr float kCopFlashSeconds = 0.05f;

    // A race kind's world-map icon.
    struct GameplayIconInfo {
        unsigned int WorldIconTextureHash;
    };

    Minimap(const char* packageName, int playerNumber);
    ~Minimap() override;

    using HudElement::Update;
    void Update(IPlayer* player, float outerGroupScale, float dT);
    void SetupMinimap(IPlayer* player);
    // Places the race's finish line and speed-trap gates.
    void InitStaticMiniMapItems();
    void RefreshMapItems();
    // The track's calibration turns a map-plane position into the map's
    // normalised space, (0, 0) at its upper left and (1, 1) at its lower right.
    void WorldSpaceToNormalizedSpace(float& x, float& y) const;
    void UpdateElementArt(bVector2* pos, bVector2* dir, FEObject* icon, bool, bool, bool rotate);
    FEObject* ClonePlayerCarArt(int texture, int colour);
    FEObject* GetClonedPlayerCarArt();
    void ClearRemainingPlayerCarArt();
    void UpdateCopElements(IVehicle* playerVehicle);
    void UpdateAiRacerElements(eVehicleList list, IVehicle* playerVehicle);
    void UpdatePlayer1Element();
    void UpdatePlayer2Element();
    void UpdatePlayer3Element();
    void UpdatePlayer4Element();
    unsigned int GetCurrCopElementColour() const;
    void UpdateRaceElements() {}
    // The developer key's switch: shows or hides the police; the new state.
    static bool EnableCopOnMinimap();

    TrackInfo* pTrackInfo = nullptr;
    bTList<MiniMapItem> StaticMiniMapItems;
    FEObject* MiniMapBackground = nullptr;
    FEObject* TrackmapLayout = nullptr;
    FEMultiImage* TrackmapArt[1] = {};
    FEVector2 TrackmapArtUVs[2][1] = {};
    FEObject* mPlayerCarPulse = nullptr;
    FEObject* mPlayerCarIndicator = nullptr;
    FEImage* mPlayerCarIndicator2 = nullptr;
    FEImage* mPlayerCarIndicator3 = nullptr;
    FEImage* mPlayerCarIndicator4 = nullptr;
    float mSpeedZoomScale = 1.0f;
    float mChoppedSectionSize = 0.0f;
    float mPolyRotation = 0.0f;
    float mOuterGroupScale = 1.0f;
    bVector2 mTrackTargetNormalized{0.0f, 0.0f};
    FEVector3 mTrackMapCentre{0.0f, 0.0f, 0.0f};
    bVector2 mTrackMapSize{0.0f, 0.0f};
    float mCopFlashCounter = 0.0f;
    int mCopBlueColor = 0;
    int MinimapRotateWithPlayer = 0;
    int mNumIconsPlacedThisUpdate = 0;
    bool mInitialChopsLoaded = false;
    bool mInitialMapSetup = true;
    int mNumberPlayers = 0;
    FEGroup* mMasterIconGrp = nullptr;
    FEObject* mIcons[kNumIcons] = {};
    FEObject* mRocketIcons[kNumRocketIcons] = {};
    int mNumRocketIconsPlacedThisUpdate = 0;
    FEObject* mEMPIcons[kNumEMPIcons] = {};
    bool mActiveEMPIcons[kNumEMPIcons] = {};
    FatLineMesh* loadedTrackLineMesh = nullptr;
    int mLoadedTrackEventHash = 0;
    int mLoadedTrackEventType = -1;
    bool renderRaceRoute = false;
    FEImage* mRaceRouteFinishLine = nullptr;
    bVector2 mRaceRouteFinishLinePos{0.0f, 0.0f};
    bVector2 mRaceRouteFinishLineDir{0.0f, 0.0f};
    FEImage* mZoneGateLine[2] = {};
    FEImage* mSpeedTraps[kNumSpeedTraps] = {};
    MinimapSpeedTraps mMinimapSpeedTraps[kNumSpeedTraps];

    static inline Minimap* sInstance = nullptr;
    static inline bool mDisplayCopOnMinimap = true;
    static inline bool MinimapShowNonPursuitCops = true;
    static inline bool MinimapShowPursuitCops = true;
    static inline int MinimapAIZDepthMin = 32;
    // Where an icon without a position is parked, far off the map, and its direction.
    static inline bVector2 TRAIL_DEFAULT_POS{-1000000.0f, -1000000.0f};
    static inline bVector2 TRAIL_DEFAULT_DIR{0.0f, 0.0f};
    // The icon of each race kind, by race type.
    static inline GameplayIconInfo kGameplayIconInfo[kNumRaceTypes] = {};

private:
    // Places the local player's icon (its racer index, colour) with its car's heading.
    void UpdatePlayerElement(IPlayer* player, int racerIndex, FEObject* icon, unsigned int colour);
    static void SetDepth(FEObject* object, float z);
};
