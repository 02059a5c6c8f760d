// The car loader: streams car model assets by loading mode.
// Interim: nothing streams; a load completes at once. Mode changes and
// unloads enter the call log.
#pragma once

#include "core/CallLog.h"

class CarLoader {
public:
    enum eLoadingMode { MODE_FRONT_END = 0, MODE_LOADING_GAME = 1, MODE_IN_GAME = 2 };

    void SetLoadingMode(eLoadingMode mode, int arg)
    {
        CallLog::Record("CarLoader::SetLoadingMode(%d,%d)", mode, arg);
        mMode = mode;
        TwoPlayerFlag = arg;
    }
    // Reads the car streaming headers (blocking).
    void LoadStreamingHeaders() {}
    // Releases every car resource, waiting for pending loads.
    void UnloadEverything()
    {
        CallLog::Record("CarLoader::UnloadEverything");
        ++mUnloads;
    }
    // Starts loading the requested car assets; the callback runs when done.
    void BeginLoading(void (*callback)(void*), void* context)
    {
        if (callback != nullptr) callback(context);
    }

    // Evicts loaded rides no car uses while at least keep of them are loaded.
    void UnloadUnallocatedRideInfos(int keep) { CallLog::Record("CarLoader::UnloadUnallocatedRideInfos(%d)", keep); }

    eLoadingMode mMode = MODE_FRONT_END;
    // Interim: set by SetLoadingMode; car descriptions narrow their detail ranges by it.
    int TwoPlayerFlag = 0;
    // 0 idle; set by its owner (or a test) while a car is still loading.
    int LoadingInProgress = 0;
    int mUnloads = 0;
};
extern CarLoader TheCarLoader;
