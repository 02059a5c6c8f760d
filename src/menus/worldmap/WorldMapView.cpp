// The world map's view: zoom levels, the map coordinates, the per-frame
// update, the cursor under input and its snapping to items. See WorldMap.h.
#include "menus/worldmap/WorldMap.h"

#include <cmath>

#include "database/DALManager.h"
#include "frontend/FEManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "gameplay/GRaceStatus.h"
#include "main/TimeManager.h"
#include "menus/worldmap/UITrackMapStreamer.h"
#include "platform/input/ActionQueue.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "sound/ZubSound.h"

namespace {

// Runs the map's zoom, pan and cursor. Zoom and the pan methods set targets on the streamer's
// ZoomCubic and PanCubic; UpdateScreen advances them each frame and places the items, cursor and
// contour from the current values. Direction actions become CurrentVelocity, which UpdateCursor
// uses to move the cursor, or, once it is zero, to snap to the nearest item. CursorMoveFrom holds
// the cursor's point in unzoomed map coordinates, so that the cursor can be placed again while the
// zoom eases. Pan is a fraction of the map, with 0.5 at its centre.
constexpr int kIdLastMapZoom = 5051;
constexpr int kIdLastPursuitMapZoom = 5052;
constexpr unsigned int kCursorDeselectScript = 0x7EFE8FF4u;

float ViewClamp01(float v) { return v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v); }

float ViewClamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

// A null icon counts as not visible, so callers need no separate null test.
bool IsVisibleIcon(const FEObject* icon) { return icon != nullptr && (icon->Flags & FF_Hidden) == 0; }

}  // namespace

// Larger means closer. These are magnifications, while ZoomCubic takes the reciprocal. WMZ_WORLD
// falls to the default.
float WorldMap::GetZoomFactor(eWorldMapZoomLevels level)
{
    switch (level) {
    case WMZ_CITY: return 0.9f;
    case WMZ_EVENT: return 1.8f;
    case WMZ_QUICK_LIST: return 0.68f;
    default: return 0.39f;
    }
}

int WorldMap::LastInputMask() const
{
    InputDevice* device = GetIOModule()->GetDevice(LastInputPort());
    return device != nullptr ? device->GetControllerTypeMask() : 0;
}

bVector2 WorldMap::MapCentre() const { return bVector2(MapTopLeft.x + 0.5f * MapSize.x, MapTopLeft.y + 0.5f * MapSize.y); }

bVector2 WorldMap::CursorCentre() const
{
    bVector2 c(0.0f, 0.0f);
    FE::Object::GetCenter(Cursor, c.x, c.y);
    return c;
}

void WorldMap::SetCursorCentre(const bVector2& c) { FE::Object::SetCenter(Cursor, c.x, c.y); }

bVector2 WorldMap::ItemCentre(const MapItem* item) const
{
    bVector2 c(0.0f, 0.0f);
    if (item != nullptr) FE::Object::GetCenter(item->pIcon, c.x, c.y);
    return c;
}

void WorldMap::PutCursorOnItem(const MapItem* item)
{
    if (item != nullptr) SetCursorCentre(ItemCentre(item));
}

