// The developer tools link's console interface: connection, the switch that
// ignores controller unplugging, injected gamepad input, the per-frame core
// update and the telemetry plug-in.
// Interim: the link is never created, so it is never connected and never
// asks the game to ignore unplugging; the telemetry plug-in keeps the last
// state and event it was given while enabled.
#pragma once

class ISimable;
namespace Sim { namespace Collision { struct Info; } }

namespace Mosk {

// A position sent with a telemetry event.
struct Coordinate3d {
    Coordinate3d(float x, float y, float z) : x(x), y(y), z(z) {}
    float x, y, z;
};

// Sends named telemetry states to the link.
class TelemetryPlugin {
public:
    // Sends a state name and its value while the plug-in is enabled.
    // Interim: keeps the last one sent, and a copy of the latest value of
    // each name (the first kMaxStates names; names and values cut to kValueSize - 1).
    void SetState(const char* name, const char* value);
    // The latest value sent under the name; null when none was.
    const char* GetState(const char* name) const;
    static constexpr int kMaxStates = 16;
    static constexpr int kValueSize = 32;

    // Sends one event: category, name, time, two numbers, four texts and two
    // positions. Interim: keeps the category, name and first two texts of the
    // last one and counts them.
    void LogEvent(const char* category, const char* name, float time, int intResult, float floatResult,
                  const char* text1, const char* text2, const char* text3, const char* text4, Coordinate3d coord1,
                  Coordinate3d coord2);
    // Sends one event with a single text and position.
    void LogEvent(const char* category, const char* name, const char* text, Coordinate3d position)
    {
        LogEvent(category, name, 0.0f, 0, 0.0f, text, nullptr, nullptr, nullptr, position, position);
    }

    bool mEnabled = false;
    const char* mLastName = nullptr;
    const char* mLastValue = nullptr;
    int mSent = 0;
    char mStateNames[kMaxStates][kValueSize] = {};
    char mStateValues[kMaxStates][kValueSize] = {};
    int mNumStates = 0;
    const char* mLastEventCategory = nullptr;
    const char* mLastEventName = nullptr;
    const char* mLastEventText1 = nullptr;
    const char* mLastEventText2 = nullptr;
    int mEvents = 0;
};

// The game's own telemetry states.
class ZYLExtension {
public:
    // Resets the game's telemetry states to idle.
    // Interim: nothing is sent while the link does not exist.
    static void ResetBEStates();
    // The car name and position of a human racer, as the race-start event reports them.
    // Interim: the car's name is not known until car models are built, so it reads "".
    static const char* GetPlayerCar(ISimable* racer);
    static Coordinate3d GetPlayerPosition(ISimable* racer);
    // An AI car's hit against the world. Interim: counts the reports until
    // the collision telemetry is built.
    static void OnAIWorldCollision(const Sim::Collision::Info&) { ++mAIWorldCollisions; }
    static inline int mAIWorldCollisions = 0;
    // The race-flow state the race hooks set (1 racing, 2 post race); the
    // link itself does not read it.
    static inline int mRecordState = 0;
};

// The link core.
class MoskCore {
public:
    // Per-frame update of the link and its plug-ins while connected.
    // Interim: the link never connects, so there is nothing to update.
    static void NotifyUpdate() {}
};

class MoskInterface {
public:
    static inline MoskInterface* mInstance = nullptr;  // null: the link does not exist
    // Races and free-roam sessions started while the link was connected.
    static inline int mNumRaces = 0;

    // Creates the console-link object (only when the marker file exists).
    static void CreateInstance();
    // Starts the link; the interim link never connects, so this is false.
    static bool StartMosk();
    // Interim: connected only while a host test stands in for a connected
    // link with its telemetry plug-in.
    static bool IsConnected() { return mHostTelemetry != nullptr; }
    static inline TelemetryPlugin* mHostTelemetry = nullptr;
    // Set by the link while communication with the tools is switched off.
    static inline bool DisableCommunication = false;
    // Whether the connected tool is on this machine (loopback); only such a
    // tool may steer the game cameras. Interim: the link never connects, so
    // this is false unless a host test stands in for a loopback tool.
    static inline bool mLoopbackPeerConnected = false;
    static bool IsLoopbackPeerConnected() { return mLoopbackPeerConnected; }
    // The link's telemetry plug-in; null while there is none.
    static TelemetryPlugin* GetTelemetryPlugin() { return mHostTelemetry; }
    static bool IsMoskControllerUnplugStateDisabled() { return false; }
    // Applies the console's remote gamepad input to the action queues.
    static void UpdateGamePadInternal() {}
    // Shows the link's session state on screen.
    // Interim: the link never connects, so there is no session to show.
    static void DisplayMoskSessionIdInternal() {}
};

}  // namespace Mosk
