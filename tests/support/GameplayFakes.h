// Recording stand-ins of the services the AI and race gameplay call around
// them: the renderer (models drawn, effects, player views with cameras the
// test places and clipping planes that see everything or nothing), game audio (pick-up sounds, one-shot
// or looping, and police speech), the HUD's generic messages, the
// developer link's telemetry (not connected unless a test connects it), the
// data-access answers, a scripted action queue with its controller, and a
// traffic centre. Each one puts back what it changed when it goes.
#pragma once

#include <string>
#include <vector>

#include "attrib/AttribHash.h"
#include "core/com/UCOM.h"
#include "database/DALManager.h"
#include "devlink/MoskInterface.h"
#include "platform/InputTestDevice.h"
#include "platform/input/ActionQueue.h"
#include "render/EmitterSystem.h"
#include "render/View.h"
#include "camera/Camera.h"
#include "sim/interfaces/IGenericMessage.h"
#include "sim/interfaces/ITrafficCenter.h"
#include "sound/PickupAudioEvent.h"
#include "support/PickupSounds.h"
#include "support/TestSound.h"
#include "support/ScopedFEProfiles.h"

namespace GameplayFakes {

// Player views the test switches on with a camera matrix, and which points
// each view sees: all of them unless the test hides a view.
class Renderer {
public:
    Renderer()
    {
        for (int id = View::PLAYER1; id <= View::PLAYER4; ++id) {
            mRendersBefore[id] = View::Get(id)->mRenders;
            mActiveBefore[id] = View::Get(id)->Active;
            for (int p = 0; p < 6; ++p) mPlanesBefore[id][p] = View::Get(id)->PlatInfo->ClippingPlanes[p];
            SetVisible(id, true);
        }
        mEffectsBefore = int(gEmitterSystem.mNumAcidEffects);
    }
    ~Renderer()
    {
        for (int id = View::PLAYER1; id <= View::PLAYER4; ++id) {
            View::Get(id)->Active = mActiveBefore[id];
            for (int p = 0; p < 6; ++p) View::Get(id)->PlatInfo->ClippingPlanes[p] = mPlanesBefore[id][p];
        }
    }
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Turns a player view on with its camera at this matrix.
    void SetView(int id, const bMatrix4& camera)
    {
        View* view = View::Get(id);
        view->Active = 1;
        if (view->pCamera != nullptr) view->pCamera->SetCameraMatrix(camera, 1.0f / 60.0f);
    }
    // Every point is inside planes (0, 0, 0, 1) and outside (0, 0, 0, -1).
    void SetVisible(int id, bool visible)
    {
        for (bVector4& plane : View::Get(id)->PlatInfo->ClippingPlanes) plane = bVector4(0, 0, 0, visible ? 1.0f : -1.0f);
    }
    // Models drawn in a view and effects made since the fake came.
    int Draws(int id) const { return View::Get(id)->mRenders - mRendersBefore[id]; }
    int EffectsMade() const { return int(gEmitterSystem.mNumAcidEffects) - mEffectsBefore; }

private:
    bVector4 mPlanesBefore[View::kNumViews][6] = {};
    int mRendersBefore[View::kNumViews] = {};
    signed char mActiveBefore[View::kNumViews] = {};
    int mEffectsBefore = 0;
};

// A pick-up sound the fake made: its level, whether its holder released it,
// and whether the caller dropped it at once (a one-shot's request).
struct LoopingSound {
    unsigned long collection = 0;
    float level = 0.0f;
    int updates = 0;
    bool released = false;
    bool dropped = false;
};

// Game audio: every pick-up sound asked for is made here as a held sound the
// test can watch (a one-shot's is dropped by its caller at once), and the
// police speech lines.
class Audio {
public:
    Audio() { sLoops().clear(); }
    ~Audio() { sLoops().clear(); }
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Keys of the one-shots played, oldest first.
    static std::vector<unsigned long> OneShots()
    {
        std::vector<unsigned long> keys;
        for (const LoopingSound& s : sLoops())
            if (s.dropped) keys.push_back(s.collection);
        return keys;
    }
    static std::vector<LoopingSound>& Loops() { return sLoops(); }
    static zyl::Audio::SpeechManager& Speech() { return *g_pZubSound->mpSpeechManager; }

private:
    class Loop : public zyl::Audio::AudioEvent {
    public:
        Loop(const zyl::Audio::AudioEventParams& params, int index) : AudioEvent(params), mIndex(index) {}
        void Update(const bVector3&, const bVector3&, float) override {}
        void Pause(bool) override {}
        void ReleaseRef() override
        {
            sLoops()[mIndex].dropped = true;
            delete this;
        }
        void Update(float level) override
        {
            sLoops()[mIndex].level = level;
            ++sLoops()[mIndex].updates;
        }
        void Release() override
        {
            sLoops()[mIndex].released = true;
            delete this;
        }
        int mIndex;
    };
    static zyl::Audio::AudioEvent* Make(const zyl::Audio::AudioEventParams& params)
    {
        sLoops().push_back(LoopingSound{params.attribKey});
        return new Loop(params, static_cast<int>(sLoops().size()) - 1);
    }
    static std::vector<LoopingSound>& sLoops()
    {
        static std::vector<LoopingSound> loops;
        return loops;
    }
    TestSound mSound;
    PickupSounds mPickups{&Make};
};

// A HUD's generic messages, in the order they were asked for.
class Hud : public UCOM::Object, public IGenericMessage {
public:
    struct Message {
        std::string text;
        unsigned int icon, script;
        MESSAGE_MODE mode;
        MESSAGE_PLACEMENT placement;
        MESSAGE_PRIORITY priority;
    };
    Hud() : UCOM::Object(1), IGenericMessage(this) {}

