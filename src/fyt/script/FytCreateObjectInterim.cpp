#include "fyt/script/FytCreateObjectInterim.h"

#include "fyt/value/FytObject.h"

// Interim: sounds, dates, colours, clip loaders and XML documents are not built.
FytValue* FytInterimCreateClassInstance(const QxStringC& name, FytValue*, int)
{
    for (const char* interim : {"Sound", "Date", "Color", "MovieClipLoader", "XML"})
        if (name.EqualNoCase(interim)) return new FytObject(FytVFT_Object, 8);
    return nullptr;
}
