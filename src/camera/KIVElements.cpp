// The cinematic camera element table and the decoding of packed take values.
#include "camera/KIVElements.h"

#include <cmath>

#include "core/Korb.hpp"

// Entries stand in KIVContext order, because KIVContextOfChunkID returns the index of the matching
// row as the context.
const KIVContextDescription KIVContextDescriptions[eKIV_NUM_CONTEXTS] = {
    {"NIS", 0x8003b200u, 256},   {"FMV", 0x8003b201u, 40},     {"MKR", 0x8003b202u, 20},
    {"Replay", 0x8003b203u, 20}, {"Generic", 0x8003b204u, 40}, {"ShakeData", 0x8003b209u, 15},
};

// Searches the table instead of subtracting a base, since the ids have a gap: 0x8003b204 gives 4
// and 0x8003b209 gives 5, while 0x8003b205 matches no row. The failure value 6 equals
// eKIV_NUM_CONTEXTS, so test the result before indexing the table with it.
int KIVContextOfChunkID(unsigned int id)
{
    for (int c = 0; c < eKIV_NUM_CONTEXTS; ++c) {
        if (KIVContextDescriptions[c].ChunkID == id) return c;
    }
    return eKIV_INVALID_CONTEXT;
}

// Indexed by KIVChannelNumber, so a channel added to the enum needs its name at the same position
// here.
const char* const KIVChannelNames[eKIV_NUM_CHANNELS] = {"MAIN",  "LENS",      "FOCUS", "RAWFOCUS", "SHAKE",    "TIME",
                                                        "TAG",   "OVERLAY",   "LETTERBOX", "FADE", "ASSEMBLY", "SHAKE_DATA"};

// Indexed by the decoded SPACE_EYE or SPACE_LOOK value, in the order of KIVSpace. The table below
// passes the length of these token lists by hand, so change both together.
const char* const KIVSpaceNames[4] = {"Car", "World", "Hybrid", "Scene"};
const char* const KIVFadeColorNames[5] = {"Black", "White", "Red", "Green", "Blue"};
const char* const KIVShakeTypeNames[14] = {"Default",  "HandheldBig", "HandheldSmall", "Jog",       "RunFast",
                                           "RunLow",   "Still",       "StrafeRight",   "WalkBack",  "WalkFast",
                                           "WalkForward", "WalkGetUp", "WalkLow",       "WalkSlow"};
static const char* const kNoYes[2] = {"No", "Yes"};

// Zeroed until InitKIVDescriptions runs: until then the names are null and the element lists
// empty.
KIVChannelDescription KIVChannelDescriptions[eKIV_NUM_CHANNELS];

namespace {

constexpr int kNone = KIVElementDescription::kNone;

// Builds a row whose default and limits are stored as floats, for FIXED and FLOAT elements. The
// braces fill the struct by position, so they must follow its field order. The four zeros are the
// quantisation fields, which Init works out for FIXED.
KIVElementDescription F(const char* tag, const char* name, int channel, int type, int bits, float def, float min,
                        float max, int cubic = kNone, int tangent = kNone)
{
    return {tag, name, channel, type, bits, KIVValue::FromFloat(def), KIVValue::FromFloat(min),
            KIVValue::FromFloat(max), 0, 0.0f, 0, 0.0f, cubic, tangent, nullptr, 0};
}

// The counterpart for UINT and HASH rows, storing the limits as unsigned integers. The union keeps
// no record of its type: a 1.0f stored by F but read as unsigned would come out as 1065353216, so
// the data type passed here must suit the helper.
KIVElementDescription U(const char* tag, const char* name, int channel, int type, int bits, unsigned int def,
                        unsigned int min, unsigned int max, int cubic = kNone, int tangent = kNone,
                        const char* const* tokens = nullptr, int nTokens = 0)
{
    return {tag, name, channel, type, bits, KIVValue::FromUnsigned(def), KIVValue::FromUnsigned(min),
            KIVValue::FromUnsigned(max), 0, 0.0f, 0, 0.0f, cubic, tangent, tokens, nTokens};
}

}  // namespace

