// The text-field members of a dynamic text clip. Writes that change the
// field mark its host string stale (flag 0x1 cleared) and pass the host the
// hint flags of what changed.
#include <cctype>
#include <cfloat>
#include <cstring>

#include "fyt/FytActionInterpreter.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/scene/FytCharacterInst.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

namespace {

// The text member ids, as FytCIHMembers.cpp looks them up.
enum FytTextFieldMember {
    // The ids count up from 1, so inserting one in the middle shifts all that follow, and the
    // lookup that hands them out must agree. An id of 0 falls to the default cases.
    kTF_AutoSize = 1, kTF_Background, kTF_BackgroundColor, kTF_Border, kTF_BorderColor, kTF_HScroll, kTF_Length,
    kTF_MaxChars, kTF_MaxScroll, kTF_Multiline, kTF_Scroll, kTF_Text, kTF_TextColor, kTF_TextHeight, kTF_TextWidth,
    kTF_Type, kTF_Variable, kTF_WordWrap, kTF_Height, kTF_Width, kTF_MouseWheelEnabled,
};

// Not finished: the movie-clip rules take the name next.
constexpr int kFytNotFinished = -1;

void Changed(FytCharacterTextInst* text, unsigned long flags)
{
    // Bit 0x1 is cleared before the hints are set. Hints that include 0x4 also make the next size
    // or scroll read lay out the text again.
    text->ClearStateFlags(0x1);
    text->SetStateFlags(flags);
}

bool TextEquals(const QxStringC& a, const char* b) { return std::strcmp(a.c_str(), b) == 0; }

}  // namespace

// Null means the name is not answered here, whereas gpUndefinedValue is an answer: the member
// exists but has no value.
FytValue* FytCIH::TextMemberLookup(int id, FytCIH* parent) const
{
    auto* self = const_cast<FytCIH*>(this);
    FytCharacterTextInst* text = GetTextInst();
    FytRenderItemDynamicText* item = text ? text->Item() : nullptr;
    if (!item) return nullptr;
    // Layout is put off until a member that depends on it is read. Only then are the scroll limits
    // and text sizes up to date, so those cases must call this first.
    auto layOutFirst = [&] {
        if (text->GetStateFlags() & 0x4) EnsureStringAllocated(self, parent);
    };
    switch (id) {
    case kTF_AutoSize:
        switch (text->GetBoxAlignment()) {
        case FytStringAlignment_Left: return FytString::Create("left");
        case FytStringAlignment_Right: return FytString::Create("right");
        case FytStringAlignment_Center: return FytString::Create("center");
        default: return FytString::Create("none");
        }
    case kTF_Background: return FytBoolean::Create(item->GetBackground());
    // Colours are reported as 24 bits, without the alpha byte that the field stores.
    case kTF_BackgroundColor: return FytInteger::Create(static_cast<int32_t>(text->GetBackgroundColor() & 0xFFFFFF));
    case kTF_Border: return FytBoolean::Create(item->GetBorder());
    case kTF_BorderColor: return FytInteger::Create(static_cast<int32_t>(text->GetBorderColor() & 0xFFFFFF));
    case kTF_Length:
        // The bound variable may have changed since the last frame, so it is pulled in before the
        // text is measured; the text member does the same.
        text->UpdateText(self);
        return FytInteger::Create(static_cast<int32_t>(text->GetTextValueConst().Size()));
    case kTF_MaxChars: return gpUndefinedValue;
    case kTF_MaxScroll: layOutFirst(); return FytInteger::Create(static_cast<int32_t>(text->mnMaxScroll));
    case kTF_Multiline: return FytBoolean::Create(item->GetMultiline());
    case kTF_Scroll: layOutFirst(); return FytInteger::Create(static_cast<int32_t>(text->GetScroll()));
    case kTF_Text:
        text->UpdateText(self);
        return FytString::Create(text->GetTextValueConst().c_str());
    case kTF_TextColor: return FytInteger::Create(static_cast<int32_t>(text->GetTextColor() & 0xFFFFFF));
    case kTF_TextHeight:
    case kTF_TextWidth:
        // Empty text has no size, and answering at once avoids a layout.
        if (text->GetTextValueConst().Size() == 0) return FytFloat::Create(0.0f);
        layOutFirst();
        return FytFloat::Create(id == kTF_TextWidth ? text->mfTextWidth : text->mfTextHeight);
    case kTF_Type: return FytString::Create("dynamic");
    case kTF_Variable:
        return text->GetVarValueConst().Size() == 0 ? gpUndefinedValue
                                                     : FytString::Create(text->GetVarValueConst().c_str());
    case kTF_WordWrap: return FytBoolean::Create(item->GetWordWrap());
    case kTF_Height:
    case kTF_Width: {
        layOutFirst();
        // A field with a fixed box or with word wrap reports its bounding rectangle. An auto-sized
        // one reports its laid-out text plus 4, so a text width of 96 reads as 100.
        if (text->GetBoxAlignment() == FytStringAlignment_None || item->GetWordWrap()) {
            FytRect r;
            GetBoundingRect(&r);
            const float extent = id == kTF_Width ? r.fRight - r.fLeft : r.fBottom - r.fTop;
            return FytFloat::Create(extent > 0 ? extent : 0.0f);
        }
        return FytFloat::Create((id == kTF_Width ? text->mfTextWidth : text->mfTextHeight) + 4.0f);
    }
    case kTF_MouseWheelEnabled: return FytBoolean::Create(item->GetMouseWheelEnabled());
    default: return nullptr;  // hscroll: not answered
    }
}

