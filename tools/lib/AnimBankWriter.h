// Builds bank images for the animation runtime: little-endian ELF32
// relocatable objects whose data section holds skeleton records, channel
// records, pose animations and the bank object, with the runtime's own
// record definitions. Every pointer is a relocation the loader patches.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "anim/qxgl4/ElfRecords.h"
#include "anim/qxgl4/Skeleton.h"

class AnimBankWriter {
public:
    AnimBankWriter();

    // --- the data section -----------------------------------------------------
    // Appends bytes at a multiple of `align`; returns their offset.
    uint32_t Append(const void* data, size_t size, size_t align = 4);
    uint32_t AppendZeros(size_t size, size_t align = 4);
    // Overwrites bytes already appended.
    void Write(uint32_t offset, const void* data, size_t size);
    uint32_t DataSize() const { return static_cast<uint32_t>(mData.size()); }

    // --- symbols and relocations -------------------------------------------------
    // A symbol defined at a data offset; a non-empty type is written as
    // "__type:::name". Returns its index.
    int DefineSymbol(const std::string& type, const std::string& name, uint32_t offset, uint32_t size = 0);
    // A symbol the image uses but does not define (resolved at load).
    int ImportSymbol(const std::string& name, const std::string& type = "");
    // The word at `at` becomes a pointer to data offset `target`.
    void PointTo(uint32_t at, uint32_t target);
    // The word at `at` becomes a pointer to a symbol (plus the word's value).
    void PointToSymbol(uint32_t at, int symbol);
    // Any relocation, for images that test the loader.
    void AddRelocation(uint32_t at, int symbol, uint32_t type);

    // --- records ---------------------------------------------------------------
    // A skeleton record and its "Skeleton" symbol; invBoneScales empty for none.
    uint32_t AddSkeleton(const std::string& name, uint16_t checkSum, const std::vector<QxGL4Anim::BoneData>& bones,
                         const std::vector<float>& invBoneScales = {});
    // A compound record of sub-records; fps 0 writes no attribute block.
    uint32_t AddCompound(uint16_t checkSum, uint16_t numFrames, uint8_t fps, const std::vector<uint32_t>& channels);
    // A raw pose record: one group of entry codes per bone, then the frames.
    uint32_t AddRawPose(uint16_t checkSum, const std::vector<std::vector<uint32_t>>& groups, int frameSize,
                        const std::vector<float>& frames);
    // A raw linear record: the output float of each dof, then F x N floats.
    uint32_t AddRawLinear(uint16_t checkSum, const std::vector<uint16_t>& positions, const std::vector<float>& frames);
    // A pose animation with its in-bank function object before it.
    uint32_t AddPoseAnim(uint16_t checkSum, uint8_t paletteIndex, const std::vector<uint8_t>& poseIndices,
                         const std::vector<uint16_t>& times);
    // A record whose function object lives in the bank `objectSize` bytes
    // before it (16 for pose animations, 24 for stateless channels; 0 for
    // none); the record is its header followed by `body`.
    uint32_t AddInBankRecord(uint16_t type, uint16_t checkSum, uint32_t objectSize, const std::vector<uint8_t>& body);
    // The bank object over named records (sorted by name, byte order) and its
    // "AnimationBank" symbol; `trelDictionary` is the bank's event dictionary.
    uint32_t AddBank(const std::string& name, std::vector<std::pair<std::string, uint32_t>> anims,
                     uint32_t trelDictionary = kNoRecord);

    // --- channel encoders (AnimChannelEncoders.cpp) ------------------------------
    // They quantise float tracks into the compressed records; every decoded
    // value stays within the quantisation step the record's ranges imply.
    static constexpr uint32_t kNoRecord = 0xFFFFFFFFu;

