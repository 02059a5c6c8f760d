// The package registry: see FEPackageManager.h.
#include "frontend/FEPackageManager.h"

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "core/memory/MemCategory.h"
#include "core/memory/MemoryOperators.h"
#include "frontend/FEngObjectCallbacks.h"
#include "frontend/cFEngRender.h"
#include "frontend/cFEng.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "frontend/feng/FEngine.h"
#include "menus/MenuScreen.h"
#include "main/ResourceFile.h"

// Stays null until Init runs. LoaderFEngPackage calls Init itself, while the other free functions
// at the end test for null.
FEPackageManager* FEPackageManager::mInstance = nullptr;

namespace {
// The music banner's package is left out of the active-screen checksum.
const char kMusicBannerPackage[] = "QX_TRAX.fng";
// Broadcasts gather this many records on the stack before they need the heap.
constexpr int kBroadcastSnapshot = 32;

bool IsPackageChunk(const bChunk* chunk)
{
    return chunk->GetID() == kFEngPackageChunk || chunk->GetID() == kFEngCompressedPackageChunk;
}

// Whether the record's package takes part in a broadcast of the message.
bool Hears(const FEPackageData* record, unsigned long msg)
{
    // A record without a loaded package hears nothing. With one, it hears every message except
    // kInputMessage, which also needs bInputEnabled.
    if (record->pPackage == nullptr) return false;
    return msg != FEPackageManager::kInputMessage || record->pPackage->bInputEnabled;
}

// Folds only the letters a to z, so the result does not depend on the locale.
bool SameNameIgnoringCase(const char* a, const char* b)
{
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        const char ca = *a >= 'a' && *a <= 'z' ? static_cast<char>(*a - 'a' + 'A') : *a;
        const char cb = *b >= 'a' && *b <= 'z' ? static_cast<char>(*b - 'a' + 'A') : *b;
        if (ca != cb) return false;
    }
    // The loop stops as soon as either name ends, so equal means both ended together: "AB" against
    // "ABC" compares the terminator with 'C' and fails.
    return *a == *b;
}
}  // namespace

void FEPackageManager::Init()
{
    // Repeated calls keep the existing manager and its records.
    if (mInstance == nullptr) mInstance = new (kMemCategory_FE, "FEPackageManager", 0) FEPackageManager();
}

FEPackageManager::~FEPackageManager() { ScreenList.DeleteAllElements(); }

void FEPackageManager::Loader(bChunk* chunk, bool)
{
    // A compressed chunk that fails the check gets no record, so its name stays unknown here,
    // although LoaderFEngPackage still reports the chunk as claimed.
    if (chunk->GetID() == kFEngCompressedPackageChunk && !FEPackageData::IsSoundCompressedChunk(chunk)) return;
    FEPackageData* record = new (kMemCategory_FE, "FEPackageData", 0) FEPackageData(chunk);
    if (record != nullptr) ScreenList.AddTail(record);
}

void FEPackageManager::UnLoader(bChunk* chunk, bool)
{
    // Queued package commands finish before their package's bytes go.
    if (cFEng::mInstance != nullptr && cFEng::mInstance->mFEng != nullptr) cFEng::mInstance->mFEng->Update(0, 0);
    // Matched by chunk address rather than by name, so a record of the same name from another
    // chunk is left alone.
    FEPackageData* record = FindFEPackageData(chunk);
    if (record == nullptr) return;
    record->bWasSetupForHotchunk = 0;
    // The order matters: close while the record is still whole, then unlink it, then free it, so
    // that ScreenList never holds a freed record.
    record->Close();
    record->Remove();
    delete record;
}

// Returns a pointer into path, not a copy. Only a backslash separates directories: "FE\Hud.fng"
// gives "Hud.fng", and a path that ends in a backslash gives an empty string.
const char* FEPackageManager::GetBasePkgName(const char* path)
{
    const char* base = path;
    for (const char* c = path; *c != '\0'; ++c)
        if (*c == '\\') base = c + 1;
    return base;
}

// Compares only the upper-case hash of the base name, so case and directory do not matter. A hit
// reorders ScreenList, so a loop over the list that calls this for its current record would go on
// from the front again.
FEPackageData* FEPackageManager::FindFEPackageData(const char* name)
{
    if (name == nullptr) return nullptr;
    const unsigned int hash = FEHashUpper(GetBasePkgName(name));
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList(); r = r->GetNext()) {
        if (r->GetNameHash() != hash) continue;
        r->Remove();
        ScreenList.AddHead(r);
        // Leaves at once, because r now sits at the head and its next node is no longer the one
        // this walk was heading for.
        return r;
    }
    return nullptr;
}

// Unlike the lookup by name, this leaves the list order as it is.
FEPackageData* FEPackageManager::FindFEPackageData(bChunk* chunk)
{
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList(); r = r->GetNext())
        if (r->MyChunk == chunk) return r;
    return nullptr;
}

// Goes through the package's name, so the record found is the one registered under that name,
// whether or not its pPackage is already set. PackageWasLoaded needs this, since it runs before
// Activate.
FEPackageData* FEPackageManager::FindActive(const FEPackage* package)
{
    if (package == nullptr || package->name == nullptr) return nullptr;
    return FindFEPackageData(package->name);
}

FEPackage* FEPackageManager::FindPackage(const char* name)
{
    FEPackageData* r = FindFEPackageData(name);
    return r != nullptr ? r->pPackage : nullptr;
}

MenuScreen* FEPackageManager::FindScreen(const char* name)
{
    FEPackageData* r = FindFEPackageData(name);
    return r != nullptr ? r->pScreen : nullptr;
}

