// The tips loading screen of "Loading_Tips.fng": the track's name and
// picture, the kind of event with its icon, and a game tip or, before a
// career event, the targets for the three stars.
#pragma once

#include "menus/loading/LoadingScreenBase.h"

class LoadingTips : public LoadingScreenBase {
public:
    explicit LoadingTips(ScreenConstructorData* data);
    ~LoadingTips() override;
    // The block is reserved for the whole run: deleting the screen keeps it.
    static void operator delete(void*) {}

    // Fills the screen once its pictures are in.
    void FinishLoadingSteamedTextureCallback() override;
    // Shows another tip at once; the pictures are already in.
    void SetCurGameTip(eGameTips tip) override;
    void StartLoadingStreamedTexture() override;
    void UnloadStreamedTexture() override;

    // Reserves the screen's block; once per run.
    static void InitLoadingTipsScreen();
    static inline void* mLoadingTipsScreenPtr = nullptr;

    unsigned int mTipTextureHash[2] = {};  // the track picture, the event-type icon
    int mNumStreamedTextures = 0;

private:
    void ShowObjectives();
};
