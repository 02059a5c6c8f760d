// Interim: the classes `new` makes whose parts are not built yet (Sound, Date,
// Color, MovieClipLoader, XML) are made as plain objects until then.
#pragma once

class FytValue;
class QxStringC;

// Interim: a plain object for one of those class names; null for any other name.
FytValue* FytInterimCreateClassInstance(const QxStringC& name, FytValue* context, int nParams);
