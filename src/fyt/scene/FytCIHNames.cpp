// A clip's target path in the dot form (_level0.menu.item) and the slash form
// (/menu/item), and the text a clip converts to.
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytNativeHash.h"

namespace {

enum NameString { NameString_Slash, NameString_Dot };

long FytRenderDepth(const FytCIH* clip)
{
    const FytRenderItem* item = clip->GetRenderItem();
    return item ? item->GetDepth() : 0;
}

void _getNameString(FytCIH* clip, QxStringC& out, NameString form)
{
    FytCIH* parent = clip->GetParent();
    if (!parent) {
        const long level = FytRenderDepth(clip);
        if (form == NameString_Dot || level != 0) out.Format("_level%ld", level);
        return;
    }
    _getNameString(parent, out, form);
    if (clip->mMyName.Size() == 0) {
        // An unnamed clip is named now, and its parent knows it by that name.
        clip->mMyName.Format("instance%ld", FytRenderDepth(clip));
        if (FytNativeHash* hash = parent->GetNativeHash()) hash->Set(&clip->mMyName, clip);
    }
    out += form == NameString_Dot ? "." : "/";
    out += clip->mMyName;
}

}  // namespace

void getName(FytCIH* clip, QxStringC& out)
{
    out.Clear();
    if (clip) _getNameString(clip, out, NameString_Dot);
}

void getName2(FytCIH* clip, QxStringC& out)
{
    out.Clear();
    if (clip) _getNameString(clip, out, NameString_Slash);
    if (out.Size() == 0) out = "/";
}

void FytCIHToString(const FytValue* value, QxStringC& out)
{
    auto* clip = const_cast<FytCIH*>(static_cast<const FytCIH*>(value));
    if (!clip->GetCharacterInst()) {
        out = clip->mMyName;
        return;
    }
    switch (clip->GetKind()) {
    case FytCharacterType_Sprite:
    case FytCharacterType_Animation:
    case FytCharacterType_Button:
    case FytCharacterType_Text:
    case FytCharacterType_StaticText:
    case FytCharacterType_Level: getName(clip, out); return;
    case FytCharacterType_Shape: out = "Shape Instance"; return;
    default: out = "No Instance Name"; return;
    }
}
