// The world map's texture streamer: see UITrackMapStreamer.h.
#include "menus/worldmap/UITrackMapStreamer.h"

#include <cmath>
#include <cstdint>

#include "core/Korb.hpp"
#include "core/cubic/cPoint.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "gameplay/RaceParameters.h"
#include "main/TimeManager.h"
#include "render/TexturePackLoader.h"
#include "world/TrackInfo.h"
#include "world/TrackStreamer.h"

namespace {

// Loads the map in a chain of callbacks and moves a texture window over it. The constructor
// requests the pack, the pack's arrival requests the map texture, and the map's arrival binds it
// and requests the contour, which is bound last and played in. The callbacks go through pInstance,
// so one that arrives after the destructor has cleared it is dropped. Separately, UpdateAnimation
// advances the two splines each time it is called and UpdateMap turns their values into texture
// coordinates.
void StreamerSnapTo(tCubic2D& cubic, const bVector2& v)
{
    cubic.SetValDesired(&v);
    cubic.x.Snap();
    cubic.y.Snap();
}

void StreamerSetUp(tCubic2D& cubic)
{
    cubic.x.duration = 1.0f;
    cubic.y.duration = 1.0f;
    cubic.x.flags = 0;
    cubic.y.flags = 0;
}

// The hash travels as the pointer's own value, so there is nothing to allocate or free, and the
// parameter must not be dereferenced. StreamerParamHash turns it back.
void* StreamerHashParam(unsigned int hash) { return reinterpret_cast<void*>(static_cast<uintptr_t>(hash)); }
unsigned int StreamerParamHash(void* param) { return static_cast<unsigned int>(reinterpret_cast<uintptr_t>(param)); }

// The returned pointer can point into text, so the caller's text must outlive its use.
const char* StreamerRegionName(TrackInfo::RegionNameText& text)
{
    const TrackInfo* info = TrackInfo::GetTrackInfo(TheRaceParameters.TrackNumber);
    if (info == nullptr) return "";
    text = info->GetRegionName();
    return text.text;
}

}  // namespace

UITrackMapStreamer::UITrackMapStreamer(FEImage* trackMap, FEGroup* contour, int regionUnlock, bool usingRegionTexture)
    : bUsingRegionTexture(usingRegionTexture), MemCategoryIndex(static_cast<eMemCategoryIndex>(kPackMemCategory)),
      TrackMap(trackMap), mCountourMap(contour), RegionUnlock(regionUnlock), ZoomCubic(1, 1.0f), PanCubic(1, 1.0f)
{
    // Set before the pack is requested, because MapPackLoadCallback ignores a streamer that is not
    // pInstance.
    pInstance = this;
    TrackInfo::RegionNameText region{};
    const int written = bSNPrintf(mStreampackFilename, sizeof(mStreampackFilename), "TRACKS\\%s\\TrackMaps.bin",
                                  StreamerRegionName(region));
    // The fixed parts of the path take 21 characters and the terminator one, so the 32-byte buffer
    // has room for a region name of at most 10.
    if (written < 0 || written >= static_cast<int>(sizeof(mStreampackFilename))) bAssertFail("false", KORB_FILE, 63);
    StreamerSetUp(ZoomCubic);
    StreamerSetUp(PanCubic);
    StreamerSnapTo(ZoomCubic, bVector2(1.0f, 1.0f));
    UpdateMap();
    // The image stays hidden until SetMapLoaded has a texture to bind to it.
    FE::Object::SetVisibility(TrackMap, false);
    TheTrackStreamer.DisableZoneSwitching("UITrackMapStreamer");
    eLoadStreamingTexturePack(mStreampackFilename, MapPackLoadCallback, this, MemCategoryIndex, 1);
}

UITrackMapStreamer::~UITrackMapStreamer()
{
    // Let go of the callbacks first: a pack that arrives while this waits for
    // it (or later) must not reach a streamer on its way out.
    if (pInstance == this) pInstance = nullptr;
    if (!bMakeSpaceInPoolComplete) TheTrackStreamer.WaitForCurrentLoadingToComplete();
    TheTrackStreamer.EnableZoneSwitching();
    TheTrackStreamer.RefreshLoading();
    // The pack must have finished loading before its textures and then the pack itself are
    // unloaded.
    eWaitForStreamingTexturePackLoading(mStreampackFilename);
    eUnloadStreamingTexture(&MapHash, 1);
    eUnloadStreamingTexture(&mCountourMapHash, 1);
    eUnloadAllStreamingTextures(mStreampackFilename);
    if (bMapPackLoaded) eUnloadStreamingTexturePack(mStreampackFilename);
}

void UITrackMapStreamer::UpdateAnimation()
{
    const float dt = TimeManager::GetRealTimeElapsedInSeconds();
    cPoint::SplineSeek(&ZoomCubic, dt);
    cPoint::SplineSeek(&PanCubic, dt);
    UpdateMap();
}

