// Packaged-screen objects as game code works them: see FEngInterfaces.h.
#include <cmath>

#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/FEngTextMeasure.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEngine.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEObject.h"
#include "frontend/feng/FEString.h"
#include "render/TexturePack.h"
#include "render/TextureInfo.h"

namespace {
// Sizes that differ by no more than this are the same size.
constexpr float kScaleEpsilon = 0.000001f;
// Where the extent walks start; a side still there was never reached.
constexpr float kFar = 40000.0f;
// Pi / 180, so 90 degrees become about 1.5708 radians.
constexpr float kDegreesToRadians = 0.017453292f;

// Gives null when the object has no data or a block too small for FEObjData. The geometry
// functions start with this check, which is what makes them ignore such objects.
FEObjData* DataOf(FEObject* object)
{
    return object != nullptr && object->pData != nullptr && object->DataSize >= sizeof(FEObjData) ? object->GetObjData()
                                                                                                  : nullptr;
}

// For these types Size is a width and height centred on Pos; for texts and groups it is a scale
// factor. The functions below branch on this difference.
bool IsImageLike(const FEObject* object)
{
    switch (object->Type) {
    case FE_Image:
    case FE_ColoredImage:
    case FE_AnimImage:
    case FE_SimpleImage:
    case FE_MultiImage:
    case FE_Movie:
        return true;
    default:
        return false;
    }
}

// Needed after writing into the object's data directly, as SetSize and SetScale do.
void MarkDirty(FEObject* object) { object->Flags |= FF_ForceUpdate; }

// The group's children's corners in its own coordinates; false without children.
bool ChildCorners(FEGroup* group, bool topLeft, float& x, float& y)
{
    // Starts at the far end of the opposite side, so the first measured child replaces it:
    // children with left sides 10 and -5 take bx from 40000 to 10 to -5.
    float bx = topLeft ? kFar : -kFar;
    float by = bx;
    for (FEObject* child = group->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
        // Preset to the current bound because GetCorner writes nothing for a child it cannot
        // measure; such a child then leaves the bound as it was.
        float cx = bx, cy = by;
        if (topLeft) {
            // Nested groups recurse here, through GetCorner and back into ChildCorners.
            FE::Object::GetTopLeft(child, cx, cy);
            bx = std::fmin(bx, cx);
            by = std::fmin(by, cy);
        } else {
            FE::Object::GetBottomRight(child, cx, cy);
            bx = std::fmax(bx, cx);
            by = std::fmax(by, cy);
        }
    }
    // Both bounds still at their start mean that no child was measured; x and y are then left
    // alone.
    if (bx == (topLeft ? kFar : -kFar) && by == bx) return false;
    x = bx;
    y = by;
    return true;
}

void GetCorner(FEObject* object, bool topLeft, float& x, float& y)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return;
    const float sign = topLeft ? -1.0f : 1.0f;
    if (IsImageLike(object)) {
        // The absolute size keeps left below right for a mirrored image: Pos.x 100 with Size.x -40
        // gives 80 and 120.
        x = data->Pos.x + sign * std::fabs(data->Size.x) * 0.5f;
        y = data->Pos.y + sign * std::fabs(data->Size.y) * 0.5f;
    } else if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        FETextExtent e;
        // The top left comes from the layout measure and the bottom right from the plain one, the
        // same pair that LocalExtents uses. If measuring fails, x and y keep what the caller put
        // there.
        if (!FEngMeasureText(text, true, topLeft ? kMeasureLayout : kMeasurePlain, true, e)) return;
        x = data->Pos.x + e.xOffset + (topLeft ? 0.0f : e.width);
        y = data->Pos.y + e.yOffset + (topLeft ? 0.0f : e.height);
    } else if (object->Type == FE_Group) {
        float cx = 0.0f, cy = 0.0f;
        const bool any = ChildCorners(static_cast<FEGroup*>(object), topLeft, cx, cy);
        // Children are placed relative to the group, so its position is added; a group with
        // nothing to measure shrinks to that position.
        x = data->Pos.x + (any ? cx : 0.0f);
        y = data->Pos.y + (any ? cy : 0.0f);
    } else {
        x = data->Pos.x;
        y = data->Pos.y;
    }
}