void WorldMap::Zoom(int level)
{
    // Asking for the current level does nothing, so pushing against the end of the range in
    // ScrollZoom plays no sound and stores nothing.
    if (level == CurrentZoom) return;
    if (cFEng::Get() != nullptr)
        cFEng::Get()->QueueSoundMessage(FEHashUpper(level < CurrentZoom ? "SOUND_ZOOM_OUT" : "SOUND_ZOOM_IN"),
                                        PackageFilename);
    // Must be set before RefreshHeader, which picks its texts and prompts from it.
    CurrentZoom = level;
    if (level == WMZ_WORLD) {
        DisplayWorldView(true);
    } else if (level == WMZ_CITY) {
        DisplayCityView(true);
    } else if (level == WMZ_EVENT) {
        DisplayEventView(true);
        DisplayEventData(true);
    }
    RefreshHeader();
    const float f = GetZoomFactor(static_cast<eWorldMapZoomLevels>(level));
    // The streamer wants the inverse: the city level's 0.9 becomes about 1.11 and the event
    // level's 1.8 about 0.56.
    const bVector2 zoom(1.0f / f, 1.0f / f);
    MapStreamer->ZoomCubic.SetValDesired(&zoom);
    // The world level has a fixed resting position; the other levels centre on the cursor.
    if (level == WMZ_WORLD) {
        const bVector2 pan(Twk_default_pan_x, Twk_default_pan_y);
        MapStreamer->PanCubic.SetValDesired(&pan);
    } else {
        PanToCursor(false, 0.0f, 0.0f);
    }
    // Pursuits store their level under a separate id, so neither setting overwrites the other.
    gTheDALManager.SetInt(IsInPursuit() ? kIdLastPursuitMapZoom : kIdLastMapZoom, level);
}

void WorldMap::ScrollZoom(eWMScrollDir dir)
{
    // Zoom input is ignored until the opening move onto the first item has finished.
    if (mZoomOntoFirstItem) return;
    // The remote alone has one zoom button: past the closest level it cycles back.
    if (LastInputMask() == 1 && dir == eWMSD_NEXT && CurrentZoom == WMZ_EVENT) dir = eWMSD_PREV;
    int level = CurrentZoom;
    if (dir == eWMSD_PREV) {
        // The lower limit is the city level, so this method cannot reach WMZ_WORLD; that needs a
        // direct call to Zoom.
        if (level - 1 >= WMZ_CITY) level -= 1;
    } else if (dir == eWMSD_NEXT) {
        if (level + 1 <= WMZ_EVENT) level += 1;
    }
    Zoom(level);
}

// Gives the distance of a screen point from the map centre as a fraction of the map. With a centre
// of 300, a size of 400 and zoom 2, x = 400 gives 100 / 400 / 2 = 0.125. A zero size gives 0 and
// avoids the division.
void WorldMap::GetPanOffsetFromMapCoordLocationWithZoom(bVector2& out, const bVector2& m, float zoom) const
{
    const bVector2 ctr = MapCentre();
    out.x = MapSize.x != 0.0f ? ((m.x - ctr.x) / MapSize.x) / zoom : 0.0f;
    out.y = MapSize.y != 0.0f ? ((m.y - ctr.y) / MapSize.y) / zoom : 0.0f;
}

// Adds that offset to the current pan, so 0.5 becomes 0.625 in the same example. The point must be
// a screen position under the present pan and zoom, or the result is off.
void WorldMap::GetPanFromMapCoordLocation(bVector2& out, const bVector2& m) const
{
    bVector2 offset;
    GetPanOffsetFromMapCoordLocationWithZoom(offset, m, MapStreamer->GetZoomFactor());
    out = bVector2(MapStreamer->PanCubic.x.Val + offset.x, MapStreamer->PanCubic.y.Val + offset.y);
}

bool WorldMap::ClampToMapBounds(float& x, float& y) const
{
    if (x < mMapTopLeftViewRegion.x) {
        x = mMapTopLeftViewRegion.x;
    } else if (x > mMapBottomRightViewRegion.x) {
        x = mMapBottomRightViewRegion.x;
    } else if (y < mMapTopLeftViewRegion.y) {
        y = mMapTopLeftViewRegion.y;
    } else if (y > mMapBottomRightViewRegion.y) {
        y = mMapBottomRightViewRegion.y;
    } else {
        return false;
    }
    return true;
}

void WorldMap::UpdateMapPan(bVector2 pan, bool snap)
{
    MapStreamer->PanCubic.SetValDesired(&pan);
    // Snapping makes the pan take the target at once; otherwise it eases there over later frames.
    if (snap) {
        MapStreamer->PanCubic.x.Snap();
        MapStreamer->PanCubic.y.Snap();
    }
}

