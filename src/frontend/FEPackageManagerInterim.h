// The front end's package manager as the engine binding and the front-end
// manager call it: package bytes by name, the loaded packages by name, their
// screens' arguments and visibility, the messages for the screens, and the
// per-frame ticks.
// Interim: a table of package images its owner (or a test) fills; the loaded
// packages are those the engine reported; messages and ticks are recorded.
#pragma once

#include <vector>

class FEObject;
class FEPackage;

// A package's data record as the engine binding reads it.
// Interim: only the count of screen constructors running, which the screen
// factory raises while it builds a screen.
struct FEPackageData {
    static inline int mInScreenConstructor = 0;
};

namespace FEPackageManager {
void Init();
// Whether Init has run.
bool Exists();
// Adds (or replaces) the bytes of a package name.
void AddPackageData(const char* name, std::vector<unsigned char> bytes);
// Forgets every package image, loaded package, argument and record.
void Reset();
// The bytes of a package and their count; null with a warning naming it for
// a name it does not hold, so the engine's push fails softly.
const unsigned char* GetPackageData(const char* name, unsigned long& size);
void SetPackageDataArg(const char* name, int arg);
int GetPackageDataArg(const char* name);
// The loaded package of that name (case-insensitive), or null.
FEPackage* FindPackage(const char* name);
bool GetVisibility(const char* name);
void PackageWasLoaded(FEPackage* package);
void PackageWillBeUnloaded(FEPackage* package);
// Whether a screen's constructor is running.
bool InScreenConstructor();
void NotificationMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package);
void NotifySoundMessage(unsigned long msg, FEObject* obj, unsigned long param, unsigned long package);
void Tick();
void ErrorTick();
void CloseAllPackages(int mode);

// What was recorded.
struct Record {
    std::vector<unsigned long> notified;  // NotificationMessage ids in order
    std::vector<unsigned long> sounds;    // NotifySoundMessage ids in order
    int ticks = 0;
    int errorTicks = 0;
    int closes = 0;
};
Record& GetRecord();
}  // namespace FEPackageManager