float TextureSide(FEObject* object, bool width)
{
    TextureInfo* texture = GetTextureInfo(static_cast<unsigned int>(object->Handle), 1, 0);
    // Zero stands for a missing texture, and callers that divide by a side must test for it.
    if (texture == nullptr) return 0.0f;
    return static_cast<float>(width ? texture->Width : texture->Height);
}

float GetScale(FEObject* object, bool x)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return 1.0f;
    const float size = x ? data->Size.x : data->Size.y;
    if (IsImageLike(object)) {
        const float side = TextureSide(object, x);
        // A 64 pixel wide texture shown 128 wide has scale 2; without a texture the answer is 0
        // rather than a division by zero.
        return side != 0.0f ? size / side : 0.0f;
    }
    if (object->Type == FE_String || object->Type == FE_Group) return size;
    return 1.0f;
}

void SetScale(FEObject* object, bool x, float scale)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return;
    float value = scale;
    // The reverse of GetScale: scale 0.5 on a 64 pixel side stores a size of 32, while texts and
    // groups store the factor itself.
    if (IsImageLike(object))
        value = scale * TextureSide(object, x);
    else if (object->Type != FE_String && object->Type != FE_Group)
        return;
    // A reference, so that the assignment below reaches the object's data.
    float& size = x ? data->Size.x : data->Size.y;
    // A size that hardly differs is not written, which spares the object an update when the same
    // scale is set again and again.
    if (std::fabs(value - size) <= kScaleEpsilon) return;
    size = value;
    MarkDirty(object);
}

float MapLinear(float v, float inMin, float inMax, float outMin, float outMax)
{
    // The result is not clamped: 15 mapped from 0..10 to 0..90 gives 135. inMin and inMax must
    // differ, as their difference is the divisor.
    return (v - inMin) / (inMax - inMin) * (outMax - outMin) + outMin;
}

// The local rectangle of the object before its position and rotation; false when it cannot be measured.
bool LocalExtents(FEObject* object, FEObjData* data, FERect& r)
{
    if (IsImageLike(object)) {
        const float w = std::fabs(data->Size.x) * 0.5f, h = std::fabs(data->Size.y) * 0.5f;
        r = {-w, -h, w, h};
        return true;
    }
    if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        FETextExtent layout, plain;
        if (!FEngMeasureText(text, true, kMeasureLayout, true, layout) || !FEngMeasureText(text, true, kMeasurePlain, true, plain))
            return false;
        r = {layout.xOffset, layout.yOffset, plain.width + plain.xOffset, plain.height + plain.yOffset};
        return true;
    }
    if (object->Type == FE_Group) {
        // Inside out on purpose: the first child that can be measured replaces all four sides.
        FERect u = {kFar, kFar, -kFar, -kFar};
        for (FEObject* child = static_cast<FEGroup*>(object)->GetFirstChild(); child != nullptr; child = child->GetNextObject()) {
            FERect c = {kFar, kFar, -kFar, -kFar};
            // A child that cannot be measured, such as a text without its font, must not widen the
            // union.
            if (!FE::Object::Get2DExtentsForMouse(child, c)) continue;
            u = {std::fmin(u.left, c.left), std::fmin(u.top, c.top), std::fmax(u.right, c.right), std::fmax(u.bottom, c.bottom)};
        }
        // Sides that were never reached fall back to 0, so an empty group becomes a point at its
        // own position instead of a huge rectangle.
        if (u.left == kFar) u.left = 0.0f;
        if (u.top == kFar) u.top = 0.0f;
        if (u.right == -kFar) u.right = 0.0f;
        if (u.bottom == -kFar) u.bottom = 0.0f;
        // The group's scale works about its own origin: a left side of -10 with a scale of 2
        // becomes -20. Absolute values keep the sides in order for a mirrored group.
        const float sx = std::fabs(data->Size.x), sy = std::fabs(data->Size.y);
        r = {u.left * sx, u.top * sy, u.right * sx, u.bottom * sy};
        return true;
    }
    // Other types count as measured but have no area, so a pointer test hits them only exactly at
    // their position.
    r = {0.0f, 0.0f, 0.0f, 0.0f};
    return true;
}
}  // namespace