// Rows are looked up by KIVElementNumber, so their order must match the enum exactly, with the key
// elements ahead of the interval elements. The compiler doesn't catch a swapped row, and a missing
// one would leave a zeroed row at the end. The last two arguments of an animated row name the
// interval element that switches it to cubic and the key element that scales its tangents; DUTCH
// and LENS_LENGTH share those of the eye. The array isn't const because Init writes into it.
KIVElementDescription KIVElementDescriptions[eKIV_NUM_ELEMENTS] = {
    F("EYE_X", "Eye X", eKIV_CHANNEL_MAIN, eKIV_FLOAT, 32, -4.7f, -100000, 100000, eKIV_CUBIC_EYE, eKIV_TANGENT_EYE),
    F("EYE_Y", "Eye Y", eKIV_CHANNEL_MAIN, eKIV_FLOAT, 32, 0, -100000, 100000, eKIV_CUBIC_EYE, eKIV_TANGENT_EYE),
    F("EYE_Z", "Eye Z", eKIV_CHANNEL_MAIN, eKIV_FLOAT, 32, 1.6f, -100000, 100000, eKIV_CUBIC_EYE, eKIV_TANGENT_EYE),
    F("LOOK_X", "Look X", eKIV_CHANNEL_MAIN, eKIV_FLOAT, 32, 0, -100000, 100000, eKIV_CUBIC_LOOK, eKIV_TANGENT_LOOK),
    F("LOOK_Y", "Look Y", eKIV_CHANNEL_MAIN, eKIV_FLOAT, 32, 0, -100000, 100000, eKIV_CUBIC_LOOK, eKIV_TANGENT_LOOK),
    F("LOOK_Z", "Look Z", eKIV_CHANNEL_MAIN, eKIV_FLOAT, 32, 0, -100000, 100000, eKIV_CUBIC_LOOK, eKIV_TANGENT_LOOK),
    F("DUTCH", "Dutch", eKIV_CHANNEL_MAIN, eKIV_FIXED, 10, 0, -0.25f, 0.25f, eKIV_CUBIC_EYE, eKIV_TANGENT_EYE),
    F("TANGENT_EYE", "Tangent Eye", eKIV_CHANNEL_MAIN, eKIV_FIXED, 6, 1, 0, 8),
    F("TANGENT_LOOK", "Tangent Look", eKIV_CHANNEL_MAIN, eKIV_FIXED, 6, 1, 0, 8),
    F("LENS_LENGTH", "Lens Length", eKIV_CHANNEL_MAIN, eKIV_FIXED, 9, 24, 10, 500, eKIV_CUBIC_EYE, eKIV_TANGENT_EYE),
    F("LENS_LENGTH_AUX", "Lens Length", eKIV_CHANNEL_LENS, eKIV_FIXED, 9, 24, 10, 500, eKIV_CUBIC_LENS,
      eKIV_TANGENT_LENS),
    F("NEAR_CLIP", "Near Clip", eKIV_CHANNEL_LENS, eKIV_FIXED, 12, 0.5f, 0.1f, 100),
    F("TANGENT_LENS", "Tangent Lens", eKIV_CHANNEL_LENS, eKIV_FIXED, 6, 1, 0, 8),
    F("FOCAL_DISTANCE", "Focal Distance", eKIV_CHANNEL_FOCUS, eKIV_FIXED, 16, 0, 0, 10000, eKIV_CUBIC_FOCUS,
      eKIV_TANGENT_FOCUS),
    U("APERTURE", "Aperture", eKIV_CHANNEL_FOCUS, eKIV_UINT, 6, 37, 0, 37, eKIV_CUBIC_FOCUS, eKIV_TANGENT_FOCUS),
    F("TANGENT_FOCUS", "Tangent Focus", eKIV_CHANNEL_FOCUS, eKIV_FIXED, 6, 1, 0, 8),
    F("NEAR_FOCUS", "Near Focus", eKIV_CHANNEL_RAWFOCUS, eKIV_FIXED, 16, 0, 0, 10000, eKIV_CUBIC_RAWFOCUS,
      eKIV_TANGENT_RAWFOCUS),
    F("FAR_FOCUS", "Far Focus", eKIV_CHANNEL_RAWFOCUS, eKIV_FIXED, 16, 0, 0, 10000, eKIV_CUBIC_RAWFOCUS,
      eKIV_TANGENT_RAWFOCUS),
    F("BLUR_FALLOFF", "Blur Falloff", eKIV_CHANNEL_RAWFOCUS, eKIV_FIXED, 7, 0, 0, 1, eKIV_CUBIC_RAWFOCUS,
      eKIV_TANGENT_RAWFOCUS),
    F("BLUR_INTENSITY", "Blur Intensity", eKIV_CHANNEL_RAWFOCUS, eKIV_FIXED, 7, 0, 0, 1, eKIV_CUBIC_RAWFOCUS,
      eKIV_TANGENT_RAWFOCUS),
    F("TANGENT_RAWFOCUS", "Tangent Focus", eKIV_CHANNEL_RAWFOCUS, eKIV_FIXED, 6, 1, 0, 8),
    F("SHAKE_AMPLITUDE", "Shake Amplitude", eKIV_CHANNEL_SHAKE, eKIV_FIXED, 7, 0, 0, 1),
    F("SHAKE_FREQUENCY", "Shake Frequency", eKIV_CHANNEL_SHAKE, eKIV_FIXED, 7, 0, 0, 1),
    U("TIME_SCALE", "Time Scale", eKIV_CHANNEL_TIME, eKIV_UINT, 7, 100, 0, 100),
    U("LETTERBOX", "Letterbox", eKIV_CHANNEL_LETTERBOX, eKIV_UINT, 7, 0, 0, 100),
    U("FADE", "Fade", eKIV_CHANNEL_FADE, eKIV_UINT, 7, 0, 0, 100),
    F("SHAKE_QUAT_X", "SHAKE_QUAT_X", eKIV_CHANNEL_SHAKE_DATA, eKIV_FIXED, 16, 0, -1, 1),
    F("SHAKE_QUAT_Y", "SHAKE_QUAT_Y", eKIV_CHANNEL_SHAKE_DATA, eKIV_FIXED, 16, 0, -1, 1),
    F("SHAKE_QUAT_Z", "SHAKE_QUAT_Z", eKIV_CHANNEL_SHAKE_DATA, eKIV_FIXED, 16, 0, -1, 1),
    F("SHAKE_POS_X", "SHAKE_POS_X", eKIV_CHANNEL_SHAKE_DATA, eKIV_FIXED, 16, 0, -1, 1),
    F("SHAKE_POS_Y", "SHAKE_POS_Y", eKIV_CHANNEL_SHAKE_DATA, eKIV_FIXED, 16, 0, -1, 1),
    F("SHAKE_POS_Z", "SHAKE_POS_Z", eKIV_CHANNEL_SHAKE_DATA, eKIV_FIXED, 16, 0, -1, 1),
    U("CUBIC_EYE", "Cubic Eye", eKIV_CHANNEL_MAIN, eKIV_UINT, 1, 1, 0, 1, kNone, kNone, kNoYes, 2),
    U("CUBIC_LOOK", "Cubic Look", eKIV_CHANNEL_MAIN, eKIV_UINT, 1, 1, 0, 1, kNone, kNone, kNoYes, 2),
    U("SPACE_EYE", "Eye Space", eKIV_CHANNEL_MAIN, eKIV_UINT, 3, 0, 0, 4, kNone, kNone, KIVSpaceNames, 4),
    U("SPACE_LOOK", "Look Space", eKIV_CHANNEL_MAIN, eKIV_UINT, 3, 0, 0, 4, kNone, kNone, KIVSpaceNames, 4),
    U("AVATAR_EYE", "Avatar Eye", eKIV_CHANNEL_MAIN, eKIV_UINT, 5, 0, 0, 31),
    U("AVATAR_LOOK", "Avatar Look", eKIV_CHANNEL_MAIN, eKIV_UINT, 5, 0, 0, 31),
    U("CONSTRAIN_TO_CARS", "Constrain to Cars", eKIV_CHANNEL_MAIN, eKIV_UINT, 1, 0, 0, 1, kNone, kNone, kNoYes, 2),
    U("CONSTRAIN_TO_WORLD", "Constrain to World", eKIV_CHANNEL_MAIN, eKIV_UINT, 1, 0, 0, 1, kNone, kNone, kNoYes, 2),
    U("CAR_SPACE_LOCK_TO_RENDER_CAR", "Lock To Render Car", eKIV_CHANNEL_MAIN, eKIV_UINT, 1, 0, 0, 1, kNone, kNone,
      kNoYes, 2),
    U("CAR_SPACE_LAG", "Car Space Lag", eKIV_CHANNEL_MAIN, eKIV_UINT, 1, 0, 0, 1, kNone, kNone, kNoYes, 2),
    U("CAR_SPACE_BUNGEE", "Car Space Bungee", eKIV_CHANNEL_MAIN, eKIV_UINT, 1, 0, 0, 1, kNone, kNone, kNoYes, 2),
    U("CUBIC_LENS", "Cubic Lens", eKIV_CHANNEL_LENS, eKIV_UINT, 1, 1, 0, 1, kNone, kNone, kNoYes, 2),
    U("LENS_OVERRIDE", "Override", eKIV_CHANNEL_LENS, eKIV_UINT, 1, 0, 0, 1, kNone, kNone, kNoYes, 2),
    U("CUBIC_FOCUS", "Cubic Focus", eKIV_CHANNEL_FOCUS, eKIV_UINT, 1, 1, 0, 1, kNone, kNone, kNoYes, 2),
    U("CUBIC_RAWFOCUS", "Cubic Focus", eKIV_CHANNEL_RAWFOCUS, eKIV_UINT, 1, 1, 0, 1, kNone, kNone, kNoYes, 2),
    U("RAWFOCUS_OVERRIDE", "Override", eKIV_CHANNEL_RAWFOCUS, eKIV_UINT, 1, 0, 0, 1, kNone, kNone, kNoYes, 2),
    U("SHAKE_TYPE", "Shack Type", eKIV_CHANNEL_SHAKE, eKIV_UINT, 5, 0, 0, 14, kNone, kNone, KIVShakeTypeNames, 14),
    U("EVENT_TAG", "Event Tag", eKIV_CHANNEL_TAG, eKIV_HASH, 32, 0, 0, 0xffffffffu),
    U("OVERLAY", "Overlay", eKIV_CHANNEL_OVERLAY, eKIV_UINT, 4, 0, 0, 15),
    U("FADE_TO_COLOR", "Fade to", eKIV_CHANNEL_FADE, eKIV_UINT, 3, 0, 0, 5, kNone, kNone, KIVFadeColorNames, 5),
    F("TAKE_START", "Take Start", eKIV_CHANNEL_ASSEMBLY, eKIV_FIXED, 16, 0, 0, 1),
    U("TAKE_NUMBER", "Take Number", eKIV_CHANNEL_ASSEMBLY, eKIV_UINT, 6, 0, 0, 63),
    U("CONTAINS_SUBTAKE", "Contains Subtake", eKIV_CHANNEL_ASSEMBLY, eKIV_UINT, 1, 0, 0, 1, kNone, kNone, kNoYes, 2),
};

