// The animation directory's list of cinematic scenes, which the cinematic
// cameras make their camera groups from.
// Interim: the directory loader is not built yet, so the list holds only the
// scenes added to it; a scene's hash is the string hash of its name.
#pragma once

namespace AnimDirectory {

int GetSceneCount();
// 0 out of range.
unsigned int GetSceneHash(int index);
// The scene's name into out (at most 64 bytes); false when the hash is not listed.
bool GetSceneName(unsigned int hash, char* out);
void AddScene(const char* name);
void Clear();

}  // namespace AnimDirectory
