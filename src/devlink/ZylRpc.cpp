/*
 * Offers the game's remote procedures to the link's RPC plug-in in two sets, entered from
 * RegisterRpc. The automation set is synchronous: each handler reads its arguments from one list
 * and writes its answer to another before returning. The game set is asynchronous: a handler gets
 * a call id and a return writer id, usually forwards to ZylGameImplementation, and the answer goes
 * back through RpcReturn as a ZylReply, from which the writer registered with the procedure takes
 * one field. The two sets share the pointers in ZylIntegrationPackage, and without its plug-in
 * pointer replies are dropped. Some game procedures only log the call and send no reply.
 */
#include "devlink/ZylRpc.h"

#include <cstdio>
#include <cstring>

#include "ai/AICopManager.h"
#include "camera/Camera.h"
#include "camera/CameraMover.h"
#include "core/com/UCOM.h"
#include "core/math/bCoordSys.h"
#include "core/memory/XAllocator.h"
#include "database/UserProfile.h"
#include "devlink/GameState.h"
#include "devlink/MoskInterface.h"
#include "devlink/ZYLMoskPad.h"
#include "frontend/FrontendServices.h"
#include "frontend/localization/Languages.h"
#include "gameplay/GRaceParameters.h"
#include "gameplay/GRaceStatus.h"
#include "gameplay/RaceParameters.h"
#include "host/os/OSReport.h"
#include "main/GameFlowManager.h"
#include "main/Startup.h"
#include "platform/input/ActionQueue.h"
#include "render/View.h"
#include "sim/interfaces/ICopMgr.h"
#include "sim/interfaces/IHumanAI.h"
#include "sim/interfaces/IPlayer.h"
#include "sim/interfaces/IRigidBody.h"
#include "sim/interfaces/ISimable.h"
#include "sim/interfaces/IVehicle.h"
#include "world/WGrid.h"
#include "world/WGridMaker.h"

