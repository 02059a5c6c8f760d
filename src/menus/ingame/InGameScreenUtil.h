// What the pause and post-race screens do with their packages: objects found
// by name (or by a name with a number in it, "PLAYER_TEXT_%u") at each use,
// scripts by name, and texts shown as set by code.
#pragma once

#include "frontend/FEObjectHelpers.h"

namespace IngameUi {

// Null when the package lacks the object; every call below takes null.
FEObject* Find(const char* package, const char* name);
FEObject* Find(const char* package, const char* format, unsigned int n);
FEObject* Find(const char* package, const char* format, unsigned int a, unsigned int b);
FEString* FindText(const char* package, const char* name);

// Restarts the object's script of that name.
void Run(FEObject* object, const char* script);
void Run(const char* package, const char* object, const char* script);
// A script whose name carries a number ("CONTROLLER_%d").
void RunNumbered(FEObject* object, const char* format, int n);
void SetVisible(FEObject* object, bool visible);

// The text as it stands, cut to `room` - 1 characters; never used as a format.
void SetText(FEObject* object, const char* text, int room = 32);
// The text of a language label, as above.
void SetLabelText(FEObject* object, unsigned int label, int room = 64);
// An image shows the texture of that name (upper-case name hash).
void SetTexture(FEObject* image, const char* texture);

}  // namespace IngameUi
