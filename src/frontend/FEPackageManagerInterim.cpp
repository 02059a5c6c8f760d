// The front end's package manager (interim; see FEPackageManagerInterim.h).
#include "frontend/FEPackageManagerInterim.h"

#include <map>
#include <string>
#include <utility>

#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEPackage.h"
#include "host/os/OSReport.h"

namespace {
// Everything the functions below share. Images and arguments are separate maps under the same key,
// so an argument can be set before the bytes arrive.
struct PackageTable {
    bool created = false;
    std::map<unsigned int, std::vector<unsigned char>> images;  // by upper-case name hash
    std::map<unsigned int, int> args;
    // Borrowed pointers in load order; the table never frees them.
    std::vector<FEPackage*> loaded;
    FEPackageManager::Record record;
};

// Built on first use, so the table also works before Init, which only sets the created flag.
PackageTable& PackageManagerTable()
{
    static PackageTable table;
    return table;
}

// Package names are matched without regard to case and directory.
unsigned int PackageKey(const char* name)
{
    // The name must not be null, as it is read at once. Both slash kinds count: "fe/Hud.fng" and
    // "HUD.FNG" give the same key.
    const char* base = name;
    for (const char* c = name; *c != '\0'; ++c)
        if (*c == '/' || *c == '\\') base = c + 1;
    return FEHashUpper(base);
}
}  // namespace

void FEPackageManager::Init() { PackageManagerTable().created = true; }

bool FEPackageManager::Exists() { return PackageManagerTable().created; }

void FEPackageManager::AddPackageData(const char* name, std::vector<unsigned char> bytes)
{
    // Replacing an image ends the life of pointers that GetPackageData returned for it.
    PackageManagerTable().images[PackageKey(name)] = std::move(bytes);
}

void FEPackageManager::Reset()
{
    // Saved because assigning a fresh table would also clear the flag, and Exists must not change
    // through a reset.
    const bool created = PackageManagerTable().created;
    PackageManagerTable() = PackageTable();
    PackageManagerTable().created = created;
}

const unsigned char* FEPackageManager::GetPackageData(const char* name, unsigned long& size)
{
    size = 0;
    if (name == nullptr) return nullptr;
    auto it = PackageManagerTable().images.find(PackageKey(name));
    // An empty image is reported just like a missing one.
    if (it == PackageManagerTable().images.end() || it->second.empty()) {
        OSReport("FEPackageManager: no package \"%s\"\n", name);
        return nullptr;
    }
    size = static_cast<unsigned long>(it->second.size());
    // Points into the stored vector, so it holds only until that image is replaced or Reset runs.
    return it->second.data();
}

void FEPackageManager::SetPackageDataArg(const char* name, int arg)
{
    if (name != nullptr) PackageManagerTable().args[PackageKey(name)] = arg;
}

int FEPackageManager::GetPackageDataArg(const char* name)
{
    if (name == nullptr) return 0;
    auto it = PackageManagerTable().args.find(PackageKey(name));
    // An unknown name reads as 0, which a caller cannot tell from a stored 0.
    return it != PackageManagerTable().args.end() ? it->second : 0;
}

FEPackage* FEPackageManager::FindPackage(const char* name)
{
    if (name == nullptr || name[0] == '\0') return nullptr;
    const unsigned int key = PackageKey(name);
    // When two loaded packages share a name, the one loaded first is returned.
    for (FEPackage* p : PackageManagerTable().loaded)
        if (p->name != nullptr && PackageKey(p->name) == key) return p;
    return nullptr;
}

bool FEPackageManager::GetVisibility(const char*) { return true; }

// Does not look for duplicates: a package reported twice is listed twice and needs two unload
// reports.
void FEPackageManager::PackageWasLoaded(FEPackage* package) { PackageManagerTable().loaded.push_back(package); }

void FEPackageManager::PackageWillBeUnloaded(FEPackage* package)
{
    std::vector<FEPackage*>& loaded = PackageManagerTable().loaded;
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        if (*it == package) {
            loaded.erase(it);
            // Must leave here, since erase has invalidated the iterator. A package that is not
            // listed changes nothing.
            return;
        }
    }
}

bool FEPackageManager::InScreenConstructor() { return FEPackageData::mInScreenConstructor > 0; }

void FEPackageManager::NotificationMessage(unsigned long msg, FEObject*, unsigned long, unsigned long)
{
    // Only the message id is kept; the object, parameter and package are dropped.
    PackageManagerTable().record.notified.push_back(msg);
}

void FEPackageManager::NotifySoundMessage(unsigned long msg, FEObject*, unsigned long, unsigned long)
{
    PackageManagerTable().record.sounds.push_back(msg);
}

void FEPackageManager::Tick() { ++PackageManagerTable().record.ticks; }

void FEPackageManager::ErrorTick() { ++PackageManagerTable().record.errorTicks; }

void FEPackageManager::CloseAllPackages(int) { ++PackageManagerTable().record.closes; }

FEPackageManager::Record& FEPackageManager::GetRecord() { return PackageManagerTable().record; }
