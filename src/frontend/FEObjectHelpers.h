// Object helpers of the packaged-screen engine as the game calls them: find a
// package's objects by name hash and set their visibility, colour, corner and
// scale; the package manager's idle-list and permanence settings.
// Interim: packages are not read from the disc yet. A package name answers
// text objects made on the first look-up of each name and kept for the run;
// the settings are kept as asked.
#pragma once

class FEObject;
class FEString;

namespace FE {
namespace Object {
// The object of that name hash in the named package; null for a null name.
FEObject* FindObject(const char* packageName, unsigned long nameHash);
// Each ignores a null object.
void SetVisibility(FEObject* object, bool visible);
void SetColor(FEObject* object, unsigned int argb);
void SetTopLeft(FEObject* object, float x, float y);
void SetScaleX(FEObject* object, float scale);
void SetScaleY(FEObject* object, float scale);
// Whether the point lies within the object's extents on screen.
// Interim: objects have no measured extents yet, so no point touches one.
bool TestForIntersection(float x, float y, FEObject* object);
}  // namespace Object
namespace String {
FEString* FindString(const char* packageName, unsigned long nameHash);
}  // namespace String
}  // namespace FE

namespace FEPackageManager {
void SetUseIdleList(const char* packageName, bool on);
void SetPermanent(const char* packageName, bool on);
// Interim: whether the settings were asked for the package.
bool GetUseIdleList(const char* packageName);
bool GetPermanent(const char* packageName);
}  // namespace FEPackageManager