    // Delta kinds (per-frame lerp and quaternion, keyed lerp and quaternion):
    // `values` holds one row of `numDofs` dofs per frame or key; `positions`
    // one output float per dof (lerp) or per quaternion; `keyTimes` the K - 1
    // times of keys 1 on (keyed kinds). Widths 16, 8 and 4 get codes; any
    // other width is written as it is, with no step rows.
    uint32_t AddDeltaChannel(uint16_t type, uint16_t checkSum, int quantBits, const std::vector<uint16_t>& positions,
                             int numDofs, const std::vector<float>& values, const std::vector<uint16_t>& keyTimes = {});
    // Binned floats with `components` 1 or 3: `keys` holds K x entries x
    // components values; `times` empty for one key per frame.
    uint32_t AddDeltaFloat(int components, uint16_t checkSum, int binPower, const std::vector<uint16_t>& positions,
                           const std::vector<uint16_t>& times, const std::vector<float>& keys,
                           const std::vector<uint16_t>& constPositions = {}, const std::vector<float>& constValues = {});
    // Binned quaternions, Q or QFast: `keys` holds K x bones unit quaternions
    // (x, y, z, w); neighbouring keys are kept in one hemisphere.
    uint32_t AddDeltaQuat(bool fast, uint16_t checkSum, int binPower, const std::vector<uint8_t>& bones,
                          const std::vector<uint16_t>& times, const std::vector<float>& keys,
                          const std::vector<uint8_t>& constBones = {}, const std::vector<float>& constQuats = {});
    // Single-axis rotations: per bone its axis (0 x, 1 y, else z) and the two
    // framing angles in radians; `keys` holds K x bones pairs (axis component, w).
    struct SingleAxisBone {
        uint8_t bone;
        uint16_t axis;
        float angle0, angle1;
    };
    uint32_t AddDeltaSingleQ(uint16_t checkSum, int binPower, const std::vector<SingleAxisBone>& bones,
                             const std::vector<uint16_t>& times, const std::vector<float>& keys);
    // Stateless translations and rotations, their function object before
    // them; fps < 0 writes no attribute block. A rotation record names its
    // companion translation record (kNoRecord for none).
    uint32_t AddStatelessF3(uint16_t checkSum, int fps, const std::vector<uint16_t>& times,
                            const std::vector<uint16_t>& positions, const std::vector<float>& keys,
                            const std::vector<uint16_t>& constPositions = {}, const std::vector<float>& constValues = {});
    uint32_t AddStatelessQ(uint16_t checkSum, int fps, const std::vector<uint16_t>& times,
                           const std::vector<uint8_t>& bones, const std::vector<float>& keys,
                           const std::vector<uint8_t>& constBones = {}, const std::vector<float>& constQuats = {},
                           uint32_t companion = kNoRecord);
    // State keys: each field's stored width code (2^code bits), destination
    // size and offset; a key's values one per field.
    struct StateField {
        uint8_t widthCode;
        uint8_t destSize;
        uint8_t destOffset;
    };
    struct StateKey {
        float time;
        std::vector<uint32_t> values;
    };
    uint32_t AddRawState(uint16_t checkSum, uint16_t numFrames, const std::vector<StateField>& fields,
                         const std::vector<StateKey>& keys);
    uint32_t AddRawEvents(uint16_t checkSum, const std::vector<QxGL4Anim::Event>& events);
    // Compact events: the dictionary's kinds (handler id, interface checksum,
    // each parameter's start value and bit count) and the events that use them.
    struct TrelKind {
        int eventId;
        uint16_t interfaceCRC;
        std::vector<std::pair<int32_t, uint8_t>> params;
    };
    struct TrelKey {
        uint16_t kind;
        float time;
        std::vector<int32_t> params;
    };
    uint32_t AddTrelDictionary(const std::vector<TrelKind>& kinds);
    uint32_t AddTrelEvents(uint16_t checkSum, uint32_t dictionary, const std::vector<TrelKind>& kinds,
                           const std::vector<TrelKey>& events);
    // Phase angles in degrees, one per sample (padded to the samples the
    // frame count and sample rate of `flag` need).
    uint32_t AddPhase(uint16_t checkSum, uint16_t numFrames, uint16_t startTime, uint8_t flag,
                      const std::vector<uint8_t>& cycles, const std::vector<float>& anglesDegrees);

    // The finished image.
    std::vector<unsigned char> Finish() const;

private:
    uint32_t AddString(const std::string& text);
    uint32_t AddName(const std::string& type, const std::string& name);

    std::vector<unsigned char> mData;
    std::vector<QxGL4::ELF32_Sym> mSymbols;
    std::string mStrtab;
    std::vector<QxGL4::ELF32_Rel> mRels;
};
