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
    // "AnimationBank" symbol.
    uint32_t AddBank(const std::string& name, std::vector<std::pair<std::string, uint32_t>> anims);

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
