// Tests of hand-made transient images: the chunk walk, the pointer fix-up
// list, the release of the transient image and the vault's reference count.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <tuple>
#include <vector>

#include "attrib/ExportPolicies.h"
#include "attrib/Vault.h"

namespace {

using Attrib::PtrRef;
using Attrib::Vault;

constexpr unsigned int kType = 0x7E57;       // the one export type of these images
constexpr unsigned int kSentinel = 0xDEADBEEF;  // a slot no fix-up should touch

// A transient image assembled word by word.
struct Image {
    std::vector<uint32_t> w;

    // Appends a chunk; returns the byte offset of its payload.
    unsigned int Chunk(uint32_t id, const std::vector<uint32_t>& payload)
    {
        w.push_back(id);
        w.push_back(static_cast<uint32_t>(8 + 4 * payload.size()));
        const unsigned int at = Bytes();
        w.insert(w.end(), payload.begin(), payload.end());
        return at;
    }
    static uint32_t TypeIndex(u16 type, u16 index) { return type | (static_cast<uint32_t>(index) << 16); }
    unsigned int Bytes() const { return static_cast<unsigned int>(w.size() * 4); }
    uint32_t At(unsigned int byteOffset) const { return w[byteOffset / 4]; }
    void* Data() { return w.data(); }
};

uint32_t Ptr(const void* p) { return static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)); }

// Records what the vault hands over; exports each entry when asked to.
struct RecordingPolicy : Attrib::IExportPolicy {
    bool exported = false;
    std::vector<std::tuple<unsigned int, unsigned int, void*, unsigned int>> inits;

    bool IsExported(unsigned int) override { return exported; }
    void Initialize(Vault* vault, unsigned int type, unsigned int id, void* data, unsigned int bytes) override
    {
        inits.emplace_back(type, id, data, bytes);
        if (exported) vault->Export(type, id, data, bytes);
    }
    bool AnyReferences(Vault*) override { return false; }
    bool IsReferenced(Vault*, unsigned int, unsigned int) override { return false; }
    void PrepareToClean(Vault*) override {}
    void Clean(Vault*, unsigned int, unsigned int) override {}
    void PrepareToDeinitialize(Vault*, bool) override {}
    void Deinitialize(Vault*, unsigned int, unsigned int, bool) override {}
};

struct RecordingCollector : Attrib::IGarbageCollector {
    std::vector<std::tuple<unsigned int, unsigned int, void*, unsigned int>> released;
    void ReleaseData(unsigned int kind, unsigned int assetID, void* data, unsigned int bytes) override
    {
        released.emplace_back(kind, assetID, data, bytes);
    }
};

class VaultImage : public ::testing::Test {
protected:
    VaultImage() : mManager(1)
    {
        mManager.AddExportPolicy(kType, &mPolicy);
        mManager.Seal();
    }
    Vault* Make(Image& image, unsigned int assetID)
    {
        return new Vault(mManager, assetID, image.Data(), image.Bytes(), 1, &mCollector);
    }

    RecordingPolicy mPolicy;
    RecordingCollector mCollector;
    Attrib::ExportManager mManager;
};

TEST_F(VaultImage, ChunkWalkReadsKnownChunksAndSkipsOthers)
{
    Image image;
    image.Chunk(Attrib::kVaultChunk_Vers, {0x12345678u, 0x9u});
    image.Chunk(0x4A756E6B, {1, 2, 3});  // "Junk": unknown, skipped
    image.Chunk(Attrib::kVaultChunk_DepN, {2, 0xA0, 0xA1});
    const unsigned int exports = image.Chunk(Attrib::kVaultChunk_ExpN, {2, 7, kType, 8, 0, 9, 0x999, 4, 0});
    const unsigned int data = image.Chunk(0x44617461, {11, 22});  // "Data"
    image.w[exports / 4 + 4] = data;  // export 7: the two data words
    image.w[exports / 4 + 8] = data;  // export 9 of a type without policy

    Vault* vault = Make(image, 0xA0);
    EXPECT_EQ(vault->GetVersion(), 0x912345678ull);
    EXPECT_EQ(vault->GetAssetID(), 0xA0u);
    unsigned int count = 0;
    const unsigned int* deps = vault->GetDependencyList(count);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(deps[0], 0xA1u);
    EXPECT_EQ(vault->CountExportInstances(kType), 1u);
    EXPECT_EQ(vault->CountExportInstances(0x999), 1u);
    EXPECT_EQ(vault->mPointers, nullptr);

    vault->Initialize();
    ASSERT_EQ(mPolicy.inits.size(), 1u) << "the entry without a policy is passed over";
    EXPECT_EQ(mPolicy.inits[0], std::make_tuple(kType, 7u, static_cast<void*>(image.w.data() + data / 4), 8u));
    EXPECT_TRUE(vault->Release());
}

