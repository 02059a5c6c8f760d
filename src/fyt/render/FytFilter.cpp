// Filter records turned into script filter objects.
#include "fyt/render/FytFilter.h"

#include "fyt/FytActionInterpreter.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytObject.h"
#include "fyt/value/FytPrimitives.h"
#include "fyt/value/FytString.h"

namespace {

// Turns a fixed-point filter record into a script object. CreateFilterObject maps the record's id
// to a class name, looks that class up from the given scope, links a new object to the class's
// prototype and passes the object's hash to SetFilterProperties. That switch picks the
// SetProperties of the matching kind, which casts the record to its own layout and writes
// converted values through the small Set helpers. This path only reads the record; Resolve and
// Unresolve are what change one, and a gradient record must be resolved before its colours can be
// read.
constexpr float kFytRadToDeg = 180.0f / 3.14159265358979f;

// Names without a pre-made string are made per object.
struct FytFilterKey {
    // Binds key straight to the pool's string and leaves own empty, so a pre-made name is not
    // copied.
    FytFilterKey(StringCode code) : key(StringPool::GetString(code)) {}
    FytFilterKey(const char* text) : own(text), key(own) {}
    QxStringC own;
    // Points either into the string pool or at own, which is declared first so that it is built
    // before key binds to it. A copy of this struct would still refer to the source's own, which
    // is why the helpers take it by reference.
    const QxStringC& key;
};

void SetMember(FytNativeHash* hash, const FytFilterKey& name, FytValue* value)
{
    // A value that could not be created leaves the member absent instead of storing a null.
    if (value) hash->Set(&name.key, value);
}
void SetFloat(FytNativeHash* hash, const FytFilterKey& name, float f) { SetMember(hash, name, FytFloat::Create(f)); }
void SetInt(FytNativeHash* hash, const FytFilterKey& name, int32_t n) { SetMember(hash, name, FytInteger::Create(n)); }
void SetBool(FytNativeHash* hash, const FytFilterKey& name, bool b) { SetMember(hash, name, FytBoolean::Create(b)); }
// The top byte scaled to 0..1: 0x80FF0000 gives 128 / 255, about 0.502, while RgbOf keeps 0xFF0000
// of the same word.
float AlphaOf(uint32_t argb) { return static_cast<float>(argb >> 24) / 255.0f; }
int32_t RgbOf(uint32_t argb) { return static_cast<int32_t>(argb & 0xFFFFFFu); }
// Records hold angles as 16.16 radians and scripts get degrees: 0x00010000 is 1 radian and becomes
// about 57.3.
float Degrees(uint32_t fixedRadians) { return FytFilterHelper::Fixed16ToFloat(fixedRadians) * kFytRadToDeg; }

// Shadows and glows share everything but the angle and distance.
void SetGlowLike(FytNativeHash* hash, uint32_t argb, uint32_t blurX, uint32_t blurY, uint16_t strength, uint16_t flags)
{
    using namespace FytFilterHelper;
    SetFloat(hash, "alpha", AlphaOf(argb));
    SetFloat(hash, SC_blurX, Fixed16ToFloat(blurX));
    SetFloat(hash, SC_blurY, Fixed16ToFloat(blurY));
    SetInt(hash, "color", RgbOf(argb));
    SetFloat(hash, SC_strength, Fixed8ToFloat(strength));
    SetBool(hash, SC_inner, (flags & kFytFilterInner) != 0);
    SetBool(hash, SC_knockout, (flags & kFytFilterKnockout) != 0);
    // Inverted on purpose of meaning: the record's bit says the source is drawn, the script member
    // says it is hidden, so a clear bit yields true.
    SetBool(hash, SC_hideObject, (flags & kFytFilterCompositeSource) == 0);
    // Five bits of quality here, since this layout does not use 0x10 as a flag. Flags of 0xA1 read
    // as inner, source shown, quality 1.
    SetInt(hash, SC_quality, flags & 0x1F);
}

// Bevels and the gradient filters: inner wins over on top.
void SetBevelType(FytNativeHash* hash, uint16_t flags)
{
    // With both bits set, as in 0x90, the result is "inner"; 0x10 alone gives "full" and neither
    // gives "outer".
    const char* type = (flags & kFytFilterInner) ? "inner" : (flags & kFytFilterOnTop) ? "full" : "outer";
    SetMember(hash, SC_type, FytString::Create(type));
}

void SetBevelLike(FytNativeHash* hash, uint32_t blurX, uint32_t blurY, uint32_t angle, uint32_t distance,
                  uint16_t strength, uint16_t flags)
{
    using namespace FytFilterHelper;
    SetFloat(hash, SC_blurX, Fixed16ToFloat(blurX));
    SetFloat(hash, SC_blurY, Fixed16ToFloat(blurY));
    SetFloat(hash, SC_angle, Degrees(angle));
    SetFloat(hash, SC_distance, Fixed16ToFloat(distance));
    SetFloat(hash, SC_strength, Fixed8ToFloat(strength));
    SetBool(hash, SC_knockout, (flags & kFytFilterKnockout) != 0);
    // Only four bits, because 0x10 is the on-top flag in these records. Flags of 0x13 mean type
    // "full" with quality 3; the wider mask of SetGlowLike would report 19.
    SetInt(hash, SC_quality, flags & 0x0F);
    SetBevelType(hash, flags);
}

}  // namespace