// Returns 1 when the write is dealt with, 0 when an undefined size is refused, and kFytNotFinished
// when the movie-clip rules should also see the name.
int FytCIH::TextMemberSet(int id, FytValue* value)
{
    FytCharacterTextInst* text = GetTextInst();
    FytRenderItemDynamicText* item = text ? text->Item() : nullptr;
    if (!item) return kFytNotFinished;
    FytValue* v = value ? value : gpUndefinedValue;
    switch (id) {
    case kTF_AutoSize: {
        QxStringC word;
        v->toString(word);
        // The word is compared in lower case. The cast to unsigned char matters because tolower is
        // undefined for negative char values.
        for (unsigned long i = 0; i < word.Size(); ++i)
            word.GetInternalBuffer()[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(word[i])));
        const bool off = TextEquals(word, "false") || TextEquals(word, "none");
        // The hint depends on the alignment before the write, so it is chosen ahead of
        // SetBoxAlignment. Going from none to "center" passes 0x8; from "center" to "none", or to
        // another side, passes 0x10.
        Changed(text, text->GetBoxAlignment() == FytStringAlignment_None && !off ? 0x8 : 0x10);
        if (TextEquals(word, "left") || TextEquals(word, "true"))
            text->SetBoxAlignment(FytStringAlignment_Left);
        else if (TextEquals(word, "center"))
            text->SetBoxAlignment(FytStringAlignment_Center);
        else if (TextEquals(word, "right"))
            text->SetBoxAlignment(FytStringAlignment_Right);
        else if (off)
            text->SetBoxAlignment(FytStringAlignment_None);
        // Neither hint above contains 0x4, so the request for a new layout is added separately.
        text->SetStateFlags(0x4);
        return 1;
    }
    case kTF_Background: item->SetBackground(v->toBool()); Changed(text, 0x20); return 1;
    case kTF_BackgroundColor: text->SetBackgroundColor(static_cast<unsigned long>(v->toInteger())); Changed(text, 0x40); return 1;
    case kTF_Border: item->SetBorder(v->toBool()); Changed(text, 0x80); return 1;
    case kTF_BorderColor: text->SetBorderColor(static_cast<unsigned long>(v->toInteger())); Changed(text, 0x100); return 1;
    // These writes are accepted and dropped, and returning 1 keeps the movie-clip rules from
    // storing them.
    case kTF_HScroll:
    case kTF_MaxChars:
    case kTF_Type: return 1;
    case kTF_Multiline: item->SetMultiline(v->toBool()); return kFytNotFinished;
    case kTF_Scroll: {
        const long n = v->toInteger();
        // The upper limit comes from the layout, so a pending one must run before the value is
        // clamped.
        if (text->GetStateFlags() & 0x4) EnsureStringAllocated(this, mpParent);
        long s = n;
        // The lower limit is applied last, so the result is at least 1 even if mnMaxScroll is 0.
        // With a maximum of 4, writing 9 gives 4 and writing -2 gives 1.
        if (s > text->mnMaxScroll) s = text->mnMaxScroll;
        if (s < 1) s = 1;
        if (s != text->GetScroll()) {
            text->SetScroll(s);
            Changed(text, 0x204);
        }
        return kFytNotFinished;
    }
    case kTF_Text: {
        QxStringC s;
        v->toString(s);
        // Writing the same text has no effect: no flags change and the bound variable isn't set.
        if (s == text->GetTextValueConst()) return 1;
        text->SetTextValue(s);
        // The new text is also written to the bound variable; otherwise the next UpdateText would
        // bring the old value back.
        if (text->GetVarValueConst().Size() != 0) {
            FytCIH* timeline = GetOwningTimeline();
            // Without an owning timeline the variable is set on the topmost ancestor.
            if (!timeline)
                for (timeline = this; timeline->mpParent; timeline = timeline->mpParent) {}
            if (FytValue* str = FytString::Create(s.c_str())) {
                // The reference keeps the new string alive while the interpreter stores it, and it
                // is dropped straight after.
                str->AddRef();
                gFytActionInterpreter.setVariable(timeline, nullptr, &text->GetVarValueConst(), str, 1, 1, 0);
                str->Release();
            }
        }
        Changed(text, 0x204);
        return 1;
    }
    case kTF_TextColor: {
        const uint32_t colour = static_cast<uint32_t>(v->toInteger());
        // The field's colour is forced opaque, while the text format below gets the bare 24 bits:
        // 0x123456 is stored as 0xFF123456 and 0x123456.
        text->SetTextColor(colour | 0xFF000000u);
        Changed(text, 0x400);
        if (TextFormat* format = text->GetTextFormatWritable()) format->nColor = static_cast<int32_t>(colour & 0xFFFFFF);
        return 1;
    }
    case kTF_Variable: {
        QxStringC s;
        v->toString(s);
        if (s == text->GetVarValueConst()) return 1;
        text->SetVarValue(s);
        // The name must be stored first, so that the text is then taken with the new binding in
        // place.
        text->SetText(this);
        Changed(text, 0x204);
        return 1;
    }
    case kTF_WordWrap: item->SetWordWrap(v->toBool()); Changed(text, 0x1004); return 1;
    case kTF_Height:
    case kTF_Width: {
        // An undefined size is refused with 0, while a negative one is ignored yet still reported
        // as handled.
        if (!v->getIsDefined()) return 0;
        const float size = v->toFloat();
        if (size >= 0) {
            if (id == kTF_Width) {
                // The left edge stays put and the right edge moves; a height write moves the
                // bottom edge likewise.
                item->mrBounds.fRight = item->mrBounds.fLeft + size;
                Changed(text, 0x4004);
            } else {
                item->mrBounds.fBottom = item->mrBounds.fTop + size;
                Changed(text, 0x2004);
            }
        }
        return 1;
    }
    default: return kFytNotFinished;  // length, maxscroll, textHeight, textWidth, mouseWheelEnabled
    }
}
