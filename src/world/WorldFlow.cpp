// The world services around a race load (interim; see WorldFlow.h).
#include "world/WorldFlow.h"

void EstablishRemoteMurvaneConnection() {}
