// The object type library.
#include "frontend/feng/FETypeLib.h"

#include <cstdio>
#include <initializer_list>

#include "core/Korb.hpp"
#include "core/memory/MemoryOperators.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEListBox.h"
#include "frontend/feng/FEString.h"
#include "frontend/feng/FEngStd.h"

// Describes each object type as an ordered list of named fields with sizes and default values,
// then builds objects and scripts from those descriptions. Startup fills List, FindType looks a
// type up by its ID, and CreateFEObject turns the result into an object whose data block is sized
// from the fields. Field order matters throughout: it decides the byte offsets in the data block
// and the index of each script track. Defaults reach an object through the base keys of its
// scripts, not through the data block. A field owns the copy of its default and frees it here.
FEFieldNode::~FEFieldNode() { FEngFree(pDefault); }

void FEFieldNode::SetDefault(const void* value)
{
    // The old default is freed before the copy is made, so value must not point into this field's
    // own default. Clearing the pointer at once leaves the field with no default when the early
    // return is taken.
    FEngFree(pDefault);
    pDefault = nullptr;
    if (Size == 0 || value == nullptr) return;
    pDefault = static_cast<unsigned char*>(FEngMalloc(Size, "FEFieldNode default"));
    FEngMemCpy(pDefault, value, Size);
}

void FEFieldNode::GetDefault(void* value) const
{
    // Without a default the destination is left untouched, so a caller that needs a definite value
    // must set it beforehand.
    if (pDefault != nullptr) FEngMemCpy(value, pDefault, Size);
}

FEFieldNode* FETypeNode::AddField(const char* name, long Type)
{
    // Type indexes FEKeyTypeSize below and FEKeyInterpDefault when a script is built, so it must
    // lie in the range of the parameter types. A name already in use is accepted, but GetField
    // then finds the earlier field.
    bAssert(Type >= 0);
    bAssert(Type < PT_ParamTypeCount);
    FEFieldNode* field = new (kMemCategory_FE, "FEFieldNode", 0) FEFieldNode;
    field->SetName(name);
    field->Type = Type;
    field->Size = FEKeyTypeSize[Type];
    Fields.AddTail(field);
    UpdateOffsets();
    return field;
}

FEFieldNode* FETypeNode::GetField(const char* name) const
{
    for (FEFieldNode* field = GetFirstField(); field != nullptr; field = field->GetNextField())
        if (bStrICmp(field->name, name) == 0) return field;
    return nullptr;
}

unsigned long FETypeNode::GetTypeSize() const
{
    unsigned long size = 0;
    for (FEFieldNode* field = GetFirstField(); field != nullptr; field = field->GetNextField()) size += field->Size;
    return size;
}

// Offsets are running sums in list order. Fields of 16, 12 and 8 bytes get offsets 0, 16 and 28,
// and GetTypeSize gives 36, the end of the last one.
void FETypeNode::UpdateOffsets()
{
    unsigned long offset = 0;
    for (FEFieldNode* field = GetFirstField(); field != nullptr; field = field->GetNextField()) {
        field->Offset = offset;
        offset += field->Size;
    }
}

namespace {
// SetDefault copies as many bytes as paramType's size, so value must point to an object of the
// matching type. The copy also lets callers pass the address of a local.
FEFieldNode* FEAddFieldWithDefault(FETypeNode* type, const char* name, long paramType, const void* value)
{
    FEFieldNode* field = type->AddField(name, paramType);
    field->SetDefault(value);
    return field;
}
}  // namespace

