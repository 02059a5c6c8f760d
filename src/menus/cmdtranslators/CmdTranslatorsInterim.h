// The command translators of the menu movies, each under its script scope.
// Interim: their script methods come with the screens that use them; until
// then each translator registers none, so a script finds the object and
// every call on it answers undefined.
#pragma once

#include "menus/cmdtranslators/FytBaseCmdTranslator.h"

#define FYT_INTERIM_CMD_TRANSLATOR(Class, Scope)                 \
    class Class : public FytBaseCmdTranslator {                  \
    public:                                                      \
        Class() : FytBaseCmdTranslator(Scope) {}                 \
        void Initialize() override {}                            \
    };

FYT_INTERIM_CMD_TRANSLATOR(CareerCmdTranslator, "Career")

#undef FYT_INTERIM_CMD_TRANSLATOR
