// What the front-end manager readies once at start-up besides its screens:
// the minimap's chop manager.
// Interim: the chopping is not built; the chop manager keeps the minimap
// names the HUD gives it.
#pragma once

class ChoppedMiniMapManager {
public:
    // Creates the single manager when there is none.
    static void Init()
    {
        static ChoppedMiniMapManager sManager;
        if (mInstance == nullptr) mInstance = &sManager;
    }
    static inline ChoppedMiniMapManager* mInstance = nullptr;

    // The HUD hands over the minimap pack and its texture prefix and takes
    // them back; the chopping itself is not built, so only the names are kept.
    void SetMinimapName(const char* fileName, const char* texturePrefix)
    {
        CopyName(mFileName, fileName);
        CopyName(mTexturePrefix, texturePrefix);
    }
    void UnloadEverything()
    {
        mFileName[0] = '\0';
        mTexturePrefix[0] = '\0';
    }
    char mFileName[64] = {};
    char mTexturePrefix[32] = {};

private:
    template <int N>
    static void CopyName(char (&out)[N], const char* text)
    {
        int i = 0;
        for (; text != nullptr && text[i] != '\0' && i + 1 < N; ++i) out[i] = text[i];
        out[i] = '\0';
    }
};
// The one manager; null until start-up readies it.
#define gChoppedMiniMapManager (ChoppedMiniMapManager::mInstance)
