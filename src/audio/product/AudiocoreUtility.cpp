// Plug-in events in one call each. Every event starts from its
// descriptor's defaults, so parameters the call does not set keep them.
#include "audio/product/AudiocoreUtility.h"

#include "audio/core/Guid.h"
#include "audio/core/PlugInRegistry.h"
#include "audio/core/System.h"
#include "audio/plugins/HwPlayer.h"
#include "audio/plugins/SendConnect.h"
#include "audio/sndplayer/SndPlayer1.h"

namespace zyl { namespace Audio {

using namespace qv::audio::core;

namespace {
// Size of the parameter arrays on the stack. InitEventParams is not told it, so an event sent from
// here may have at most 16 parameters.
constexpr uint32_t kMaxParams = 16;
// The looked-up descriptor, or the plug-in's own when its class was never registered.
PlugInDescRunTime* Desc(PlugInDescRunTime* handle, PlugIn* plugIn) { return handle ? handle : plugIn->mpPlugInDescRunTime; }
}  // namespace

// Must run before the calls that build parameters or take the lock, since they use mpSystem. A
// class not registered by now leaves a null handle, and Desc then falls back to the plug-in's own
// descriptor.
void AudiocoreUtility::Initialize(System* system)
{
    mpSystem = system;
    PlugInRegistry* r = system->GetPlugInRegistry();
    system->Lock();
    mSndPlayerHandle = r->GetPlugInHandle(MakeGuid("SnP1"));
    mSendHandle = r->GetPlugInHandle(MakeGuid("Sen0"));
    mSubmixHandle = r->GetPlugInHandle(MakeGuid("Sub0"));
    mHwPlayerHandle = r->GetPlugInHandle(MakeGuid("HPl0"));
    system->Unlock();
}

// The parameters work both ways: the plug-in writes its results into the same array, where the
// callers read them after the event. With lock false nothing is locked here, and exclusion is up
// to the caller.
void AudiocoreUtility::Event(PlugIn* plugIn, int32_t event, void* params, bool lock)
{
    if (lock) mpSystem->Lock();
    plugIn->Event1(event, static_cast<Param*>(params));
    if (lock) mpSystem->Unlock();
}

float AudiocoreUtility::SndPlayer1Play(PlugIn* player, const SndPlayer1PlayParams& in, bool lock)
{
    Param p[kMaxParams];
    InitEventParams(mpSystem, Desc(mSndPlayerHandle, player), SndPlayer1::EVENT_PLAY1, p);
    // A double is stored without a tag, while the pointer, string, GUID and float values go in
    // with one.
    p[SndPlayer1::PLAY1PARAM_STARTTIME].mDouble = in.startTime;
    p[SndPlayer1::PLAY1PARAM_STREAMFILEOFFSET].mDouble = in.streamFileOffset;
    // Only the pointer to the path is stored here, not its characters.
    p[SndPlayer1::PLAY1PARAM_STREAMFILEPATH].mSafePString = {Param::TAG_PSTRING, in.streamFilePath};
    p[SndPlayer1::PLAY1PARAM_RAMDATA].mSafePointer = {Param::TAG_POINTER, const_cast<void*>(in.pRamData)};
    p[SndPlayer1::PLAY1PARAM_STREAMPOOLGUID].mSafeGuid = {Param::TAG_GUID, in.streamGuid};
    p[SndPlayer1::PLAY1PARAM_EXPELMODE].SetFloat(in.expelMode);
    Event(player, SndPlayer1::EVENT_PLAY1, p, lock);
    // The player's answer is read from the local array, so the lock need not be held any more.
    // This float is the handle that the start-time change and the request queries take.
    return p[SndPlayer1::PLAY1PARAM_REQUESTHANDLE].mSafeFloat.value;
}

// Changes one request, named by the handle SndPlayer1Play returned; the new start time replaces
// the default in the event's parameters.
void AudiocoreUtility::SndPlayer1ModifyStartTime(PlugIn* player, float requestHandle, double startTime, bool lock)
{
    Param p[kMaxParams];
    InitEventParams(mpSystem, Desc(mSndPlayerHandle, player), SndPlayer1::EVENT_MODIFYSTARTTIME, p);
    p[SndPlayer1::MODIFYSTARTTIMEPARAM_STARTTIME].mDouble = startTime;
    p[SndPlayer1::MODIFYSTARTTIMEPARAM_REQUESTHANDLE].SetFloat(requestHandle);
    Event(player, SndPlayer1::EVENT_MODIFYSTARTTIME, p, lock);
}

// Both queries share this path: the handle goes in at index handleAt, and the answer is read from
// the same array at answerAt. The two indices belong to the given event's own parameter list, so
// they must be changed together with it.
bool AudiocoreUtility::SndPlayer1Query(PlugIn* player, int32_t event, float requestHandle, int32_t handleAt,
                                       int32_t answerAt, bool lock)
{
    Param p[kMaxParams];
    InitEventParams(mpSystem, Desc(mSndPlayerHandle, player), event, p);
    p[handleAt].SetFloat(requestHandle);
    Event(player, event, p, lock);
    // Any other value counts as no: 0.0 gives false, and so would 0.5.
    return p[answerAt].mSafeFloat.value == 1.0f;
}

bool AudiocoreUtility::SndPlayer1IsRequestDone(PlugIn* player, float requestHandle, bool lock)
{
    return SndPlayer1Query(player, SndPlayer1::EVENT_ISREQUESTDONE, requestHandle,
                           SndPlayer1::ISREQUESTDONEPARAM_REQUESTHANDLE, SndPlayer1::ISREQUESTDONEPARAM_ISREQUESTDONE, lock);
}

bool AudiocoreUtility::SndPlayer1IsRequestBuffered(PlugIn* player, float requestHandle, bool lock)
{
    return SndPlayer1Query(player, SndPlayer1::EVENT_GETREQUESTBUFFERED, requestHandle,
                           SndPlayer1::GETREQUESTBUFFEREDPARAM_REQUESTHANDLE,
                           SndPlayer1::GETREQUESTBUFFEREDPARAM_ISFULLYBUFFERED, lock);
}

// Uses neither mpSystem nor the stored handles; the lock choice is handed on to
// ConnectSendToSubMix.
void AudiocoreUtility::SendConnectByPointer(PlugIn* send, PlugIn* subMix, bool lock)
{
    ConnectSendToSubMix(send, subMix, lock);
}

float AudiocoreUtility::HwPlayerPlay(PlugIn* player, const void* sample, bool lock)
{
    Param p[kMaxParams];
    InitEventParams(mpSystem, Desc(mHwPlayerHandle, player), HwPlayer::EVENT_PLAY, p);
    p[HwPlayer::PLAYPARAM_RAMDATA].mSafePointer = {Param::TAG_POINTER, const_cast<void*>(sample)};
    // The expel mode is fixed at 1.0, the value SndPlayer1PlayParams starts with; here the caller
    // cannot change it.
    p[HwPlayer::PLAYPARAM_EXPELMODE].SetFloat(1.0f);
    Event(player, HwPlayer::EVENT_PLAY, p, lock);
    return p[HwPlayer::PLAYPARAM_REQUESTHANDLE].mSafeFloat.value;
}

// Stop takes no parameters, so no array is built and no descriptor is needed.
void AudiocoreUtility::HwPlayerStop(PlugIn* player, bool lock)
{
    Event(player, HwPlayer::EVENT_STOP, nullptr, lock);
}

}}  // namespace zyl::Audio
