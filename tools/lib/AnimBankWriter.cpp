// Builds bank images for the animation runtime.
#include "lib/AnimBankWriter.h"

#include <algorithm>
#include <cstring>

#include "anim/qxgl4/AnimBank.h"
#include "anim/qxgl4/CompoundChannel.h"
#include "anim/qxgl4/DynamicLoader.h"
#include "anim/qxgl4/PoseAnim.h"
#include "anim/qxgl4/RawLinearChannel.h"
#include "anim/qxgl4/RawPoseChannel.h"

using namespace QxGL4;
using namespace QxGL4Anim;

namespace {
// Offset of a member inside a record, measured on an instance.
template <typename T, typename M>
uint32_t FieldOffset(const T& record, const M& member)
{
    // Member must be part of that same record object, not of a copy, or the distance between the
    // two addresses means nothing.
    return static_cast<uint32_t>(reinterpret_cast<const char*>(&member) - reinterpret_cast<const char*>(&record));
}

constexpr int kSectionSymbol = 1;  // symbol of the data section, value 0
// In ELF's st_info the upper four bits are the binding and the lower four the type: 0x11 is a
// global object, 0x10 a global without type, 3 a local section.
constexpr uint8_t kGlobalObject = (1 << 4) | 1;
constexpr uint8_t kGlobalNoType = 1 << 4;
constexpr uint8_t kLocalSection = 3;

// Rounds up to a multiple: 13 with align 4 gives 16, and 16 stays 16. Align must not be 0, as it
// divides.
uint32_t AlignUp(uint32_t value, uint32_t align) { return (value + align - 1) / align * align; }
}  // namespace

// The order is fixed. ELF wants symbol 0 empty and name offset 0 to be a zero byte; the section
// symbol must then land at index 1, which is kSectionSymbol. Globals follow from index 2, as
// Finish declares.
AnimBankWriter::AnimBankWriter() : mStrtab(1, '\0')
{
    mSymbols.push_back({});
    ELF32_Sym section = {};
    section.st_info = kLocalSection;
    // Section 1 is kData in Finish.
    section.st_shndx = 1;
    mSymbols.push_back(section);
}

// Pads with zeros to the alignment, copies the bytes and returns where they start within the data
// section. The buffer may move when it grows, so callers keep these offsets, never pointers, and
// data must not point into mData itself.
uint32_t AnimBankWriter::Append(const void* data, size_t size, size_t align)
{
    mData.resize(AlignUp(static_cast<uint32_t>(mData.size()), static_cast<uint32_t>(align)), 0);
    const uint32_t offset = static_cast<uint32_t>(mData.size());
    const unsigned char* bytes = static_cast<const unsigned char*>(data);
    mData.insert(mData.end(), bytes, bytes + size);
    return offset;
}

uint32_t AnimBankWriter::AppendZeros(size_t size, size_t align)
{
    const std::vector<unsigned char> zeros(size, 0);
    return Append(zeros.data(), size, align);
}

void AnimBankWriter::Write(uint32_t offset, const void* data, size_t size)
{
    // Overwrites bytes that were appended before; it does not grow the buffer, so the whole range
    // must already exist.
    std::memcpy(mData.data() + offset, data, size);
}

uint32_t AnimBankWriter::AddString(const std::string& text)
{
    // Taken before the text is added, so it is the text's first byte. Equal texts are stored again
    // each time.
    const uint32_t offset = static_cast<uint32_t>(mStrtab.size());
    mStrtab += text;
    mStrtab += '\0';
    return offset;
}

uint32_t AnimBankWriter::AddName(const std::string& type, const std::string& name)
{
    // An empty type leaves the name bare, without prefix or separator.
    return AddString(type.empty() ? name : kTypePrefix + type + kTypeSeparator + name);
}

int AnimBankWriter::DefineSymbol(const std::string& type, const std::string& name, uint32_t offset, uint32_t size)
{
    ELF32_Sym symbol = {};
    symbol.st_name = AddName(type, name);
    symbol.st_value = offset;
    symbol.st_size = size;
    symbol.st_info = kGlobalObject;
    symbol.st_shndx = 1;
    mSymbols.push_back(symbol);
    // The index is what AddRelocation and PointToSymbol take.
    return static_cast<int>(mSymbols.size()) - 1;
}

