// The stamp manager (interim; see StampManagerInterim.h).
#include "render/StampManagerInterim.h"

eStampManager TheStampManager;

eStampManager* eGetStampManager() { return &TheStampManager; }

void eRenderStamps() { TheStampManager.RenderAll(); }
