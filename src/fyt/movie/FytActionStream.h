// Preparing an action stream in place, and giving back its stored bytes:
// string and array offsets become addresses, with-block sizes become end
// addresses, and constant indices become ready-made script values, so that
// the interpreter never decodes an operand.
#pragma once

struct FytConstFile;
class FytValue;

// Prepares one stream; the constant file's table must already be an address.
void resolveStream(unsigned char* stream, unsigned char* pBase, FytConstFile* aConstantFile,
                   long* pnCurrentConstantIndex);
// Gives one prepared stream its stored bytes back; needs no constant file.
void unresolveStream(unsigned char* stream, unsigned char* pBase, long* pnCurrentConstantIndex);
// The walk both share: a null constant file unprepares.
void _parseStream(unsigned char* stream, unsigned char* pBase, FytConstFile* aConstantFile,
                  long* pnCurrentConstantIndex);

// The value a constant entry makes (the undefined value when its kind or
// number yields none); a string comes from the pool with one more user.
FytValue* FytConstantValue(const FytConstFile* constFile, unsigned long index);