int AnimBankWriter::ImportSymbol(const std::string& name, const std::string& type)
{
    // Section index and value stay 0, which in ELF marks a symbol defined elsewhere. Note that
    // name comes before type here, the reverse of DefineSymbol.
    ELF32_Sym symbol = {};
    symbol.st_name = AddName(type, name);
    symbol.st_info = kGlobalNoType;
    mSymbols.push_back(symbol);
    return static_cast<int>(mSymbols.size()) - 1;
}

void AnimBankWriter::AddRelocation(uint32_t at, int symbol, uint32_t type)
{
    // The symbol fills the upper 24 bits and the type the low eight: symbol 2 with type 5 packs to
    // 0x205.
    mRels.push_back({at, (static_cast<uint32_t>(symbol) << 8) | type});
}

void AnimBankWriter::PointTo(uint32_t at, uint32_t target)
{
    // REL entries have no addend field, so the target offset is stored in the pointer itself and
    // the relocation adds the section's address to it. Leaving out this write would lose the
    // target.
    Write(at, &target, 4);
    AddRelocation(at, kSectionSymbol, R_ADDR32);
}

// Writes nothing at the place itself: what the word holds remains as the addend, so it should be
// zero to point at the symbol exactly.
void AnimBankWriter::PointToSymbol(uint32_t at, int symbol) { AddRelocation(at, symbol, R_ADDR32); }

uint32_t AnimBankWriter::AddSkeleton(const std::string& name, uint16_t checkSum, const std::vector<BoneData>& bones,
                                     const std::vector<float>& invBoneScales)
{
    SkeletonData head = {};
    head.mCheckSum = checkSum;
    head.mCoreSkelCheckSum = checkSum;
    head.mNumBones = static_cast<int>(bones.size());
    const uint32_t at = Append(&head, sizeof(head), 16);
    // The bones come directly behind the header with no pointer to them, so nothing may be
    // appended in between. The symbol's size below counts both.
    Append(bones.data(), bones.size() * sizeof(BoneData));
    // With no scales the pointer stays null and gets no relocation.
    if (!invBoneScales.empty()) PointTo(at + FieldOffset(head, head.mInvBoneScales), Append(invBoneScales.data(), invBoneScales.size() * 4));
    DefineSymbol(DynamicLoader::SkeletonType, name, at, static_cast<uint32_t>(sizeof(head) + bones.size() * sizeof(BoneData)));
    return at;
}

uint32_t AnimBankWriter::AddCompound(uint16_t checkSum, uint16_t numFrames, uint8_t fps,
                                     const std::vector<uint32_t>& channels)
{
    CompoundChannel head = {};
    head.mAnimTypeId.mId = AnimTypeId::ANIM_COMPOUND;
    head.mTargetCheckSum = checkSum;
    head.mNumChannels = static_cast<uint16_t>(channels.size());
    head.mNumFrames = numFrames;
    const uint32_t at = Append(&head, sizeof(head));
    // The channel table follows the header. Its entries are offsets of records that the caller has
    // already added.
    const uint32_t table = AppendZeros(channels.size() * 4);
    for (size_t i = 0; i < channels.size(); ++i) PointTo(table + 4 * static_cast<uint32_t>(i), channels[i]);
    // A rate of 0 leaves the attribute block pointer null; otherwise the block is a count of 1
    // followed by the single FPS attribute.
    if (fps) {
        const int32_t count = 1;
        const uint32_t block = Append(&count, 4);
        const Attribute attribute = {FPS, 1, fps};
        Append(&attribute, sizeof(attribute));
        PointTo(at + FieldOffset(head, head.mAttributeBlock), block);
    }
    return at;
}

uint32_t AnimBankWriter::AddRawPose(uint16_t checkSum, const std::vector<std::vector<uint32_t>>& groups, int frameSize,
                                    const std::vector<float>& frames)
{
    std::vector<uint32_t> signature;
    for (const std::vector<uint32_t>& group : groups) {
        // Each group is written as its length and then its members: {3, 4} and {7} become 2, 3, 4,
        // 1, 7, for a signature size of 5.
        signature.push_back(static_cast<uint32_t>(group.size()));
        signature.insert(signature.end(), group.begin(), group.end());
    }
    RawPoseChannel head = {};
    head.mAnimTypeId.mId = AnimTypeId::ANIM_RAWPOSE;
    head.mTargetCheckSum = checkSum;
    head.mSigSize = static_cast<int>(signature.size());
    head.mFrameSize = frameSize;
    // Counts whole frames: 12 floats at frame size 4 make 3. A frame size of 0 gives no frames
    // instead of a division by zero.
    head.mNumFrames = frameSize ? static_cast<int>(frames.size()) / frameSize : 0;
    const uint32_t at = Append(&head, sizeof(head));
    // The signature is laid down twice in a row, ahead of the frames.
    for (int copy = 0; copy < 2; ++copy) Append(signature.data(), signature.size() * 4);
    Append(frames.data(), frames.size() * 4);
    return at;
}

