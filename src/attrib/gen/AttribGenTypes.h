// Value types of the attribute schema that the generated classes and the
// vault writer share, with one typedef per schema type id.
#pragma once

#include "attrib/Array.h"
#include "attrib/AttribHash.h"
#include "attrib/AttribUserTypes.h"
#include "attrib/RefSpec.h"
#include "attrib/gen/AttribKeyHash.h"
#include "core/umath/UMathTypes.h"
#include "physics/Curve.h"

// One input rule of a controller configuration (20 bytes).
struct ControllerDataRecord {
    Attrib::StringKey mDeviceID;
    int mUpdateType;
    float mLowerDZ;
    float mUpperDZ;
};
static_assert(sizeof(ControllerDataRecord) == 20);

// One front-end sound row.
struct FESoundMapping {
    Attrib::StringKey mSoundName;
    unsigned short mSoundId;
    bool mIsEnabled;
    float Volume;
};
static_assert(sizeof(FESoundMapping) == 16);

// A movie's sound volume: the movie name's bStringHash and its volume.
struct MovieVolumeEntry {
    unsigned int mMovieHash;
    signed char mVolume;
};
static_assert(sizeof(MovieVolumeEntry) == 8);

// One pick-up probability record: the bracket it applies to, then the weight
// of each drawable kind in kind order (nitro to camera jammer).
struct PickupProbability {
    float BracketMin;
    float BracketMax;
    float ProbPickupNitro;
    float ProbPickupOil;
    float ProbPickupTires;
    float ProbPickupRocket;
    float ProbPickupVirus;
    float ProbPickupEMP;
    float ProbPickupWarpSpeed;
    float ProbPickupSmokeVision;
    float ProbPickupLongRangeRocket;
    float ProbPickupRepair;
    float ProbPickupProtectiveShell;
    float ProbPickupHeatOpponents;
    float ProbPickupLoseHeat;
    float ProbPickupCameraJammer;
};
static_assert(sizeof(PickupProbability) == 64);

// A quick-race AI racer's ride and name: the preset ride (the upper-case
// hash of its name) and the racer's name (a localisation key, or a name
// as it stands after '$').
struct PresetRideAndName {
    unsigned int mPresetRide;
    Attrib::StringKey mRacerName;
};
static_assert(sizeof(PresetRideAndName) == 12);

// The odds of each drift an AI driver may choose at a curve tag, left then
// right from easy to hard, and of not drifting at all; they add up to 1.
struct GAIPowerslideTypeSkill {
    float mEasyLeft;
    float mMedLeft;
    float mHardLeft;
    float mEasyRight;
    float mMedRight;
    float mHardRight;
    float mNone;
};
static_assert(sizeof(GAIPowerslideTypeSkill) == 28);

// What a chase-camera reaction reads as its input.
enum CameraReactionType {
    CameraReaction_Base = 0,
    CameraReaction_SpeedTrim = 1,
    CameraReaction_Speed = 2,
    CameraReaction_AccelFwd = 3,
    CameraReaction_AccelSide = 4,
    CameraReaction_Steering = 5,
};

// One chase-camera reaction: a value blended over an input range, one value
// pair per screen-size class (full screen, half, quarter).
struct CameraReactionRecord {
    CameraReactionType Type;
    float InputMin;
    float ValueMin[3];
    float InputMax;
    float ValueMax[3];
};
static_assert(sizeof(CameraReactionRecord) == 36);

// A value blended over a speed range (mph).
struct CameraSpeedReactionRecord {
    float SpeedMin;
    float ValueMin;
    float SpeedMax;
    float ValueMax;
};
static_assert(sizeof(CameraSpeedReactionRecord) == 16);

// One catch-up point of an AI profile: the lead wanted over the best human
// up to a race percentage, reached gradually or at once.
struct DCBLimiterRecord {
    float RacePercentageValidUpTo;
    float DesiredDistance;
    bool Interpolate;
};
static_assert(sizeof(DCBLimiterRecord) == 12);

// One formation a pursuit level may choose: its type, how long it is flown
// (s) and its weight in the draw.
struct CopFormationRecord {
    int Type;
    float Duration;
    float Weight;
};
static_assert(sizeof(CopFormationRecord) == 12);

// One police car model a pursuit level sends, and how many of it: the
// vehicle name keeps its text because the police spawn cars by name.
struct CopCountRecord {
    Attrib::StringKey CopType;
    unsigned int Count;
};
static_assert(sizeof(CopCountRecord) == 12);

// A car part a reward package unlocks.
struct CarPartUnlockRecord {
    unsigned int mPart;
    unsigned int mLevel;
    unsigned int mTier;
};
static_assert(sizeof(CarPartUnlockRecord) == 12);

// A cup's grand prix: its first event, then the reward packages of a first,
// second and third place (empty: none).
struct GrandPrixInformation {
    Attrib::StringKey mStartingEvent;
    Attrib::StringKey mRewardPackagePosition1;
    Attrib::StringKey mRewardPackagePosition2;
    Attrib::StringKey mRewardPackagePosition3;
};
static_assert(sizeof(GrandPrixInformation) == 32);

// A particle texture's animation: the frames per side of its grid (0, 2,
// 4, 8 or 16), frames per second, and whether a particle starts on a random frame.
struct ParticleAnimationInfo {
    unsigned int AnimType;
    unsigned char FPS;
    unsigned char RandomStartFrame;
    unsigned short Pad;
};
static_assert(sizeof(ParticleAnimationInfo) == 8);

