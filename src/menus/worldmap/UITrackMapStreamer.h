// The city map of the world map screen: streams the region's map and contour
// textures from its track-map texture pack, binds them to the screen's map
// image and contour group, and shows a window of the map through the image's
// texture coordinates. The window's centre (pan) and size (zoom) ease along
// cubic splines; the screen reads them back to place its cursor and items.
// At most one streamer exists: the texture callbacks carry only the texture
// hash and reach it through pInstance.
#pragma once

#include "core/cubic/tCubic.h"
#include "core/math/bVector.h"
#include "core/memory/MemCategory.h"

class FEGroup;
class FEImage;
class GRaceParameters;

class UITrackMapStreamer {
public:
    static constexpr const char* kMapTextureName = "TRACK_MAP_UNLOCK_1";
    static constexpr const char* kContourTextureName = "CONTOUR_TRACKMAP_1024";
    static constexpr unsigned int kContourChildHash = 0x623BA04Du;  // "MAP_BACK_CENTER"
    static constexpr int kPackMemCategory = 14;
    // How far the window's centre may leave the map, before the widening by the zoom.
    static constexpr float kPanLow = -0.266082f;
    static constexpr float kPanHigh = 1.24269f;

    UITrackMapStreamer(FEImage* trackMap, FEGroup* contour, int regionUnlock, bool usingRegionTexture);
    ~UITrackMapStreamer();
    UITrackMapStreamer(const UITrackMapStreamer&) = delete;
    UITrackMapStreamer& operator=(const UITrackMapStreamer&) = delete;

    // Advances both splines by the frame's real time, then applies them.
    void UpdateAnimation();
    // Clamps the pan and writes the square texture window into the map image.
    void UpdateMap();
    // 1 / the zoom spline's x; 1 when that is 0.
    float GetZoomFactor() const;
    // Sets the pan target and jumps there.
    void SetPan(const bVector2& pan);

    static void MapPackLoadCallback(void* streamer);
    static void MapLoadCallback(void* textureHash);
    static void ContourMapLoadCallback(void* textureHash);

    void SetMapPackLoaded();
    void SetMapLoaded(unsigned int hash);
    void SetContourMapLoaded(unsigned int hash);

    static inline UITrackMapStreamer* pInstance = nullptr;

    bool bMapPackLoaded = false;
    bool bMakeSpaceInPoolComplete = false;
    bool bLoadingMap = false;
    bool bLoadingCountour = false;
    bool bUsingRegionTexture;
    eMemCategoryIndex MemCategoryIndex;
    GRaceParameters* pCurrentTrack = nullptr;
    FEImage* TrackMap;
    FEGroup* mCountourMap;
    unsigned int MapHash = 0;
    unsigned int mCountourMapHash = 0;
    int RegionUnlock;
    tCubic2D ZoomCubic;
    tCubic2D PanCubic;
    float mTrackMapSize = 0.0f;
    bVector2 mTrackMapTL{0.0f, 0.0f};
    bVector2 mTrackMapBR{0.0f, 0.0f};
    char mStreampackFilename[32] = {};
    void (*mPtrCallback)(void*) = nullptr;
    void* mCallbackParam = nullptr;
};
