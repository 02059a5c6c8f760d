// The demo disc's data through every writer, in one call.
#include "lib/DemoDisc.h"

#include <fstream>

#include "lib/BundleWriter.h"
#include "lib/CreditsWriter.h"
#include "lib/DebugTextPackageWriter.h"
#include "lib/DemoCarFilesWriter.h"
#include "lib/FytMovieSource.h"
#include "lib/GameplayPackWriter.h"
#include "lib/ImpulseResponseWriter.h"
#include "lib/InGameBundleWriter.h"
#include "lib/InGameScreenWriter.h"
#include "lib/LanguageWriter.h"
#include "lib/MemcardDiscWriter.h"
#include "lib/EngineSoundDiscWriter.h"
#include "lib/MixMapWriter.h"
#include "lib/MusicDiscWriter.h"
#include "lib/SoundCheckWriter.h"
#include "lib/SubtitleWriter.h"
#include "lib/SoundControlDiscWriter.h"
#include "lib/ModuleBankDiscWriter.h"
#include "lib/SpliceDiscWriter.h"
#include "lib/TrackMapWriter.h"
#include "lib/VaultWriter.h"
#include "lib/Vp6MovieWriter.h"

// Builds a demo disc's data by handing the same source and disc folders to one writer after
// another, and can mark the finished folder as European with a single extra file. The writers are
// joined with &&, so the first one to return false ends the build: the later ones are not called,
// and files already written stay in discDir. A new writer joins the chain by returning true on
// success. The marking is a separate call that the build does not make.
bool BuildDemoDiscData(const std::string& srcDir, const std::string& discDir)
{
    return VaultWriter::BuildAttributeVaults(srcDir, discDir) &&
           GameplayPackWriter::BuildGameplayPackFiles(srcDir, discDir) &&
           BuildStartupBundles(srcDir.c_str(), discDir.c_str()) &&
           InGameBundleWriter::BuildInGameBundles(srcDir, discDir) &&
           InGameScreenWriter::BuildInGameScreenFiles(srcDir, discDir) &&
           TrackMapWriter::BuildTrackMapFiles(srcDir, discDir) &&
           FytBuildDemoMovies(srcDir, discDir) && DebugTextPackageWriter::WriteScreenPrintfPackage(discDir) &&
           MemcardDiscWriter::BuildMemcardDiscFiles(srcDir, discDir) &&
           DemoCarFiles::Build(srcDir, discDir) && BuildSoundCheckFiles(srcDir, discDir) &&
           LanguageWriter::BuildLanguageFiles(srcDir, discDir) && BuildImpulseResponseFiles(srcDir, discDir) &&
           writer::BuildMovieFiles(srcDir, discDir) && SubtitleWriter::BuildSubtitleFiles(srcDir, discDir) &&
           MixMapWriter::BuildMixMapFiles(srcDir, discDir) && SoundControlDiscWriter::Build(srcDir, discDir) &&
           SpliceDiscWriter::Build(srcDir, discDir) && EngineSoundDiscWriter::Build(srcDir, discDir) &&
           MusicDiscWriter::Build(srcDir, discDir) && ModuleBankDiscWriter::Build(srcDir, discDir) &&
           CreditsWriter::BuildCreditsFiles(srcDir, discDir);
}

bool MarkEuropeanDisc(const std::string& discDir)
{
    // Opening creates the file or empties an existing one, but does not create a missing discDir.
    // In that case the stream is already failed, the write below does nothing and the result is
    // false.
    std::ofstream out(discDir + "/buildID.EU");
    out << "European build\n";
    return static_cast<bool>(out);
}