FEGroup* FE::Object::FindGroup(const char* package, unsigned int hash)
{
    return FEObjectAs<FEGroup>(FindObject(package, hash), FE_Group);
}

void FE::Object::SetVisible(const char* package, unsigned int hash) { SetVisibility(FindObject(package, hash), true); }
void FE::Object::SetInvisible(const char* package, unsigned int hash) { SetVisibility(FindObject(package, hash), false); }

void FE::Object::SetVisibility(FEObject* object, bool visible)
{
    if (object == nullptr) return;
    if (visible)
        object->Flags &= ~FF_Hidden;
    else
        object->Flags |= FF_Hidden;
    // Raised even when the visibility did not change, so each call asks for an update.
    object->Flags |= FF_ForceUpdate | FF_RenderDirty;
}

void FE::Object::SetScript(FEObject* object, unsigned int id, bool restart)
{
    if (object == nullptr) return;
    FEScript* script = object->FindScript(id);
    // An unknown script id leaves the current script running.
    if (script == nullptr) return;
    object->SetScript(script, false);
    // Only restart rewinds the time here, and it does so after the script has been made current.
    if (restart) script->CurTime = 0;
}

void FE::Object::SetScript(const char* package, unsigned int hash, unsigned int id, bool restart)
{
    SetScript(FindObject(package, hash), id, restart);
}

bool FE::Object::IsScriptSet(FEObject* object, unsigned int id)
{
    return object != nullptr && object->pCurrentScript != nullptr && object->pCurrentScript->ID == id;
}

bool FE::Object::IsScriptSet(const char* package, unsigned int hash, unsigned int id)
{
    return IsScriptSet(FindObject(package, hash), id);
}

bool FE::Object::IsScriptRunning(FEObject* object, unsigned int id)
{
    // The end is included: when CurTime equals Length, both IsScriptRunning and IsScriptFinished
    // answer true.
    return IsScriptSet(object, id) && object->pCurrentScript->CurTime <= object->pCurrentScript->Length;
}

bool FE::Object::IsScriptFinished(FEObject* object, unsigned int id)
{
    // Looks the script up by id, so unlike IsScriptRunning it can answer for a script that is not
    // the current one.
    FEScript* script = object != nullptr ? object->FindScript(id) : nullptr;
    return script != nullptr && script->CurTime >= script->Length;
}

void FE::Object::GetTopLeft(FEObject* object, float& x, float& y) { GetCorner(object, true, x, y); }
void FE::Object::GetBottomRight(FEObject* object, float& x, float& y) { GetCorner(object, false, x, y); }

void FE::Object::GetCenter(FEObject* object, float& x, float& y)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return;
    // A text's Pos is not its middle, so the measured offset and half the extent are added; for
    // the other types Pos itself is the answer.
    if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        FETextExtent e;
        if (!FEngMeasureText(text, true, kMeasurePlain, false, e)) return;
        x = data->Pos.x + e.xOffset + e.width * 0.5f;
        y = data->Pos.y + e.yOffset + e.height * 0.5f;
        return;
    }
    x = data->Pos.x;
    y = data->Pos.y;
}

void FE::Object::GetSize(FEObject* object, float& w, float& h)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return;
    if (IsImageLike(object)) {
        // The sign is kept, so a mirrored image reports a negative size, whereas the corner
        // getters use the absolute value.
        w = data->Size.x;
        h = data->Size.y;
    } else if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        FETextExtent e;
        if (!FEngMeasureText(text, false, kMeasurePlain, false, e)) return;
        w = e.width;
        h = e.height;
    } else if (object->Type == FE_Group) {
        // Zeroed first because the getters may write nothing. The group's position cancels out in
        // the subtraction: children reaching from 10 to 60 give a width of 50.
        float l = 0.0f, t = 0.0f, r = 0.0f, b = 0.0f;
        GetTopLeft(object, l, t);
        GetBottomRight(object, r, b);
        w = r - l;
        h = b - t;
    } else {
        w = h = 0.0f;
    }
}

