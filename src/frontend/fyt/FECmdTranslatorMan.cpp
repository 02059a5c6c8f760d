// Creation and registration of the command translators.
#include "frontend/fyt/FECmdTranslatorMan.h"

#include "menus/cmdtranslators/ArcadeCmdTranslator.h"
#include "menus/cmdtranslators/AudioCmdTranslator.h"
#include "menus/cmdtranslators/CareerCmdTranslator.h"
#include "menus/cmdtranslators/CreditsCmdTranslator.h"
#include "menus/cmdtranslators/CustomizationCmdTranslator.h"
#include "menus/cmdtranslators/DPDCmdTranslator.h"
#include "menus/cmdtranslators/FlowCmdTranslator.h"
#include "menus/cmdtranslators/GameCmdTranslator.h"
#include "menus/cmdtranslators/GarageCmdTranslator.h"
#include "menus/cmdtranslators/InputCmdTranslator.h"
#include "menus/cmdtranslators/MemoryCardCmdTranslator.h"
#include "menus/cmdtranslators/ProfileCmdTranslator.h"
#include "menus/cmdtranslators/UtilCmdTranslator.h"

namespace {

// From the runtime's collected value pool; registration runs its Initialize.
template <class T> T* FytRegisterTranslator()
{
    T* translator = new T;
    // Registration needs the finished object, since it calls into it. The caller gets the pointer
    // back for use, not to delete.
    FytRegisterExtension(translator);
    return translator;
}

}  // namespace

FECmdTranslatorMan::FECmdTranslatorMan()
{
    // Each translator is built and registered before the next one is created, so one that needs
    // another during its own start must come after it.
    FytRegisterTranslator<UtilCmdTranslator>();
    FytRegisterTranslator<DPDCmdTranslator>();
    FytRegisterTranslator<InputCmdTranslator>();
    FytRegisterTranslator<CustomizationCmdTranslator>();
    FytRegisterTranslator<GameCmdTranslator>();
    // The one translator the manager keeps a pointer to; the others are left to the runtime alone.
    // The field is still null while the five before it register, so their start must not rely on
    // it.
    mFlowCmdTranslator = FytRegisterTranslator<FlowCmdTranslator>();
    FytRegisterTranslator<AudioCmdTranslator>();
    FytRegisterTranslator<CareerCmdTranslator>();
    FytRegisterTranslator<ArcadeCmdTranslator>();
    FytRegisterTranslator<ProfileCmdTranslator>();
    FytRegisterTranslator<MemoryCardCmdTranslator>();
    FytRegisterTranslator<CreditsCmdTranslator>();
    FytRegisterTranslator<GarageCmdTranslator>();
}
