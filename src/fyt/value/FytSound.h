// The script Sound: a sound exported by the clip's movie, attached by name
// and started through the host.
#pragma once

#include "fyt/FytSharedPtr.h"
#include "fyt/value/FytObject.h"

struct FytCharacter;
class FytFile;

class FytSound : public FytObject {
public:
    // The sounds searched are the exports of the movie that defines the
    // context clip's sprite; any other context searches none.
    explicit FytSound(FytValue* context);
    ~FytSound() override;

    FytValue* objectMemberLookup(FytValue* context, const QxStringC* name) const override;
    void DestroyGCPointers() override;
    static void CleanNativeFunctions();

    static FytValue* sMethod_attachSound(FytValue* self, int nArgs);
    static FytValue* sMethod_start(FytValue* self, int nArgs);
    static FytValue* sMethod_stop(FytValue* self, int nArgs);

    static FytNativeFunction *psMethod_attachSound, *psMethod_start, *psMethod_stop;

    FytCharacter* pParentAnim;  // the movie's main character, or null
    void* zID;                  // the host's handle of the attached sound
    const char* szName;         // its export name
    // The movie the three point into: its image stays while the sound lives.
    FytSharedPtr<FytFile> mMovieFile;
};