void WorldMap::PanToCursor(bool forceSnap, float xOffset, float yOffset)
{
    bVector2 pan;
    GetPanFromMapCoordLocation(pan, CursorCentre());
    // Stored before the offsets and the clamp, so it stays the cursor's true map point. A pan of
    // 0.625 with MapTopLeft.x 100 and MapSize.x 400 gives 350.
    CursorMoveFrom = bVector2(MapTopLeft.x + pan.x * MapSize.x, MapTopLeft.y + pan.y * MapSize.y);
    pan = bVector2(ViewClamp01(pan.x + xOffset), ViewClamp01(pan.y + yOffset));
    UpdateMapPan(pan, forceSnap);
}

void WorldMap::UpdateScreen()
{
    // Taken before the cursor and the animation run, so that the panning test below also sees a
    // pan snapped by MoveCursor.
    const float oldSize = MapStreamer->mTrackMapSize;
    const bVector2 oldPan(MapStreamer->PanCubic.x.Val - 0.5f, MapStreamer->PanCubic.y.Val - 0.5f);

    UpdateCursor(false);
    MapStreamer->UpdateAnimation();
    // The second pass places the cursor again with the zoom and pan just advanced; without it the
    // cursor would lag a frame behind the map while zooming.
    UpdateCursor(true);

    const float z = MapStreamer->GetZoomFactor();
    const bVector2 pan(MapStreamer->PanCubic.x.Val - 0.5f, MapStreamer->PanCubic.y.Val - 0.5f);
    const float size = MapStreamer->mTrackMapSize;
    const float s = size != 0.0f ? 0.5f / size : 1.0f;
    // Pan changes under 0.001 of the map count as still, but any change of size counts as
    // movement.
    mIsMapPanning = !(std::fabs(pan.x - oldPan.x) < 0.001f && std::fabs(pan.y - oldPan.y) < 0.001f && size == oldSize);

    // A size of 1 gives 0.5; a size of 0.5 gives 1, which is held to 0.85.
    const float cursorScale = ViewClamp(s, kCursorScaleMin, kCursorScaleMax);
    FE::Object::SetScaleX(Cursor, cursorScale);
    FE::Object::SetScaleY(Cursor, cursorScale);

    const float sf = 1.9f * (1.0f + z - 0.39f);
    // Icons grow more slowly than the map: the scale is about 0.82 at zoom 0.39, exactly 1.5 at
    // 0.9 and about 2.16 at 1.8.
    const float iconScale = 1.0f + 0.5f * (z * sf - 1.0f) / (0.9f * sf - 1.0f);
    const bVector2 ctr = MapCentre();
    for (MapItem* item = TheMapItems.GetHead(); item != TheMapItems.EndOfList(); item = item->GetNext()) {
        if (!IsVisibleIcon(item->pIcon)) continue;
        // Scales the item's unzoomed position about the map centre, then shifts it by the pan.
        // With centre 300, size 400, zoom 2 and pan 0.125 from the middle, an item at 350 lands on
        // 300, the centre.
        bVector2 at(ctr.x + (item->InitialPos.x - ctr.x) * z - pan.x * MapSize.x * z,
                    ctr.y + (item->InitialPos.y - ctr.y) * z - pan.y * MapSize.y * z);
        item->UpdatePos(at);
        item->UpdateScale(iconScale);
        item->Draw();
    }

    // Uses the same factor as the cursor, but without its limits.
    FE::Object::SetScaleX(mContourImage, s);
    FE::Object::SetScaleY(mContourImage, s);
    const bVector2& tl = MapStreamer->mTrackMapTL;
    FE::Object::SetCenter(mContourImage,
                          z * (-tl.x * MapSize.x) - (MapTopLeft.x * s - MapTopLeft.x) + Twk_contour_offset_x * z,
                          z * (-tl.y * MapSize.y) - (MapTopLeft.y * s - MapTopLeft.y) + Twk_contour_offset_y * z);

    mAnimatedTextWidget.Draw();

    // Opening move. If the map is already still, the move ends, the easing changes and leftover
    // velocity is cleared. If it is panning and an item is selected, the pan is aimed at that item
    // and the flag is dropped.
    if (mZoomOntoFirstItem) {
        if (!mIsMapPanning) {
            mZoomOntoFirstItem = false;
            SetEasing(kOpeningEasing);
            CurrentVelocity = bVector2(0.0f, 0.0f);
        } else if (SelectedItem != nullptr) {
            // Must come before PanToCursor, which reads the cursor's position for both the pan
            // target and CursorMoveFrom.
            PutCursorOnItem(SelectedItem);
            bVector2 target;
            GetPanFromMapCoordLocation(target, ItemCentre(SelectedItem));
            UpdateMapPan(target, false);
            PanToCursor(false, 0.0f, 0.0f);
            mZoomOntoFirstItem = false;
        }
    }

    if (CurrentZoom == WMZ_EVENT && IsEventSelected()) DisplayEventData(true);

    cFEng* feng = cFEng::Get();
    if (feng != nullptr) {
        const unsigned int prompt = FEHashUpper(mInitialConfig == 0 || mInitialConfig == 4 ? "SHOW_WIIMOTE" : "SHOW_NUNCHUCK");
        feng->QueuePackageMessage(prompt, PackageFilename, nullptr);
        if (CurrentZoom == WMZ_QUICK_LIST) feng->QueuePackageMessage(prompt, kQuickListPackage, nullptr);
    }
}

