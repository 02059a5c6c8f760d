// Build-region queries over the platform start-up's region flags.
#include "main/BuildRegion.h"

#include "platform/BuildFlags.h"

namespace BuildRegion {

// The EU flag is tested before the JP flag, and a build with neither reports "NA".
const char* GetAbbreviation()
{
    if (ZYL::isEUBuild) return "EU";
    if (ZYL::isJPBuild) return "JP";
    return "NA";
}

// The two English entries are distinct: an EU build accepts the European one and refuses the
// other, an NA build the reverse.
bool IsLanguageValid(eLanguages language)
{
    if (ZYL::isNABuild)
        return language == eLANGUAGE_ENGLISH || language == eLANGUAGE_FRENCH || language == eLANGUAGE_SPANISH;
    if (ZYL::isEUBuild)
        return language == eLANGUAGE_ENGLISH_EUROPE || language == eLANGUAGE_FRENCH || language == eLANGUAGE_GERMAN ||
               language == eLANGUAGE_ITALIAN || language == eLANGUAGE_SPANISH || language == eLANGUAGE_DUTCH;
    return language == eLANGUAGE_JAPANESE;
}

// Callers must test for null before appending the suffix.
const char* GetCarBadgingSuffix() { return ZYL::isEUBuild ? "_EU" : nullptr; }

}  // namespace BuildRegion
