// The world services around a race load.
#include "world/WorldFlow.h"

void EstablishRemoteMurvaneConnection() {}
