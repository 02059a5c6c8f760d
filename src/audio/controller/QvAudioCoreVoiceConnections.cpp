// The connection manager: senders (Send, Route) and receivers meet by
// connector name within their locality; the plug-ins are joined by events.
#include <cstddef>
#include <cstring>

#include "audio/controller/QvAudioCoreVoice.h"
#include "audio/core/Guid.h"
#include "audio/core/Param.h"
#include "audio/core/PlugIn.h"
#include "audio/core/System.h"

namespace qv { namespace audio { namespace controller {

namespace {
// Joins sending plug-ins to the receivers they name by handing each sender a pointer to its
// target. Registering either side puts its connector on the list for its locality and searches the
// opposite list, so the two sides may arrive in either order. A match goes to Connect, which works
// out the target pointer and delivers it to the sending plug-in as an event. Sends of locality 2
// bypass the lists and pass their target's name to the plug-in instead.
const uint32_t kSend = core::MakeGuid("Sen0");
const uint32_t kRoute = core::MakeGuid("Rou0");
const uint32_t kSubMix = core::MakeGuid("Sub0");
const uint32_t kCompressor1 = core::MakeGuid("Co10");
const uint32_t kLimiter1 = core::MakeGuid("Li10");

QvAudioCoreVoiceSubMixConnector* ConnectorOf(core::ListDNode* node)
{
    // The lists hold the address of the embedded link, so stepping back by its offset gives the
    // connector. With link at offset 16, a node at 0x1010 belongs to the connector at 0x1000.
    return reinterpret_cast<QvAudioCoreVoiceSubMixConnector*>(reinterpret_cast<char*>(node) -
                                                              offsetof(QvAudioCoreVoiceSubMixConnector, link));
}

// Equal names are not enough: both connectors must also carry the same pPatch, so equal names
// under different patch pointers stay apart.
bool Matches(const QvAudioCoreVoiceSubMixConnector& a, const QvAudioCoreVoiceSubMixConnector& b)
{
    return a.pPatch == b.pPatch && std::strncmp(a.pBinary->name, b.pBinary->name, kNameLength) == 0;
}

core::System* SystemOf(const QvAudioCoreVoiceSubMixConnector& c) { return c.pQvAudioCoreVoice->mpQvacSystem; }

void SetPointer(core::Param& p, void* value) { p.mSafePointer = {core::Param::TAG_POINTER, value}; }
}  // namespace

core::PlugIn* QvAudioCoreVoiceConnectionManager::GetPlugIn(const QvAudioCoreVoiceSubMixConnector& connector)
{
    return connector.pQvAudioCoreVoice->mpPlugInPtrs[connector.pBinary->plugInIndex];
}

uint32_t QvAudioCoreVoiceConnectionManager::GetPlugInGuid(const QvAudioCoreVoiceSubMixConnector& connector)
{
    return GetPlugIn(connector)->mpPlugInDescRunTime->guid;
}

// Whatever is not a send or a route is filed as a receiver, so a new kind of sender must be added
// here and in UnregisterConnector alike.
void QvAudioCoreVoiceConnectionManager::RegisterConnector(QvAudioCoreVoiceSubMixConnector& connector)
{
    const uint32_t guid = GetPlugInGuid(connector);
    if (guid == kSend || guid == kRoute) RegisterSendConnection(connector);
    else RegisterReceiveConnection(connector);
}

void QvAudioCoreVoiceConnectionManager::RegisterSendConnection(QvAudioCoreVoiceSubMixConnector& sender)
{
    const uint8_t locality = sender.pBinary->locality;
    // Must come before the Push, because UnregisterConnector takes nothing off a list for this
    // locality.
    if (locality == 2) return ConnectExternal(sender);
    mSends[locality].Push(&sender.link);
    for (core::ListDNode* n = mReceives[locality].phead; n; n = n->pnext) {
        // A sender has one target, so the search stops at the first match.
        if (Matches(sender, *ConnectorOf(n))) return Connect(sender, *ConnectorOf(n));
    }
}

void QvAudioCoreVoiceConnectionManager::RegisterReceiveConnection(QvAudioCoreVoiceSubMixConnector& receiver)
{
    const uint8_t locality = receiver.pBinary->locality;
    mReceives[locality].Push(&receiver.link);
    // No early exit here: several senders may name the same receiver, and each that was registered
    // before it is connected now.
    for (core::ListDNode* n = mSends[locality].phead; n; n = n->pnext)
        if (Matches(*ConnectorOf(n), receiver)) Connect(*ConnectorOf(n), receiver);
}

// Works out the list again from the locality and the plug-in's guid, so the plug-in must still be
// in the voice's table when this runs.
void QvAudioCoreVoiceConnectionManager::UnregisterConnector(QvAudioCoreVoiceSubMixConnector& connector)
{
    const uint8_t locality = connector.pBinary->locality;
    if (locality == 2) return;  // an external send joined no list
    const uint32_t guid = GetPlugInGuid(connector);
    (guid == kSend || guid == kRoute ? mSends : mReceives)[locality].Remove(&connector.link);
}

void QvAudioCoreVoiceConnectionManager::ConnectExternal(QvAudioCoreVoiceSubMixConnector& sender) const
{
    if (GetPlugInGuid(sender) != kSend) return;  // a route has no target by name
    core::System* system = SystemOf(sender);
    system->Lock();
    core::Param p[1];
    p[0].mSafePString = {core::Param::TAG_PSTRING, sender.pBinary->name};
    GetPlugIn(sender)->Event1(1, p);
    system->Unlock();
}

void QvAudioCoreVoiceConnectionManager::Connect(QvAudioCoreVoiceSubMixConnector& sender,
                                                QvAudioCoreVoiceSubMixConnector& receiver)
{
    core::System* system = SystemOf(sender);
    // The lock spans both the side-chain query and the event that hands over its result.
    system->Lock();
    core::PlugIn* to = GetPlugIn(receiver);
    const uint32_t toGuid = GetPlugInGuid(receiver);
    void* sideChain = nullptr;
    // These two are fed through a side chain, not through the plug-in itself. Their event 0
    // returns its pointer in q[0], which is why q is set up from the descriptor first.
    if (toGuid == kCompressor1 || toGuid == kLimiter1) {
        core::Param q[4];
        core::InitEventParams(system, to->mpPlugInDescRunTime, 0, q);
        to->Event1(0, q);
        sideChain = q[0].mSafePointer.value;
    }
    core::Param p[4];
    core::PlugIn* from = GetPlugIn(sender);
    if (GetPlugInGuid(sender) == kSend) {
        if (toGuid == kSubMix) {
            SetPointer(p[0], to);
            from->Event1(0, p);
        } else {
            // For a receiver that is neither a sub mix, a compressor nor a limiter, sideChain is
            // still null and is sent as such.
            SetPointer(p[0], sideChain);
            from->Event1(2, p);
        }
    } else {
        // A route carries its channel choice along with the pointer. Its side-chain event is
        // number 1, where a send uses 2.
        SetPointer(p[0], toGuid == kSubMix ? static_cast<void*>(to) : sideChain);
        p[1].SetFloat(float(sender.pBinary->sourceChannel));
        p[2].SetFloat(float(sender.pBinary->targetChannel));
        p[3].SetFloat(float(sender.pBinary->numChannels));
        from->Event1(toGuid == kSubMix ? 0 : 1, p);
    }
    system->Unlock();
}

}}}  // namespace qv::audio::controller