void KIVElementDescription::Init()
{
    bAssertMsg(nDataType < eKIV_NUM_DATA_TYPES, "nDataType < eKIV_NUM_DATA_TYPES");
    bAssertMsg(nChannelNumber < eKIV_NUM_CHANNELS, "nChannelNumber < eKIV_NUM_CHANNELS");
    // GetRawInt relies on this range: with a width of 0 its end - 1 could wrap below zero, and its
    // mask holds 32 bits at most.
    bAssertMsg(nDataBits >= 1 && nDataBits <= 32, "nDataBits == bClamp( nDataBits, 1, 32)");
    if (nCubicLinear != kNone) {
        bAssertMsg(nCubicLinear < eKIV_NUM_ELEMENTS, "nCubicLinear < eKIV_NUM_ELEMENTS");
        // An element and its cubic switch must share a channel, as must an element and its tangent
        // scale below. Init doesn't change channel numbers, so these checks work in whatever order
        // the rows are initialised.
        bAssertMsg(nChannelNumber == KIVElementDescriptions[nCubicLinear].nChannelNumber,
                   "nChannelNumber == KIVElementDescriptions[ nCubicLinear].nChannelNumber");
    }
    if (nTangentScale != kNone) {
        bAssertMsg(nTangentScale < eKIV_NUM_ELEMENTS, "nTangentScale < eKIV_NUM_ELEMENTS");
        bAssertMsg(nChannelNumber == KIVElementDescriptions[nTangentScale].nChannelNumber,
                   "nChannelNumber == KIVElementDescriptions[ nTangentScale].nChannelNumber");
    }
    switch (nDataType) {
    case eKIV_FLOAT:
        bAssertMsg(Max.Float() >= Min.Float(), "Max.Float() >= Min.Float()");
        // GetValue steps through floats four bytes at a time, so the width has to agree.
        nDataBits = 32;
        break;
    case eKIV_FIXED: {
        const float min = Min.Float();
        const float max = Max.Float();
        const float def = Default.Float();
        bAssertMsg(max > min, "max > min");
        bAssertMsg(def >= min && def <= max, "def == KIV::Clamp( def, min, max)");
        QuantRangeLo = def - min;
        QuantRangeHi = max - def;
        const double slots = std::ldexp(1.0, nDataBits) - 1.0;
        // Shares the steps between the two sides of the default in proportion to their ranges, so
        // that the default, the minimum and the maximum each get an exact code. LENS_LENGTH has 9
        // bits, hence 511 steps: 511 * 476 / 490 rounds to 496 above the default of 24, leaving 15
        // below. Raw 0 is then 10, raw 15 is 24 and raw 511 is 500.
        QuantSlotsHi = static_cast<int>(std::floor(slots * (max - def) / (max - min) + 0.5));
        QuantSlotsLo = static_cast<int>(slots) - QuantSlotsHi;
        break;
    }
    case eKIV_INT: {
        // The lowest two's complement value of this width; its complement is the highest, so 8
        // bits give -128 and 127. Width 32 is spelled out to keep the shift within int.
        const int min = nDataBits == 32 ? static_cast<int>(0x80000000u) : -(1 << (nDataBits - 1));
        bAssertMsg(Max.SignedInt() <= ~min, "Max.SignedInt() <= ~min");
        bAssertMsg(Min.SignedInt() >= min, "Min.SignedInt() >= min");
        break;
    }
    default: {
        // Shifting a 32-bit one by 32 is undefined, so the full width has its own case. APERTURE
        // fits: its maximum of 37 is below the 63 that 6 bits allow.
        const unsigned int max = nDataBits == 32 ? 0xffffffffu : (1u << nDataBits) - 1u;
        bAssertMsg(Max.UnsignedInt() <= max, "Max.UnsignedInt() <= max");
        break;
    }
    }
}

