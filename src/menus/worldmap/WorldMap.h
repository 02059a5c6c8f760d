// The in-race world map: the packaged screen "WorldMapMain.fng" showing the
// city map streamed by UITrackMapStreamer, a cursor that the direction
// actions move and that snaps to the nearest item, the items of the pursuit
// (MapItem.h) and the panels of three zoom levels. The world-map flow drives
// it: UpdateScreen every frame, and the zoom, key-window and query
// operations from its pad handlers.
#pragma once

#include "core/list/bList.hpp"
#include "core/math/bVector.h"
#include "menus/FEWidget.h"
#include "menus/MenuScreen.h"
#include "menus/worldmap/MapItem.h"

class ActionQueue;
class FEGroup;
class FEImage;
class FEObject;
class UITrackMapStreamer;

enum eWorldMapZoomLevels : int {
    WMZ_WORLD = 0,
    WMZ_CITY = 1,
    WMZ_EVENT = 2,
    WMZ_QUICK_LIST = 3,
};

enum eWMScrollDir : int {
    eWMSD_NONE = 0,
    eWMSD_PREV = 1,
    eWMSD_NEXT = 2,
};

class WorldMap : public MenuScreen {
public:
    static constexpr int kNumActionQueues = 12;
    static constexpr float kSnapRadius = 2000.0f;
    static constexpr float kSelectionLock = 0.2f;
    static constexpr float kEasing = 0.5f;
    static constexpr float kOpeningEasing = 1.5f;
    static constexpr float Twk_default_pan_x = 0.309f;
    static constexpr float Twk_default_pan_y = 0.576f;
    static constexpr float Twk_contour_offset_x = 28.0f;
    static constexpr float Twk_contour_offset_y = -85.0f;
    static constexpr float kCursorScaleMin = 0.39f;
    static constexpr float kCursorScaleMax = 0.85f;
    // The remote's own action map, and every other controller's.
    static constexpr unsigned long kRemoteActionMap = 0x8C07E16Bu;
    static constexpr unsigned long kOtherActionMap = 0x82D21520u;
    static constexpr const char* kQuickListPackage = "FeWorldMapQuickList.fng";

    explicit WorldMap(ScreenConstructorData* sd);
    ~WorldMap() override;

    // ---- called by the world-map flow ----
    void UpdateScreen();
    void UpdateQuickListView();
    void UpdateEventView();
    void UpdateMapView() {}
    void ZoomMapViewIn() { ScrollZoom(eWMSD_NEXT); }
    void ZoomMapViewOut() { ScrollZoom(eWMSD_PREV); }
    void ToggleWindowKey(bool hideOnly);
    bool IsEventSelected();
    int GetEventHash();
    unsigned long GetTrackKey();
    bool IsStreamingTextures() const;
    bool IsInPursuit() const;
    void UnfocusQuickList();
    void SetMapViewInFocus(unsigned long, unsigned long);
    void MoveToTrackByTriggerKey(unsigned long triggerKey);
    bool MoveToTrackByKey(unsigned long trackKey);
    void HideButtonGroup();
    void ShowButtonGroup();
    void SetupStreamingData(bool setupPosition);

    // ---- the screen's own steps ----
    void ScrollZoom(eWMScrollDir dir);
    void Zoom(int level);
    static float GetZoomFactor(eWorldMapZoomLevels level);
    void ClearItems();
    bool ClampToMapBounds(float& x, float& y) const;
    void UpdateAnalogInput();
    void UpdateCursor(bool zoomPass);
    void MoveCursor(float dx, float dy);
    bool SnapCursor(bool snapAnyway);
    void PanToCursor(bool forceSnap, float xOffset, float yOffset);
    void GetPanFromMapCoordLocation(bVector2& out, const bVector2& m) const;
    void GetPanOffsetFromMapCoordLocationWithZoom(bVector2& out, const bVector2& m, float zoom) const;
    void Setup();
    void SetupTrackPreviewStreamingData();
    static void SetupTrackPreviewStreamingDataBridge(void* screen);
    void AddPlayerCar();
    int AddCops(int firstIndex);
    void AddRoadBlocks();
    void SetupEvent(bool, int, int, int, bool);
    void SetupPursuit();
    void ConvertPos(bVector2& v) const;
    static void ConvertRot(bVector2& d);
    void RefreshHeader();
    void UpdateMapPan(bVector2 pan, bool snap);
    void UnSelectMapItem();
    void ShowEvents();
    void HideEvents(bool keepSelected);
    void DisplayBars();
    void DisplayWorldView(bool show);
    void DisplayCityView(bool show);
    void DisplayEventView(bool show);
    void DisplayEventData(bool show);
    void InitControllers();

    // The package's object of that name hash; a missing one is reported once
    // (naming it) and the feature that needs it is left out.
    FEObject* FindMapObject(unsigned int hash, const char* name);
    FEObject* FindMapObject(const char* name);

    static inline WorldMap* sInstance = nullptr;

    int mInitialConfig = 0;
    FEObject* Cursor = nullptr;
    ActionQueue* mActionQ[kNumActionQueues] = {};
    bVector2 CurrentVelocity{0.0f, 0.0f};
    bVector2 CursorMoveFrom{0.0f, 0.0f};
    FEImage* TrackMap = nullptr;
    bVector2 MapTopLeft{0.0f, 0.0f};
    bVector2 MapSize{0.0f, 0.0f};
    bVector2 mMapTopLeftViewRegion{0.0f, 0.0f};
    bVector2 mMapBottomRightViewRegion{0.0f, 0.0f};
    bTList<MapItem> TheMapItems;
    MapItem* SelectedItem = nullptr;
    UITrackMapStreamer* MapStreamer = nullptr;
    int CurrentZoom = WMZ_CITY;
    bool bAlreadyHiddenEvents = false;
    bool bCursorOn = false;
    bool bCursorMoving = false;
    bool bLeftHeldOnMap = false;
    bool mIsMapPanning = false;
    unsigned int mView = 1;
    FEGroup* mInformationWindow = nullptr;
    FEGroup* mInformationWindowOuter = nullptr;
    bVector2 mInformationWindowSize{0.0f, 0.0f};
    float mInformationInfoTime = 0.0f;
    float mInformationPanLockTime = 0.0f;
    FEAnimatedTextWidget mAnimatedTextWidget;
    char mAnimatedTextBuffer[512] = {};
    FEGroup* mContourImage = nullptr;
    FEGroup* mWindowKeyGroup = nullptr;
    bool mZoomOntoFirstItem = false;
    bool LastSelectChecked = false;
    bool mEnableVignetting = false;
    int mLastPort = -1;
    int mLastMask = -1;

private:
    // The map image's centre on screen.
    bVector2 MapCentre() const;
    bVector2 CursorCentre() const;
    void SetCursorCentre(const bVector2& c);
    void PutCursorOnItem(const MapItem* item);
    bVector2 ItemCentre(const MapItem* item) const;
    void SetEasing(float seconds);
    bool IsRacing() const;
    bool HasRaceParameters() const;
    void SelectFirstItem();
    int LastInputPort() const;
    int LastInputMask() const;
    void SetScript(unsigned int objectHash, const char* objectName, const char* script);
    void SetScript(const char* objectName, const char* script);
    void SetVisible(const char* objectName, bool visible);
    void PrintLocalized(const char* objectName, unsigned int label);

    // Names already reported missing, so that each is reported once.
    static constexpr int kMaxReportedMissing = 32;
    unsigned int mReportedMissing[kMaxReportedMissing] = {};
    int mNumReportedMissing = 0;
};