TEST_F(VaultImage, MissingVersGivesVersionZero)
{
    Image image;
    image.Chunk(Attrib::kVaultChunk_DepN, {1, 0xB0});
    Vault* vault = Make(image, 0xB0);
    EXPECT_EQ(vault->GetVersion(), 0u);
    EXPECT_EQ(vault->GetAssetID(), 0xB0u);
    EXPECT_TRUE(vault->Release());
}

TEST_F(VaultImage, TransientImageIsReleasedOnceThroughTheCollector)
{
    Image image;
    image.Chunk(Attrib::kVaultChunk_DepN, {2, 0xC0, 0xC1});
    image.Chunk(Attrib::kVaultChunk_ExpN, {0});
    unsigned int dep[2] = {};
    Vault* vault = Make(image, 0xC0);
    vault->ResolveDependency(0, dep, sizeof(dep), 1);
    EXPECT_TRUE(mCollector.released.empty()) << "nothing is released before initialisation";

    vault->Initialize();
    ASSERT_EQ(mCollector.released.size(), 1u);
    EXPECT_EQ(mCollector.released[0], std::make_tuple(1u, 0xC0u, image.Data(), image.Bytes()));

    // De-initialising and destroying release the dependency, never the transient image again.
    EXPECT_TRUE(vault->Release());
    ASSERT_EQ(mCollector.released.size(), 2u);
    EXPECT_EQ(mCollector.released[1], std::make_tuple(1u, 0xC1u, static_cast<void*>(dep), 8u));
}

TEST_F(VaultImage, ReleaseDestroysOnlyAtTheLastReference)
{
    Image image;
    image.Chunk(Attrib::kVaultChunk_DepN, {1, 0xD0});
    Vault* vault = Make(image, 0xD0);
    EXPECT_EQ(vault->GetRefCount(), 1u);
    vault->AddRef();
    EXPECT_FALSE(vault->Release()) << "count 2";
    EXPECT_EQ(vault->GetRefCount(), 1u);
    EXPECT_EQ(Vault::FindByAssetID(0xD0), vault);
    EXPECT_TRUE(vault->Release()) << "count 1";
    EXPECT_EQ(Vault::FindByAssetID(0xD0), nullptr) << "destroyed";
}