// The new type is not in List and its TypeID is still 0; Startup sets both. Image types append to
// these five fields, so the shared ones keep the same offsets and track indices 0 to 4 in every
// type built here.
FETypeNode* FETypeLib::CreateBaseObjectType(const char* name)
{
    FETypeNode* type = new (kMemCategory_FE, "FETypeNode", 0) FETypeNode;
    type->SetName(name);
    const unsigned long white = 0xFFFFFFFFu;
    const FEColor colour(white);
    const FEVector3 zero;
    const FEVector3 one(1.0f, 1.0f, 1.0f);
    const FEQuaternion identity;
    FEAddFieldWithDefault(type, "Color", PT_Color, &colour);
    FEAddFieldWithDefault(type, "Pivot", PT_Vector3, &zero);
    FEAddFieldWithDefault(type, "Position", PT_Vector3, &zero);
    FEAddFieldWithDefault(type, "Rotation", PT_Quaternion, &identity);
    FEAddFieldWithDefault(type, "Size", PT_Vector3, &one);
    return type;
}

FETypeNode* FETypeLib::CreateImageObjectType(const char* name)
{
    FETypeNode* type = CreateBaseObjectType(name);
    const FEVector2 zero;
    const FEVector2 one(1.0f, 1.0f);
    FEAddFieldWithDefault(type, "Source: Upper Left", PT_Vector2, &zero);
    FEAddFieldWithDefault(type, "Source: Lower Right", PT_Vector2, &one);
    return type;
}

FETypeNode* FETypeLib::CreateMultiImageObjectType(const char* name)
{
    FETypeNode* type = CreateImageObjectType(name);
    const FEVector2 zero;
    const FEVector2 one(1.0f, 1.0f);
    // Three layers of masks: only the first of each group is shown in the interface.
    char fieldName[32];
    // The masks are grouped by corner, not by layer. After the seven image fields, the upper left
    // masks of layers 1 to 3 take tracks 7 to 9, the lower right ones 10 to 12, and the pivot
    // rotation 13.
    for (const char* corner : {"Upper Left", "Lower Right"}) {
        const FEVector2* value = corner[0] == 'U' ? &zero : &one;
        std::snprintf(fieldName, sizeof(fieldName), "Mask: %s", corner);
        FEAddFieldWithDefault(type, fieldName, PT_Vector2, value);
        for (int i = 2; i <= 3; ++i) {
            std::snprintf(fieldName, sizeof(fieldName), "Mask %d: %s", i, corner);
            FEAddFieldWithDefault(type, fieldName, PT_Vector2, value)->showInUI = false;
        }
    }
    const FEVector3 zero3;
    FEAddFieldWithDefault(type, "Pivot Rot (Z)", PT_Vector3, &zero3);
    return type;
}

void FETypeLib::Startup()
{
    // Returns the type so that more fields can be appended after it joins the list, as the
    // coloured and animated images do. A second Startup would append a second set, of which
    // FindType would still return the first.
    auto add = [this](FETypeNode* type, unsigned long id) {
        type->TypeID = id;
        List.AddTail(type);
        return type;
    };
    add(CreateImageObjectType("Image"), FE_Image);
    FETypeNode* coloured = add(CreateImageObjectType("CBV Image"), FE_ColoredImage);
    const FEColor white(0xFFFFFFFFul);
    for (const char* corner : {"Top Left", "Top Right", "Bottom Right", "Bottom Left"})
        FEAddFieldWithDefault(coloured, corner, PT_Color, &white);
    const long frame = 0;
    FEAddFieldWithDefault(add(CreateImageObjectType("Anim Image"), FE_AnimImage), "Frame Number", PT_Integer, &frame);
    add(CreateBaseObjectType("Simple Image"), FE_SimpleImage);
    add(CreateMultiImageObjectType("MultiImage"), FE_MultiImage);
    add(CreateBaseObjectType("String"), FE_String);
    add(CreateBaseObjectType("Model"), FE_Model);
    add(CreateBaseObjectType("Movie"), FE_Movie);
    add(CreateBaseObjectType("Effect"), FE_Effect);
    add(CreateBaseObjectType("List"), FE_List);
    add(CreateBaseObjectType("Group"), FE_Group);
    add(CreateBaseObjectType("Code List"), FE_CodeList);
}

