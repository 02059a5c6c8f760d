// The front end's draw pass and blur (interim; see FEngDrawInterim.h).
#include "render/FEngDrawInterim.h"

bool DrawFEng = true;
int gFEBlurRequests = 0;

bool FEngFirstViewHasCamera() { return true; }

void AddFEBlurEffect() { ++gFEBlurRequests; }