    bool RequestGenericMessage(const char* text, unsigned int icon, unsigned int script, MESSAGE_MODE mode,
                               MESSAGE_PLACEMENT placement, MESSAGE_PRIORITY priority) override
    {
        mMessages.push_back(Message{text != nullptr ? text : "", icon, script, mode, placement, priority});
        return true;
    }
    void HideLoopingGenericMessage(MESSAGE_PLACEMENT, MESSAGE_PRIORITY) override { ++mHides; }
    bool AreAnyGenericMessagesVisible(MESSAGE_PLACEMENT placement) override
    {
        for (const Message& m : mMessages)
            if (m.placement == placement) return true;
        return false;
    }
    bool IsGenericMessageVisible(MESSAGE_PLACEMENT placement, const char* text) override
    {
        for (const Message& m : mMessages)
            if (m.placement == placement && text != nullptr && m.text == text) return true;
        return false;
    }
    bool ShowQuickMessage(const char* text, MESSAGE_MODE, MESSAGE_PRIORITY) override
    {
        mQuick.push_back(text != nullptr ? text : "");
        return true;
    }
    void HideQuickMessage(MESSAGE_PRIORITY) override { mQuick.clear(); }
    void FlushGenericMessages(MESSAGE_PLACEMENT placement) override
    {
        std::vector<Message> kept;
        for (const Message& m : mMessages)
            if (m.placement != placement) kept.push_back(m);
        mMessages = kept;
    }

    std::vector<Message> mMessages;
    std::vector<std::string> mQuick;
    int mHides = 0;
};

// The developer link: not connected until Connect; events sent while
// connected reach the plug-in here.
class Telemetry {
public:
    Telemetry() { Mosk::MoskInterface::mHostTelemetry = nullptr; }
    ~Telemetry() { Mosk::MoskInterface::mHostTelemetry = nullptr; }
    Telemetry(const Telemetry&) = delete;
    Telemetry& operator=(const Telemetry&) = delete;
    void Connect()
    {
        mPlugin.mEnabled = true;
        Mosk::MoskInterface::mHostTelemetry = &mPlugin;
    }
    Mosk::TelemetryPlugin mPlugin;
};

// The data-access answers a test sets: one local racer, the quick-race car 0
// of player 0 and no car-class restriction; a test changes any of them. The
// quick-race cars are the picks of a front-end manager's profiles of its own.
class DataAccess {
public:
    static constexpr int kLocalRacers = 3009, kQuickRaceCar = 7000, kCarClass = 7016, kCareerCup = 6000;
    DataAccess()
    {
        gTheDALManager.Reset();
        Answer(kCarClass, 0);
        Answer(kQuickRaceCar, 0, 0);
    }
    ~DataAccess() { gTheDALManager.Reset(); }
    DataAccess(const DataAccess&) = delete;
    DataAccess& operator=(const DataAccess&) = delete;
    void Answer(int id, int value, int p1 = -1) { gTheDALManager.SetInt(id, value, p1); }

private:
    ScopedFEProfiles mProfiles;
};

// An action queue on a controller port whose actions the test scripts, with
// a test controller plugged into that port.
class ScriptedController {
public:
    explicit ScriptedController(int port = 0) : mDevice(port), mQueue(port, 0, "ActionQueue", false)
    {
        mQueue.Enable(true);
    }
    // Queues an action as the port's controller would send it.
    void Press(ActionID id, float value = 1.0f)
    {
        ActionData action(id, value, mQueue.GetPort());
        mQueue.ReceiveAction(action, false);
    }
    InputTestDevice mDevice;
    ActionQueue mQueue;
};

// A traffic centre, listed while it lives, following the body the test places.
class TrafficCenter : public ITrafficCenter {
public:
    bool GetTrafficBasis(UMath::Matrix4& basis, UMath::Vector3& velocity) override
    {
        if (!mFollowing) return false;
        basis = mBasis;
        velocity = mVelocity;
        return true;
    }
    bool mFollowing = true;
    UMath::Matrix4 mBasis = UMath::Matrix4::kIdentity;
    UMath::Vector3 mVelocity{0.0f, 0.0f, 0.0f};
};

}  // namespace GameplayFakes
