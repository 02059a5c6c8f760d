// Packaged-screen objects: the element of a screen with its data block
// (the fields its scripts animate), its scripts and its message responses.
#pragma once

#include "frontend/feng/FEKeyTrack.h"
#include "frontend/feng/FEList.h"
#include "frontend/feng/FEMath.h"
#include "frontend/feng/FEMessageResponse.h"
#include "frontend/feng/FEScript.h"

enum FEObjType {
    FE_None = 0,
    FE_Image = 1,
    FE_String = 2,
    FE_Model = 3,
    FE_List = 4,
    FE_Group = 5,
    FE_CodeList = 6,
    FE_Movie = 7,
    FE_Effect = 8,
    FE_ColoredImage = 9,
    FE_AnimImage = 10,
    FE_SimpleImage = 11,
    FE_MultiImage = 12,
    FE_UserMin = 0x100,  // game-defined types from here on
};

// Object flags.
enum : unsigned long {
    FF_Hidden = 0x00000001,
    FF_MouseObject = 0x00020000,
    FF_NoAutoNavigation = 0x00080000,
    FF_ReferenceObject = 0x00100000,
    FF_ForceUpdate = 0x00400000,      // evaluate the tracks even if nothing moves
    FF_ColorAnimating = 0x00800000,
    FF_TracksAnimating = 0x01000000,
    FF_RenderDirty = 0x02000000,      // the game must rebuild its cached render data
    FF_ButtonExcluded = 0x04000000,
    FF_Button = 0x10000000,
    FF_HideWhenPaused = 0x80000000,
    FF_ChangeFlags = FF_ForceUpdate | FF_ColorAnimating | FF_TracksAnimating,
    FF_DirtyFlags = 0x03C00000,
};

// The fields every data block starts with.
struct FEObjData {
    FEColor Col;
    FEVector3 Pivot;
    FEVector3 Pos;
    FEQuaternion Rot;
    FEVector3 Size;
};
struct FEImageData : FEObjData {
    FEVector2 UpperLeft;  // texture coordinates
    FEVector2 LowerRight;
};
struct FEColoredImageData : FEImageData {
    FEColor VertexColors[4];  // top left, top right, bottom right, bottom left
};
struct FEMultiImageData : FEImageData {
    FEVector2 TopLeftUV[3];
    FEVector2 BottomRightUV[3];
    FEVector3 PivotRot;
};
static_assert(sizeof(FEObjData) == 68 && sizeof(FEImageData) == 84, "data block layouts");
static_assert(sizeof(FEColoredImageData) == 148 && sizeof(FEMultiImageData) == 144, "data block layouts");

class FEObject;

// Visits objects; false stops the walk.
class FEObjectCallback {
public:
    virtual ~FEObjectCallback() {}
    virtual bool Callback(FEObject* obj) = 0;
};

// The game's cached render data of an object, freed with it.
class FERenderObject;

typedef void (*FEObjectDestructorCallback)(FEObject* obj);

class FEObject : public FEMinNode {
public:
    FEObject();
    // A copy with a new GUID (see Clone); `reference` makes the copied scripts share their key lists.
    FEObject(const FEObject& src, bool reference);
    ~FEObject() override;
    FEObject(const FEObject&) = delete;
    FEObject& operator=(const FEObject&) = delete;

    virtual void setHandle(unsigned long handle) { Handle = handle; }
    // A new object of the same class, copied by that class's copy constructor.
    virtual FEObject* Clone(bool reference);

    // Frees the old block and allocates one of `size` bytes (not cleared).
    void SetDataSize(unsigned long size);
    void SetName(const char* name);
    FEScript* FindScript(unsigned long id) const;
    FEMessageResponse* FindResponse(unsigned long msg) const;
    // Makes the script current and starts its move-to tracks from the object's fields.
    void SetCurrentScript(FEScript* script);
    // Restarts the script at 0 unless it is already current and not forced.
    void SetScript(FEScript* script, bool force);
    void SetScript(unsigned long id, bool force);
    void SetupMoveToTracks();

    // Each script's track for the field gets the value as its base (added when
    // relative) and is no longer at rest; then the field itself.
    void SetTrackValue(FEKeyTrack_Indices index, const FEVector3& value, bool relative);
    void SetTrackValue(FEKeyTrack_Indices index, const FEVector2& value, bool relative);
    void SetTrackValue(FEKeyTrack_Indices index, const FEColor& value, bool relative);
    void SetPosition(const FEVector3& position, bool relative);
    void SetColor(const FEColor& colour, bool relative);
    void SetRotation(const FEQuaternion& rotation, bool relative);
    // Byte offset of a standard field in the data block; 0 outside the table.
    unsigned long GetDataOffset(FEKeyTrack_Indices index) const;

    FEObjData* GetObjData() const { return reinterpret_cast<FEObjData*>(pData); }
    bool IsUserType() const { return Type >= FE_UserMin; }
    FEObject* GetNextObject() const { return static_cast<FEObject*>(next); }
    // Rewrites every response target and parameter and every script event
    // target through `map` (a text parameter is never a target).
    template <typename Map> void MapTargets(Map map);

    static FEObjectDestructorCallback pDestructorCallback;

    unsigned long GUID;
    unsigned long NameHash;  // 0xFFFFFFFF without a name
    char* pName;
    FEObjType Type;
    unsigned long Flags;
    unsigned short RenderContext;
    unsigned short ResourceIndex;  // 0xFFFF: none
    unsigned long UserParam;
    unsigned char* pData;
    bool RenderAs3D;
    unsigned long DataSize;
    FEMinList Responses;
    FEMinList Scripts;
    FEScript* pCurrentScript;
    FERenderObject* Cached;
    unsigned long Handle;

private:
    template <typename T> void SetFieldValue(FEKeyTrack_Indices index, const T& value, bool relative);
    // The field at a byte offset when the block holds it, else null.
    void* FieldAt(unsigned long offset, unsigned long size) const;
};

// The object as class T when its type is `type` and it really is a T, else
// null: a type number alone never decides how an object is read.
template <typename T>
T* FEObjectAs(FEObject* obj, unsigned long type)
{
    return obj != nullptr && static_cast<unsigned long>(obj->Type) == type ? dynamic_cast<T*>(obj) : nullptr;
}

template <typename Map>
void FEObject::MapTargets(Map map)
{
    for (FEMinNode* n = Responses.GetHead(); n != nullptr; n = n->next) {
        FEMessageResponse* response = static_cast<FEMessageResponse*>(n);
        for (unsigned long i = 0; i < response->Count; ++i) {
            FEResponse& command = response->pResponseList[i];
            command.ResponseTarget = map(command.ResponseTarget);
            if (!FEResponse::HasStringParam(command.ResponseID)) command.ResponseParam = map(command.ResponseParam);
        }
    }
    for (FEMinNode* n = Scripts.GetHead(); n != nullptr; n = n->next) {
        FEEventList& events = static_cast<FEScript*>(n)->Events;
        for (long i = 0; i < events.Count; ++i) events.pEvent[i].Target = map(events.pEvent[i].Target);
    }
}
