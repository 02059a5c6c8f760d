// Package records: see FEPackageData.h.
#include "frontend/FEPackageData.h"

#include <cstdio>
#include <cstring>

#include "core/Korb.hpp"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "database/DALPauseStates.h"
#include "frontend/FEManager.h"
#include "frontend/FEngObjectCallbacks.h"
#include "frontend/cFEngRender.h"
#include "frontend/ScreenFactory.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEPackageFile.h"
#include "frontend/feng/FEPackageReader.h"
#include "frontend/feng/FEngStd.h"
#include "frontend/feng/FEngine.h"
#include "menus/MenuScreen.h"
#include "host/os/OSReport.h"
#include "platform/compress/LZCompress.h"
#include "sim/interfaces/IPlayer.h"
#include "sound/PickupEvent.h"

// Above zero while Activate is building a screen. It is a count and not a flag, so nested
// activations balance.
int FEPackageData::mInScreenConstructor = 0;

namespace {
// The message on which a screen's package plays the pick-up charge sound.
constexpr unsigned long kChargeSoundMessage = 0xC73059E6u;
// The audio_pickup key of that sound.
constexpr unsigned long kNitroChargeSound = 0x6E82F6DCu;
// A compressed chunk opens with its name hash, and the LZ container follows directly behind these
// bytes.
constexpr unsigned int kHashBytes = 4;

const unsigned char* Payload(bChunk* chunk) { return reinterpret_cast<const unsigned char*>(chunk->GetData()); }
// A negative size becomes 0, so the unsigned length checks that use it cannot be passed by a
// wrapped value.
unsigned int PayloadSize(bChunk* chunk) { return chunk->GetSize() > 0 ? static_cast<unsigned int>(chunk->GetSize()) : 0; }

// The container header of a compressed package (byte-safe: the payload sits at any offset).
LZHeader ContainerHeader(bChunk* chunk) { return LZReadHeader(Payload(chunk) + kHashBytes); }

// An owned heap copy, replaced and freed only by SetLoadingScreenPackageName.
char* gLoadingScreenPackageName = nullptr;
}  // namespace

bool FEPackageData::IsSoundCompressedChunk(bChunk* chunk)
{
    const unsigned int size = PayloadSize(chunk);
    // The checks go from the outside in: the hash must be present before it can be named in a
    // report, and the whole header before its fields are read.
    if (size < kHashBytes) {
        OSReport("FEPackageData: compressed package without a name hash refused\n");
        return false;
    }
    const unsigned int hash = FEngGetu32(Payload(chunk));
    if (size < kHashBytes + LZ_HEADER_SIZE) {
        OSReport("FEPackageData: compressed package 0x%08X is shorter than its header\n", hash);
        return false;
    }
    const LZHeader header = ContainerHeader(chunk);
    const unsigned int room = size - kHashBytes;
    const u32 container = LZContainerSize(&header);
    // The sizes in the header must fit what is left behind the hash: a chunk of 1000 bytes has
    // room for 996.
    if (container == 0 || header.CompressedSize > room || container > room) {
        OSReport("FEPackageData: compressed package 0x%08X claims %u bytes in a chunk of %u\n", hash,
                 static_cast<unsigned>(header.CompressedSize), room);
        return false;
    }
    // Bounds the allocation that GetDataChunk makes from this field to between 1 byte and 8 MiB.
    if (header.UncompressedSize == 0 || header.UncompressedSize > kMaxUnpackedPackageSize) {
        OSReport("FEPackageData: compressed package 0x%08X unpacks to %u bytes\n", hash,
                 static_cast<unsigned>(header.UncompressedSize));
        return false;
    }
    return true;
}

FEPackageData::FEPackageData(bChunk* chunk) : MyChunk(chunk)
{
    // A plain package is used where it lies in the bundle. For a compressed one DataChunk stays
    // null until GetDataChunk unpacks it.
    if (chunk->GetID() == kFEngPackageChunk) DataChunk = chunk->GetData();
    CreateData = FindScreenCreateData(GetNameHash());
}

// FreeUnpackedCopy reads the chunk's id, so the chunk has to outlive this record.
FEPackageData::~FEPackageData() { FreeUnpackedCopy(); }

void FEPackageData::FreeUnpackedCopy()
{
    // Only a compressed package's DataChunk was allocated here; a plain one points into the bundle
    // and must not be deleted. Clearing the pointer afterwards makes a second call do nothing.
    if (MyChunk->GetID() != kFEngCompressedPackageChunk || DataChunk == nullptr) return;
    delete[] static_cast<unsigned char*>(DataChunk);
    DataChunk = nullptr;
}

void* FEPackageData::GetDataChunk(const char* name)
{
    const unsigned int id = MyChunk->GetID();
    if (id == kFEngPackageChunk) return MyChunk->GetData();
    if (id != kFEngCompressedPackageChunk) {
        bAssertMsg(false, "FEPackageData: chunk 0x%08X is no package", id);
        return nullptr;
    }
    // Already unpacked: the same copy is returned and the name is ignored.
    if (DataChunk != nullptr) return DataChunk;
    if (!IsSoundCompressedChunk(MyChunk)) return nullptr;
    const LZHeader header = ContainerHeader(MyChunk);
    static char tag[96];  // the allocation keeps the label
    if (name != nullptr)
        std::snprintf(tag, sizeof(tag), "DECOMPRESSED FENG PACKAGE - %s", name);
    else
        std::snprintf(tag, sizeof(tag), "DECOMPRESSED FENG PACKAGE");
    unsigned char* copy = new (kMemCategory_FE, tag, 0) unsigned char[header.UncompressedSize];
    if (copy == nullptr) return nullptr;
    const int unpacked = LZDecompress(Payload(MyChunk) + kHashBytes, PayloadSize(MyChunk) - kHashBytes, copy,
                                      header.UncompressedSize);
    // Anything but the full announced size counts as failure. DataChunk is set only after this
    // test, so a failed unpack leaves it null and a later call tries again.
    if (unpacked != static_cast<int>(header.UncompressedSize)) {
        OSReport("FEPackageData: compressed package 0x%08X does not unpack\n", GetNameHash());
        delete[] copy;
        return nullptr;
    }
    DataChunk = copy;
    return DataChunk;
}

