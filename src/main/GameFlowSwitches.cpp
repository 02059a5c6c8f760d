// Fallback definitions of the start-up switches and the reduced main loop.
// Interim: program start-up and the main loop own these; their definitions
// replace these weak ones. The fallback loop only services resource loading
// and the track streamer.
#include "main/GameFlowSwitches.h"

#include "main/ResourceFile.h"
#include "world/TrackStreamer.h"

__attribute__((weak)) int SkipFE = 0;
__attribute__((weak)) bool SkipFESplitScreen = false;
__attribute__((weak)) int SkipFETrackNumber = 2011;
__attribute__((weak)) const char* SkipFERaceID = nullptr;
__attribute__((weak)) int FinishedLoadingGlobalSuccesful = 0;

__attribute__((weak)) void MiniMainLoop()
{
    ServiceResourceLoading();
    TheTrackStreamer.ServiceNonGameState();
}