// One fix-up list over every record type: writes before the first base go
// nowhere, type 4 writes null for an export its vault lacks, and the list
// ends at the first type outside 1 to 4.
TEST_F(VaultImage, PointerFixups)
{
    // A vault with one export (id 0x55), the target of type-4 records.
    mPolicy.exported = true;
    Image other;
    other.Chunk(Attrib::kVaultChunk_DepN, {1, 0xE0});
    const unsigned int otherExports = other.Chunk(Attrib::kVaultChunk_ExpN, {1, 0x55, kType, 4, 0});
    const unsigned int otherData = other.Chunk(0x44617461, {77});
    other.w[otherExports / 4 + 4] = otherData;
    Vault* target = Make(other, 0xE0);
    target->Initialize();
    ASSERT_EQ(target->GetNumExports(), 1u);
    void* const exported = target->GetExportData(0);
    ASSERT_NE(exported, nullptr);

    Image image;
    image.Chunk(Attrib::kVaultChunk_DepN, {4, 0xF0, 0xF1, 0xE0, 0xF3});
    const unsigned int slots = image.Chunk(0x534C4F54, std::vector<uint32_t>(8, kSentinel));  // "SLOT"
    auto slot = [&](unsigned int i) { return slots + 4 * i; };
    auto rec = [&](unsigned int fixup, u16 type, u16 index, uint32_t offset) {
        return std::vector<uint32_t>{fixup, Image::TypeIndex(type, index), offset};
    };
    std::vector<uint32_t> refs;
    for (const auto& r : {rec(slot(0), PtrRef::kDepRelative, 1, 4),   // before any base: nothing
                          rec(0, PtrRef::kSetBase, 0, 0),              // base: the transient image
                          rec(slot(1), PtrRef::kDepRelative, 1, 8),    // dependency 1 + 8
                          rec(slot(2), PtrRef::kNull, 0, 0),           // null
                          rec(slot(3), PtrRef::kVaultExport, 2, 0x55), // the other vault's export
                          rec(slot(4), PtrRef::kVaultExport, 2, 0x56), // no such export: null
                          rec(slot(5), PtrRef::kVaultExport, 3, 0x55), // no vault of that asset: null
                          rec(slot(6), PtrRef::kDepRelative, 3, 4),    // unresolved dependency: null + 4
                          rec(slot(7), 5, 1, 0),                       // ends the list
                          rec(slot(7), PtrRef::kDepRelative, 1, 0)})
        refs.insert(refs.end(), r.begin(), r.end());
    image.Chunk(Attrib::kVaultChunk_PtrN, refs);

    unsigned int dep[4] = {};
    mPolicy.exported = false;
    Vault* vault = Make(image, 0xF0);
    vault->ResolveDependency(0, dep, sizeof(dep), 1);
    vault->ResolveDependency(2, nullptr, 0, 0);
    vault->Initialize();

    EXPECT_EQ(image.At(slot(0)), kSentinel);
    EXPECT_EQ(image.At(slot(1)), Ptr(dep) + 8);
    EXPECT_EQ(image.At(slot(2)), 0u);
    EXPECT_EQ(image.At(slot(3)), Ptr(exported));
    EXPECT_EQ(image.At(slot(4)), 0u);
    EXPECT_EQ(image.At(slot(5)), 0u);
    EXPECT_EQ(image.At(slot(6)), 4u);
    EXPECT_EQ(image.At(slot(7)), kSentinel) << "records after a type outside 1 to 4 are not applied";

    EXPECT_TRUE(vault->Release());
    EXPECT_TRUE(target->Release());
}

TEST_F(VaultImage, PointerListEndsAtItsChunk)
{
    Image image;
    image.Chunk(Attrib::kVaultChunk_DepN, {2, 0x10F0, 0x10F1});
    const unsigned int slots = image.Chunk(0x534C4F54, {kSentinel, kSentinel});  // "SLOT"
    image.Chunk(Attrib::kVaultChunk_PtrN, {0, Image::TypeIndex(PtrRef::kSetBase, 0), 0,  //
                                           slots, Image::TypeIndex(PtrRef::kNull, 0), 0});
    // Words after the chunk that would read as one more record (second slot =
    // dependency 1); as a chunk they do not fit, which ends the walk.
    for (uint32_t word : {slots + 4, Image::TypeIndex(PtrRef::kDepRelative, 1), 0u}) image.w.push_back(word);
    EXPECT_NE(Vault::CheckImage(image.Data(), image.Bytes(), 0x10F0), nullptr) << "a loader refuses such an image";
    unsigned int dep[2] = {};
    Vault* vault = Make(image, 0x10F0);
    vault->ResolveDependency(0, dep, sizeof(dep), 1);
    vault->Initialize();
    EXPECT_EQ(image.At(slots), 0u);
    EXPECT_EQ(image.At(slots + 4), kSentinel);
    EXPECT_TRUE(vault->Release());
}

}  // namespace