// Both gradient kinds share one layout, and a convolution counts as the bare 4-byte header. The
// sizes cover the record only, not the colour and ratio arrays a gradient points to.
std::size_t FytFilterRecordSize(uint32_t id)
{
    switch (id) {
    case FytFilterID_DropShadow: return sizeof(FytFilterDropShadow);
    case FytFilterID_Blur: return sizeof(FytFilterBlur);
    case FytFilterID_Glow: return sizeof(FytFilterGlow);
    case FytFilterID_Bevel: return sizeof(FytFilterBevel);
    case FytFilterID_GradientGlow:
    case FytFilterID_GradientBevel: return sizeof(FytFilterGradientGlow);
    case FytFilterID_Convolution: return sizeof(FytFilter);
    case FytFilterID_ColorMatrix: return sizeof(FytFilterColorMatrix);
    default: return 0;
    }
}

StringCode FytFilterHelper::GetFilterClassStringCode(unsigned long id)
{
    // Relies on the class name codes following one another in the order of FytFilterID, starting
    // at the drop shadow; reordering either list would pair records with the wrong class.
    return id > 7 ? SC_LAST : static_cast<StringCode>(SC_DropShadowFilterClass + id);
}

float FytFilterHelper::Fixed16ToFloat(unsigned long v)
{
    // The cast to a signed 16-bit value carries the sign, and the fraction is then added upwards.
    // 0xFFFF8000 is -1 plus 32768 / 65535, about -0.5, and 0x00018000 is about 1.5.
    const auto high = static_cast<int16_t>(static_cast<uint16_t>(v >> 16));
    return static_cast<float>(high) + static_cast<float>(v & 0xFFFFu) / 65535.0f;
}

float FytFilterHelper::Fixed8ToFloat(unsigned short v)
{
    // Same scheme with bytes: 0x0180 gives 1 + 128 / 255, about 1.502, and 0xFF00 gives -1.
    const auto high = static_cast<int8_t>(static_cast<uint8_t>(v >> 8));
    return static_cast<float>(high) + static_cast<float>(v & 0xFFu) / 255.0f;
}

void FytFilterDropShadow::SetProperties(const FytFilter* filter, FytNativeHash* hash)
{
    // The cast works because base is the first member of every record, and it is valid only when
    // the id really names this kind; SetFilterProperties makes that choice.
    const auto* f = reinterpret_cast<const FytFilterDropShadow*>(filter);
    SetGlowLike(hash, f->mnARGB, f->mnBlurX, f->mnBlurY, f->mnStrength, f->mnFlags);
    SetFloat(hash, SC_angle, Degrees(f->mnAngle));
    SetFloat(hash, SC_distance, FytFilterHelper::Fixed16ToFloat(f->mnDistance));
}

void FytFilterBlur::SetProperties(const FytFilter* filter, FytNativeHash* hash)
{
    const auto* f = reinterpret_cast<const FytFilterBlur*>(filter);
    SetFloat(hash, SC_blurX, FytFilterHelper::Fixed16ToFloat(f->mnBlurX));
    SetFloat(hash, SC_blurY, FytFilterHelper::Fixed16ToFloat(f->mnBlurY));
    // Blur keeps its quality in bits 3 to 7, unlike the other kinds, so flags of 0x18 mean quality
    // 3.
    SetInt(hash, SC_quality, (f->mnFlags >> 3) & 0x1F);
}

void FytFilterGlow::SetProperties(const FytFilter* filter, FytNativeHash* hash)
{
    const auto* f = reinterpret_cast<const FytFilterGlow*>(filter);
    SetGlowLike(hash, f->mnARGB, f->mnBlurX, f->mnBlurY, f->mnStrength, f->mnFlags);
}

void FytFilterBevel::SetProperties(const FytFilter* filter, FytNativeHash* hash)
{
    const auto* f = reinterpret_cast<const FytFilterBevel*>(filter);
    SetInt(hash, SC_shadowColor, RgbOf(f->mnARGBShadow));
    SetFloat(hash, SC_shadowAlpha, AlphaOf(f->mnARGBShadow));
    SetInt(hash, SC_highlightColor, RgbOf(f->mnARGBHighlight));
    SetFloat(hash, SC_highlightAlpha, AlphaOf(f->mnARGBHighlight));
    SetBevelLike(hash, f->mnBlurX, f->mnBlurY, f->mnAngle, f->mnDistance, f->mnStrength, f->mnFlags);
}

