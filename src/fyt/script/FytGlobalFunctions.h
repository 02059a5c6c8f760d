// The global functions scripts reach by name from any timeline, and the URL
// coding that variable loading and LoadVars share.
#pragma once

class FytValue;
class QxStringC;

FytValue* cbCallMethod_setInterval(FytValue* self, int nArgs);
FytValue* cbCallMethod_clearInterval(FytValue* self, int nArgs);
FytValue* cbCallMethod_isNaN(FytValue* self, int nArgs);
FytValue* cbCallMethod_boolean(FytValue* self, int nArgs);
FytValue* cbCallMethod_parseInt(FytValue* self, int nArgs);
FytValue* cbCallMethod_parseFloat(FytValue* self, int nArgs);
FytValue* cbCallMethod_escape(FytValue* self, int nArgs);
FytValue* cbCallMethod_unescape(FytValue* self, int nArgs);
FytValue* cbCallMethod_ASSetPropFlags(FytValue* self, int nArgs);

// Whether a value does not read as a number.
bool _isNaN(const FytValue* v);

// Decodes the next key=value pair of URL-encoded text; the position after it,
// or null when there is none (decoding stops at a part without '=').
const char* urlDecode(const char* szURL, QxStringC& sKey, QxStringC& sValue);
void _escape(QxStringC& s);
void _unEscape(QxStringC& s);
char _escape2Char(char a, char b);

// The URL prefix of host commands.
extern const char FSCOMMAND[11];
bool isFSCommand(const char* s);
