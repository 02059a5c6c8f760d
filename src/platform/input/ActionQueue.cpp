// Action queues: binding, turning device changes into actions, delivery,
// recording and replay.
#include "platform/input/ActionQueue.h"

#include <cmath>
#include <cstring>

#include "devlink/MoskInterface.h"
#include "host/os/OSReport.h"
#include "platform/MainServices.h"
#include "platform/input/IOModule.h"
#include "platform/input/InputDevice.h"
#include "platform/input/InputMapping.h"

namespace {

// Turns changed input values of one port into actions that a consumer takes with GetAction and
// PopAction. Init builds the mapping rules for a port and configuration; IO_UpdateFromDevice
// fetches the rules' values, compares each with its previous one and passes the hits to
// ReceiveAction. Plug, unplug and flush events, and actions read back by BeginJoylogFrame, take
// the same way in, so logging and connection state are handled in one place. EndJoylogFrame closes
// a recorded frame with the -1 that BeginJoylogFrame stops at.
constexpr float kChangeEpsilon = 1e-6f;

// Copies the bits instead of converting the number, so a replay gets back exactly the recorded
// value; 1.0 travels as 0x3F800000.
unsigned int FloatBits(float f)
{
    unsigned int bits;
    std::memcpy(&bits, &f, sizeof(bits));
    return bits;
}

float BitsFloat(unsigned int bits)
{
    float f;
    std::memcpy(&f, &bits, sizeof(f));
    return f;
}

}  // namespace

ActionQueue::ActionQueue(bool required)
    : mPort(-1), mState(AQS_ENABLED), mMappings(nullptr), mAttributes(), mQueueName("Unnamed"), mUniqueID(-1),
      mConnected(false), mRequired(required), mDebouncing(false)
{
    // mUniqueID is still -1 during the search, so this queue cannot match a candidate id.
    mUniqueID = AssignUniqueID();
}

ActionQueue::ActionQueue(int port, unsigned long config, const char* queue_name, bool required) : ActionQueue(required)
{
    mPort = port;
    SetConfig(config, queue_name);
}

ActionQueue::~ActionQueue()
{
    delete mMappings;
    mMappings = nullptr;
}

void ActionQueue::SetConfig(unsigned long config, const char* name)
{
    mQueueName = name;
    const Attrib::Gen::controller attributes(static_cast<unsigned int>(config), 0u);
    Init(mPort, attributes);
}

void ActionQueue::SetPort(int port)
{
    const Attrib::Gen::controller attributes(mAttributes);
    Init(port, attributes);
}

void ActionQueue::Init(int port, const Attrib::Gen::controller& device)
{
    // With the same port and configuration the existing rules and their previous values stay.
    // SetConfig has already taken over the new name by then.
    if (port == mPort && device.GetConstCollection() == mAttributes.GetConstCollection()) return;
    mPort = port;
    mAttributes = device;
    delete mMappings;
    mMappings = nullptr;
    Attrib::Collection* collection = mAttributes.GetConstCollection();
    InputDevice* input = port >= 0 ? GetIOModule()->GetDevice(port) : nullptr;
    // Without a configuration or a device there are no rules, and OnActivationChange then counts
    // the queue as inactive.
    if (collection != nullptr && input != nullptr) mMappings = new InputMapping(input, collection);
    OnActivationChange();
}

void ActionQueue::Enable(bool enable)
{
    const eState state = enable ? AQS_ENABLED : AQS_DISABLED;
    if (state != mState) {
        Flush();
        mState = state;
    }
    OnActivationChange();
}

ActionData* ActionQueue::GetAction() { return fQueue.IsEmpty() ? nullptr : &fQueue.Oldest(); }

void ActionQueue::PopAction()
{
    if (!fQueue.IsEmpty()) fQueue.dequeue();
}

void ActionQueue::Flush()
{
    fQueue.reset();
    if (mMappings != nullptr) mMappings->Flush();
}

void ActionQueue::OnActivationChange()
{
    const bool active = IsEnabled() && mConnected && mMappings != nullptr;
    // The timer doubles as the record of the last state: set means active. A call that changes
    // nothing returns here and keeps the original start time.
    if (active == mActivationTime.IsSet()) return;
    if (active) {
        mActivationTime = *gMainServices.RealTimer;
    } else {
        mActivationTime.Unset();
    }
}

