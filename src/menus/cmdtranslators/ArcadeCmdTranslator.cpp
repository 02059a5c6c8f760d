// The "Arcade" script object: see ArcadeCmdTranslator.h.
#include "menus/cmdtranslators/ArcadeCmdTranslator.h"

#include <cstdio>

#include "fyt/value/QxString.h"
#include "gameplay/GRaceBin.h"
#include "gameplay/GRaceDatabase.h"
#include "gameplay/GRaceParameters.h"

void ArcadeCmdTranslator::Initialize()
{
    AddScriptMethod<&sMethod_GetEventsForMode>(psMethod_GetEventsForMode, "GetEventsForMode");
}

// Reads the bin name from argument 0. The failure check must follow the read and precede the
// lookup, so a bad argument yields undefined.
FytValue* ArcadeCmdTranslator::sMethod_GetEventsForMode(FytValue*, int)
{
    const FytShortString binName = GetFytString(0);
    if (ArgumentsFailed()) return GetUndefinedValue();
    return EventsForMode(binName.c_str());
}

FytValue* ArcadeCmdTranslator::EventsForMode(const char* binName)
{
    // A database that doesn't exist is handled like an unknown bin.
    GRaceBin* bin = GRaceDatabase::Exists() ? GRaceDatabase::Get().GetBinFromName(binName) : nullptr;
    if (bin == nullptr) {
        // The name comes from the movie: its fault, not the game's.
        ReportArgumentFault("\"RaceBin '%s' doesn't exist\"", binName);
        return GetUndefinedValue();
    }
    const int n = static_cast<int>(bin->GetWorldRaceCount());
    // One member per race and one for the count: 3 races give Event_0 to Event_2 plus numEvent.
    FytValue* result = CreateNewFytObject(n + 1);
    for (int i = 0; i < n; ++i) {
        GRaceParameters* race = GRaceDatabase::Get().GetRaceFromHash(bin->GetWorldRaceHash(static_cast<unsigned int>(i)));
        // A hash without a race still gets its entry, with trackId 0 and an empty eventId, so the
        // numbering has no gaps and agrees with numEvent.
        FytValue* event = CreateNewFytObject(2);
        const QxStringC trackId("trackId");
        SetVariable(event, &trackId, FytValueFactory::CreateInteger(race != nullptr ? race->GetTrackNumber() : 0));
        AddReturnParam(event, "eventId", race != nullptr ? race->GetEventID() : "");
        // Room enough: "Event_" and the longest int take 17 characters plus the terminator.
        char name[24];
        std::snprintf(name, sizeof(name), "Event_%i", i);
        const QxStringC member(name);
        SetVariable(result, &member, event);
    }
    const QxStringC numEvent("numEvent");
    SetVariable(result, &numEvent, FytValueFactory::CreateInteger(n));
    return result;
}