void FytFilterGradientGlow::SetProperties(const FytFilter* filter, FytNativeHash* hash)
{
    const auto* f = reinterpret_cast<const FytFilterGradientGlow*>(filter);
    SetBevelLike(hash, f->mnBlurX, f->mnBlurY, f->mnAngle, f->mnDistance, f->mnStrength, f->mnFlags);
    auto* colors = new FytArray();
    auto* alphas = new FytArray();
    // A record without a colour table still gets both members, as empty arrays. Otherwise each
    // packed colour is split, so colors and alphas have the same length and matching indexes.
    if (colors && alphas && f->mpGradColors) {
        for (uint32_t i = 0; i < f->mnNumColors; ++i) {
            colors->set(static_cast<int>(i), FytInteger::Create(RgbOf(f->mpGradColors[i])));
            alphas->set(static_cast<int>(i), FytFloat::Create(AlphaOf(f->mpGradColors[i])));
        }
    }
    SetMember(hash, SC_colors, colors);
    SetMember(hash, SC_alphas, alphas);
}

void FytFilterGradientGlow::Resolve(FytFilter* filter, unsigned char* base)
{
    auto* f = reinterpret_cast<FytFilterGradientGlow*>(filter);
    // Must run before SetProperties, which follows mpGradColors as a real pointer. Unresolve needs
    // the same base to restore the stored form.
    f->mpGradColors = FytResolve(f->mpGradColors, base);
    f->mpGradRatios = FytResolve(f->mpGradRatios, base);
}

void FytFilterGradientGlow::Unresolve(FytFilter* filter, unsigned char* base)
{
    auto* f = reinterpret_cast<FytFilterGradientGlow*>(filter);
    f->mpGradColors = FytUnResolve(f->mpGradColors, base);
    f->mpGradRatios = FytUnResolve(f->mpGradRatios, base);
}

void FytFilterColorMatrix::SetProperties(const FytFilter* filter, FytNativeHash* hash)
{
    const auto* f = reinterpret_cast<const FytFilterColorMatrix*>(filter);
    auto* matrix = new FytArray();
    if (matrix)
        for (int i = 0; i < 20; ++i) matrix->set(i, FytFloat::Create(f->mafColorValues[i]));
    // The twenty floats go over in stored order and unscaled, being plain floats rather than fixed
    // point.
    SetMember(hash, SC_matrix, matrix);
}

void FytFilterObjects::SetFilterProperties(const FytFilter* filter, FytNativeHash* hash)
{
    // Written before the switch, so that kinds without a case still carry their type.
    SetInt(hash, SC_filterType, static_cast<int32_t>(filter->mnFilterID));
    switch (filter->mnFilterID) {
    case FytFilterID_DropShadow: FytFilterDropShadow::SetProperties(filter, hash); break;
    case FytFilterID_Blur: FytFilterBlur::SetProperties(filter, hash); break;
    case FytFilterID_Glow: FytFilterGlow::SetProperties(filter, hash); break;
    case FytFilterID_Bevel: FytFilterBevel::SetProperties(filter, hash); break;
    case FytFilterID_GradientGlow:
    case FytFilterID_GradientBevel: FytFilterGradientGlow::SetProperties(filter, hash); break;
    case FytFilterID_ColorMatrix: FytFilterColorMatrix::SetProperties(filter, hash); break;
    default: break;  // a convolution keeps only its type
    }
}

FytValue* FytFilterObjects::CreateFilterObject(const FytFilter* filter, FytValue* scope)
{
    const StringCode code = FytFilterHelper::GetFilterClassStringCode(filter->mnFilterID);
    if (code == SC_LAST) return nullptr;
    // The class is found by name through the script scope, so what the name resolves to there
    // decides the prototype. An undefined value or one that cannot construct objects ends in null.
    FytValue* cls = gFytActionInterpreter.getVariable(scope, nullptr, &StringPool::GetString(code), 1, 1, 0);
    if (!cls || !cls->getIsDefined() || !cls->CanCreateScriptObject()) return nullptr;
    auto* object = new FytObject(FytVFT_Object, 8);
    if (!object) return nullptr;
    object->SetHasClass(1);
    FytNativeHash* classHash = cls->GetNativeHashVirtual();
    if (classHash) {
        // A class that has no prototype yet gets one here, tied back to the class as its
        // constructor. It is stored on the class, so later objects of that class share it.
        if (!classHash->mpPrototype) {
            auto* proto = new FytPrototype();
            if (proto) {
                proto->SetSuperConstructor(cls);
                classHash->SetPrototype(proto);
            }
        }
        if (classHash->mpPrototype) object->Set__Proto__(classHash->mpPrototype);
    }
    // The mark is held only while the properties are written and is cleared again before the
    // object is handed out.
    object->SetIsInMainInst(true);
    SetFilterProperties(filter, &object->mNativeHash);
    object->SetIsInMainInst(false);
    return object;
}