FETypeNode* FETypeLib::FindType(unsigned long typeID) const
{
    for (FEMinNode* n = List.GetHead(); n != nullptr; n = n->next)
        if (static_cast<FETypeNode*>(n)->TypeID == typeID) return static_cast<FETypeNode*>(n);
    return nullptr;
}

FEScript* FETypeLib::CreateObjectScript(FETypeNode* pType)
{
    FEScript* script = new FEScript;
    // One track per field must exist before the loop, which writes pTracks by index in step with
    // the field list.
    script->SetTrackCount(static_cast<long>(pType->Fields.GetNumElements()));
    unsigned long offset = 0;
    unsigned long i = 0;
    for (FEFieldNode* field = pType->GetFirstField(); field != nullptr; field = field->GetNextField(), ++i) {
        FEKeyTrack& track = script->pTracks[i];
        track.ParamType = static_cast<unsigned char>(field->Type);
        track.ParamSize = static_cast<unsigned char>(field->Size);
        track.InterpType = FEKeyInterpDefault[field->Type];
        track.InterpAction = static_cast<unsigned char>(script->GetMode());
        // The track's offset counts four-byte units, so a field at byte 28 gets 7. Field sizes
        // must be multiples of four, or the division would drop the remainder.
        track.LongOffset = offset / 4;
        track.BaseKey.tTime = -1;
        field->GetDefault(&track.BaseKey.Val);
        offset += field->Size;
    }
    return script;
}

FEObject* FETypeLib::CreateFEObject(FETypeNode* pType, bool bInitScript)
{
    FEObject* obj = nullptr;
    switch (pType->TypeID) {
    case FE_Image: obj = new (kMemCategory_FE, "FEObject", 0) FEImage; break;
    case FE_String: obj = new (kMemCategory_FE, "FEObject", 0) FEString; break;
    case FE_Model: obj = new (kMemCategory_FE, "FEObject", 0) FEModel; break;
    case FE_List: obj = new (kMemCategory_FE, "FEObject", 0) FEListBox; break;
    case FE_Group: obj = new (kMemCategory_FE, "FEObject", 0) FEGroup; break;
    case FE_CodeList: obj = new (kMemCategory_FE, "FEObject", 0) FECodeListBox; break;
    case FE_Movie: obj = new (kMemCategory_FE, "FEObject", 0) FEMovie; break;
    case FE_ColoredImage: obj = new (kMemCategory_FE, "FEObject", 0) FEColoredImage; break;
    case FE_AnimImage: obj = new (kMemCategory_FE, "FEObject", 0) FEAnimImage; break;
    case FE_MultiImage: obj = new (kMemCategory_FE, "FEObject", 0) FEMultiImage; break;
    // Simple Image and Effect have no case of their own and become plain FEObjects, as does any
    // unlisted ID. The Type assigned at the end still tells them apart.
    default: obj = new (kMemCategory_FE, "FEObject", 0) FEObject; break;
    }
    obj->SetDataSize(pType->GetTypeSize());
    // The block starts as zeros even for fields whose default is not zero, such as Size.
    if (obj->DataSize > 0) FEngMemSet(obj->pData, 0, obj->DataSize);
    if (bInitScript) {
        FEScript* init = CreateObjectScript(pType);
        init->SetName("Init");
        obj->Scripts.AddTail(init);
        // The flag has an effect only when bInitScript is set too. Hide is built like Init and
        // differs in the base value of its colour track, which is zero; the other tracks keep
        // their defaults.
        if (bAutoCreateHideScripts) {
            FEScript* hide = CreateObjectScript(pType);
            hide->SetName("Hide");
            if (FEKeyTrack* colour = hide->FindTrack(FETrack_Color)) colour->BaseKey.Set<FEColor>(FEColor(0ul));
            obj->Scripts.AddTail(hide);
        }
        obj->SetCurrentScript(init);
    }
    obj->Type = static_cast<FEObjType>(pType->TypeID);
    return obj;
}
