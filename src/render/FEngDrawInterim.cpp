// The front end's draw switch (interim; see FEngDrawInterim.h).
#include "render/FEngDrawInterim.h"

bool DrawFEng = true;
