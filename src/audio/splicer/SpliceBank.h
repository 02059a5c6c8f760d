// The splice bank image: the records the splicer uses in place and the bank
// writer lays out. Little-endian on this host, pointers written at load.
#pragma once

#include <cstddef>
#include <cstdint>

namespace zyl { namespace Audio { namespace Splicer {

constexpr int32_t KI_SPLICE_DATA_VERSION = 3;
constexpr int KI_MAX_NUM_SPLICE_TYPE = 8;    // bank slots of the manager
constexpr int KI_NUMBER_OF_VARIATIONS = 32;  // splices a splice cluster can stand for
constexpr int KI_PLATFORM_ALIGNMENT = 32;

struct SpliceBankHeader {
    char HeaderString[4];  // 'S', 'P', 'L', 'C'
    int32_t VersionOfdata;
    int32_t SizeOfMetaData;
    int32_t NumberOfSplices;
    int32_t NumberOfSpliceClusters;
    int32_t NumberOfSpliceLoops;
    int32_t NumberOfSamples;
    char BankIdentifies[32];
};
static_assert(sizeof(SpliceBankHeader) == 60);

struct SPLICE_SampleRef {
    uint16_t SampleIndex;
    int8_t eSpliceType;
    int8_t VoiceType;
    float Volume;
    float Pitch;
    float TimeStretch;
    float Az;  // kStereoAzimuth marks a stereo sample
    float Offset;
    float SeekPoint;
    float Duration;
    float FadeIn;
    float FadeOut;
    uint8_t FadeCurveTypes;  // bits 0-3 fade-in curve, 4-7 fade-out curve
    uint8_t pad0[3];
    float RND_Vol;
    float RND_Pitch;
    float RND_Offset;
    float PitchWeighting;
    uint8_t Priority;
    uint8_t eRollOffType;
    uint8_t pad1[2];
    float ProbabilityOfPlaying;
    bool bLfeOnly;
    uint8_t pad2[3];
};
static_assert(sizeof(SPLICE_SampleRef) == 72);
static_assert(offsetof(SPLICE_SampleRef, FadeCurveTypes) == 40 && offsetof(SPLICE_SampleRef, Priority) == 60);
static_assert(offsetof(SPLICE_SampleRef, ProbabilityOfPlaying) == 64);

constexpr float kStereoAzimuth = -127.0f;

struct SPLICE_SampleCluster {
    SPLICE_SampleRef* pSampleRefList;
    uint32_t meRandomizationField;
    uint8_t Num_SampleRefs;
    uint8_t RandomizationType;
    uint8_t pad[2];

    SPLICE_SampleRef* GetSampleRef(int lIndex) const;
    // The records follow the cluster directly; the next cluster follows them.
    SPLICE_SampleCluster* GetNextCluster() const
    {
        return reinterpret_cast<SPLICE_SampleCluster*>(FirstRef() + Num_SampleRefs);
    }
    void FixUp() { pSampleRefList = FirstRef(); }

private:
    SPLICE_SampleRef* FirstRef() const
    {
        return reinterpret_cast<SPLICE_SampleRef*>(const_cast<SPLICE_SampleCluster*>(this) + 1);
    }
};
static_assert(sizeof(SPLICE_SampleCluster) == 12);

struct SPLICE_Data {
    uint32_t NameHash;
    uint16_t SpliceIndex;
    int8_t eSpliceType;
    uint8_t Num_SampleClusters;
    float Volume;
    float Pitch;
    float RND_Pitch;
    float RND_Vol;
    float Duration;
    uint8_t VoiceType;
    uint8_t pad[3];
    SPLICE_SampleCluster* mpFirstSampleCluster;
};
static_assert(sizeof(SPLICE_Data) == 36);

struct SPLICE_SpliceClusters {
    uint32_t muRandomHistory;
    uint16_t SpliceIndicies[KI_NUMBER_OF_VARIATIONS];
    uint8_t NumberOfSplices;
    uint8_t RandomizationType;
    uint8_t pad[2];

    int GetRandomSpliceIndex();
};
static_assert(sizeof(SPLICE_SpliceClusters) == 72);

struct SPLICE_SpliceLoop {
    uint16_t AttackIndex;
    uint16_t SustainLoopIndex;
    uint16_t ReleaseIndex;
    uint8_t pad[2];
    float FadeInDuration;
    float FadeInOffset;
    float FadeOutDuration;
    float FadeOutOffset;
};
static_assert(sizeof(SPLICE_SpliceLoop) == 24);

struct TableOfContentsEntry {
    int32_t mOffsetOfSampleData;
    int32_t mOffsetOfSeekTable;
    uint32_t mHash;
};
static_assert(sizeof(TableOfContentsEntry) == 12);

// Randomisation rules of clusters and splice clusters.
enum { kRandomization_Random = 0, kRandomization_InTurn = 1, kRandomization_Shuffle = 2 };

// The starting state of a shuffle over n indices: the first half waiting.
inline uint32_t ShuffleStartState(int n) { return ((1u << (n / 2)) - 1u) << 16; }

// Rounds up to the platform's data alignment.
inline uint32_t AlignUp32(uint32_t v) { return (v + 31u) & ~31u; }

}}}  // namespace zyl::Audio::Splicer
