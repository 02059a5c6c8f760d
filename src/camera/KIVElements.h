// The cinematic camera take vocabulary: contexts and their chunk ids, the 12
// channels, the 55 elements with their type, width, range and quantisation,
// and the decoding of an element's packed bit stream.
#pragma once

enum KIVContext {
    eKIV_NIS = 0,
    eKIV_FMV = 1,
    eKIV_MKR = 2,
    eKIV_REPLAY = 3,
    eKIV_GENERIC = 4,
    eKIV_SHAKE_DATA = 5,
    eKIV_NUM_CONTEXTS = 6,
    eKIV_INVALID_CONTEXT = 6,
};

struct KIVContextDescription {
    const char* Name;
    unsigned int ChunkID;
    int MaxGroups;
};
extern const KIVContextDescription KIVContextDescriptions[eKIV_NUM_CONTEXTS];
// The context of a camera-set chunk id; eKIV_INVALID_CONTEXT for any other id.
int KIVContextOfChunkID(unsigned int id);

enum KIVChannelNumber {
    eKIV_CHANNEL_MAIN = 0,
    eKIV_CHANNEL_LENS,
    eKIV_CHANNEL_FOCUS,
    eKIV_CHANNEL_RAWFOCUS,
    eKIV_CHANNEL_SHAKE,
    eKIV_CHANNEL_TIME,
    eKIV_CHANNEL_TAG,
    eKIV_CHANNEL_OVERLAY,
    eKIV_CHANNEL_LETTERBOX,
    eKIV_CHANNEL_FADE,
    eKIV_CHANNEL_ASSEMBLY,
    eKIV_CHANNEL_SHAKE_DATA,
    eKIV_NUM_CHANNELS,
};
extern const char* const KIVChannelNames[eKIV_NUM_CHANNELS];

enum KIVElementNumber {
    eKIV_EYE_X, eKIV_EYE_Y, eKIV_EYE_Z, eKIV_LOOK_X, eKIV_LOOK_Y, eKIV_LOOK_Z, eKIV_DUTCH, eKIV_TANGENT_EYE,
    eKIV_TANGENT_LOOK, eKIV_LENS_LENGTH, eKIV_LENS_LENGTH_AUX, eKIV_NEAR_CLIP, eKIV_TANGENT_LENS,
    eKIV_FOCAL_DISTANCE, eKIV_APERTURE, eKIV_TANGENT_FOCUS, eKIV_NEAR_FOCUS, eKIV_FAR_FOCUS, eKIV_BLUR_FALLOFF,
    eKIV_BLUR_INTENSITY, eKIV_TANGENT_RAWFOCUS, eKIV_SHAKE_AMPLITUDE, eKIV_SHAKE_FREQUENCY, eKIV_TIME_SCALE,
    eKIV_LETTERBOX, eKIV_FADE, eKIV_SHAKE_QUAT_X, eKIV_SHAKE_QUAT_Y, eKIV_SHAKE_QUAT_Z, eKIV_SHAKE_POS_X,
    eKIV_SHAKE_POS_Y, eKIV_SHAKE_POS_Z,
    // Interval elements: one value per interval rather than per key.
    eKIV_CUBIC_EYE, eKIV_CUBIC_LOOK, eKIV_SPACE_EYE, eKIV_SPACE_LOOK, eKIV_AVATAR_EYE, eKIV_AVATAR_LOOK,
    eKIV_CONSTRAIN_TO_CARS, eKIV_CONSTRAIN_TO_WORLD, eKIV_CAR_SPACE_LOCK_TO_RENDER_CAR, eKIV_CAR_SPACE_LAG,
    eKIV_CAR_SPACE_BUNGEE, eKIV_CUBIC_LENS, eKIV_LENS_OVERRIDE, eKIV_CUBIC_FOCUS, eKIV_CUBIC_RAWFOCUS,
    eKIV_RAWFOCUS_OVERRIDE, eKIV_SHAKE_TYPE, eKIV_EVENT_TAG, eKIV_OVERLAY, eKIV_FADE_TO_COLOR, eKIV_TAKE_START,
    eKIV_TAKE_NUMBER, eKIV_CONTAINS_SUBTAKE,
    eKIV_NUM_ELEMENTS,
    eKIV_NUM_KEY_ELEMENTS = eKIV_CUBIC_EYE,
};
static_assert(eKIV_NUM_ELEMENTS == 55 && eKIV_NUM_KEY_ELEMENTS == 32);

enum KIVDataType { eKIV_INT = 0, eKIV_UINT = 1, eKIV_HASH = 2, eKIV_FIXED = 3, eKIV_FLOAT = 4, eKIV_NUM_DATA_TYPES = 5 };

enum KIVSpace { eKIV_SPACE_CAR = 0, eKIV_SPACE_WORLD = 1, eKIV_SPACE_HYBRID = 2, eKIV_SPACE_SCENE = 3 };

union KIVValue {
    int i;
    unsigned int u;
    float f;

    static KIVValue FromInt(int v) { KIVValue r; r.i = v; return r; }
    static KIVValue FromUnsigned(unsigned int v) { KIVValue r; r.u = v; return r; }
    static KIVValue FromFloat(float v) { KIVValue r; r.f = v; return r; }
    int SignedInt() const { return i; }
    unsigned int UnsignedInt() const { return u; }
    float Float() const { return f; }
};
static_assert(sizeof(KIVValue) == 4);

struct KIVElementDescription {
    static constexpr int kNone = -1;  // no cubic switch or tangent element

    const char* sTag;
    const char* sDisplayName;
    int nChannelNumber;
    int nDataType;
    int nDataBits;
    KIVValue Default;
    KIVValue Min;
    KIVValue Max;
    int QuantSlotsLo;
    float QuantRangeLo;
    int QuantSlotsHi;
    float QuantRangeHi;
    int nCubicLinear;
    int nTangentScale;
    const char* const* pTokens;
    int nTokens;

    // Checks the description and works out the FIXED quantisation.
    void Init();
    // The index-th raw field of the element's bit stream (read MSB first, byte by byte).
    unsigned int GetRawInt(const void* data, int index) const;
    KIVValue GetValue(const void* data, int index) const;
    float Decode(unsigned int raw) const;
    float GetDefaultFloat() const;
    bool IsFloat() const { return nDataType == eKIV_FIXED || nDataType == eKIV_FLOAT; }
};

extern KIVElementDescription KIVElementDescriptions[eKIV_NUM_ELEMENTS];

struct KIVChannelDescription {
    const char* Name;
    int nKeyElements;
    int KeyElements[eKIV_NUM_KEY_ELEMENTS];
    int nIntervalElements;
    int IntervalElements[eKIV_NUM_ELEMENTS - eKIV_NUM_KEY_ELEMENTS];
};
extern KIVChannelDescription KIVChannelDescriptions[eKIV_NUM_CHANNELS];

extern const char* const KIVSpaceNames[4];
extern const char* const KIVFadeColorNames[5];
extern const char* const KIVShakeTypeNames[14];

// Fills in the quantisation of every element and the channels' element lists.
void InitKIVDescriptions();
