// The "Arcade" script object: the events of an arcade game mode from the
// race database.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

class ArcadeCmdTranslator : public FytBaseCmdTranslator {
public:
    ArcadeCmdTranslator() : FytBaseCmdTranslator("Arcade") {}
    void Initialize() override;

    // "GetEventsForMode"(binName): {"Event_0": {"trackId", "eventId"}, …, "numEvent"}.
    static FytValue* sMethod_GetEventsForMode(FytValue* self, int numArguments);
    // The answer for a bin name; a name the database lacks is the movie's fault, reported.
    static FytValue* EventsForMode(const char* binName);

    static inline FytNativeFunction* psMethod_GetEventsForMode = nullptr;
};