void ActionQueue::IO_UpdateFromDevice()
{
    if (mMappings == nullptr || mState == AQS_DISABLED || mPort < 0) return;
    InputDevice* device = GetIOModule()->GetDevice(mPort);
    if (device == nullptr) return;
    mMappings->FetchCurrentValues(device);

    InputMapping::EntryList& rules = mMappings->mEntries;
    const size_t count = rules.size();
    size_t groupStart = 0;
    for (size_t i = 0; i < count; ++i) {
        // Relies on the rules for one action standing next to each other; groupStart is the first
        // of the current run.
        if (rules[i].Action != rules[groupStart].Action) groupStart = i;
        InputMapEntry& rule = rules[i];
        if (mDebouncing) {
            rule.PreviousValue = rule.CurrentValue;
            continue;
        }
        const float cur = rule.CurrentValue;
        const float prev = rule.PreviousValue;
        // A negative value is skipped and leaves PreviousValue alone. Steps within the epsilon do
        // the same, so a slow drift adds up until it is large enough to report.
        if (cur < 0.0f || std::fabs(cur - prev) <= kChangeEpsilon) continue;

        if (rule.UpdateType == kUpdate) {
            // Among analogue inputs bound to one action only the largest reports.
            bool suppressed = false;
            // With 0.3 and 0.8 on one action, the 0.3 is held back and only stored as the previous
            // value. Equal values do not suppress each other.
            for (size_t j = groupStart; j < count && rules[j].Action == rule.Action; ++j) {
                if (j != i && rules[j].UpdateType == kUpdate && rules[j].CurrentValue > cur) suppressed = true;
            }
            if (suppressed) {
                rule.PreviousValue = cur;
                continue;
            }
        }

        bool deliver = false;
        switch (rule.UpdateType) {
        case kUpdate:
            deliver = true;
            break;
        case kPress:
        case kAnalogPress:
            // Needs a crossing of 0.5: from 0.2 to 0.6 is a press, from 0.6 to 0.9 is not. A
            // negative previous value does not count as unpressed.
            deliver = cur >= 0.5f && prev >= 0.0f && prev < 0.5f;
            break;
        case kRelease:
        case kAnalogRelease:
            deliver = cur < 0.5f && prev >= 0.5f;
            break;
        case kTap:
            // No crossing test here: a change from 0.6 to 0.9 delivers again.
            deliver = cur >= 0.5f;
            break;
        default:
            break;
        }
        if (deliver && rule.Action != NULL_ACTION) {
            ActionData action(rule.Action, cur, mPort);
            ReceiveAction(action, false);
        }
        rule.PreviousValue = cur;
    }
    mDebouncing = false;
}

void ActionQueue::IO_SetConnected(bool connected)
{
    if (mPort < 0 || connected == mConnected) return;
    ActionData action(connected ? ACTION_PLUGGED : ACTION_UNPLUGGED, 0.0f, mPort);
    ReceiveAction(action, false);
}

void ActionQueue::IO_Flush()
{
    if (mPort < 0) return;
    ActionData action(ACTION_FLUSH, 0.0f, mPort);
    ReceiveAction(action, false);
}

bool ActionQueue::ReceiveAction(ActionData& action, bool)
{
    if (action.slot != mPort) return false;

    const MainServices& log = gMainServices;
    // Logged before the unplug substitution below, so the log holds the id as it arrived. The port
    // is not recorded.
    log.JoylogAddData(mUniqueID, 8, MainServices::kJoyEventsChannel);
    log.JoylogAddData(action.id, 8, MainServices::kJoyEventsChannel);
    log.JoylogAddData(static_cast<int>(FloatBits(action.data)), 32, MainServices::kJoyEventsChannel);

    if (action.id == ACTION_UNPLUGGED && Mosk::MoskInterface::IsConnected() &&
        Mosk::MoskInterface::IsMoskControllerUnplugStateDisabled()) {
        action.id = ACTION_PLUGGED;
    }

    switch (action.id) {
    case ACTION_UNPLUGGED:
        // Flushing before the enqueue below makes the connection action the first one in the
        // emptied queue.
        Flush();
        mConnected = false;
        OnActivationChange();
        break;
    case ACTION_PLUGGED:
        Flush();
        mConnected = true;
        OnActivationChange();
        break;
    case ACTION_FLUSH:
        Flush();
        break;
    default:
        break;
    }

    mActionTime = *gMainServices.RealTimer;
    fQueue.enqueue(action);
    return true;
}

void ActionQueue::BeginJoylogFrame()
{
    const MainServices& log = gMainServices;
    constexpr int kChannel = MainServices::kJoyEventsChannel;
    sInJoylogFrame = true;
    while (log.JoylogIsReplaying()) {
        const int queueId = log.JoylogGetSignedData(8, kChannel);
        // -1 ends the frame's records. The replay state is tested again after the reads because
        // the log may run out inside a record.
        if (queueId == -1 || !log.JoylogIsReplaying()) break;
        const int actionId = log.JoylogGetData(8, kChannel);
        const float value = BitsFloat(static_cast<unsigned int>(log.JoylogGetData(32, kChannel)));
        if (!log.JoylogIsReplaying()) break;
        ActionQueue* queue = FindActionQueue(queueId);
        if (queue == nullptr) {
            // The replay no longer matches the recorded run: stop it here.
            OSReport("[ActionQueue] Replay stopped: recorded queue %d no longer exists\n", queueId);
            log.JoylogStopReplaying();
            break;
        }
        // The slot comes from the queue itself, since ReceiveAction refuses an action whose slot
        // is not its port.
        ActionData action(static_cast<ActionID>(actionId), value, queue->mPort);
        queue->ReceiveAction(action, false);
    }
}

void ActionQueue::EndJoylogFrame()
{
    const MainServices& log = gMainServices;
    if (!log.JoylogIsReplaying()) log.JoylogAddData(-1, 8, MainServices::kJoyEventsChannel);
    sInJoylogFrame = false;
}

ActionQueue* ActionQueue::FindActionQueue(int id)
{
    for (ActionQueue* queue : _mTable) {
        if (queue->mUniqueID == id) return queue;
    }
    return nullptr;
}

int ActionQueue::AssignUniqueID()
{
    // Takes the lowest free id, so creating the queues in the same order gives the same ids in a
    // recording and in its replay; BeginJoylogFrame finds its queue by that id.
    for (int id = 0;; ++id) {
        if (FindActionQueue(id) == nullptr) return id;
    }
}