// Fields are packed without padding, so one may start and end inside a byte. For a 10-bit element,
// index 1 covers bits 10 to 19: the low six bits of byte 1 and the high four of byte 2. There pad
// is 4, so byte 2 is shifted right by 4, byte 1 left by 4, and the mask removes the two bits of
// index 0. The caller must keep index within the data, as no length is passed.
unsigned int KIVElementDescription::GetRawInt(const void* data, int index) const
{
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    const unsigned int bits = static_cast<unsigned int>(nDataBits);
    const unsigned int mask = bits == 32 ? 0xffffffffu : (1u << bits) - 1u;
    const unsigned int first = static_cast<unsigned int>(index) * bits;
    const unsigned int end = first + bits;  // one past the last bit
    const unsigned int firstByte = first / 8;
    const unsigned int lastByte = (end - 1) / 8;
    // Bits after the value in its last byte.
    int pad = static_cast<int>(8 * ((end + 7) / 8) - end);
    unsigned int value = 0;
    // Runs from the last byte back to the first; comparing before the decrement lets the loop end
    // properly when firstByte is 0.
    for (unsigned int b = lastByte + 1; b-- > firstByte; pad -= 8) {
        const unsigned int byte = bytes[b];
        value |= pad >= 0 ? (byte >> pad) : (pad > -32 ? byte << -pad : 0u);
    }
    return value & mask;
}