void* FEPackageManager::GetPackageData(const char* name, unsigned long& size)
{
    // Cleared first, so a caller sees zero bytes on every path that returns null.
    size = 0;
    FEPackageData* r = FindFEPackageData(name);
    if (r == nullptr) return nullptr;
    void* bytes = r->GetDataChunk(name);
    // The size is asked for only after GetDataChunk has delivered the bytes.
    if (bytes != nullptr) size = r->GetDataSize();
    return bytes;
}

bool FEPackageManager::SetPackageDataArg(const char* name, const int arg)
{
    FEPackageData* r = FindFEPackageData(name);
    if (r == nullptr) return false;
    // Only stored here. PackageWasLoaded passes it to Activate, so it has to be set before the
    // engine reports the package as loaded.
    r->mArg = arg;
    return true;
}

// A non-zero value keeps the package open through CloseAllPackages(0). An unknown name is ignored.
void FEPackageManager::SetPermanent(const char* name, int permanent)
{
    if (FEPackageData* r = FindFEPackageData(name)) r->IsPermanent = static_cast<short>(permanent);
}

bool FEPackageManager::SetUseIdleList(const char* name, bool use)
{
    // The flag lives on the loaded package, not on the record, so this fails while the package is
    // not loaded.
    FEPackage* package = FindPackage(name);
    if (package == nullptr) return false;
    package->bUseIdleList = use;
    return true;
}

bool FEPackageManager::GetVisibility(const char* name)
{
    FEPackageData* r = FindFEPackageData(name);
    return r != nullptr && r->IsVisible != 0;
}

void FEPackageManager::PackageWasLoaded(FEPackage* package)
{
    if (FEPackageData* r = FindActive(package)) r->Activate(package, r->mArg);
}

void FEPackageManager::PackageWillBeUnloaded(FEPackage* package)
{
    if (FEPackageData* r = FindActive(package)) r->UnActivate();
}

// The package argument is the FEPackage address carried as an integer. Zero matches no record,
// because records without a package are skipped.
void FEPackageManager::NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package)
{
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList(); r = r->GetNext())
        if (r->pPackage != nullptr && reinterpret_cast<unsigned long>(r->pPackage) == package)
            r->NotificationMessage(msg, obj, param, package);
}

void FEPackageManager::NotifySoundMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package)
{
    // The sound goes straight to the screen, so a record that has a package but no screen is
    // passed over.
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList(); r = r->GetNext())
        if (r->pPackage != nullptr && r->pScreen != nullptr && reinterpret_cast<unsigned long>(r->pPackage) == package)
            r->pScreen->BaseNotifySound(msg, obj, param, package);
}

void FEPackageManager::BroadcastMessage(unsigned long msg)
{
    // Collect first: screens push, pop and close packages while they handle it.
    // The stack holds the usual few; more than that borrow a list for this call.
    FEPackageData* onStack[kBroadcastSnapshot];
    int count = 0;
    // This first pass only counts, to choose the storage: 32 listeners still fit on the stack, 33
    // take a heap array of exactly 33.
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList(); r = r->GetNext())
        count += Hears(r, msg) ? 1 : 0;
    FEPackageData** snapshot = onStack;
    if (count > kBroadcastSnapshot) snapshot = new (kMemCategory_FE, "BroadcastMessage", 0) FEPackageData*[count];
    if (snapshot == nullptr) return;
    int n = 0;
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList() && n < count; r = r->GetNext())
        if (Hears(r, msg)) snapshot[n++] = r;
    // The package is tested again because an earlier handler may have closed it since the
    // snapshot. The snapshot holds plain record pointers, so the records themselves must live
    // until the loop ends.
    for (int i = 0; i < n; ++i)
        if (snapshot[i]->pPackage != nullptr) snapshot[i]->NotificationMessage(msg, nullptr, 0, 0);
    // Only a borrowed heap array is freed.
    if (snapshot != onStack) delete[] snapshot;
}

// Closed records stay in ScreenList. With force at zero, a permanent record keeps its package open
// and only has its objects run through the render disconnect.
void FEPackageManager::CloseAllPackages(int force)
{
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList(); r = r->GetNext()) {
        if (force != 0 || r->IsPermanent == 0) {
            r->Close();
        } else if (r->pPackage != nullptr) {
            RenderObjectDisconnect disconnect(cFEngRender::mInstance);
            r->pPackage->ForAllObjects(disconnect);
        }
    }
}

unsigned int FEPackageManager::GetActiveScreensChecksum()
{
    unsigned int sum = 0;
    for (FEPackageData* r = ScreenList.GetHead(); r != ScreenList.EndOfList(); r = r->GetNext()) {
        const FEPackage* p = r->pPackage;
        if (p == nullptr || p->name == nullptr || SameNameIgnoringCase(p->name, kMusicBannerPackage)) continue;
        // A plain sum does not depend on order, which matters because lookups by name reorder the
        // list. The same active packages give the same value, and overflow simply wraps.
        sum += bStringHash(p->name);
    }
    return sum;
}

int LoaderFEngPackage(bChunk* chunk)
{
    if (!IsPackageChunk(chunk)) return 0;
    // Creates the manager on demand, so the first package chunk needs no earlier set-up.
    FEPackageManager::Init();
    FEPackageManager::Get()->Loader(chunk, IsCurrentlyHotChunking());
    return 1;
}

int UnloaderFEngPackage(bChunk* chunk)
{
    if (!IsPackageChunk(chunk)) return 0;
    // The chunk is claimed even when there is no manager to tell.
    if (FEPackageManager* manager = FEPackageManager::Get()) manager->UnLoader(chunk, IsCurrentlyHotChunking());
    return 1;
}

unsigned int FEngGetActiveScreensChecksum()
{
    // No manager gives 0, the same value as no active screens.
    return FEPackageManager::Get() != nullptr ? FEPackageManager::Get()->GetActiveScreensChecksum() : 0;
}