uint32_t AnimBankWriter::AddRawLinear(uint16_t checkSum, const std::vector<uint16_t>& positions,
                                      const std::vector<float>& frames)
{
    RawLinearChannel head = {};
    head.mAnimTypeId.mId = AnimTypeId::ANIM_RAWLINEAR;
    head.mTargetCheckSum = checkSum;
    head.mNumDofs = static_cast<uint16_t>(positions.size());
    // One float per position and frame, so 10 floats for 2 positions make 5 frames.
    head.mNumFrames = positions.empty() ? 0 : static_cast<uint16_t>(frames.size() / positions.size());
    const uint32_t at = Append(&head, sizeof(head));
    Append(positions.data(), positions.size() * 2, 2);
    Append(frames.data(), frames.size() * 4);
    return at;
}

uint32_t AnimBankWriter::AddInBankRecord(uint16_t type, uint16_t checkSum, uint32_t objectSize,
                                         const std::vector<uint8_t>& body)
{
    // The object's dispatch word is set at load; its type and record are the bank's.
    FnAnimMemoryMap probe{FnAnim::Type(type)};
    // The object goes in ahead of the record, yet the offset returned is the record's. The 0 used
    // when there is no object is never read.
    const uint32_t object = objectSize ? AppendZeros(objectSize) : 0;
    AnimMemoryMap head = {{type}, checkSum};
    const uint32_t at = Append(&head, sizeof(head));
    if (objectSize) {
        const int32_t typeWord = type;
        // The probe exists only to measure field offsets. The object's type is written as a 32-bit
        // word, wider than the record's own.
        Write(object + FieldOffset(probe, probe.mType), &typeWord, 4);
        PointTo(object + FieldOffset(probe, probe.mpAnim), at);
    }
    // Alignment 1 lets the body continue right behind the head, so that both form one unbroken
    // record.
    if (!body.empty()) Append(body.data(), body.size(), 1);
    return at;
}

uint32_t AnimBankWriter::AddPoseAnim(uint16_t checkSum, uint8_t paletteIndex, const std::vector<uint8_t>& poseIndices,
                                     const std::vector<uint16_t>& times)
{
    PoseAnim record = {};
    record.mNumKeys = static_cast<uint16_t>(times.size());
    record.mPaletteIndex = paletteIndex;
    // Skips the leading AnimMemoryMap, because AddInBankRecord writes that part itself. The
    // pointers inside are still null here.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record) + sizeof(AnimMemoryMap);
    const uint32_t at = AddInBankRecord(AnimTypeId::ANIM_POSEANIM, checkSum, sizeof(FnPoseAnim),
                                        std::vector<uint8_t>(bytes, bytes + sizeof(record) - sizeof(AnimMemoryMap)));
    // Field offsets count from the start of the full record, which is where at points, so the
    // pointers can be filled in once the arrays have a place.
    PointTo(at + FieldOffset(record, record.mPoseIndices), Append(poseIndices.data(), poseIndices.size(), 1));
    PointTo(at + FieldOffset(record, record.mTimes), Append(times.data(), times.size() * 2, 2));
    return at;
}

