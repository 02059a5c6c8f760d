// The demo disc's sound-control files: the patch files of the voice builder
// (SOUND\VoiceBuilder\<patch>.ptc, one a text source in sound/patches/) and
// the sound-system description images (SOUND\evt_sys\, the projects and file
// names listed in sound/evt_sys/SYSTEMS.json, their interfaces from the
// control-interface table, so images and wrappers agree).
#pragma once

#include <string>

namespace SoundControlDiscWriter {

// Writes both kinds from srcDir into discDir; false, with a message naming
// the source, when a source is refused or a file cannot be written.
bool Build(const std::string& srcDir, const std::string& discDir);

}  // namespace SoundControlDiscWriter
