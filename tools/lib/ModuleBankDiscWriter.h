// The demo disc's sound-module banks: each text source
// sound/modules/<folder>/<name>.json becomes SOUND\<folder>\<name>.abk, the
// folder one the game loads module banks from (FE, Global, IG_Global). A
// module that names its class and no crcs takes them from the
// control-interface table, so banks and wrappers agree.
#pragma once

#include <string>

namespace ModuleBankDiscWriter {

// False, with a message naming the source, when a source is refused (not
// JSON, a class the table does not hold, a bank the game would refuse) or a
// file cannot be written.
bool Build(const std::string& srcDir, const std::string& discDir);

}  // namespace ModuleBankDiscWriter
