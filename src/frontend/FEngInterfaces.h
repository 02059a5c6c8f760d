// How game code works packaged-screen objects: find them by package name and
// name hash, show, hide, script, move, size, colour and print into them.
// Every function is null-safe: an unknown package or object does nothing and
// gives the neutral answer (false, null, 0 or -1).
#pragma once

#include "frontend/feng/FEMath.h"

class FEObject;
class FEString;
class FEImage;
class FEMultiImage;
class FEMovie;
class FEGroup;

namespace FE {
namespace Object {
// Object names are FEHashUpper hashes. Lookup: FEObjectHelpers.h (FindObject).
FEGroup* FindGroup(const char* package, unsigned int hash);
void SetVisible(const char* package, unsigned int hash);
void SetInvisible(const char* package, unsigned int hash);
void SetVisibility(FEObject* object, bool visible);
void SetScript(FEObject* object, unsigned int id, bool restart);
void SetScript(const char* package, unsigned int hash, unsigned int id, bool restart);
bool IsScriptSet(FEObject* object, unsigned int id);
bool IsScriptSet(const char* package, unsigned int hash, unsigned int id);
bool IsScriptRunning(FEObject* object, unsigned int id);
bool IsScriptFinished(FEObject* object, unsigned int id);

// Geometry in screen units. Texts are measured with their font; without a
// loaded font the getters write nothing and the setters change nothing.
void GetTopLeft(FEObject* object, float& x, float& y);
void GetBottomRight(FEObject* object, float& x, float& y);
void GetCenter(FEObject* object, float& x, float& y);
void GetSize(FEObject* object, float& w, float& h);
void SetTopLeft(FEObject* object, float x, float y);
void SetCenter(FEObject* object, float x, float y);
float GetTopLeftX(FEObject* object);
float GetTopLeftY(FEObject* object);
float GetBottomRightX(FEObject* object);
float GetCenterX(FEObject* object);
float GetCenterY(FEObject* object);
float GetSizeX(FEObject* object);
float GetSizeY(FEObject* object);
void SetTopLeftX(FEObject* object, float x);
void SetTopLeftY(FEObject* object, float y);
void SetCenterX(FEObject* object, float x);
void SetCenterY(FEObject* object, float y);
void SetSize(FEObject* object, float w, float h);
void SetSizeX(FEObject* object, float w);
void SetSizeY(FEObject* object, float h);
float GetScaleX(FEObject* object);
float GetScaleY(FEObject* object);
void SetScaleX(FEObject* object, float scale);
void SetScaleY(FEObject* object, float scale);
void SetRotationZ(FEObject* object, float degrees);
void SetRotationZ(FEObject* object, float v, float inMin, float inMax, float outMin, float outMax);
// Whether the point lies on the object's screen rectangle, edges included;
// false when the object cannot be measured.
bool TestForIntersection(float x, float y, FEObject* object);
// The object's screen rectangle for pointer tests; whether it could be measured.
bool Get2DExtentsForMouse(FEObject* object, FERect& rect);
// The position of the first of the engine's pointers that is connected,
// enabled and interacting; nothing written when none is.
void GetMousePos(float& x, float& y);
void SetColor(FEObject* object, unsigned int argb);
// The image's lower-right texture coordinate in texture pixels, and back.
void GetBottomRightUV(FEImage* image, float& u, float& v);
void SetBottomRightUV(FEImage* image, float u, float v);
FEColor GetObjectColor(FEObject* object);
void SetMultiImageRot(FEMultiImage* image, float angle);
void SetMultiImageRot(FEMultiImage* image, float v, float inMin, float inMax, float outMin, float outMax);
void SetMultiImageTopLeftUVs(FEMultiImage* image, FEVector2& uv, int layer);
void SetMultiImageBottomRightUVs(FEMultiImage* image, FEVector2& uv, int layer);
void SetMultiImageHorizontalSlide(FEMultiImage* image, float offset, int);
void SetMultiImageVerticalSlide(FEMultiImage* image, float offset, int);
}  // namespace Object

namespace String {
void SetLanguageHash(FEString* string, unsigned int hash);
void SetLanguageHash(FEObject* object, unsigned int hash);
void SetLanguageHash(const char* package, unsigned int objectHash, unsigned int hash);
void SetString(FEObject* object, const short* text);
// Returns the character count for a String, 0 for a group or another type, -1 for null.
int Printf(FEObject* object, const char* format, ...) __attribute__((format(printf, 2, 3)));
// Return 0 when done, -1 when the object is not found.
int Printf(const char* package, unsigned int hash, const char* format, ...) __attribute__((format(printf, 3, 4)));
int Printf(const char* package, FEObject* object, const char* format, ...) __attribute__((format(printf, 3, 4)));
int SNPrintf(char* buffer, int size, const char* format, ...) __attribute__((format(printf, 3, 4)));
// bStringHash of the formatted text (at most 256 characters).
unsigned int HashString(const char* format, ...) __attribute__((format(printf, 1, 2)));
// One '*' per character of the text, at most size - 1, then the terminator.
void SNMakeHidden(char* buffer, int size, unsigned short* text);
}  // namespace String

namespace Image {
FEImage* FindImage(const char* package, int hash);
FEImage* FindImage(const char* package, const char* name);
void SetTextureHash(FEImage* image, unsigned int hash);
void SetTextureHash(const char* package, unsigned int objectHash, unsigned int hash);
void SetButtonTexture(FEImage* image, unsigned int hash);
}  // namespace Image

namespace Movie {
// Copies the name (at most 255 characters) into the movie's name text.
void SetMovieName(FEMovie* movie, const char* name);
}  // namespace Movie

namespace Button {
void SetCurrentButton(const char* package, unsigned int hash, const bool flag);
void SetCurrentButton(const char* package, FEObject* object, const bool flag);
FEObject* GetCurrentButton(const char* package);
void SetButtonState(const char* package, unsigned int hash, bool enabled);
void SetLastButton(const char* package, unsigned char button);
}  // namespace Button
}  // namespace FE

// The screens' remembered last buttons.
struct ScreenButtonDatum {
    unsigned int ScreenHash;  // FEHashUpper of the package name; 0: a free row
    unsigned char LastButton;
    unsigned int GameMode;
};
constexpr int kNumScreenButtonRows = 50;
extern ScreenButtonDatum ScreenButtonData[kNumScreenButtonRows];
