// Character records: their runtime fields, their references and their sizes.
#include "fyt/movie/FytFile.h"
#include "fyt/movie/FytMovieFormat.h"

// Resets a character's runtime fields, counts the references to it, and gives the in-memory size
// of each record type. SetupCharacter starts the count at zero, AddCharacterReference raises it,
// and ReleaseCharacterReference lowers it and lets go of the character's file when it returns to
// zero. The size functions choose a struct by type tag and give 0 for a tag they don't know.
void FytCharacter::SetupCharacter()
{
    m_pAnimFile.reset();
    m_nRef = 0;
    if (eType == FytCharacterType_Shape) {
        // A shape with some bit of kShapeTextIDMask set starts as not loaded, which
        // LoadResourcesFromCharacter tests before it loads textures.
        if (mFlags & kShapeTextIDMask)
            mFlags |= kShapeNotLoaded;
        else
            mFlags &= static_cast<uint16_t>(~kShapeNotLoaded);
    } else if (eType == FytCharacterType_Bitmap) {
        mFlags &= static_cast<uint16_t>(~(kBitmapLoaded | kBitmapBinded));
    }
}

void FytCharacter::AddCharacterReference()
{
    // The count stops at 0xFFFF and goes no higher.
    if (m_nRef < 0xFFFF) ++m_nRef;
}

void FytCharacter::ReleaseAnimationFile() { m_pAnimFile.reset(); }

void FytCharacter::ReleaseCharacterReference()
{
    // A release at zero does nothing, so the count can't pass below it.
    if (m_nRef == 0) return;
    if (--m_nRef == 0) ReleaseAnimationFile();
}

std::size_t FytCharacterRecordSize(int32_t type)
{
    switch (type) {
    case FytCharacterType_Shape: return sizeof(FytCharacterShape);
    case FytCharacterType_Text: return sizeof(FytCharacterText);
    case FytCharacterType_Font: return sizeof(FytCharacterFont);
    case FytCharacterType_Button: return sizeof(FytCharacterButton);
    case FytCharacterType_Sprite: return sizeof(FytCharacterSprite);
    case FytCharacterType_Sound: return sizeof(FytCharacterSound);
    case FytCharacterType_Bitmap: return sizeof(FytCharacterBitmap);
    case FytCharacterType_Morph: return sizeof(FytCharacterMorph);
    case FytCharacterType_Animation: return sizeof(FytCharacterAnimation);
    case FytCharacterType_StaticText: return sizeof(FytCharacterStaticText);
    default: return 0;
    }
}

std::size_t FytControlRecordSize(int32_t type)
{
    switch (type) {
    case FytControlType_DoAction: return sizeof(FytControlDoAction);
    case FytControlType_FrameLabel: return sizeof(FytControlFrameLabel);
    case FytControlType_PlaceObject2: return sizeof(FytControlPlaceObject2);
    case FytControlType_RemoveObject2:
    case FytControlType_BackgroundColour:
    case FytControlType_StartSound:
    case FytControlType_StartSoundStream: return sizeof(FytControlWord);
    case FytControlType_DoInitAction: return sizeof(FytControlDoInitAction);
    case FytControlType_PlaceObject3: return sizeof(FytControlPlaceObject3);
    default: return 0;
    }
}

long FytImageSwfVersion(const void* image)
{
    const auto* header = static_cast<const unsigned char*>(image);
    // Byte 11 counts as one decimal digit only after a ':' in byte 10: ":8" gives 56 - 48 = 8.
    // Without the colon the answer is 6.
    return header[10] == ':' ? static_cast<long>(header[11]) - '0' : 6;
}