void WorldMap::UpdateQuickListView() { PutCursorOnItem(SelectedItem); }

void WorldMap::UpdateEventView()
{
    if (SelectedItem == nullptr) return;
    PutCursorOnItem(SelectedItem);
    if (mIsMapPanning) {
        // Holds the item right of and below the centre by 0.1 of the map times the zoom: with size
        // 400 and zoom 1.8, 72 units. The pan is snapped, so the item does not trail while the map
        // moves.
        bVector2 pan;
        GetPanFromMapCoordLocation(pan, ItemCentre(SelectedItem));
        UpdateMapPan(bVector2(pan.x - 0.1f, pan.y - 0.1f), true);
    }
}

void WorldMap::UpdateAnalogInput()
{
    // A different port or controller type makes the queues stale. Each is deleted and nulled
    // before InitControllers runs, so no old pointer is left to read or delete twice.
    if (LastInputPort() != mLastPort || LastInputMask() != mLastMask) {
        for (ActionQueue*& queue : mActionQ) {
            delete queue;
            queue = nullptr;
        }
        InitControllers();
    }
    // Units per call, faster at closer zoom: for a frame of 1/60 s it is 4 - 0.2 = 3.8 at the city
    // level and 4 + 1.6 = 5.6 at the event level.
    const float rate = 240.0f * TimeManager::GetRealTimeElapsedInSeconds() +
                       (2.0f * GetZoomFactor(static_cast<eWorldMapZoomLevels>(CurrentZoom)) - 2.0f);
    for (ActionQueue* queue : mActionQ) {
        while (queue != nullptr && !queue->IsEmpty()) {
            const ActionData* action = queue->GetAction();
            switch (action->id) {
            // Assigned, not added, so the last action on an axis wins. The velocity then persists
            // across frames until an action with data 0 stops it.
            case FRONTENDACTION_UP: CurrentVelocity.y = -rate * action->data; break;
            case FRONTENDACTION_DOWN: CurrentVelocity.y = rate * action->data; break;
            case FRONTENDACTION_LEFT: CurrentVelocity.x = -rate * action->data; break;
            case FRONTENDACTION_RIGHT: CurrentVelocity.x = rate * action->data; break;
            default: break;
            }
            queue->PopAction();
        }
    }
    // The selection is the cursor's to drop (UpdateCursor: the lock time and the snap radius).
    if (CurrentVelocity.x != 0.0f || CurrentVelocity.y != 0.0f) ToggleWindowKey(true);
}

