// The game's remote procedures for the PC tool: state queries, automation
// commands and a crash test, all registered in group "ZYL".
#pragma once

#include "devlink/link/RPCPlugin.h"

namespace Mosk {

namespace Integration {

// What an asynchronous procedure replies. Every field is filled, so that
// whichever return writer the tool names reads a value of its own type.
struct ZylReply {
    bool b = false;
    int i = 0;
    const char* s = "";
};

// The synchronous automation procedures; each answers inside the call.
class ZylAutoRpcImplementation {
public:
    static void Register(RPCPlugin* rpc);
    static bool DoCursorOverride() { return mDoCursorOverride; }
    static float GetCursorPositionX() { return mCursorPosition[0]; }
    static float GetCursorPositionY() { return mCursorPosition[1]; }

    static void GetCarName(MoskListReader* args, MoskListWriter* results);
    static void AwardCash(MoskListReader* args, MoskListWriter* results);
    static void GetCursorName(MoskListReader* args, MoskListWriter* results);
    static void GetMenuName(MoskListReader* args, MoskListWriter* results);
    static void TeleportAllToNearEndOfRace(MoskListReader* args, MoskListWriter* results);
    static void GetLanguage(MoskListReader* args, MoskListWriter* results);
    static void GetScreenName(MoskListReader* args, MoskListWriter* results);
    static void GetRaceType(MoskListReader* args, MoskListWriter* results);
    static void SetMoskText(MoskListReader* args, MoskListWriter* results);
    static void GetTrackID(MoskListReader* args, MoskListWriter* results);
    static void OverrideCursorPosition(MoskListReader* args, MoskListWriter* results);
    static void SetCursorPosition(MoskListReader* args, MoskListWriter* results);

    static constexpr int kMinimumAward = 10000;
    static inline float mCursorPosition[2] = {0.0f, 0.0f};
    static inline bool mDoCursorOverride = false;
};

// The game-side bodies of the asynchronous procedures; each replies in the call.
class ZylGameImplementation {
public:
    virtual ~ZylGameImplementation() = default;
    static constexpr int kCameraTextSize = 256;

    void FinishRaceInPlace(unsigned int callId, unsigned int returnWriter, int place);
    void GetBuildName(unsigned int callId, unsigned int returnWriter);
    void GetCameraPos(unsigned int callId, unsigned int returnWriter);
    void InstantCrash(unsigned int callId, unsigned int returnWriter);
    void IsInBackEnd(unsigned int callId, unsigned int returnWriter);
    void SetAutopilot(unsigned int callId, unsigned int returnWriter, bool enable);
    void SetCameraPos(unsigned int callId, unsigned int returnWriter, const float (&matrix)[16]);
    void SetDebugMenuItem(unsigned int callId, unsigned int returnWriter);
    void SetDebugText(unsigned int callId, unsigned int returnWriter, bool enable);
    void TeleportToCoords(unsigned int callId, unsigned int returnWriter, float x, float y, float z);
    void SimulateController(unsigned int callId, unsigned int returnWriter, bool enable, int port);
    void SetFrameRateThreshold(unsigned int callId, unsigned int returnWriter, float tolerance);
    void TeleportToRace(unsigned int callId, unsigned int returnWriter, const char* raceName);
    void IsLoading(unsigned int callId, unsigned int returnWriter);
    void IsLoadingFrontend(unsigned int callId, unsigned int returnWriter);
    void IsPaused(unsigned int callId, unsigned int returnWriter);
    void TeleportToTrack(unsigned int callId, unsigned int returnWriter, int trackId);

    // The last camera text (cut at its size).
    static inline char sCameraText[kCameraTextSize] = {};
};

// The asynchronous game procedures (and the synchronous memory report): it
// registers them, unpacks their arguments and hands them to the game
// implementation; it owns the return writers and the reply.
class ZylRpcImplementation {
public:
    static void Register(RPCPlugin* rpc);
    static void RpcReturn(unsigned int callId, unsigned int returnWriter, const ZylReply& reply);

    static void AsyncVoidReturn(MoskListWriter* results, void* data);
    static void AsyncBoolReturn(MoskListWriter* results, void* data);
    static void AsyncStringReturn(MoskListWriter* results, void* data);
    static void AsyncInt32Return(MoskListWriter* results, void* data);

    static void CollectMemoryStats(MoskListReader* args, MoskListWriter* results);
};

}  // namespace Integration

// Registers the automation procedures, then the game procedures, and finishes the registration.
struct ZylRegistration {
    static void RegisterRpc(RPCPlugin* rpc);
};

// The build identifier the tool is told.
extern const char* BuildIdentifierLabel;

}  // namespace Mosk
