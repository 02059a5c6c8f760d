// Test helpers for the packaged-screen engine: a game that records what the
// engine tells it, and builders for scripts, events and responses.
#pragma once

#include <utility>
#include <vector>

#include "frontend/feng/FEGameInterface.h"
#include "frontend/feng/FEngine.h"
#include "frontend/feng/FEScript.h"

// Stands in for the game so a test can watch what the engine says to it. Messages and sounds are
// kept in arrival order, the debug callbacks keep only ids, and the other callbacks do nothing or
// give a fixed answer. The builders below supply the other side: scripts whose events reveal which
// ticks fired, the list of ticks to compare with, and responses made from plain tables.
struct HeardMessage {
    unsigned long msg;
    FEObject* from;
    unsigned long package;
    bool operator==(const HeardMessage& o) const { return msg == o.msg && from == o.from && package == o.package; }
};

class RecordingGame : public FEGameInterface {
public:
    // Reports no data and leaves the output arguments untouched, so a test that loads packages by
    // name must override this, as PackageGame does.
    bool GetPackageData(const char*, unsigned char**, bool&, unsigned long&) override { return false; }
    bool LoadResources(FEPackage*, long, FEResourceRequest*) override { return true; }
    void UnloadResources(FEPackage*, long, FEResourceRequest*) override {}
    void PackageWasLoaded(FEPackage*) override {}
    bool PackageWillUnload(FEPackage*) override { return true; }
    void NotificationMessage(unsigned long msg, FEObject* from, unsigned long, unsigned long package) override
    {
        // The unnamed third argument is dropped, so a test cannot tell from these records which
        // controller mask came with the message.
        notified.push_back({msg, from, package});
    }
    void NotifySoundMessage(unsigned long msg, FEObject* from, unsigned long, unsigned long package) override
    {
        sounds.push_back({msg, from, package});
    }
    void BeginPackageRendering(FEPackage*) override {}
    void EndPackageRendering(FEPackage*) override {}
    void GenerateRenderContext(unsigned short, FEObject*) override {}
    bool GetContextTransform(unsigned short, FEMatrix4&) override { return false; }
    void RenderObjectList(FEObjectListEntry*, unsigned long) override {}
    void RenderObject(FEObject*) override {}
    void GetViewTransformation(FEMatrix4*) override {}
    unsigned long GetJoyPadMask(unsigned char) override { return 0; }
    void UpdateDPDState(unsigned char, bool) override {}
    void GetMouseInfo(unsigned char, FEMouseInfo&) override {}

    void DebugMessageQueued(unsigned long msg, FEObject*, FEPackage*, FEObject*, unsigned long) override
    {
        debugQueued.push_back(msg);
    }
    void DebugMessageProcessed(unsigned long msg, FEObject*, FEObject*, FEPackage*, unsigned long) override
    {
        debugProcessed.push_back(msg);
    }

    std::vector<unsigned long> debugQueued;
    std::vector<unsigned long> debugProcessed;
    std::vector<HeardMessage> notified;
    std::vector<HeardMessage> sounds;
};

// A script with no tracks.
inline FEScript* NewScript(const char* name, long length, unsigned long mode)
{
    // The caller receives a bare heap pointer and must hand it to an owner or delete it.
    FEScript* script = new FEScript;
    script->SetName(name);
    script->SetLength(length);
    script->Flags = mode;
    return script;
}

// An event to the game (target -1) at every tick of [0, length] whose id is
// its tick, so the ids the game hears are the ticks that fired.
inline void AddEventEachTick(FEScript* script)
{
    // Both ends count, so a length of 3 needs 4 events, at ticks 0, 1, 2 and 3. The script's
    // length must be set before this call, and the count before the loop, which writes to pEvent
    // directly.
    script->Events.SetCount(script->Length + 1);
    for (long t = 0; t <= script->Length; ++t)
        script->Events.pEvent[t] = {static_cast<unsigned long>(t), 0xFFFFFFFFu, static_cast<unsigned long>(t)};
}

// The ticks first..last.
inline std::vector<unsigned long> Ticks(unsigned long first, unsigned long last)
{
    // Both ends are included: Ticks(3, 5) gives 3, 4, 5. A first tick above the last gives an
    // empty list.
    std::vector<unsigned long> ticks;
    for (unsigned long t = first; t <= last; ++t) ticks.push_back(t);
    return ticks;
}

// A response to `msg` with the commands given as {id, param, target}.
struct Command {
    unsigned long id;
    unsigned long param;
    unsigned long target;
};
inline FEMessageResponse* NewResponse(unsigned long msg, const std::vector<Command>& commands)
{
    FEMessageResponse* response = new FEMessageResponse;
    response->MsgID = msg;
    // The count comes first because the loop fills pResponseList by index. The commands keep their
    // order in the table, and an empty table gives a response with no commands.
    response->SetCount(static_cast<unsigned long>(commands.size()));
    unsigned long i = 0;
    for (const Command& c : commands) {
        response->pResponseList[i].ResponseID = c.id;
        response->pResponseList[i].ResponseParam = c.param;
        response->pResponseList[i].ResponseTarget = c.target;
        ++i;
    }
    return response;
}