// Raw codes count up from the minimum, and code QuantSlotsLo is the default. DUTCH has 511 steps
// below and 512 above: raw 511 gives exactly 0, raw 0 gives -0.25 and raw 1023 gives 0.25. Init
// must have run first; without it both step counts are 0 and every code in the table's FIXED
// widths decodes to the default.
float KIVElementDescription::Decode(unsigned int raw) const
{
    const int d = static_cast<int>(raw) - QuantSlotsLo;
    const float def = Default.Float();
    // When the default is the minimum, QuantSlotsLo is 0 and d can't be negative, so this never
    // divides by zero.
    if (d < 0) return def + static_cast<float>(d) * QuantRangeLo / static_cast<float>(QuantSlotsLo);
    if (d == 0 || QuantSlotsHi == 0) return def;
    return def + static_cast<float>(d) * QuantRangeHi / static_cast<float>(QuantSlotsHi);
}

// The result is an untagged union: read it through the member that suits nDataType, where IsFloat
// tells floats from integers.
KIVValue KIVElementDescription::GetValue(const void* data, int index) const
{
    switch (nDataType) {
    case eKIV_INT: {
        const unsigned int raw = GetRawInt(data, index);
        const int shift = 32 - nDataBits;
        // Moves the field's sign bit up to bit 31 and shifts back to extend it, so a 5-bit 31
        // becomes -1.
        return KIVValue::FromInt(shift == 0 ? static_cast<int>(raw) : static_cast<int>(raw << shift) >> shift);
    }
    case eKIV_UINT:
    case eKIV_HASH:
        return KIVValue::FromUnsigned(GetRawInt(data, index));
    case eKIV_FIXED:
        return KIVValue::FromFloat(Decode(GetRawInt(data, index)));
    case eKIV_FLOAT: {
        KIVValue v;
        // Floats bypass the bit reader and are taken in the machine's own byte order. Copying the
        // bytes also works where the data isn't aligned for a float.
        __builtin_memcpy(&v, static_cast<const char*>(data) + 4 * index, 4);
        return v;
    }
    default:
        return Default;
    }
}

