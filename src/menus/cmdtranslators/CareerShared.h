// Small helpers the "Career" object's files share.
#pragma once

#include "database/CareerSettings.h"
#include "database/UserProfile.h"
#include "fyt/value/FytExtObject.h"
#include "menus/cmdtranslators/CareerCmdTranslator.h"

namespace CareerCmds {

inline FytValue* NoAnswer() { return FytExtObject::GetUndefinedValue(); }

inline void Member(FytValue* object, const char* name, FytValue* value) { CareerCmdTranslator::SetFytMember(object, name, value); }
inline void Member(FytValue* object, const char* name, int value) { CareerCmdTranslator::SetFytMember(object, name, value); }
// Keys, handles and counts show as script integers.
inline void Member(FytValue* object, const char* name, unsigned int value) { Member(object, name, static_cast<int>(value)); }
inline void Member(FytValue* object, const char* name, bool value)
{
    Member(object, name, FytValueFactory::CreateBoolean(value));
}
inline void Member(FytValue* object, const char* name, const char* text) { CareerCmdTranslator::AddReturnParam(object, name, text); }

// The career of the player's profile; null without one.
inline CareerSettings* Career(int player)
{
    UserProfile* profile = CareerCmdTranslator::Profile(player);
    return profile != nullptr ? &profile->mCareerSettings : nullptr;
}

}  // namespace CareerCmds
