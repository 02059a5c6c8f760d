/*
 * Runs the console's end of a link to a tool server, through which registered plug-ins exchange
 * messages with their counterparts there. MoskCore drives it: NotifyUpdate has MoskCom read the
 * network, and a message comes back through NotifyReceiveMsg to the plug-in whose id it bears.
 * Outgoing data is sent directly or gathered in MoskMsgCache, which is emptied once the server has
 * said it is ready. The admin plug-in handles the handshake and the heartbeat, while UpdateUntil
 * polls for the answers. Initialize must come before the rest, and plug-ins can be registered only
 * while the session id is -1.
 */
#include "devlink/link/MoskCore.h"

#include <cstdio>
#include <cstring>

#include "devlink/link/LinkClock.h"
#include "host/os/OSReport.h"
#include "host/os/OSTime.h"

namespace Mosk {

// ---- Util ----------------------------------------------------------------------

unsigned int Util::GetMsPerTick() { return 1; }

unsigned int Util::GetClockFrequency() { return OS_TIMER_CLOCK / 1000; }

// A host clock, when one is set, replaces the link's own, so every time limit here follows it.
unsigned int Util::GetCurrentSystemTime()
{
    if (sHostClock != nullptr) return sHostClock();
    return LinkMilliseconds();
}

// Moves the mark to now on each call, so successive calls add up without gaps: mark 1000 and now
// 1016 give 16 and a mark of 1016. A clock that wrapped or was set back counts as 0 for that one
// call.
unsigned int Util::GetTimeElapsed(unsigned int& mark)
{
    const unsigned int now = GetCurrentSystemTime();
    const unsigned int elapsed = now < mark ? 0 : now - mark;
    mark = now;
    return elapsed;
}

namespace {
unsigned int sSessionMark = Util::GetCurrentSystemTime();
unsigned int sSessionTotal = 0;
}  // namespace

// Adds the time since the last call to a running total. NotifyUpdate calls it even when offline,
// so a clock wrap costs the total one short interval at most while updates run.
unsigned int Util::GetSessionTime()
{
    sSessionTotal += GetTimeElapsed(sSessionMark);
    return sSessionTotal;
}

// The seed lets hashes be chained, as SetupPlugin does. With seed 0, "A" gives 65 in the first
// loop and 65 more in the second, so 130; an empty text gives just the multiplied seed.
unsigned int Util::CalculateHash(const char* text, unsigned int seed)
{
    unsigned int h = seed * 16777619u;
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
    // The shift runs through 8, 16, 24 and 0 bits, so the same letters in another order mix
    // differently.
    for (unsigned int i = 1; bytes[i - 1] != 0; ++i) h += bytes[i - 1] ^ (h << (8 * (i % 4)));
    for (const unsigned char* b = bytes; *b != 0; ++b) h += *b;
    return h;
}

void Util::EndianSwitch(void* bytes, unsigned int size)
{
    // Sizes that are not a power of two are left untouched; size 1 passes but has nothing to swap.
    if (size == 0 || (size & (size - 1)) != 0) return;
    unsigned char* b = static_cast<unsigned char*>(bytes);
    for (unsigned int i = 0; i < size / 2; ++i) {
        const unsigned char t = b[i];
        b[i] = b[size - 1 - i];
        b[size - 1 - i] = t;
    }
}

// ---- Plugin --------------------------------------------------------------------

void Plugin::ParseVersion(const char* version, char (&major)[32], char (&minor)[32], char (&patch)[32])
{
    char* parts[3] = {major, minor, patch};
    int part = 0, length = 0;
    major[0] = minor[0] = patch[0] = 0;
    for (const char* c = version; c != nullptr && *c != 0; ++c) {
        if (*c == '.' && part < 2) {
            ++part;
            length = 0;
            continue;
        }
        if (length < 31) {
            parts[part][length++] = *c;
            parts[part][length] = 0;
        }
    }
}

void Plugin::SetupPlugin(MoskCore* core, MoskPluginCom* com)
{
    mCore = core;
    mCom = com;
    char major[32], minor[32], patch[32];
    ParseVersion(GetVersion(), major, minor, patch);
    // The id chains the name, the major and the minor number. The patch is left out, so versions
    // 2.0.0 and 2.0.1 of one plug-in share an id and both sides can differ in patch level.
    unsigned int id = Util::CalculateHash(GetName(), 0);
    id = Util::CalculateHash(major, id);
    id = Util::CalculateHash(minor, id);
    mConsolePluginId = id;
    // The server's counterpart has its own id, derived from the console id. Outgoing messages
    // carry this one, incoming ones are looked up by the console id.
    mServerPluginId = Util::CalculateHash("SER", id);
}

// ---- Message cache -------------------------------------------------------------

void MoskMsgCache::Initialize(void* memory, int size, int segmentSize)
{
    mCacheWriteBuff = static_cast<char*>(memory);
    mCacheBuffSize = size;
    mMaxSendSize = segmentSize;
    // A segment must be larger than the packet header to hold data; otherwise there are no
    // segments and Cache reports every message as lost.
    mNumberCacheSegments = segmentSize > kPacketHeaderSize ? size / segmentSize : 0;
    mUsedCacheSegment = 1;
    mNumBytesCached = 0;
    mLostData = false;
    for (int i = 0; i < mNumberCacheSegments; ++i) SetSegmentCount(i, 0);
    mInitialized = true;
}

// The byte count lives in the first four bytes of the segment itself, inside the space kept for
// the packet header. It is copied with memcpy because a segment need not be aligned for an int.
int MoskMsgCache::SegmentCount(int i) const
{
    int count;
    std::memcpy(&count, Segment(i), 4);
    return count;
}

void MoskMsgCache::SetSegmentCount(int i, int count) { std::memcpy(Segment(i), &count, 4); }

bool MoskMsgCache::Cache(MoskMsgWriter* writer)
{
    MoskLock cacheLock(mWriterMutex);
    // MoskCom::Send already holds this writer's lock when it calls in, so the mutex has to admit
    // the same thread twice.
    MoskLock writerLock(writer->mWriterMutex);
    const int bytes = writer->WriteBufferConsumed();
    // A loss stays reported in the next console information, but later data
    // that fits is still cached: one loss must not silence the link for good.
    if (bytes == 0) return true;
    if (mNumberCacheSegments == 0) {
        mLostData = true;
        return false;
    }
    const int capacity = mMaxSendSize - kPacketHeaderSize;
    // Data no segment can hold is lost (a segment's first 12 bytes are the packet header's).
    if (bytes > capacity) {
        mLostData = true;
        return false;
    }
    int current = mUsedCacheSegment - 1;
    // Data that would exactly fill the segment also moves on to the next: with a capacity of 100
    // and 60 used, 39 bytes still go in but 40 open a new segment.
    if (bytes >= capacity - SegmentCount(current)) {
        if (mUsedCacheSegment >= mNumberCacheSegments) {
            mLostData = true;
            return false;
        }
        current = mUsedCacheSegment++;
        SetSegmentCount(current, 0);
    }
    const int used = SegmentCount(current);
    std::memcpy(Segment(current) + kPacketHeaderSize + used, writer->GetDataWriteBuffer(), static_cast<size_t>(bytes));
    SetSegmentCount(current, used + bytes);
    mNumBytesCached += bytes;
    return true;
}

// Sends each filled segment as one packet. Being offline is no failure: the data stays cached and
// the result is true.
bool MoskMsgCache::Send(MoskCom* com)
{
    MoskLock lock(mWriterMutex);
    if (!com->IsConnected()) return true;
    bool all = true;
    for (int i = 0; i < mUsedCacheSegment; ++i) {
        const int count = SegmentCount(i);
        if (count == 0) continue;
        mCacheWriter.InitWriter(Segment(i), mMaxSendSize, mMaxSendSize);
        // The data already lies behind the header space, so the writer only needs to be told its
        // length.
        mCacheWriter.mBufferFilledLength = count;
        if (com->Send(&mCacheWriter, MoskCom::kDirect)) SetSegmentCount(i, 0);
        else all = false;
    }
    // Filling starts again at the first segment only when all have gone out; otherwise new data
    // goes on behind what is still waiting.
    if (all) mUsedCacheSegment = 1;
    return all;
}

// ---- Communication layer -------------------------------------------------------

void MoskCom::Initialize(INetworkEvents* events, void* readBuffer, int readSize, void* sendBuffer, int sendSize,
                         int maxSafeMessage, void* cacheBuffer, int cacheSize, int cacheSegmentSize)
{
    mEventNotification = events;
    mMaxTimeWithNoReceive = kMaxTimeWithNoReceiveMs;
    mTimeSinceLastDataReceived = 0;
    mDataReceivedAtTime = 0;
    mDataReceiveTimerInitialized = false;
    InitWriter(sendBuffer, sendSize, maxSafeMessage);
    InitReader(readBuffer, readSize, 0);
    mMsgCache.Initialize(cacheBuffer, cacheSize, cacheSegmentSize);
    // Needs Network::mInstance to be set beforehand. Without a working network the layer stays
    // down and Connect refuses.
    mComLayerUp = Network::mInstance != nullptr && Network::mInstance->Initialize();
    mOkToSendBufferedData = false;
    MoskMsgWriter::mInitialized = true;
    MoskMsgReader::mInitialized = true;
    mInitialized = true;
    SetConnectionStatus(false);
}

void MoskCom::SetConnectionStatus(bool connected)
{
    MoskLock lock(mConnectionStatusMutex);
    // The plug-ins are told of changes only, so a repeated status gives no second event. They are
    // called with the status lock held, and may themselves ask IsConnected on this thread.
    if (mComConnected == connected) return;
    mComConnected = connected;
    if (mEventNotification == nullptr) return;
    if (connected) mEventNotification->NotifyConnect();
    else mEventNotification->NotifyDisconnect();
}

bool MoskCom::IsConnected()
{
    MoskLock lock(mConnectionStatusMutex);
    return mComConnected;
}

bool MoskCom::Connect(const char* address, int port)
{
    if (!mComLayerUp) return false;
    Disconnect();
    const bool connected = Network::mInstance->Connect(address, port);
    if (connected) {
        MoskMsgReader::LoadData(0);  // nothing of an earlier connection is read
        mDataReceiveTimerInitialized = false;
        mTimeSinceLastDataReceived = 0;
    }
    SetConnectionStatus(connected);
    // A plug-in's connect handler may have dropped the link again, so the status is asked anew.
    // The timer starts after the handlers, which keeps their running time out of the silence
    // limit.
    if (connected && IsConnected()) {
        mDataReceivedAtTime = Util::GetCurrentSystemTime();
        mDataReceiveTimerInitialized = true;
        mTimeSinceLastDataReceived = 0;
    }
    return connected;
}

bool MoskCom::Disconnect()
{
    if (!IsConnected()) return true;
    // The status changes before the network closes, so a Disconnect called from a disconnect
    // handler finds nothing to do and returns true instead of recursing.
    SetConnectionStatus(false);
    return Network::mInstance->Disconnect();
}

// Cached mode empties the writer whether or not the cache took the data, and returns false if it
// was lost or could not be sent on. Direct mode empties the writer only on success; a failed send
// ends the connection. An empty writer counts as sent.
bool MoskCom::Send(MoskMsgWriter* writer, int mode)
{
    MoskLock writerLock(writer->mWriterMutex);
    MoskLock sendLock(mSendMutex);
    if (writer->WriteBufferConsumed() == 0) return true;
    if (mode == kCached) {
        // Data the cache cannot take is dropped (and reported as lost), so
        // that it does not block the messages after it.
        const bool cached = mMsgCache.Cache(writer);
        writer->ResetWriteBuffer();
        // Until the handshake has set this flag, cached data just waits. Afterwards each cached
        // send also empties the cache, which calls back into this method in direct mode.
        const bool sent = mOkToSendBufferedData ? mMsgCache.Send(this) : true;
        return cached && sent;
    }
    if (!IsConnected()) return false;
    if (Network::mInstance->Send(writer)) {
        writer->ResetWriteBuffer();
        return true;
    }
    Disconnect();
    return false;
}

void MoskCom::Update()
{
    MoskLock lock(mUpdateMutex);
    Read();
    // Both conditions are checked again after each message, because its handler may have
    // disconnected or, through UpdateUntil, run this method again.
    while (IsConnected() && Reader()->HasUnprocessedMsg()) {
        mEventNotification->NotifyReceiveMsg(Reader());
        if (Reader()->IsDamaged()) {
            OSReport("[Mosk] Malformed message from the server: disconnecting\n");
            // After a malformed message the start of the next one cannot be found, so all the
            // remaining input is dropped.
            MoskMsgReader::LoadData(0);
            Disconnect();
        }
    }
}

bool MoskCom::Read()
{
    if (!IsConnected()) return false;
    const bool ok = Network::mInstance->Recv(Reader());
    if (!ok) {
        MoskMsgReader::LoadData(0);
        Disconnect();
    }
    CheckReceiveTimeOut();
    return ok;
}

// Adds up the time without input and disconnects once it exceeds the limit. Any waiting message
// sets the sum back to 0.
void MoskCom::CheckReceiveTimeOut()
{
    if (!mDataReceiveTimerInitialized) {
        mDataReceivedAtTime = Util::GetCurrentSystemTime();
        mDataReceiveTimerInitialized = true;
    }
    if (Reader()->HasUnprocessedMsg()) {
        mTimeSinceLastDataReceived = 0;
        mDataReceivedAtTime = Util::GetCurrentSystemTime();
        return;
    }
    mTimeSinceLastDataReceived += Util::GetTimeElapsed(mDataReceivedAtTime);
    if (mTimeSinceLastDataReceived > mMaxTimeWithNoReceive && IsConnected()) {
        OSReport("[Mosk] Nothing received for %u ms: disconnecting\n", mTimeSinceLastDataReceived);
        Disconnect();
    }
}

// The address is asked for once and kept; callers get an empty string rather than null.
const char* MoskCom::GetMacAddress()
{
    if (mMacAddress == nullptr && Network::mInstance != nullptr) mMacAddress = Network::mInstance->GetMac();
    return mMacAddress != nullptr ? mMacAddress : "";
}

bool MoskPluginCom::NewMsg(Plugin* plugin, int commandId)
{
    // A plug-in the server has not enabled gets false and no message is begun, so callers must
    // write and end a message only after true.
    if (!plugin->mServerEnabled) return false;
    MoskMsgWriter::NewMsg(static_cast<int>(plugin->mServerPluginId), commandId);
    return true;
}

// ---- Administrative plug-in ----------------------------------------------------

namespace {
bool PluginAnswered(MoskCore&, Plugin* plugin) { return plugin->mHasRequestedServerEnable; }
bool InitAnswered(MoskCore& core, Plugin*) { return core.Admin().mInitComplete; }
bool AllAnswered(MoskCore& core, Plugin*) { return core.AllPluginsRequestedServerEnable(); }
}  // namespace

void MoskCoreAdminPlugin::EnableServerPluginAsync(Plugin* plugin)
{
    if (!mCom->IsConnected()) return;
    // Calls the writer's own NewMsg, since the one that checks mServerEnabled would refuse: this
    // request goes out before the server has enabled anything.
    mCom->MoskMsgWriter::NewMsg(static_cast<int>(mServerPluginId), 0);
    mCom->PutUInt32(plugin->mConsolePluginId);
    mCom->PutUInt32(plugin->mServerPluginId);
    mCom->PutString(plugin->GetVersion());
    mCom->PutString(plugin->GetName());
    mCom->PutUInt16(static_cast<unsigned short>(plugin->GetPluginRequirement()));
    mCom->EndMsg();
}

// Offline it does nothing, and Connect later announces every registered plug-in. Online it returns
// after the answer, or when the link is lost.
void MoskCoreAdminPlugin::EnableServerPluginSync(Plugin* plugin)
{
    if (!mCom->IsConnected()) return;
    EnableServerPluginAsync(plugin);
    mCom->Send();
    mCore->UpdateUntil(PluginAnswered, plugin);
}

void MoskCoreAdminPlugin::InitComplete()
{
    if (!mCom->IsConnected()) return;
    mCom->MoskMsgWriter::NewMsg(static_cast<int>(mServerPluginId), 2);
    mCom->EndMsg();
    mCom->Send();
}

void MoskCoreAdminPlugin::SendConsoleInitInfo()
{
    if (!mCom->IsConnected()) return;
    char memory[1024];
    // A writer of its own on the stack, sent directly: this message must not wait in the cache,
    // which is held back until the server has answered it.
    MoskMsgWriter info;
    info.InitWriter(memory, sizeof(memory), sizeof(memory));
    info.NewMsg(static_cast<int>(mServerPluginId), 1);
    info.PutString(MoskCore::CORE_VERSION);
    info.PutInt32(1);
    info.PutString(mCom->GetMacAddress());
    info.PutInt32(Util::GetPlatformID());
    info.PutString(Network::mInstance->GetLocalIpAddress());
    info.PutString("");
    info.PutString(mBuildInfo.titleName);
    info.PutString(mBuildInfo.note);
    info.PutString(mBuildInfo.date);
    info.PutString(mBuildInfo.time);
    info.PutString(mBuildInfo.builtBy);
    info.PutInt32(mBuildInfo.changeList);
    info.PutInt32(mBuildInfo.meidaType);
    info.PutInt32(mBuildInfo.userType);
    info.PutInt32(mBuildInfo.buildType);
    info.PutInt32(mBuildInfo.region);
    info.PutInt32(mBuildInfo.releaseIteration);
    info.PutInt32(mSessionID);
    info.PutInt32(++mConnectionID);
    // The flag is true as long as the cache has lost nothing.
    info.PutBool(!mCom->mMsgCache.HasLostData());
    info.EndMsg();
    mCom->Send(&info, MoskCom::kDirect);
    mCore->UpdateUntil(InitAnswered, this);
    // The wait also ends on an answer of "not ready", and the plug-ins are then disabled and the
    // link closed.
    if (mCom->IsConnected() && !mServerReady) mCore->NotifyDisable();
    mCom->mOkToSendBufferedData = mServerReady;
    // Both are cleared so that the next handshake waits for a fresh answer instead of accepting
    // this one.
    mServerReady = false;
    mInitComplete = false;
}

void MoskCoreAdminPlugin::OnDisconnect() { mCom->mOkToSendBufferedData = false; }

void MoskCoreAdminPlugin::OnServerEnable()
{
    mHeartIntervalStart = Util::GetCurrentSystemTime();
    mHeartIntervalDifference = 0;
}

void MoskCoreAdminPlugin::OnUpdate()
{
    mHeartIntervalDifference += Util::GetTimeElapsed(mHeartIntervalStart);
    // At a rate of 1000, updates every 300 ms beat on the fourth, at 1200; the extra 200 are
    // dropped, so beats come no closer than the rate.
    if (mHeartIntervalDifference <= mHeartBeatRate) return;
    mHeartIntervalDifference = 0;
    if (mCom->NewMsg(this, 3)) mCom->EndMsg();
    mCom->Send();
}

void MoskCoreAdminPlugin::OnMessage(int commandId, int, MoskMsgReader* reader)
{
    switch (commandId) {
    case 0: {
        const unsigned int id = static_cast<unsigned int>(reader->GetInt32());
        const bool enabled = reader->GetBool();
        if (reader->IsDamaged()) return;
        Plugin* plugin = mCore->GetPluginByConsolePluginId(id);
        if (plugin == nullptr) return;
        if (enabled) {
            // Set before the callback, so that the plug-in can already send from OnServerEnable.
            plugin->mServerEnabled = true;
            plugin->OnServerEnable();
        } else {
            plugin->mServerEnabled = false;
            plugin->mHasRequestedServerEnable = false;
            plugin->OnServerDisable();
        }
        // Here the flag means "answered", for a refusal as well as a consent; without it a refused
        // plug-in would keep PluginAnswered and AllAnswered waiting until the time limit.
        plugin->mHasRequestedServerEnable = true;
        break;
    }
    case 1:
        mServerReady = reader->GetBool();
        mHeartBeatRate = static_cast<unsigned int>(reader->GetInt32());
        mSessionID = reader->GetInt32();
        // A damaged answer does not count, so the handshake is not taken as complete.
        mInitComplete = !reader->IsDamaged();
        break;
    case 3:
        reader->GetString();
        if (!reader->IsDamaged()) mCore->NotifyDisable();
        break;
    case 4: {
        char address[64];
        // The address is copied, up to 63 characters, before the reconnect below empties the
        // reader.
        std::snprintf(address, sizeof(address), "%s", reader->GetString());
        const int port = reader->GetInt32();
        if (reader->IsDamaged()) return;
        // Connect refuses while a connection is up, so the old one has to go first.
        mCore->Disconnect();
        mCore->Connect(address, port);
        break;
    }
    default:
        break;
    }
}

// ---- Core ----------------------------------------------------------------------

MoskCore::MoskCore(INetwork* network, void* readBuffer, int readSize, void* sendBuffer, int sendSize, int maxSafeMessage,
                   void* cacheBuffer, int cacheSize, int cacheSegmentSize, const BuildInfo& info)
{
    Initialize(network, readBuffer, readSize, sendBuffer, sendSize, maxSafeMessage, cacheBuffer, cacheSize,
               cacheSegmentSize, info);
}

void MoskCore::Initialize(INetwork* network, void* readBuffer, int readSize, void* sendBuffer, int sendSize,
                          int maxSafeMessage, void* cacheBuffer, int cacheSize, int cacheSegmentSize,
                          const BuildInfo& info)
{
    if (mInitialized) return;
    // Must precede the communication layer's Initialize, which starts the network through this
    // pointer.
    Network::mInstance = network;
    mMoskCom.Initialize(this, readBuffer, readSize, sendBuffer, sendSize, maxSafeMessage, cacheBuffer, cacheSize,
                        cacheSegmentSize);
    mAdminPlugin.Initialize(info);
    RegisterPlugin(&mAdminPlugin);
    mInitialized = true;
}

template <typename Visit>
void MoskCore::ForEachPlugin(Visit visit)
{
    for (Plugin* plugin : mPlugins) {
        // RegisterPlugin fills the slots from the front, so the first empty one ends the list.
        if (plugin == nullptr) return;
        visit(plugin);
    }
}

bool MoskCore::RegisterPlugin(Plugin* plugin)
{
    MoskLock lock(mMutex);
    // Once a session id has been given, the set of plug-ins is fixed.
    if (GetSessionID() != -1) return false;
    for (Plugin*& slot : mPlugins) {
        if (slot != nullptr) continue;
        // The slot is filled and the ids are set before the request goes out, because the answer
        // is matched by looking up the console id in this list.
        slot = plugin;
        plugin->SetupPlugin(this, &mMoskCom);
        mAdminPlugin.EnableServerPluginSync(plugin);
        return true;
    }
    return false;
}

Plugin* MoskCore::GetPluginByConsolePluginId(unsigned int id)
{
    for (Plugin* plugin : mPlugins)
        if (plugin != nullptr && plugin->mConsolePluginId == id) return plugin;
    return nullptr;
}

bool MoskCore::AllPluginsRequestedServerEnable()
{
    bool all = true;
    ForEachPlugin([&](Plugin* plugin) { all = all && plugin->mHasRequestedServerEnable; });
    return all;
}

// Keeps handling messages until the condition holds, the link drops or the time limit passes. It
// returns nothing, so a caller that needs to know which must check for itself.
void MoskCore::UpdateUntil(bool (*done)(MoskCore& core, Plugin* plugin), Plugin* plugin)
{
    unsigned int mark = Util::GetCurrentSystemTime();
    unsigned int waited = 0;
    while (IsConnected() && !done(*this, plugin)) {
        mMoskCom.Update();
        waited += Util::GetTimeElapsed(mark);
        if (waited > kHandshakeTimeLimitMs && IsConnected()) {
            OSReport("[Mosk] The server did not answer the handshake in time: disconnecting\n");
            NotifyDisable();
        }
    }
}

bool MoskCore::Connect(const char* address, int port)
{
    if (GetSessionID() != -1 || IsConnected()) return false;
    if (!mMoskCom.Connect(address, port)) return false;
    std::snprintf(mLastIp, sizeof(mLastIp), "%s", address);
    mLastPort = port;
    // Clears the answers of an earlier connection; otherwise AllAnswered could hold at once,
    // before the server has replied.
    DisableAllPlugins();
    ForEachPlugin([&](Plugin* plugin) { mAdminPlugin.EnableServerPluginAsync(plugin); });
    mAdminPlugin.InitComplete();
    UpdateUntil(AllAnswered, nullptr);
    // True says that the network connection was made; a handshake that ran out of time has closed
    // it again by now.
    return true;
}

void MoskCore::NotifyConnect()
{
    ForEachPlugin([](Plugin* plugin) { plugin->OnConnect(); });
}

void MoskCore::NotifyDisconnect()
{
    ForEachPlugin([](Plugin* plugin) { plugin->OnDisconnect(); });
}

void MoskCore::NotifyReboot()
{
    ForEachPlugin([](Plugin* plugin) { plugin->OnReboot(); });
}

void MoskCore::NotifyPostCrash()
{
    ForEachPlugin([](Plugin* plugin) { plugin->OnPostCrash(); });
}

void MoskCore::NotifyUpdate()
{
    Util::GetSessionTime();
    if (!IsConnected()) return;
    // Messages are handled first, so OnUpdate sees this update's input. It still runs if the link
    // was lost while reading.
    mMoskCom.Update();
    ForEachPlugin([](Plugin* plugin) { plugin->OnUpdate(); });
}

bool MoskCore::NotifyFlush()
{
    if (!IsConnected()) return false;
    // The plug-ins write their remaining data first, so that the send below includes it.
    ForEachPlugin([](Plugin* plugin) { plugin->OnFlush(); });
    return mMoskCom.Send();
}

void MoskCore::NotifyDisable()
{
    Disconnect();
    DisableAllPlugins();
}

void MoskCore::DisableAllPlugins()
{
    ForEachPlugin([](Plugin* plugin) {
        plugin->mServerEnabled = false;
        plugin->mHasRequestedServerEnable = false;
        // Called for every plug-in, enabled or not, and with the flag already cleared, so NewMsg
        // refuses inside it.
        plugin->OnServerDisable();
    });
}

void MoskCore::NotifyReceiveMsg(MoskMsgReader* reader)
{
    const HeaderInfo header = reader->GetHeader();
    // The damage is left for MoskCom::Update, which checks the reader on return and disconnects.
    if (reader->IsDamaged()) return;
    if (Plugin* plugin = GetPluginByConsolePluginId(static_cast<unsigned int>(header.pluginId)))
        plugin->OnMessage(header.commandId, header.length, reader);
    // Drops whatever the plug-in left unread, or the whole message when no plug-in has the id, so
    // that the next header is read from the right place.
    reader->DiscardMsg();
}

void MoskCore::NotifyCrash()
{
    sIsCrashed = true;
    ForEachPlugin([](Plugin* plugin) { plugin->OnCrash(); });
    // What OnCrash wrote is handed over before any OnFlush runs; NotifyFlush then sends what the
    // flush adds, and OnPostCrash comes after the link is closed.
    mMoskCom.Send();
    NotifyFlush();
    if (IsConnected()) Disconnect();
    NotifyPostCrash();
}

}  // namespace Mosk