// Converts the number instead of reinterpreting its bits: APERTURE's default of 37 comes back as
// 37.0f, which Default.Float() wouldn't give.
float KIVElementDescription::GetDefaultFloat() const
{
    switch (nDataType) {
    case eKIV_INT: return static_cast<float>(Default.SignedInt());
    case eKIV_UINT:
    case eKIV_HASH: return static_cast<float>(Default.UnsignedInt());
    default: return Default.Float();
    }
}

// Clears each channel before filling it, so a second call rebuilds the lists instead of appending
// to them.
void InitKIVDescriptions()
{
    for (KIVElementDescription& e : KIVElementDescriptions) e.Init();
    for (int c = 0; c < eKIV_NUM_CHANNELS; ++c) {
        KIVChannelDescriptions[c] = KIVChannelDescription{};
        KIVChannelDescriptions[c].Name = KIVChannelNames[c];
    }
    for (int e = 0; e < eKIV_NUM_ELEMENTS; ++e) {
        KIVChannelDescription& c = KIVChannelDescriptions[KIVElementDescriptions[e].nChannelNumber];
        // Walking the elements in enum order keeps each list in that order too. The LENS channel,
        // for example, ends up with three key elements and two interval elements.
        if (e < eKIV_NUM_KEY_ELEMENTS) {
            c.KeyElements[c.nKeyElements++] = e;
        } else {
            c.IntervalElements[c.nIntervalElements++] = e;
        }
    }
}
