// The in-race bundle loader: brings the bundle an in-race front end needs
// (pause menu, results, world map) into memory, then runs the flow that uses
// it as its child. The bundle stays loaded while the loader lives. The load
// completes through the resource loader's callback, which the main loop's
// loading service delivers; a bundle that arrives while an error screen is
// up waits for that screen's dismissal (event 1).
#pragma once

#include "frontend/flows/FEStateManager.h"

class ResourceFile;

class FEBundleStateManager : public FEStateManager {
public:
    enum eBundleState : int {
        BUNDLE_STATE_LOADING = 0,
        BUNDLE_STATE_RUNNING = 1,
        BUNDLE_STATE_WAIT_ERROR = 2,
    };

    // A trackStreamingSize of 0 loads the bundle as an in-game file, any
    // other as a track-type file.
    FEBundleStateManager(FEStateManager* parent, const char* pBundle, int trackStreamingSize);
    ~FEBundleStateManager() override;

    void Start() override;
    void HandleStateChange() override;
    void HandleEvent(int event) override;
    void HandleChildFlowDone(int exitPoint) override;

    static void BundleLoaderCallback(void* param);

    // The one live loader.
    static inline FEBundleStateManager* spInstance = nullptr;

    FEStateManager* mpNextStateManager = nullptr;  // set before the push; owned until handed over
    ResourceFile* mpBundle = nullptr;
    char* mpBundleFileName = nullptr;  // until loading starts
    int mTrackStreamingSize;

private:
    void RunNextManager();
};