uint32_t AnimBankWriter::AddBank(const std::string& name, std::vector<std::pair<std::string, uint32_t>> anims,
                                 uint32_t trelDictionary)
{
    // Sorts by name, and by offset where names are equal. Both tables below are filled from this
    // one order, so entry i of each belongs to the same animation.
    std::sort(anims.begin(), anims.end());  // std::string orders bytes as unsigned
    AnimBank bank = {};
    bank.mNumAnims = static_cast<int>(anims.size());
    const uint32_t at = Append(&bank, sizeof(bank));
    // Both tables are reserved whole before any name text is added, which keeps their slots
    // contiguous.
    const uint32_t records = AppendZeros(anims.size() * 4);
    const uint32_t names = AppendZeros(anims.size() * 4);
    for (size_t i = 0; i < anims.size(); ++i) {
        PointTo(records + 4 * static_cast<uint32_t>(i), anims[i].second);
        PointTo(names + 4 * static_cast<uint32_t>(i), Append(anims[i].first.c_str(), anims[i].first.size() + 1, 1));
    }
    PointTo(at + FieldOffset(bank, bank.mAnims), records);
    PointTo(at + FieldOffset(bank, bank.mNames), names);
    if (trelDictionary != kNoRecord) PointTo(at + FieldOffset(bank, bank.mTrelDictionary), trelDictionary);
    // Measured from the bank's header to the end of the data so far, so it must follow the last
    // append: a header at 64 with 200 bytes in total gives 136. Animation records added earlier
    // lie before the header and are not counted.
    const int32_t size = static_cast<int32_t>(DataSize() - at);
    Write(at + FieldOffset(bank, bank.mSize), &size, 4);
    DefineSymbol(DynamicLoader::AnimBankType, name, at, sizeof(bank));
    return at;
}

std::vector<unsigned char> AnimBankWriter::Finish() const
{
    enum { kData = 1, kSymtab, kStrtab, kRel, kShstrtab, kNumSections };
    static const char kSectionNames[] = "\0.data\0.symtab\0.strtab\0.rel.data\0.shstrtab";
    // The length is passed explicitly because the text begins with a zero byte and would otherwise
    // end there.
    const std::string shstrtab(kSectionNames, sizeof(kSectionNames));
    // Where each name starts in the text above: ".data" at 1 fills 1 to 5, its zero is at 6, so
    // ".symtab" starts at 7. Renaming a section shifts all those after it.
    const uint32_t names[kNumSections] = {0, 1, 7, 15, 23, 33};

    // Room for the header, which is filled in last because the section table's offset is not known
    // until everything else is placed.
    std::vector<unsigned char> image(sizeof(ELFHeader), 0);
    ELFSectionHeader sections[kNumSections] = {};
    auto place = [&image](const void* bytes, size_t size, uint32_t align) {
        image.resize(AlignUp(static_cast<uint32_t>(image.size()), align), 0);
        const uint32_t offset = static_cast<uint32_t>(image.size());
        image.insert(image.end(), static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + size);
        return offset;
    };
    auto section = [&](int index, uint32_t type, const void* bytes, size_t size, uint32_t align, uint32_t entsize) {
        // Entry 0 is never filled, as ELF requires an all-zero first section header.
        ELFSectionHeader& s = sections[index];
        s.sh_name = names[index];
        s.sh_type = type;
        s.sh_offset = place(bytes, size, align);
        s.sh_size = static_cast<uint32_t>(size);
        s.sh_addralign = align;
        s.sh_entsize = entsize;
    };
    section(kData, SHT_PROGBITS, mData.data(), mData.size(), 16, 0);
    sections[kData].sh_flags = 3;  // writable, allocated
    section(kSymtab, SHT_SYMTAB, mSymbols.data(), mSymbols.size() * sizeof(ELF32_Sym), 4, sizeof(ELF32_Sym));
    sections[kSymtab].sh_link = kStrtab;
    sections[kSymtab].sh_info = 2;  // the first global symbol
    section(kStrtab, SHT_STRTAB, mStrtab.data(), mStrtab.size(), 1, 0);
    section(kRel, SHT_REL, mRels.data(), mRels.size() * sizeof(ELF32_Rel), 4, sizeof(ELF32_Rel));
    // For relocations, sh_link names the symbol table they use and sh_info the section they patch.
    sections[kRel].sh_link = kSymtab;
    sections[kRel].sh_info = kData;
    section(kShstrtab, SHT_STRTAB, shstrtab.data(), shstrtab.size(), 1, 0);

    ELFHeader header = {};
    const unsigned char ident[16] = {0x7F, 'E', 'L', 'F', 1, 1, 1};  // 32-bit, little-endian, version 1
    std::memcpy(header.e_ident, ident, sizeof(ident));
    header.e_type = kElfRelocatable;
    header.e_machine = kElfMachine;
    header.e_version = 1;
    header.e_ehsize = sizeof(ELFHeader);
    header.e_shentsize = sizeof(ELFSectionHeader);
    header.e_shnum = kNumSections;
    header.e_shstrndx = kShstrtab;
    // This copies the section headers into the image, so every field of them must be set by now.
    header.e_shoff = place(sections, sizeof(sections), 4);
    std::memcpy(image.data(), &header, sizeof(header));
    return image;
}
