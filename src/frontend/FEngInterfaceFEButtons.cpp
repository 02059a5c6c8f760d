// Images, movies and buttons of packaged screens: see FEngInterfaces.h.
#include <cstring>

#include "core/Korb.hpp"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEPackageManager.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/feng/FEHash.h"
#include "frontend/feng/FEImage.h"
#include "frontend/feng/FEPackage.h"

// Finds images and buttons by package name and name hash, then changes them in place and raises
// the flags that announce the change. A button call goes from package name to managed package to
// button, and a null at one step passes through to the next, so an unknown name ends without
// effect. SetLastButton is separate: it touches no package and only remembers a button number per
// screen in this shared table.
ScreenButtonDatum ScreenButtonData[kNumScreenButtonRows];

namespace {
constexpr int kMovieNameSize = 256;

// The last button of the package's map with that name hash.
FEObject* LastButton(FEPackage* package, unsigned int hash)
{
    if (package == nullptr || package->ButtonMap.pList == nullptr) return nullptr;
    FEObject* found = nullptr;
    for (unsigned long i = 0; i < package->ButtonMap.Count; ++i) {
        FEObject* button = package->ButtonMap.pList[i];
        // The walk goes on after a match: with the same hash at indices 1 and 4, the button at 4
        // is returned.
        if (button != nullptr && button->NameHash == hash) found = button;
    }
    return found;
}

FEPackage* ManagedPackage(const char* name)
{
    return name != nullptr && FEPackageManager::Get() != nullptr ? FEPackageManager::Get()->FindPackage(name) : nullptr;
}
}  // namespace

FEImage* FE::Image::FindImage(const char* package, int hash)
{
    return FEObjectAs<FEImage>(FE::Object::FindObject(package, static_cast<unsigned int>(hash)), FE_Image);
}

FEImage* FE::Image::FindImage(const char* package, const char* name)
{
    return name != nullptr ? FindImage(package, static_cast<int>(FEHashUpper(name))) : nullptr;
}

void FE::Image::SetTextureHash(FEImage* image, unsigned int hash)
{
    // Setting the texture an image already has raises no flags, so repeated calls cause no extra
    // update.
    if (image == nullptr || image->Handle == hash) return;
    image->setHandle(hash);
    image->Flags |= FF_ForceUpdate | FF_RenderDirty;
}

void FE::Image::SetTextureHash(const char* package, unsigned int objectHash, unsigned int hash)
{
    SetTextureHash(FindImage(package, static_cast<int>(objectHash)), hash);
}

void FE::Image::SetButtonTexture(FEImage* image, unsigned int hash) { SetTextureHash(image, hash); }

void FE::Movie::SetMovieName(FEMovie* movie, const char* name)
{
    // Handle is used here as the address of the movie's name buffer; zero means there is none.
    if (movie == nullptr || name == nullptr || movie->Handle == 0) return;
    const size_t length = std::strlen(name);
    bAssertMsg(length < static_cast<size_t>(kMovieNameSize), "SetMovieName: name too long");
    // Still needed where the assertion does not stop the program: 255 characters plus the
    // terminator fill the 256 bytes, 256 characters are refused.
    if (length >= static_cast<size_t>(kMovieNameSize)) return;
    std::memcpy(reinterpret_cast<char*>(movie->Handle), name, length + 1);
    movie->Flags |= FF_ForceUpdate;
}

void FE::Button::SetCurrentButton(const char* package, unsigned int hash, const bool flag)
{
    FEPackage* p = ManagedPackage(package);
    // p needs no check of its own, because LastButton finds nothing in a null package.
    if (FEObject* button = LastButton(p, hash)) p->SetCurrentButton(button, true, flag);
}

void FE::Button::SetCurrentButton(const char* package, FEObject* object, const bool flag)
{
    // Goes by name hash, not by pointer, so among buttons sharing a hash the last one in the map
    // becomes current.
    if (object != nullptr) SetCurrentButton(package, static_cast<unsigned int>(object->NameHash), flag);
}

FEObject* FE::Button::GetCurrentButton(const char* package)
{
    FEPackage* p = ManagedPackage(package);
    return p != nullptr ? p->pCurrentButton : nullptr;
}

void FE::Button::SetButtonState(const char* package, unsigned int hash, bool enabled)
{
    FEObject* button = LastButton(ManagedPackage(package), hash);
    if (button == nullptr) return;
    if (enabled)
        button->Flags &= ~static_cast<unsigned long>(FF_ButtonExcluded);
    else
        button->Flags |= FF_ButtonExcluded;
}

void FE::Button::SetLastButton(const char* package, unsigned char button)
{
    if (package == nullptr) return;
    const unsigned int hash = FEHashUpper(package);
    ScreenButtonDatum* free = nullptr;
    for (ScreenButtonDatum& row : ScreenButtonData) {
        if (row.ScreenHash == hash) {
            row.LastButton = button;
            return;
        }
        // Only remembers the first free row; the search must run on, since the screen may already
        // have a row further down and would otherwise get a second one.
        if (row.ScreenHash == 0 && free == nullptr) free = &row;
    }
    // With all rows taken, a new screen's button is dropped and the stored rows stay as they are.
    if (free == nullptr) return;
    free->ScreenHash = hash;
    free->LastButton = button;
}