void FE::Object::SetTopLeft(FEObject* object, float x, float y)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return;
    // Depth is carried over from the current position, so only x and y move.
    FEVector3 pos(x, y, data->Pos.z);
    if (IsImageLike(object)) {
        // Pos is the centre of an image: a left side of 80 with a width of 40 puts it at 100.
        pos.x += data->Size.x * 0.5f;
        pos.y += data->Size.y * 0.5f;
    } else if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        FETextExtent e;
        // Leaving before SetPosition keeps an unmeasurable text where it is, rather than moving it
        // by a guess.
        if (!FEngMeasureText(text, false, kMeasurePlain, false, e)) return;
        pos.x -= e.xOffset;
        pos.y -= e.yOffset;
    }
    object->SetPosition(pos, false);
}

void FE::Object::SetCenter(FEObject* object, float x, float y)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return;
    FEVector3 pos(x, y, data->Pos.z);
    if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        FETextExtent e;
        if (!FEngMeasureText(text, false, kMeasurePlain, false, e)) return;
        // The reverse of GetCenter: centre 200 with offset 4 and width 60 puts Pos.x at 166, and
        // 166 + 4 + 30 is 200 again.
        pos.x -= e.xOffset + e.width * 0.5f;
        pos.y -= e.yOffset + e.height * 0.5f;
    }
    object->SetPosition(pos, false);
}

namespace {
float First(void (*get)(FEObject*, float&, float&), FEObject* object, bool x)
{
    // Preset so that a getter that writes nothing yields 0; the single-axis getters below rely on
    // this.
    float a = 0.0f, b = 0.0f;
    get(object, a, b);
    return x ? a : b;
}
}  // namespace

float FE::Object::GetTopLeftX(FEObject* object) { return First(GetTopLeft, object, true); }
float FE::Object::GetTopLeftY(FEObject* object) { return First(GetTopLeft, object, false); }
float FE::Object::GetBottomRightX(FEObject* object) { return First(GetBottomRight, object, true); }
float FE::Object::GetCenterX(FEObject* object) { return First(GetCenter, object, true); }
float FE::Object::GetCenterY(FEObject* object) { return First(GetCenter, object, false); }
float FE::Object::GetSizeX(FEObject* object) { return First(GetSize, object, true); }
float FE::Object::GetSizeY(FEObject* object) { return First(GetSize, object, false); }

void FE::Object::SetTopLeftX(FEObject* object, float x) { SetTopLeft(object, x, GetTopLeftY(object)); }
void FE::Object::SetTopLeftY(FEObject* object, float y) { SetTopLeft(object, GetTopLeftX(object), y); }
// SetCenter takes both axes, so the current value of the other one is read back and passed along.
void FE::Object::SetCenterX(FEObject* object, float x) { SetCenter(object, x, GetCenterY(object)); }
void FE::Object::SetCenterY(FEObject* object, float y) { SetCenter(object, GetCenterX(object), y); }

// Stores the values as they are. On a text or group they are therefore scale factors, not the
// measured extent that GetSize returns.
void FE::Object::SetSize(FEObject* object, float w, float h)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return;
    data->Size.x = w;
    data->Size.y = h;
    MarkDirty(object);
}

void FE::Object::SetSizeX(FEObject* object, float w) { SetSize(object, w, GetSizeY(object)); }
void FE::Object::SetSizeY(FEObject* object, float h) { SetSize(object, GetSizeX(object), h); }

float FE::Object::GetScaleX(FEObject* object) { return GetScale(object, true); }
float FE::Object::GetScaleY(FEObject* object) { return GetScale(object, false); }
void FE::Object::SetScaleX(FEObject* object, float scale) { SetScale(object, true, scale); }
void FE::Object::SetScaleY(FEObject* object, float scale) { SetScale(object, false, scale); }

void FE::Object::SetRotationZ(FEObject* object, float degrees)
{
    if (DataOf(object) == nullptr) return;
    // About z, rows (cos a, sin a) and (-sin a, cos a) for row vectors.
    const float half = degrees * kDegreesToRadians * 0.5f;
    // A quaternion holds half the angle: 90 degrees give sin 45 and cos 45, about 0.7071 each.
    object->SetRotation(FEQuaternion(0.0f, 0.0f, std::sin(half), std::cos(half)), false);
}

