// The message bindings of the scripts.
// Interim: no message has a binding yet, so nothing is subscribed on
// "Gameplay" and the directory of script posts is empty.
#include "lua/LuaPostOffice.h"

void BindMessagesToLua(DudazaHandlerVector& handlers) { handlers.clear(); }

const GMessageKindCallback* HandleMessageIndex(unsigned int) { return nullptr; }
