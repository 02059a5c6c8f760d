// Per-consumer action queues: each is bound to one controller port and one
// controller configuration, turns the port's value changes into actions and
// records or replays them through the replay log.
#pragma once

#include "attrib/gen/AttribGen.h"
#include "core/containers/UCircularQueue.h"
#include "core/utl/UListable.h"
#include "core/Timer.h"
#include "platform/input/ActionData.h"

class InputMapping;

class ActionQueue : public UTL::Collections::Listable<ActionQueue, 40> {
public:
    enum eState {
        AQS_DISABLED = 0,
        AQS_ENABLED = 1,
    };
    static constexpr int kQueueSize = 30;

    explicit ActionQueue(bool required);
    ActionQueue(int port, unsigned long config, const char* queue_name, bool required);
    ~ActionQueue();
    ActionQueue(const ActionQueue&) = delete;
    ActionQueue& operator=(const ActionQueue&) = delete;

    void SetConfig(unsigned long config, const char* name);
    void SetPort(int port);
    void Init(int port, const Attrib::Gen::controller& device);
    Attrib::Gen::controller GetControllerAttrib() const { return mAttributes; }

    void Enable(bool enable);
    bool IsEnabled() const { return mState > 0; }
    bool IsConnected() const { return mPort >= 0 && mConnected; }
    int GetPort() const { return mPort; }
    int GetUniqueID() const { return mUniqueID; }
    const char* GetName() const { return mQueueName; }

    bool IsEmpty() const { return fQueue.IsEmpty(); }
    ActionData* GetAction();  // the oldest action, null when empty; it stays queued
    void PopAction();
    void Flush();

    // From the I/O module.
    void IO_UpdateFromDevice();
    void IO_SetConnected(bool connected);
    void IO_Flush();
    bool ReceiveAction(ActionData& action, bool);

    static void BeginJoylogFrame();
    static void EndJoylogFrame();
    static ActionQueue* FindActionQueue(int id);
    static int AssignUniqueID();

    static inline bool sInJoylogFrame = false;

    UCircularQueue<ActionData, kQueueSize> fQueue;
    int mPort;
    eState mState;
    InputMapping* mMappings;
    Attrib::Gen::controller mAttributes;
    const char* mQueueName;
    int mUniqueID;
    bool mConnected;
    bool mRequired;
    Timer mActionTime;      // real time of the last action
    Timer mActivationTime;  // real time the queue last became active; unset while inactive
    bool mDebouncing;

private:
    void OnActivationChange();
};
