// The race gameplay's calls made by start-up: managers, race database, career and the direct race start.
// Interim: empty until race gameplay is built; the direct race start counts its calls.
#pragma once

namespace GManager { void Init(const char* vaultPackName); }
namespace GCareer { void Init(); }
class GManagerBase {
public:
    static GManagerBase* Get();
    void InitializeVaultStreaming() {}
};
#include "gameplay/RaceDatabase.h"  // RaceStarter::StartSkipFERace
void InitASinLut();