// The four colour control points of a particle's life, 0xRRGGBBAA each, from
// the last (P3) to the first (P0).
struct EmitterColourKeys {
    unsigned int Keys[4];
};
static_assert(sizeof(EmitterColourKeys) == 16);

// A sample-player kind the sound modules may ask for by custom player id:
// the voice it builds, the channel count it plays and whether it is enabled.
enum eQumsHwVoiceType { eQumsHwVoiceType_Default = 0, eQumsHwVoiceType_OneChannel = 1, eQumsHwVoiceType_Max = 2 };
enum eQumsSwVoiceType { eQumsSwVoiceType_Default = 0, eQumsSwVoiceType_Max = 1 };
struct AttribHwVoice {
    eQumsHwVoiceType voiceType;
    unsigned int NumChannels;
    bool enable;
};
static_assert(sizeof(AttribHwVoice) == 12);
struct AttribSwVoice {
    eQumsSwVoiceType voiceType;
    unsigned int NumChannels;
    bool enable;
};
static_assert(sizeof(AttribSwVoice) == 12);
// One random walk of the main sound state's jitter controller.
struct JittererParams {
    float MidPoint;
    float Range;
    float MaxDelta;
    float Multiplier;
};
static_assert(sizeof(JittererParams) == 16);
// One fall segment of an up-shift: the RPM drop scale and the length in ms.
struct ShiftFallSegment {
    short yScale;
    short xScale;
};
static_assert(sizeof(ShiftFallSegment) == 4);

// The car sound objects of one context's sound states, one flag byte per
// object, in record order.
namespace zyl { namespace Audio {
struct PlayerCarSfx {
    bool usePrecolWoosh, useEngine, useWindWeather, useShifts, useTurbos, useNitro, useSkids, useRoadNoize,
        useSparkChatter, useWindNoize, useBottomOut, useDrafter, useReverb, useTruckFx, useColortake;
};
static_assert(sizeof(PlayerCarSfx) == 15);
struct MultiplayerCarSfx {
    bool useEngine, usePrecolWoosh, useShifts, useNitro, useSkids, useSiren, useColortake;
};
static_assert(sizeof(MultiplayerCarSfx) == 7);
struct AiCarSfx {
    bool useEngine, useTurbo, useSkids;
};
static_assert(sizeof(AiCarSfx) == 3);
struct CopCarSfx {
    bool useEngine, useSiren, useSkids, useSpeech;
};
static_assert(sizeof(CopCarSfx) == 4);
struct TrafficCarSfx {
    bool useEngine, useSkids, useWoosh, useHorn;
};
static_assert(sizeof(TrafficCarSfx) == 4);
struct TruckSfx {
    bool useEngine, useTruckFx, useWoosh, useHorn;
};
static_assert(sizeof(TruckSfx) == 4);
// How many full-detail and light car states one context has.
struct StatesLimit {
    int MaxHiLodStates;
    int MaxLowLodStates;
};
static_assert(sizeof(StatesLimit) == 8);
// A stream that sweetens impacts of at least the given intensity (0 .. 127).
struct StreamSweetenerEntry {
    Attrib::RefSpec Stream;
    unsigned char MinIntensity;
};
static_assert(sizeof(StreamSweetenerEntry) == 16);
}}  // namespace zyl::Audio

// One track of the music playlist: its directory under the music
// directory, the name shown to the player and its volume factor.
struct MusicTrackEntry {
    const char* Name;
    const char* ScreenName;
    float Volume;
};
static_assert(sizeof(void*) != 4 || sizeof(MusicTrackEntry) == 12);

// The reverb heard over one layer value of the world's "Reverb" map: the
// value, the reverb id, a name for the developer prints, and the master
// voice's reverb time, space size and brightness.
struct ParamaterMapReverbTag {
    int SpamLayerId;
    int QumsId;
    const char* DebugName;
    float Delay;
    float SpaceSize;
    float Brightness;
};
static_assert(sizeof(void*) != 4 || sizeof(ParamaterMapReverbTag) == 24);

// A layer of a world parameter map and the sound-module id heard in it.
struct ParamaterMapGenericTag {
    int SpamLayerId;  // the layer value the map gives
    int QumsId;
    const char* DebugName;
};
static_assert(sizeof(void*) != 4 || sizeof(ParamaterMapGenericTag) == 12);

namespace Attrib { namespace Gen { namespace Types {
#define ATTRIB_TYPE(id, cpp, name, handled) typedef cpp id;
#include "attrib/gen/AttribTypes.def"
#undef ATTRIB_TYPE
}}}  // namespace Attrib::Gen::Types

// The key of each schema type (the hash of its vault type name), as the
// collections' values carry it.
namespace Attrib { namespace TypeName {
#define ATTRIB_TYPE(id, cpp, name, handled) constexpr unsigned int id = Gen::ConstHash32(name);
#include "attrib/gen/AttribTypes.def"
#undef ATTRIB_TYPE
}}  // namespace Attrib::TypeName
static_assert(Attrib::TypeName::RefSpec == 0x2B936EB7);
static_assert(Attrib::TypeName::AxlePair == 0x4CB36381);
static_assert(Attrib::TypeName::EffectLinkage == 0x341F03A0);