namespace Mosk {

// The characters are constant but the pointer is not, so other code can point it elsewhere or
// clear it. GetBuildName therefore tests it for null and for an empty text on each call.
const char* BuildIdentifierLabel = "12345";

namespace Integration {

namespace {
// Both Register functions pass this group name, so the automation and the game procedures appear
// under one group in the plug-in.
constexpr const char* kGroup = "ZYL";

// Reads the pointer anew on each call instead of keeping it, so a handler sees the present game
// implementation. It can be null, and the forwarding handlers test for that before use.
ZylGameImplementation* Game() { return ZylIntegrationPackage::mGameCommand; }
GameFlowState State() { return TheGameFlowManager.GetState(); }

// Fills both the bool and the integer with the same answer, so it comes out alike through
// AsyncBoolReturn or AsyncInt32Return: true gives b = true and i = 1.
void ReplyBool(unsigned int callId, unsigned int returnWriter, bool value)
{
    ZylReply reply;
    reply.b = value;
    reply.i = value ? 1 : 0;
    ZylRpcImplementation::RpcReturn(callId, returnWriter, reply);
}

// The camera of view 1's game camera mover; null outside a race's view.
Camera* GameCamera()
{
    // Each step may yield null and the next one passes it on, so callers have one pointer to test
    // instead of three.
    View* view = View::Get(View::PLAYER1);
    CameraMover* mover = view != nullptr ? view->GetGameCameraMover() : nullptr;
    return mover != nullptr ? mover->GetCamera() : nullptr;
}

// Null when there is no local player, and otherwise whatever the player's GetSimable gives.
// Callers test the result before asking it for another interface.
ISimable* FirstPlayerSimable()
{
    IPlayer* player = IPlayer::First(PLAYER_LOCAL);
    return player != nullptr ? player->GetSimable() : nullptr;
}

// The enum value is used directly as the index, so the names must stay in the order of eLanguages.
const char* LanguageName(eLanguages language)
{
    static const char* const kNames[] = {"English", "English (Europe)", "French", "French (Europe)", "German",
                                         "Italian", "Spanish", "Dutch", "Japanese"};
    // The cast to unsigned lets one comparison cover both ends. With nine names, 8 gives
    // "Japanese" and 9 gives "Unknown", and a negative value becomes a huge index that gives
    // "Unknown" too.
    const unsigned int i = static_cast<unsigned int>(language);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Unknown";
}
}  // namespace

// ---- Automation procedures ----------------------------------------------------------

void ZylAutoRpcImplementation::Register(RPCPlugin* rpc)
{
    // One row of the table. The four texts have the same type, so the compiler cannot notice two
    // that are swapped; keep them in the order name, arguments, returns, description. There is no
    // writer here because a synchronous handler puts its own results.
    struct Entry {
        const char *name, *arguments, *returns, *description;
        SyncRpcHandler handler;
    };
    static const Entry kEntries[] = {
        {"GetCarName", "void", "String carName", "Gets the name of the current car", GetCarName},
        {"AwardCash", "Int32 cash", "bool success", "Awards the user an integer amount of cash", AwardCash},
        {"GetCursorName", "void", "String name", "Gets the string of the current menu option", GetCursorName},
        {"GetMenuName", "void", "String name", "Gets the current menu item name", GetMenuName},
        {"TeleportAllToNearEndOfRace", "void", "bool success", "Teleports the racers to end of the race",
         TeleportAllToNearEndOfRace},
        {"GetLanguage", "void", "String language", "Gets the current language", GetLanguage},
        {"GetScreenName", "void", "String name", "Gets the current screen name", GetScreenName},
        {"GetRaceType", "void", "Int32 raceType", "Gets the current race Type", GetRaceType},
        {"SetMoskText", "bool", "void", "Enables and disables the MOSK text", SetMoskText},
        {"GetTrackID", "void", "int32 trackID", "Return the ID representing the track that is actually loaded",
         GetTrackID},
        {"OverrideCursorPosition", "bool doOverride", "bool success", "Set true to override the cursor position",
         OverrideCursorPosition},
        {"SetCursorPosition", "float posX, float posY", "bool success", "Set Co Ordinates of the cursor position",
         SetCursorPosition},
    };
    // Registering from the table keeps the group and the argument order in one place, so a new
    // automation procedure needs only a row above and its handler.
    for (const Entry& e : kEntries) rpc->RegisterSyncRPC(kGroup, e.name, e.arguments, e.returns, e.description, e.handler);
}

// While the front end has control the answer is the text "INVALID"; only outside it is the
// player's car asked for.
void ZylAutoRpcImplementation::GetCarName(MoskListReader*, MoskListWriter* results)
{
    OSReport("[Mosk Debug] GetCarName RPC Called\n");
    // The garage's car loader is not part of this game's front end, so it has no current ride.
    results->PutString(FrontEndHasControl() ? "INVALID" : ZYLExtension::GetPlayerCar());
}

void ZylAutoRpcImplementation::AwardCash(MoskListReader* args, MoskListWriter* results)
{
    OSReport("[Mosk Debug] AwardCash RPC Called\n");
    int cash = 0;
    // The amount is used only if the read succeeds, and that same result is the reply. A call
    // without a readable integer changes no profile and answers false.
    const bool read = args->GetInt32(cash);
    if (read) {
        // Raises small amounts to the minimum before they reach the profile, so a request below
        // kMinimumAward still pays out kMinimumAward.
        if (cash < kMinimumAward) cash = kMinimumAward;
        // The front-end manager may not exist yet, and its profile 0 may be missing; in either
        // case the cash is not added.
        UserProfile* profile = FEManager::mInstance != nullptr ? FEManager::mInstance->GetUserProfile(0) : nullptr;
        if (profile != nullptr) profile->mCareerSettings.IncrementCash(cash);
    }
    results->PutBool(read);
}

void ZylAutoRpcImplementation::GetCursorName(MoskListReader*, MoskListWriter* results)
{
    results->PutString(ZYLExtension::GetButtonName());
}

void ZylAutoRpcImplementation::GetMenuName(MoskListReader*, MoskListWriter* results)
{
    OSReport("[Mosk Debug] GetMenuName RPC Called\n");
    results->PutString("INVALID");
}

void ZylAutoRpcImplementation::TeleportAllToNearEndOfRace(MoskListReader*, MoskListWriter* results)
{
    OSReport("[Mosk Debug] TeleportAllToNearEndOfRace RPC Called\n");
    results->PutBool(GRaceStatus::Exists());
}

void ZylAutoRpcImplementation::GetLanguage(MoskListReader*, MoskListWriter* results)
{
    results->PutString(LanguageName(GetCurrentLanguage()));
}

void ZylAutoRpcImplementation::GetScreenName(MoskListReader*, MoskListWriter* results)
{
    results->PutString(ZYLExtension::GetScreenName());
}

void ZylAutoRpcImplementation::GetRaceType(MoskListReader*, MoskListWriter* results)
{
    // Exists is tested first so that Get is called only when there is a race status. The status
    // may still have no parameters, and both cases end in the reply -1, which stands for no race.
    const GRaceParameters* parms = GRaceStatus::Exists() ? GRaceStatus::Get().GetRaceParameters() : nullptr;
    results->PutInt32(parms != nullptr ? static_cast<int>(parms->GetRaceType()) : -1);
}

void ZylAutoRpcImplementation::SetMoskText(MoskListReader* args, MoskListWriter*)
{
    OSReport("[Mosk Debug] SetMoskText RPC Called\n");
    // The text is shown by default: a call whose argument cannot be read turns it on. The setting
    // stays in MoskInterface until the next call or other code changes it.
    bool show = true;
    args->GetBool(show);
    MoskInterface::mShowMoskText = show;
    OSReport("[Mosk Debug] mShowMoskText set to %d\n", show ? 1 : 0);
}

void ZylAutoRpcImplementation::GetTrackID(MoskListReader*, MoskListWriter* results)
{
    results->PutInt32(TheRaceParameters.TrackNumber);
}

void ZylAutoRpcImplementation::OverrideCursorPosition(MoskListReader* args, MoskListWriter* results)
{
    OSReport("[Mosk Debug] OverrideCursorPosition RPC Called\n");
    // Reads straight into the shared flag, and the reply tells whether there was a bool to read.
    results->PutBool(args->GetBool(mDoCursorOverride));
}

void ZylAutoRpcImplementation::SetCursorPosition(MoskListReader* args, MoskListWriter* results)
{
    OSReport("[Mosk Debug] SetCursorPosition RPC Called\n");
    // The reads take the arguments in the order they were registered, posX and then posY, so the
    // two lines must not change places.
    args->GetFloat(mCursorPosition[0]);
    results->PutBool(args->GetFloat(mCursorPosition[1]));
}

// ---- Game procedures ------------------------------------------------------------------

void ZylRpcImplementation::AsyncVoidReturn(MoskListWriter*, void*)
{
    OSReport("MOSK::Async rpc void return called\n");
}

// This writer and the string and integer ones cast the untyped data back to ZylReply, so an
// asynchronous reply must go through RpcReturn, which passes exactly that type. Each takes a
// single field, and the handler must have set the one its registered writer reads.
void ZylRpcImplementation::AsyncBoolReturn(MoskListWriter* results, void* data)
{
    results->PutBool(static_cast<const ZylReply*>(data)->b);
    OSReport("MOSK::Async rpc bool return called\n");
}

void ZylRpcImplementation::AsyncStringReturn(MoskListWriter* results, void* data)
{
    // The text is not null here, because RpcReturn has already put an empty one in place of a null
    // pointer.
    results->PutString(static_cast<const ZylReply*>(data)->s);
    OSReport("MOSK::Async rpc string return called\n");
}

void ZylRpcImplementation::AsyncInt32Return(MoskListWriter* results, void* data)
{
    results->PutInt32(static_cast<const ZylReply*>(data)->i);
    OSReport("MOSK::Async rpc int return called\n");
}

// The single way out for asynchronous replies. The call id and return writer id are those the
// handler was given and must be passed on unchanged, since they tie the answer to its call.
void ZylRpcImplementation::RpcReturn(unsigned int callId, unsigned int returnWriter, const ZylReply& reply)
{
    RPCPlugin* rpc = ZylIntegrationPackage::mRpcPlugin;
    // With no plug-in set there is nobody to answer, so the reply is dropped without a message.
    if (rpc == nullptr) return;
    // The caller's reply is const, so the null text is replaced in a copy. That copy lives on this
    // stack frame, and its address is good only until ASyncRPCReturn comes back.
    ZylReply copy = reply;
    if (copy.s == nullptr) copy.s = "";
    rpc->ASyncRPCReturn(callId, returnWriter, &copy);
}

namespace {
// The handlers: each unpacks its arguments (defaults for missing ones) and
// forwards to the game implementation, when there is one.
#define ZYL_FORWARD(name, ...)                                                      \
    void name(MoskListReader* args, unsigned int callId, unsigned int returnWriter) \
    {                                                                               \
        (void)args;                                                                 \
        ZylGameImplementation* game = Game();                                       \
        if (game == nullptr) return;                                                \
        __VA_ARGS__;                                                                \
    }

// Each use defines one handler, whose body can name args, callId, returnWriter and game. Commas in
// a body split it into several macro arguments, but __VA_ARGS__ joins them again, so "float x = 0,
// y = 0, z = 0" survives. Arguments must be read in their registered order. With no game
// implementation the handler returns before reading anything, and no reply is sent.
ZYL_FORWARD(OnFinishRaceInPlace, int place = 1; args->GetInt32(place); game->FinishRaceInPlace(callId, returnWriter, place))
ZYL_FORWARD(OnGetBuildName, game->GetBuildName(callId, returnWriter))
ZYL_FORWARD(OnGetCameraPos, game->GetCameraPos(callId, returnWriter))
ZYL_FORWARD(OnInstantCrash, game->InstantCrash(callId, returnWriter))
ZYL_FORWARD(OnIsInBackEnd, game->IsInBackEnd(callId, returnWriter))
ZYL_FORWARD(OnSetAutopilot, bool enable = true; args->GetBool(enable); game->SetAutopilot(callId, returnWriter, enable))
ZYL_FORWARD(OnSetCameraPos, float m[16] = {}; for (float& f : m) args->GetFloat(f); game->SetCameraPos(callId, returnWriter, m))
ZYL_FORWARD(OnSetDebugMenuItem, const char* text = nullptr; for (int i = 0; i < 3; ++i) args->GetString(text);
            game->SetDebugMenuItem(callId, returnWriter))
ZYL_FORWARD(OnSetDebugText, bool enable = true; args->GetBool(enable); game->SetDebugText(callId, returnWriter, enable))
ZYL_FORWARD(OnTeleportToCoords, float x = 0, y = 0, z = 0; args->GetFloat(x); args->GetFloat(y); args->GetFloat(z);
            game->TeleportToCoords(callId, returnWriter, x, y, z))
ZYL_FORWARD(OnSimulateController, bool enable = false; int port = 0; args->GetBool(enable); args->GetInt32(port);
            game->SimulateController(callId, returnWriter, enable, port))
ZYL_FORWARD(OnSetFrameRateThreshold, float tolerance = 0; args->GetFloat(tolerance);
            game->SetFrameRateThreshold(callId, returnWriter, tolerance))
ZYL_FORWARD(OnTeleportToRace, const char* race = nullptr; args->GetString(race); game->TeleportToRace(callId, returnWriter, race))
ZYL_FORWARD(OnIsLoading, game->IsLoading(callId, returnWriter))
ZYL_FORWARD(OnIsLoadingFrontend, game->IsLoadingFrontend(callId, returnWriter))
ZYL_FORWARD(OnIsPaused, game->IsPaused(callId, returnWriter))
ZYL_FORWARD(OnTeleportToTrack, int track = 1; args->GetInt32(track); game->TeleportToTrack(callId, returnWriter, track))
#undef ZYL_FORWARD

void OnUnlockAll(MoskListReader*, unsigned int callId, unsigned int returnWriter)
{
    OSReport("UnlockAll RPC Called\n");
    UnlockAllThings = 1;
    ReplyBool(callId, returnWriter, true);
}

void OnGetCursorHash(MoskListReader*, unsigned int callId, unsigned int returnWriter)
{
    ZylReply reply;
    // Only the integer is set, which is why this procedure is registered with AsyncInt32Return.
    reply.i = MoskInterface::mFEOption;
    ZylRpcImplementation::RpcReturn(callId, returnWriter, reply);
}

void OnSetFPSTolerance(MoskListReader* args, unsigned int callId, unsigned int returnWriter)
{
    OSReport("SetFPSTolerance RPC Called \n");
    float tolerance = 0;
    int a = 0, b = 0, c = 0;
    args->GetFloat(tolerance), args->GetInt32(a), args->GetInt32(b), args->GetInt32(c);
    ReplyBool(callId, returnWriter, false);
}

void OnEnablePursuit(MoskListReader* args, unsigned int callId, unsigned int returnWriter)
{
    // The wish is stored in a global even when the game is not racing and the reply will be false.
    // A missing argument leaves the earlier wish in force.
    args->GetBool(ForcePursuitStart);
    bool success = false;
    // The cop switch is touched only while racing with a cop manager present; otherwise the reply
    // stays false.
    if (ICopMgr::mInstance != nullptr && TheGameFlowManager.GetState() == GAMEFLOW_STATE_RACING) {
        const bool on = ForcePursuitStart;
        // The conditional binds last, so the whole test picks 1 or 0. Pursuit off gives 1. Pursuit
        // on gives 0, unless SkipFE is non-zero and SkipFEDisableCops is set, which gives 1: those
        // start-up settings win over the call, and the reply is still true.
        ICopMgr::mDisableCops = !on || (SkipFE != 0 && SkipFEDisableCops) ? 1 : 0;
        success = true;
    }
    ReplyBool(callId, returnWriter, success);
}

void OnEnableLoadingScreenScroll(MoskListReader* args, unsigned int callId, unsigned int returnWriter)
{
    // An unreadable argument stores -1, replacing any id set by an earlier call.
    int id = -1;
    args->GetInt32(id);
    MoskInterface::mLoadingScreenID = id;
    // The procedure returns void but still replies with a default ZylReply, and AsyncVoidReturn
    // ignores its contents.
    ZylRpcImplementation::RpcReturn(callId, returnWriter, ZylReply());
}
}  // namespace

void ZylRpcImplementation::Register(RPCPlugin* rpc)
{
    // An asynchronous row also names the writer that turns the ZylReply into results. Handler and
    // writer are a pair: changing which field a handler fills means changing the writer in its
    // row.
    struct Entry {
        const char *name, *arguments, *returns, *description;
        ASyncRpcHandler handler;
        RpcReturnWriter writer;
    };
    // Sixteen floats, row by row. The handler reads them in this order into a flat array, so mvRC
    // lands at 4 * row + column: mv2y is element 4 * 2 + 1 = 9.
    static const char* const kCameraArguments =
        "float mv0x, float mv0y, float mv0z, float mv0w, float mv1x, float mv1y, float mv1z, float mv1w, float mv2x, "
        "float mv2y, float mv2z, float mv2w, float mv3x, float mv3y, float mv3z, float mv3w";
    const Entry entries[] = {
        {"FinishRaceInPlace", "int place", "bool success", "Finish the race in place.", OnFinishRaceInPlace, AsyncBoolReturn},
        {"GetBuildName", "void", "string buildName", "Return the build name.", OnGetBuildName, AsyncStringReturn},
        {"GetCameraPos", "void", "string cameraPosInfo", "Return the camera position.", OnGetCameraPos, AsyncStringReturn},
        {"InstantCrash", "void", "void", "Crash the game.", OnInstantCrash, AsyncBoolReturn},
        {"IsInBackEnd", "void", "bool isInBackEnd", "Check if the game is in Game.", OnIsInBackEnd, AsyncBoolReturn},
        {"SetAutopilot", "bool enable", "bool success", "Enable/disable autopilot.", OnSetAutopilot, AsyncBoolReturn},
        {"SetCameraPos", kCameraArguments, "bool success", "Sets the camera position.", OnSetCameraPos, AsyncBoolReturn},
        {"SetDebugMenuItem", "string menuName, string menuItemName, string value", "bool success",
         "Set debug menu item.", OnSetDebugMenuItem, AsyncBoolReturn},
        {"SetDebugText", "bool enable", "bool success", "Enable/disable debug text.", OnSetDebugText, AsyncBoolReturn},
        {"UnlockAll", "void", "bool success", "Unlock all unlockables.", OnUnlockAll, AsyncBoolReturn},
        {"TeleportToCoords", "float x, float y, float z", "bool success", "Teleport to coordinate.", OnTeleportToCoords,
         AsyncBoolReturn},
        {"SimulateController", "bool enable, Int32 port", "bool success", "Enable Simulated controller in port",
         OnSimulateController, AsyncBoolReturn},
        {"SetFrameRateThreshold", "float tolerance, int32 maxlog, int32 sustained", "bool success",
         "Set the FPS tolerance level", OnSetFrameRateThreshold, AsyncBoolReturn},
        {"GetCursorHash", "void", "int CursorPosition", "Retrieve the cursor hash", OnGetCursorHash, AsyncInt32Return},
        {"SetFPSTolerance", "float tolerance, int32 maxlog, int32 sustained", "bool success", "Set FrameRate tolerance",
         OnSetFPSTolerance, AsyncBoolReturn},
        {"EnablePursuit", "bool enablePursuit", "bool success", "Enable/Disable pursuit", OnEnablePursuit, AsyncBoolReturn},
        {"EnableLoadingScreenScroll", "int32 loadingScreenID", "void",
         "Enable loading screen to be displayed in sequential order", OnEnableLoadingScreenScroll, AsyncVoidReturn},
        {"TeleportToRace", "string raceName", "string nameOfRace",
         "Teleport to the selected race.  Game need to be in roaming mode", OnTeleportToRace, AsyncBoolReturn},
        {"IsLoading", "void", "bool IsLoading", "Check if the game is loading.", OnIsLoading, AsyncBoolReturn},
        {"IsLoadingFrontend", "void", "bool IsLoadingFrontend", "Check if the game is loading the front-end.",
         OnIsLoadingFrontend, AsyncBoolReturn},
        {"IsPaused", "void", "bool IsPaused", "Check if the game is paused.", OnIsPaused, AsyncBoolReturn},
        {"TeleportToTrack", "int trackID", "void", "Teleport to the selected track.", OnTeleportToTrack, AsyncBoolReturn},
    };
    for (const Entry& e : entries)
        rpc->RegisterASyncRPC(kGroup, e.name, e.arguments, e.returns, e.description, e.handler, e.writer);
    // The one synchronous procedure of this set: it writes its count directly and needs neither a
    // ZylReply nor a writer.
    rpc->RegisterSyncRPC(kGroup, "CollectMemoryStats", "string MetricGatheredWhen", "int NumberOfEventLoged",
                         "Send MemoryStats events to DB", CollectMemoryStats);
}

void ZylRpcImplementation::CollectMemoryStats(MoskListReader* args, MoskListWriter* results)
{
    const char* when = nullptr;
    args->GetString(when);
    // Each name labels the heap with the same index in the allocator, so the order here must
    // follow the allocator's numbering. A new heap needs a name here and a higher loop bound
    // below.
    static const char* const kHeaps[] = {"AttribHeap", "AudioHeap", "RenderHeap", "MainHeap", "MainHeap2"};
    const xcore::XAllocator& memory = xcore::XAllocator::Get();
    for (unsigned int i = 0; i < 5; ++i)
        ZYLExtension::LogMemoryStats(when, kHeaps[i], static_cast<int>(memory.GetHeapSizeAlloced(i)),
                                     static_cast<int>(memory.GetHeapSize(i)),
                                     static_cast<float>(memory.GetHeapHighWaterSize(i)));
    // The small blocks are not one of the numbered heaps, so they get a record of their own, with
    // the same three figures in the same order: allocated, total, high water.
    ZYLExtension::LogMemoryStats(when, "SmallBloc", static_cast<int>(memory.GetSmallBlockAllocs()),
                                 static_cast<int>(memory.GetSmallBlockTotalSizeReserved()),
                                 static_cast<float>(memory.GetSmallBlockHighWater()));
    // The number of records logged: five heaps and one for the small blocks. It is a fixed number
    // and must change with them.
    results->PutInt32(6);
}

// ---- The game's side ------------------------------------------------------------------

void ZylGameImplementation::FinishRaceInPlace(unsigned int, unsigned int, int)
{
    OSReport("FinishRaceInPlace RPC Called\n");
}

void ZylGameImplementation::GetBuildName(unsigned int callId, unsigned int returnWriter)
{
    OSReport("GetBuildName RPC Called\n");
    ZylReply reply;
    // Testing the pointer before its first character keeps a null label from being read; a null or
    // empty label gives "TESTBUILD".
    reply.s = BuildIdentifierLabel != nullptr && BuildIdentifierLabel[0] != 0 ? BuildIdentifierLabel : "TESTBUILD";
    ZylRpcImplementation::RpcReturn(callId, returnWriter, reply);
}

void ZylGameImplementation::GetCameraPos(unsigned int callId, unsigned int returnWriter)
{
    OSReport("GetCameraPos RPC Called\n");
    ZylReply reply;
    // The state is tested first, so in the front end the views are not consulted and there is no
    // camera to report.
    Camera* camera = State() == GAMEFLOW_STATE_IN_FRONTEND ? nullptr : GameCamera();
    if (camera != nullptr) {
        const bMatrix4& m = camera->CurrentKey.Matrix;
        // Cut at the text's size: four rows of long numbers can outgrow it.
        std::snprintf(sCameraText, sizeof(sCameraText),
                      "(v0X=%0.5f,v0Y=%0.5f,v0Z=%0.5f,v0W=%0.5f),(v1X=%0.5f,v1Y=%0.5f,v1Z=%0.5f,v1W=%0.5f),"
                      "(v2X=%0.5f,v2Y=%0.5f,v2Z=%0.5f,v2W=%0.5f),(v3X=%0.5f,v3Y=%0.5f,v3Z=%0.5f,v3W=%0.5f)",
                      m.v0.x, m.v0.y, m.v0.z, m.v0.w, m.v1.x, m.v1.y, m.v1.z, m.v1.w, m.v2.x, m.v2.y, m.v2.z, m.v2.w,
                      m.v3.x, m.v3.y, m.v3.z, m.v3.w);
        // The reply holds only a pointer to the buffer, which is not a local of this function. The
        // next call overwrites the text.
        reply.s = sCameraText;
    }
    ZylRpcImplementation::RpcReturn(callId, returnWriter, reply);
}

void ZylGameImplementation::InstantCrash(unsigned int, unsigned int)
{
    OSReport("InstantCrash RPC Called\n");
    // A data-access fault on the main thread, so that the crash report runs.
    *static_cast<volatile int*>(nullptr) = 0;
}

void ZylGameImplementation::IsInBackEnd(unsigned int callId, unsigned int returnWriter)
{
    OSReport("IsInBackEnd RPC Called\n");
    // "Back end" means the racing state alone; loading and the front end both answer false.
    ReplyBool(callId, returnWriter, State() == GAMEFLOW_STATE_RACING);
}

void ZylGameImplementation::SetAutopilot(unsigned int callId, unsigned int returnWriter, bool enable)
{
    OSReport("SetAutopilot RPC Called\n");
    ISimable* simable = FirstPlayerSimable();
    // The AI interface is asked of the player's own simable. The reply tells whether it was found,
    // not whether the autopilot is now on, so a successful switch-off also answers true.
    IHumanAI* ai = simable != nullptr ? UCOM::QueryInterface<IHumanAI>(simable) : nullptr;
    if (ai != nullptr) ai->SetAiControl(enable);
    ReplyBool(callId, returnWriter, ai != nullptr);
}

void ZylGameImplementation::SetCameraPos(unsigned int callId, unsigned int returnWriter, const float (&matrix)[16])
{
    OSReport("SetCameraPos RPC Called\n");
    Camera* camera = State() == GAMEFLOW_STATE_IN_FRONTEND ? nullptr : GameCamera();
    if (camera == nullptr) {
        ReplyBool(callId, returnWriter, false);
        return;
    }
    bMatrix4 m;
    bVector4* rows[4] = {&m.v0, &m.v1, &m.v2, &m.v3};
    // Writes all four rows in full, so nothing of the matrix is left unset. Row 1, for example,
    // takes elements 4 to 7.
    for (int r = 0; r < 4; ++r) *rows[r] = bVector4(matrix[4 * r], matrix[4 * r + 1], matrix[4 * r + 2], matrix[4 * r + 3]);
    // An earlier successful call leaves this flag true, so it is cleared before the new matrix is
    // set and raised again afterwards. It stays raised when the function returns, and a call
    // refused for want of a camera does not touch it.
    Camera::StopUpdating = false;
    camera->SetCameraMatrix(m, 0.0f);
    camera->SetCameraMatrix(m, 0.0f);
    Camera::StopUpdating = true;
    ReplyBool(callId, returnWriter, true);
}

void ZylGameImplementation::SetDebugMenuItem(unsigned int callId, unsigned int returnWriter)
{
    OSReport("SetDebugMenuVar RPC Called\n");
    ReplyBool(callId, returnWriter, true);
}

void ZylGameImplementation::SetDebugText(unsigned int, unsigned int, bool) { OSReport("SetDebugText RPC Called\n"); }

void ZylGameImplementation::TeleportToCoords(unsigned int, unsigned int, float x, float y, float z)
{
    OSReport("TeleportToCoords RPC Called\n");
    if (!GRaceStatus::Exists()) return;
    // Only roaming and racing allow the move; in another play mode the call ends here.
    const PlayMode mode = GRaceStatus::Get().GetPlayMode();
    if (mode != kPlayMode_Roaming && mode != kPlayMode_Racing) return;
    ISimable* simable = FirstPlayerSimable();
    IVehicle* vehicle = simable != nullptr ? UCOM::QueryInterface<IVehicle>(simable) : nullptr;
    IRigidBody* body = simable != nullptr ? simable->GetRigidBody() : nullptr;
    // Both are needed further down: the body gives the heading and the vehicle does the placing.
    if (vehicle == nullptr || body == nullptr) return;
    bVector3 at;
    // The caller's coordinates are converted first, and both the world check and the placing use
    // the converted point. The refusal message prints x, y and z as the caller sent them, so they
    // can be compared with the call.
    bConvertToVesk(at, bVector3(x, y, z));
    // The tool is outside the game: a place off the world (or no number at
    // all) would send the road search and the collision checks after it for
    // ever, so it is refused, as the call is, without a reply.
    const WGrid* grid = WGridMaker::fgGridMaker != nullptr ? WGridMaker::fgGridMaker->fGrid : nullptr;
    // With no grid there is no world to check against, so that is refused like a point outside it.
    if (grid == nullptr || !grid->Contains(UMath::Vector3{at.x, at.y, at.z})) {
        OSReport("TeleportToCoords refused: (%g, %g, %g) is not in the world\n", x, y, z);
        return;
    }
    UMath::Vector3 forward;
    // The heading is read before the move and handed back with the new position, so the car
    // arrives facing the way it faced.
    body->GetForwardVector(forward);
    vehicle->SetVehicleOnGround(UMath::Vector3{at.x, at.y, at.z}, forward);
}

void ZylGameImplementation::SimulateController(unsigned int callId, unsigned int returnWriter, bool enable, int port)
{
    OSReport("[Mosk RPC]SimulateController Called\n");
    // Set whether or not an action queue is found below, and cleared again by a call with enable
    // false.
    if (MoskInterface::mInstance != nullptr) MoskInterface::mInstance->mMoskDisableControllerUnplug = enable;
    // Looks up the "FEng" queue for the port. The plug or unplug action below is put into it
    // directly, and the reply tells whether that queue existed.
    ActionQueue* queue = ZYLMoskPad::GetActionQueue("FEng", port);
    if (queue != nullptr) {
        ActionData action(enable ? ACTION_PLUGGED : ACTION_UNPLUGGED, 1.0f, port);
        queue->ReceiveAction(action, false);
    }
    ReplyBool(callId, returnWriter, queue != nullptr);
}

void ZylGameImplementation::SetFrameRateThreshold(unsigned int, unsigned int, float)
{
    OSReport("[Mosk RPC]SetFrameRateThreshold Called\n");
}

void ZylGameImplementation::TeleportToRace(unsigned int callId, unsigned int returnWriter, const char* raceName)
{
    OSReport("TeleportToRace RPC Called\n");
    ReplyBool(callId, returnWriter, raceName != nullptr);
}

void ZylGameImplementation::IsLoading(unsigned int callId, unsigned int returnWriter)
{
    OSReport("IsLoading RPC Called\n");
    // Covers loading a region or a track only. While the front end loads, this answers false and
    // IsLoadingFrontend answers true, so a caller waiting for loading of either kind must ask
    // both.
    ReplyBool(callId, returnWriter, State() == GAMEFLOW_STATE_LOADING_REGION || State() == GAMEFLOW_STATE_LOADING_TRACK);
}

void ZylGameImplementation::IsLoadingFrontend(unsigned int callId, unsigned int returnWriter)
{
    OSReport("IsLoadingFrontend RPC Called\n");
    ReplyBool(callId, returnWriter, State() == GAMEFLOW_STATE_LOADING_FRONTEND);
}

void ZylGameImplementation::IsPaused(unsigned int callId, unsigned int returnWriter)
{
    OSReport("IsPaused RPC Called\n");
    ReplyBool(callId, returnWriter, TheGameFlowManager.IsPaused());
}

void ZylGameImplementation::TeleportToTrack(unsigned int callId, unsigned int returnWriter, int)
{
    OSReport("TeleportToTrack RPC Called\n");
    ReplyBool(callId, returnWriter, true);
}

}  // namespace Integration

void ZylRegistration::RegisterRpc(RPCPlugin* rpc)
{
    // Needs both the plug-in and the interface object; if one is missing, nothing is registered
    // and the registration is not finished either.
    if (rpc == nullptr || MoskInterface::mInstance == nullptr) return;
    Integration::ZylAutoRpcImplementation::Register(rpc);
    // The game procedures answer through mRpcPlugin, not through the pointer passed in here. They
    // are left out while it is null, since RpcReturn would drop their replies; the automation set
    // does not depend on it.
    if (Integration::ZylIntegrationPackage::mRpcPlugin != nullptr) Integration::ZylRpcImplementation::Register(rpc);
    // Comes after both sets, so a new group of procedures must be registered above this call.
    rpc->FinishRPCRegistration();
}

}  // namespace Mosk