void WorldMap::UpdateCursor(bool zoomPass)
{
    UpdateAnalogInput();
    if (MapStreamer->ZoomCubic.x.state != 0 || MapStreamer->ZoomCubic.y.state != 0) {
        // While the zoom eases, the cursor stays on its point of the map.
        FE::Object::GetTopLeft(TrackMap, MapTopLeft.x, MapTopLeft.y);
        const bVector2 ctr = MapCentre();
        const float z = MapStreamer->GetZoomFactor();
        const float px = MapStreamer->PanCubic.x.Val - 0.5f, py = MapStreamer->PanCubic.y.Val - 0.5f;
        // The same projection as for the items in UpdateScreen, applied to CursorMoveFrom.
        float x = ctr.x + (CursorMoveFrom.x - ctr.x) * z - px * MapSize.x * z;
        float y = ctr.y + (CursorMoveFrom.y - ctr.y) * z - py * MapSize.y * z;
        ClampToMapBounds(x, y);
        SetCursorCentre(bVector2(x, y));
        return;
    }
    // Outside a zoom the second pass stops here; otherwise the cursor would move twice per frame.
    if (zoomPass) return;
    if (CurrentVelocity.x != 0.0f || CurrentVelocity.y != 0.0f) {
        bCursorMoving = true;
        MoveCursor(CurrentVelocity.x, CurrentVelocity.y);
        if (SelectedItem != nullptr) {
            const bVector2 c = CursorCentre(), at = ItemCentre(SelectedItem);
            const float dx = c.x - at.x, dy = c.y - at.y;
            const float since = TimeManager::RealTimer.GetSeconds() - mInformationPanLockTime;
            // After the lock time the selection is dropped only at kSnapRadius or farther from the
            // item; during it the cursor is put back on the item.
            if (since > kSelectionLock) {
                if (std::sqrt(dx * dx + dy * dy) >= kSnapRadius) {
                    FE::Object::SetScript(Cursor, kCursorDeselectScript, true);
                    UnSelectMapItem();
                    RefreshHeader();
                }
            } else {
                PutCursorOnItem(SelectedItem);
            }
        }
    } else {
        bCursorMoving = false;
        // Runs every idle frame, so the header is refreshed only when SnapCursor reports a
        // selection.
        if (SnapCursor(false)) RefreshHeader();
    }
}

void WorldMap::MoveCursor(float dx, float dy)
{
    const bVector2 from = CursorCentre();
    float nx = from.x + dx, ny = from.y + dy;
    // Pushing the cursor past the view region scrolls the map instead, except at the world level.
    if (CurrentZoom > WMZ_WORLD && (CurrentVelocity.x != 0.0f || CurrentVelocity.y != 0.0f)) {
        const float w = mMapBottomRightViewRegion.x - mMapTopLeftViewRegion.x;
        const float h = mMapBottomRightViewRegion.y - mMapTopLeftViewRegion.y;
        bVector2 e(0.0f, 0.0f);
        bool excess = true;
        if (nx < mMapTopLeftViewRegion.x || nx > mMapBottomRightViewRegion.x)
            e.x = w != 0.0f ? dx / w : 0.0f;
        else if (ny < mMapTopLeftViewRegion.y || ny > mMapBottomRightViewRegion.y)
            e.y = h != 0.0f ? dy / h : 0.0f;
        else
            excess = false;
        if (excess) {
            const float px = MapStreamer->PanCubic.x.Val, py = MapStreamer->PanCubic.y.Val;
            // Works out to the old pan plus half of e: a step of 4 across a region 400 wide gives
            // e = 0.01 and moves the pan from 0.5 to 0.505.
            const bVector2 pan(ViewClamp01(((px - 0.5f + e.x) + (px - 0.5f)) * 0.5f + 0.5f),
                               ViewClamp01(((py - 0.5f + e.y) + (py - 0.5f)) * 0.5f + 0.5f));
            // Snapped because GetPanFromMapCoordLocation below reads the current pan, not the
            // target.
            UpdateMapPan(pan, true);
        }
    }
    nx = ViewClamp(nx, mMapTopLeftViewRegion.x, mMapBottomRightViewRegion.x);
    ny = ViewClamp(ny, mMapTopLeftViewRegion.y, mMapBottomRightViewRegion.y);
    bVector2 pan;
    GetPanFromMapCoordLocation(pan, bVector2(nx, ny));
    // Kept up to date on every move, so a zoom that starts next holds the cursor on this point.
    CursorMoveFrom = bVector2(MapTopLeft.x + pan.x * MapSize.x, MapTopLeft.y + pan.y * MapSize.y);
    SetCursorCentre(bVector2(nx, ny));
}

