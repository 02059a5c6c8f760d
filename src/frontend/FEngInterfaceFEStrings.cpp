// Printing into and relabelling packaged-screen texts: see FEngInterfaces.h.
#include <cstdarg>
#include <cstdio>

#include "core/Korb.hpp"
#include "core/hash/bStringHash.h"
#include "frontend/FEObjectHelpers.h"
#include "frontend/FEngInterfaces.h"
#include "frontend/FEngObjectCallbacks.h"
#include "frontend/feng/FEGroup.h"
#include "frontend/feng/FEString.h"

namespace {
// Shared by every print.
char FEPrintf_Buffer[1024];
// Raised when characters are stored in a text and cleared when it gets a label hash, so the two
// ways of filling a text must both keep it up to date.
constexpr int kLiteralText = 0x2;
constexpr int kMaxHashedText = 256;

// Formats into the shared buffer; false (after the assertion) when it did not fit.
bool FormatIntoBuffer(const char* format, va_list args, const char* failure, int& nchars)
{
    nchars = std::vsnprintf(FEPrintf_Buffer, sizeof(FEPrintf_Buffer), format, args);
    // vsnprintf returns the length without the terminator, so 1023 characters fit and 1024 are
    // refused.
    if (nchars < 0 || nchars >= static_cast<int>(sizeof(FEPrintf_Buffer))) {
        bAssertMsg(false, "%s", failure);
        return false;
    }
    return true;
}

// Formats once for a text or for a whole group; other types return 0 without formatting. The
// shared buffer holds the result only until the next print.
int PrintfV(FEObject* object, const char* format, va_list args)
{
    if (object == nullptr) return -1;
    if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        int nchars = 0;
        if (!FormatIntoBuffer(format, args, "nchars <= (int32)sizeof(FEPrintf_Buffer)", nchars)) return -1;
        FEngStoreFormattedText(text, FEPrintf_Buffer);
        return nchars;
    }
    if (FEGroup* group = FEObjectAs<FEGroup>(object, FE_Group)) {
        int nchars = 0;
        if (!FormatIntoBuffer(format, args, "(uint32)nchars <= sizeof(FEPrintf_Buffer)", nchars)) return -1;
        FEngGroupFEPrintf print(FEPrintf_Buffer);
        group->ForAllChildren(print);
    }
    return 0;
}
}  // namespace

void FEngStoreFormattedText(FEString* text, char* formatted)
{
    const unsigned long room = text->string.mulBufferLength;
    // A text printed into keeps the buffer it was authored with.
    if (room >= 1 && room <= 1023) {
        unsigned long length = 0;
        while (formatted[length] != '\0') ++length;
        // Cuts the caller's buffer in place: a room of 16 keeps 15 characters. A room above 1023
        // needs no cut, since the print buffer holds no more than 1023 characters and a
        // terminator.
        if (length > room - 1) formatted[room - 1] = '\0';
    }
    text->SetString(formatted);
    text->Flags |= kLiteralText;
    // room was read before SetString, so this compares the buffer length before and after the
    // store.
    bAssertMsg(room == 0 || text->string.mulBufferLength <= room, "new_length <= length");
}

void FE::String::SetLanguageHash(FEString* string, unsigned int hash)
{
    if (string == nullptr) return;
    string->SetLabelHash(hash);
    // Without this the text would still be marked as holding its own characters.
    string->Flags &= ~static_cast<unsigned long>(kLiteralText);
    string->Flags |= FF_ForceUpdate;
}

void FE::String::SetLanguageHash(FEObject* object, unsigned int hash)
{
    if (FEString* text = FEObjectAs<FEString>(object, FE_String)) {
        SetLanguageHash(text, hash);
    } else if (FEGroup* group = FEObjectAs<FEGroup>(object, FE_Group)) {
        // A group has no text of its own, so the relabelling is handed to its children.
        FEngSetGroupLanguageHash relabel(hash);
        group->ForAllChildren(relabel);
    }
}

void FE::String::SetLanguageHash(const char* package, unsigned int objectHash, unsigned int hash)
{
    SetLanguageHash(FE::Object::FindObject(package, objectHash), hash);
}

void FE::String::SetString(FEObject* object, const short* text)
{
    if (text == nullptr) return;
    if (FEString* string = FEObjectAs<FEString>(object, FE_String)) {
        string->SetString(text);
        string->Flags |= kLiteralText;
    } else if (FEGroup* group = FEObjectAs<FEGroup>(object, FE_Group)) {
        FEngSetGroupString set(text);
        group->ForAllChildren(set);
    }
}

int FE::String::Printf(FEObject* object, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const int result = PrintfV(object, format, args);
    va_end(args);
    return result;
}

int FE::String::Printf(const char* package, unsigned int hash, const char* format, ...)
{
    // Looked up before the arguments are started, so an unknown object can return without a
    // va_end.
    FEObject* object = FE::Object::FindObject(package, hash);
    if (object == nullptr) return -1;
    va_list args;
    va_start(args, format);
    const int result = PrintfV(object, format, args);
    va_end(args);
    // Folds the character count into plain success, unlike the overload that takes only an object.
    return result < 0 ? -1 : 0;
}

int FE::String::Printf(const char*, FEObject* object, const char* format, ...)
{
    if (object == nullptr) return -1;
    va_list args;
    va_start(args, format);
    const int result = PrintfV(object, format, args);
    va_end(args);
    return result < 0 ? -1 : 0;
}

int FE::String::SNPrintf(char* buffer, int size, const char* format, ...)
{
    if (buffer == nullptr || size <= 0) return 0;
    va_list args;
    va_start(args, format);
    const int nchars = std::vsnprintf(buffer, static_cast<size_t>(size), format, args);
    va_end(args);
    // When the text is too long the buffer holds a cut, terminated text, and the returned count is
    // the full length, which can exceed size.
    bAssertMsg(nchars >= 0 && nchars < size, "nchars <= buf_size");
    return nchars;
}

unsigned int FE::String::HashString(const char* format, ...)
{
    // One byte more than the limit, so a text of exactly 256 characters is hashed whole.
    char text[kMaxHashedText + 1];
    va_list args;
    va_start(args, format);
    const int length = std::vsnprintf(text, sizeof(text), format, args);
    va_end(args);
    bAssertMsg(length >= 0 && length <= kMaxHashedText, "HashString: text too long");
    return bStringHash(text);
}

void FE::String::SNMakeHidden(char* buffer, int size, unsigned short* text)
{
    if (buffer == nullptr || size <= 0) return;
    int n = 0;
    // The last byte is reserved for the terminator: six characters into a buffer of size 5 give
    // four stars. A null text gives an empty string.
    while (text != nullptr && text[n] != 0 && n < size - 1) {
        buffer[n] = '*';
        ++n;
    }
    buffer[n] = '\0';
}
