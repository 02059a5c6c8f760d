// The allocation size of each collected kind, by which the collector's walk
// steps over live values.
#include "fyt/FytRuntime.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/value/FytArray.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/scene/FytCIH.h"
#include "fyt/script/FytScriptFunction.h"
#include "fyt/value/FytDate.h"
#include "fyt/value/FytError.h"
#include "fyt/value/FytGlobalObjects.h"
#include "fyt/value/FytLoadVars.h"
#include "fyt/value/FytMovieClip.h"
#include "fyt/value/FytMovieClipLoader.h"
#include "fyt/value/FytScriptColour.h"
#include "fyt/value/FytSound.h"
#include "fyt/value/FytStringObject.h"
#include "fyt/value/FytXml.h"

const uint8_t FytValueSizesByVType[FytVFT_NumVFTs + 1] = {
    0,                          // xxx
    0,                          // StringValue: plain pool
    0,                          // Property
    0,                          // None
    0,                          // Register
    0,                          // Boolean
    0,                          // Float
    0,                          // Integer
    0,                          // Lookup
    sizeof(FytNativeFunction),  // NativeFunction
    sizeof(FytFrameStack),      // FrameStack
    0,                          // Extern
    sizeof(FytCIH),             // CharacterInstHandle
    sizeof(FytSound),           // Sound
    sizeof(FytArray),           // Array
    sizeof(FytMathObj),         // Math
    sizeof(FytKey),             // Key
    sizeof(FytGlobal),          // Global
    sizeof(FytScriptColour),    // ScriptColour
    sizeof(FytObject),          // Object
    sizeof(FytPrototype),       // Prototype
    sizeof(FytDate),            // Date
    sizeof(FytMovieClip),       // MovieClip
    0,                          // Mouse
    sizeof(FytXmlNode),         // XmlNode
    sizeof(FytXml),             // Xml
    sizeof(FytXmlAttributes),   // XmlAttributes
    sizeof(FytLoadVars),        // LoadVars
    sizeof(FytTextFormat),      // TextFormat
    0,                          // Extension: the object's own size
    sizeof(FytGlobalExtensionObject),  // GlobalExtension
    sizeof(FytStage),           // Stage
    sizeof(FytError),           // Error
    sizeof(FytStringObject),    // StringObject
    sizeof(FytScriptFunction1), // ScriptFunction1
    sizeof(FytScriptFunction2), // ScriptFunction2
    sizeof(FytScriptFunctionByteCodeBlock),  // ScriptFunctionByteCodeBlock
    sizeof(FytCIHNone),         // CIHNone
    sizeof(FytMovieClipLoader), // MovieClipLoader
    sizeof(FytUtil),            // FytUtil
    0,
};

unsigned long FytValueBlockSize(const FytValue* value)
{
    const int kind = value->getVtblIndex();
    if (kind == FytVFT_Extension) return static_cast<const FytExtObject*>(value)->mnObjectSize;
    if (kind < 0 || kind > FytVFT_NumVFTs) return 0;
    return FytValueSizesByVType[kind];
}

unsigned long FytGetSizeOfFytValue(const FytValue* value)
{
    FytSimLock lock;
    return FytValueBlockSize(value);
}