void FE::Object::SetRotationZ(FEObject* object, float v, float inMin, float inMax, float outMin, float outMax)
{
    SetRotationZ(object, MapLinear(v, inMin, inMax, outMin, outMax));
}

// Works together with LocalExtents, which calls back here for each child of a group. A child's
// rectangle is thus in the group's coordinates, and is then scaled, rotated and moved with the
// group on the way up.
bool FE::Object::Get2DExtentsForMouse(FEObject* object, FERect& rect)
{
    FEObjData* data = DataOf(object);
    if (data == nullptr) return false;
    FERect r;
    if (!LocalExtents(object, data, r)) return false;
    // Without rotation the pivot has no effect, so shifting the local rectangle is enough.
    if (data->Rot.IsIdentity()) {
        rect = {r.left + data->Pos.x, r.top + data->Pos.y, r.right + data->Pos.x, r.bottom + data->Pos.y};
        return true;
    }
    FEMatrix4 m;
    data->Rot.GetMatrix(&m);
    const bool pivoted = data->Pivot.x != 0.0f || data->Pivot.y != 0.0f || data->Pivot.z != 0.0f;
    const FEVector3 corners[4] = {FEVector3(r.left, r.top, data->Pos.z), FEVector3(r.right, r.top, data->Pos.z),
                                  FEVector3(r.right, r.bottom, data->Pos.z), FEVector3(r.left, r.bottom, data->Pos.z)};
    // Rotation can make a different corner the outermost on each side, so all four are turned and
    // their bounds taken.
    float minX = kFar, minY = kFar, maxX = -kFar, maxY = -kFar;
    for (const FEVector3& corner : corners) {
        FEVector3 p = corner, out;
        // To turn about the pivot, it is moved to the origin first and moved back after the
        // multiplication; z is not restored because only x and y are used below.
        if (pivoted) {
            p.x -= data->Pivot.x;
            p.y -= data->Pivot.y;
            p.z -= data->Pivot.z;
        }
        FEMultMatrix(&out, &m, &p);
        if (pivoted) {
            out.x += data->Pivot.x;
            out.y += data->Pivot.y;
        }
        minX = std::fmin(minX, out.x);
        maxX = std::fmax(maxX, out.x);
        minY = std::fmin(minY, out.y);
        maxY = std::fmax(maxY, out.y);
    }
    // The position is added after the rotation, so the object turns in place: a 40 by 20 image at
    // (100, 100) turned by 90 degrees covers 90 to 110 across and 80 to 120 down.
    rect = {minX + data->Pos.x, minY + data->Pos.y, maxX + data->Pos.x, maxY + data->Pos.y};
    return true;
}

bool FE::Object::TestForIntersection(float x, float y, FEObject* object)
{
    FERect r = {kFar, kFar, -kFar, -kFar};
    // A text whose font is not loaded has no extent: it must not take the pointer.
    if (!Get2DExtentsForMouse(object, r)) return false;
    // A text takes its left top and right bottom from two different measurements, so nothing
    // guarantees their order; unordered sides would make the test below fail for each point.
    if (r.left > r.right) std::swap(r.left, r.right);
    if (r.top > r.bottom) std::swap(r.top, r.bottom);
    return r.left <= x && x <= r.right && r.top <= y && y <= r.bottom;
}

void FE::Object::SetColor(FEObject* object, unsigned int argb)
{
    if (object != nullptr) object->SetColor(FEColor(static_cast<unsigned long>(argb)), false);
}

FEColor FE::Object::GetObjectColor(FEObject* object)
{
    FEObjData* data = DataOf(object);
    return data != nullptr ? data->Col : FEColor();
}

