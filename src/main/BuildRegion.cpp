// Build-region queries over the platform start-up's region flags.
#include "main/BuildRegion.h"

#include "platform/BuildFlags.h"

namespace BuildRegion {

const char* GetAbbreviation()
{
    if (ZYL::isEUBuild) return "EU";
    if (ZYL::isJPBuild) return "JP";
    return "NA";
}

bool IsLanguageValid(eLanguages language)
{
    if (ZYL::isNABuild)
        return language == LANGUAGE_ENGLISH || language == LANGUAGE_FRENCH || language == LANGUAGE_SPANISH;
    if (ZYL::isEUBuild)
        return language == LANGUAGE_ENGLISH_EUROPE || language == LANGUAGE_FRENCH || language == LANGUAGE_GERMAN ||
               language == LANGUAGE_ITALIAN || language == LANGUAGE_SPANISH || language == LANGUAGE_DUTCH;
    return language == LANGUAGE_JAPANESE;
}

const char* GetCarBadgingSuffix() { return ZYL::isEUBuild ? "_EU" : nullptr; }

}  // namespace BuildRegion