unsigned long FEPackageData::GetDataSize() const
{
    // 0 until the copy exists, so GetDataChunk has to be called before the size is asked for.
    if (MyChunk->GetID() == kFEngCompressedPackageChunk) return DataChunk != nullptr ? ContainerHeader(MyChunk).UncompressedSize : 0;
    return PayloadSize(MyChunk);
}

unsigned int FEPackageData::GetNameHash() const
{
    const unsigned int id = MyChunk->GetID();
    // The hash in front of the container spares unpacking the package just to identify it.
    if (id == kFEngCompressedPackageChunk) return PayloadSize(MyChunk) >= kHashBytes ? FEngGetu32(Payload(MyChunk)) : 0;
    if (id != kFEngPackageChunk) {
        bAssertMsg(false, "FEPackageData: chunk 0x%08X is no package", id);
        return 0;
    }
    FEChunk root, header;
    // A plain package stores no hash, so it is computed from the name: the root chunk must come
    // first, the header first inside it, and the name text follows the header's fixed part.
    if (FEChunkWalker(Payload(MyChunk), PayloadSize(MyChunk)).Next(root) != 1 || root.ID != FEChunkId::Root) return 0;
    if (FEChunkWalker(root.pData, root.Size).Next(header) != 1 || header.ID != FEChunkId::Header) return 0;
    // A header of exactly the fixed size has no room for a name, hence the <=.
    if (header.Size <= FEPackageHeaderFixedSize || FEngGetu32(header.pData) < FEPackageMinVersion) return 0;
    const char* name = FEBoundedText(header.pData + FEPackageHeaderFixedSize, header.Size - FEPackageHeaderFixedSize);
    return name != nullptr ? FEHashUpper(name) : 0;
}

void FEPackageData::Activate(FEPackage* package, int arg)
{
    // Linked both ways before the factory runs, so the record and the package can reach each other
    // while the screen is being constructed.
    pPackage = package;
    package->UserParam = reinterpret_cast<unsigned long>(this);
    ++mInScreenConstructor;
    pScreen = ScreenFactory(GetNameHash(), package, arg);
    // Read after the factory, so a mask set during construction is the one remembered.
    LastKnownControlMask = static_cast<int>(package->Controllers);
    --mInScreenConstructor;
    bAssertMsg(mInScreenConstructor >= 0, "mInScreenConstructor >= 0");
}

void FEPackageData::UnActivate()
{
    if (pScreen != nullptr) {
        delete pScreen;
        pScreen = nullptr;
        // The flows hear of it once the screen is deleted, but pPackage is still needed for the
        // question and is therefore cleared further down.
        if (ScreenReportsToFlows(pPackage) && FEManager::mInstance != nullptr) FEManager::mInstance->OnScreenDestructed();
    }
    if (pPackage != nullptr) pPackage->UserParam = 0;
    pPackage = nullptr;
    // Ends the life of pointers that GetDataChunk gave out for a compressed package; the next
    // request unpacks it again.
    FreeUnpackedCopy();
}

void FEPackageData::Close()
{
    if (pPackage == nullptr) return;
    RenderObjectDisconnect disconnect(cFEngRender::mInstance);
    // The render objects are detached while the package's objects can still be walked, ahead of
    // the unload.
    pPackage->ForAllObjects(disconnect);
    if (cFEng::mInstance != nullptr && cFEng::mInstance->mFEng != nullptr) cFEng::mInstance->mFEng->UnloadPackage(pPackage);
    UnActivate();
}

void FEPackageData::NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package)
{
    // The sound needs an active package, an unpaused game and a local player with a simable to
    // play at; it does not need a screen.
    if (pPackage != nullptr && !DALPauseStates::IsPaused() && msg == kChargeSoundMessage) {
        IPlayer* player = IPlayer::First(PLAYER_LOCAL);
        ISimable* at = player != nullptr ? player->GetSimable() : nullptr;
        if (at != nullptr) zyl::Audio::PickupEvent::PlaySingleShotPickup(kNitroChargeSound, at);
    }
    // The screen receives every message, the charge message included.
    if (pScreen != nullptr) pScreen->BaseNotify(msg, obj, param, package);
}

// The pointer is valid only until the name is next replaced or forgotten.
const char* GetLoadingScreenPackageName() { return gLoadingScreenPackageName; }

void SetLoadingScreenPackageName(const char* name)
{
    if (name == nullptr) {
        // No loading screen chosen any more.
        delete[] gLoadingScreenPackageName;
        gLoadingScreenPackageName = nullptr;
        return;
    }
    // An empty name leaves the current one in place.
    if (name[0] == '\0') {
        bAssertMsg(false, "ZERO LENGTH STRING!!!");
        return;
    }
    const size_t length = std::strlen(name) + 1;
    char* copy = new (kMemCategory_FE, "SetLoadingScreenPackageName", 0) char[length];
    if (copy == nullptr) return;
    std::memcpy(copy, name, length);
    // The old name is freed only after the copy is made, so a failed allocation keeps it and
    // passing in the current name's own pointer works.
    delete[] gLoadingScreenPackageName;
    gLoadingScreenPackageName = copy;
}