// Selects the nearest visible item within kSnapRadius. Returns true only when a selection was
// made, either a new item or, with snapAnyway, the same one again.
bool WorldMap::SnapCursor(bool snapAnyway)
{
    if (!IsVisibleIcon(Cursor)) return false;
    const bool racing = IsRacing();
    const bVector2 c = CursorCentre();
    MapItem* winner = nullptr;
    float best = 1.0e8f;
    for (MapItem* item = TheMapItems.GetHead(); item != TheMapItems.EndOfList(); item = item->GetNext()) {
        if (racing && (item->TheType == WMIT_SAFEHOUSE || item->TheType == WMIT_CAR_LOT)) continue;
        if (!IsVisibleIcon(item->pIcon)) continue;
        const bVector2 at = ItemCentre(item);
        const float d = std::sqrt((at.x - c.x) * (at.x - c.x) + (at.y - c.y) * (at.y - c.y));
        // The strict comparison keeps the earlier item in the list when two are equally near.
        if (d < kSnapRadius && d < best) {
            best = d;
            winner = item;
        }
    }
    if (winner == nullptr) {
        if (SelectedItem != nullptr) {
            FE::Object::SetScript(Cursor, kCursorDeselectScript, true);
            UnSelectMapItem();
        }
        return false;
    }
    PutCursorOnItem(winner);
    // Staying on the same item returns early, so the snap script and sound do not restart every
    // idle frame.
    if (winner == SelectedItem && !snapAnyway) {
        if (!FE::Object::IsScriptSet(FindMapObject("ZYL09_EVENT1"), FEHashUpper("SHOW"))) DisplayEventData(true);
        return false;
    }
    UnSelectMapItem();
    SelectedItem = winner;
    DisplayEventData(true);
    // Relies on PutCursorOnItem above having moved the cursor, so the map pans to the item.
    PanToCursor(false, 0.0f, 0.0f);
    FE::Object::SetScript(Cursor, FEHashUpper("SNAP"), true);
    if (g_pZubSound != nullptr) g_pZubSound->PlayUISoundFX(UISND_COMMON_LEFT_AND_RIGHT);
    return true;
}

void WorldMap::ToggleWindowKey(bool hideOnly)
{
    FEObject* key = mWindowKeyGroup;
    // Either script means the key is open, so the call closes it together with both groups,
    // whatever hideOnly says.
    if (FE::Object::IsScriptSet(key, FEHashUpper("SHOW")) || FE::Object::IsScriptSet(key, FEHashUpper("QL"))) {
        FE::Object::SetScript(key, FEHashUpper("HIDE_NO_ANIM"), true);
        SetScript("WIN_GROUP", "HIDE");
        SetScript("LEG_GROUP", "HIDE");
        return;
    }
    // UpdateAnalogInput passes true while the cursor moves, which may close the key but must not
    // open it.
    if (hideOnly) return;
    FE::Object::SetScript(key, FEHashUpper("SHOW"), true);
    if (CurrentZoom == WMZ_EVENT) {
        if (IsEventSelected()) {
            SetScript("WIN_GROUP", "SHOW");
            SetScript("LEG_GROUP", "HIDE");
        } else {
            // With no event selected there is nothing to explain at this level, so the SHOW just
            // set is taken back.
            FE::Object::SetScript(key, FEHashUpper("HIDE_NO_ANIM"), true);
        }
    } else {
        SetScript("WIN_GROUP", "HIDE");
        SetScript("LEG_GROUP", "SHOW");
    }
}