void UITrackMapStreamer::UpdateMap()
{
    if (TrackMap == nullptr) return;
    const float zx = ZoomCubic.x.Val, zy = ZoomCubic.y.Val;
    bVector2 pan(PanCubic.x.Val, PanCubic.y.Val);
    // The limits widen as the window shrinks: at zoom 1 the margin f is 0, at zoom 0.5 it is
    // 0.125, so the centre may then run from about -0.391 to 1.368.
    auto clampAxis = [](float p, float z) {
        const float f = 0.25f * (1.0f - z);
        if (p < kPanLow - f) p = kPanLow - f;
        if (p > kPanHigh + f) p = kPanHigh + f;
        return p;
    };
    const bVector2 clamped(clampAxis(pan.x, zx), clampAxis(pan.y, zy));
    // Snapping the spline to the clamped point stops it from easing on towards a target outside
    // the limits. The tolerance leaves the spline alone when nothing was really clamped.
    if (std::fabs(clamped.x - pan.x) > 0.0001f || std::fabs(clamped.y - pan.y) > 0.0001f) SetPan(clamped);

    const bVector2 tl(clamped.x - 0.5f * zx, clamped.y - 0.5f * zy);
    const bVector2 br(clamped.x + 0.5f * zx, clamped.y + 0.5f * zy);
    const float hx = 0.5f * (br.x - tl.x), hy = 0.5f * (br.y - tl.y);
    const bVector2 centre(tl.x + hx, tl.y + hy);
    // Taking the larger half extent keeps the window square around its centre when the two zoom
    // axes differ. With centre 0.5 and zoom 0.5 on both axes, h is 0.25 and the window runs from
    // 0.25 to 0.75. mTrackMapSize therefore holds half the side.
    const float h = hx > hy ? hx : hy;
    mTrackMapTL = bVector2(centre.x - h, centre.y - h);
    mTrackMapBR = bVector2(centre.x + h, centre.y + h);
    TrackMap->SetTrackValue(FETrack_UpperLeft, FEVector2(mTrackMapTL.x, mTrackMapTL.y), false);
    TrackMap->Flags |= FF_ForceUpdate;
    TrackMap->SetTrackValue(FETrack_LowerRight, FEVector2(mTrackMapBR.x, mTrackMapBR.y), false);
    TrackMap->Flags |= FF_ForceUpdate;
    mTrackMapSize = h;
}

// The spline holds the window's size, so a smaller value means a closer view: 0.25 gives a factor
// of 4.
float UITrackMapStreamer::GetZoomFactor() const { return ZoomCubic.x.Val != 0.0f ? 1.0f / ZoomCubic.x.Val : 1.0f; }

void UITrackMapStreamer::SetPan(const bVector2& pan) { StreamerSnapTo(PanCubic, pan); }

void UITrackMapStreamer::MapPackLoadCallback(void* streamer)
{
    if (streamer != nullptr && streamer == pInstance) static_cast<UITrackMapStreamer*>(streamer)->SetMapPackLoaded();
}

void UITrackMapStreamer::MapLoadCallback(void* textureHash)
{
    if (pInstance != nullptr) pInstance->SetMapLoaded(StreamerParamHash(textureHash));
}

void UITrackMapStreamer::ContourMapLoadCallback(void* textureHash)
{
    if (pInstance != nullptr) pInstance->SetContourMapLoaded(StreamerParamHash(textureHash));
}

void UITrackMapStreamer::SetMapPackLoaded()
{
    if (!eIsStreamingTexturePackLoaded(mStreampackFilename)) {
        bWarningFail("eIsStreamingTexturePackLoaded( mStreampackFilename )", KORB_FILE, 175);
    } else {
        bMapPackLoaded = true;
        MapHash = FE::String::HashString("%s", kMapTextureName);
        eLoadStreamingTexture(&MapHash, 1, MapLoadCallback, StreamerHashParam(MapHash), MemCategoryIndex, 0);
        bLoadingMap = true;
    }
    // Runs after a failed load as well, so the receiver must not take the call as proof that the
    // pack is there; bMapPackLoaded tells.
    if (mPtrCallback != nullptr) mPtrCallback(mCallbackParam);
}

void UITrackMapStreamer::SetMapLoaded(unsigned int hash)
{
    const unsigned int wanted = FE::String::HashString("%s", kMapTextureName);
    if (hash != wanted) {
        // A late answer for another texture: drop it and ask for the map again.
        eUnloadStreamingTexture(&hash, 1);
        MapHash = wanted;
        FE::Object::SetVisibility(TrackMap, false);
        eLoadStreamingTexture(&MapHash, 1, MapLoadCallback, StreamerHashParam(MapHash), MemCategoryIndex, 0);
        return;
    }
    bLoadingMap = false;
    FE::Image::SetTextureHash(TrackMap, hash);
    FE::Object::SetVisibility(TrackMap, true);
    // A zero hash means the contour has not been requested yet, so a second arrival of the map
    // does not request it again.
    if (mCountourMapHash == 0) {
        bLoadingCountour = true;
        mCountourMapHash = FE::String::HashString("%s", kContourTextureName);
        eLoadStreamingTexture(&mCountourMapHash, 1, ContourMapLoadCallback, StreamerHashParam(mCountourMapHash),
                              MemCategoryIndex, 0);
    }
}

void UITrackMapStreamer::SetContourMapLoaded(unsigned int hash)
{
    bLoadingCountour = false;
    if (mCountourMap == nullptr) return;
    FE::Image::SetTextureHash(FEObjectAs<FEImage>(mCountourMap->FindChild(kContourChildHash), FE_Image), hash);
    // WorldMap::IsStreamingTextures watches this script on the same group, so changing its name or
    // leaving it out changes when the screen counts as loaded.
    FE::Object::SetScript(mCountourMap, FEHashUpper("APPEAR"), true);
}
