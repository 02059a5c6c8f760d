// Chunk loaders of the game audio.
// Interim: the loader claims its chunk type and does no work yet; the stitch
// tables come with the game audio. The unloader only claims, by design.
#include "sound/SoundChunkLoaders.h"

int LoaderSoundStichs(bChunk* chunk) { return chunk->GetID() == 0x8003B500u; }
int UnloaderSoundStichs(bChunk* chunk) { return chunk->GetID() == 0x8003B500u; }
