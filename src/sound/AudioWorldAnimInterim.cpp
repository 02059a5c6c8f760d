// The sound table of animated world objects (interim; see the header).
#include "sound/AudioWorldAnimInterim.h"

#include "core/Korb.hpp"
#include "host/os/OSReport.h"

AudioWorldAnim* AudioWorldAnim::Get()
{
    // Built on the first call and shared by every caller afterwards.
    static AudioWorldAnim table;
    return &table;
}

void AudioWorldAnim::AddObject(const bVector3* position, const char* name)
{
    if (mNumObjects >= kMaxObjects) {
        OSReport("AudioWorldAnim: no room for %s\n", name ? name : "an unnamed object");
        return;
    }
    Object& object = mObjects[mNumObjects++];
    // Only the pointer is kept, so the position must stay alive for as long as the entry is used.
    object.Position = position;
    object.Type = eAnimatedObject_None;
    // Copies at most 31 characters, leaving the last of the 32 bytes for the terminator.
    bStrNCpy(object.mName, name ? name : "", sizeof(object.mName) - 1);
    object.mName[sizeof(object.mName) - 1] = '\0';
}