namespace {
// The size check must come before the cast, because an object's block may be too small for the
// multi-image fields.
FEMultiImageData* MultiData(FEMultiImage* image)
{
    return image != nullptr && image->pData != nullptr && image->DataSize >= sizeof(FEMultiImageData)
               ? reinterpret_cast<FEMultiImageData*>(image->pData)
               : nullptr;
}

void SetLayerUVs(FEMultiImage* image, int layer, const FEVector2* topLeft, const FEVector2* bottomRight)
{
    // Layers run from 0 to 2; other numbers change nothing.
    if (MultiData(image) == nullptr || layer < 0 || layer > 2) return;
    FEVector2 tl, br;
    // SetUVs takes both corners at once, so the current pair is read first and a null argument
    // keeps its old corner.
    image->GetUVs(static_cast<unsigned long>(layer), tl, br);
    image->SetUVs(static_cast<unsigned long>(layer), topLeft != nullptr ? *topLeft : tl, bottomRight != nullptr ? *bottomRight : br);
    MarkDirty(image);
}
}  // namespace

void FE::Object::SetMultiImageRot(FEMultiImage* image, float angle)
{
    FEMultiImageData* data = MultiData(image);
    if (data == nullptr) return;
    // The angle is stored as given; unlike SetRotationZ, nothing is converted from degrees here.
    data->PivotRot.z = angle;
    MarkDirty(image);
}

void FE::Object::SetMultiImageRot(FEMultiImage* image, float v, float inMin, float inMax, float outMin, float outMax)
{
    SetMultiImageRot(image, MapLinear(v, inMin, inMax, outMin, outMax));
}

void FE::Object::SetMultiImageTopLeftUVs(FEMultiImage* image, FEVector2& uv, int layer) { SetLayerUVs(image, layer, &uv, nullptr); }
void FE::Object::SetMultiImageBottomRightUVs(FEMultiImage* image, FEVector2& uv, int layer) { SetLayerUVs(image, layer, nullptr, &uv); }

void FE::Object::SetMultiImageHorizontalSlide(FEMultiImage* image, float offset, int)
{
    // The window stays one full texture wide and ends at offset: 0.25 shows -0.75 to 0.25, and 1
    // shows the plain 0 to 1. Only layer 0 slides, and the last parameter is ignored.
    const FEVector2 tl(offset - 1.0f, 0.0f), br(offset, 1.0f);
    SetLayerUVs(image, 0, &tl, &br);
}

void FE::Object::SetMultiImageVerticalSlide(FEMultiImage* image, float offset, int)
{
    const FEVector2 tl(0.0f, offset - 1.0f), br(1.0f, offset);
    SetLayerUVs(image, 0, &tl, &br);
}

void FE::Object::GetMousePos(float& x, float& y)
{
    // Before the engine exists x and y stay untouched, so callers should preset them.
    if (cFEng::mInstance == nullptr || cFEng::mInstance->mFEng == nullptr) return;
    for (const FEMouse& mouse : cFEng::mInstance->mFEng->Mouse) {
        if (!mouse.bIsConnected || !mouse.bIsEnabled || !mouse.bHasInteraction) continue;
        x = static_cast<float>(mouse.XPos);
        y = static_cast<float>(mouse.YPos);
        return;
    }
}

namespace {
FEImageData* ImageData(FEImage* image)
{
    return image != nullptr && image->pData != nullptr && image->DataSize >= sizeof(FEImageData)
               ? reinterpret_cast<FEImageData*>(image->pData)
               : nullptr;
}
}  // namespace

void FE::Object::GetBottomRightUV(FEImage* image, float& u, float& v)
{
    FEImageData* data = ImageData(image);
    if (data == nullptr) return;
    // A stored coordinate of 0.5 on a 128 pixel wide texture reads as 64; without a texture both
    // results are 0.
    u = data->LowerRight.x * TextureSide(image, true);
    v = data->LowerRight.y * TextureSide(image, false);
}

void FE::Object::SetBottomRightUV(FEImage* image, float u, float v)
{
    FEImageData* data = ImageData(image);
    const float w = data != nullptr ? TextureSide(image, true) : 0.0f, h = data != nullptr ? TextureSide(image, false) : 0.0f;
    if (w == 0.0f || h == 0.0f) return;  // no texture to measure against
    // Pixels back to a fraction: 32 on a 128 pixel side stores 0.25. The upper-left corner is not
    // touched.
    data->LowerRight = FEVector2(u / w, v / h);
    MarkDirty(image);
}
