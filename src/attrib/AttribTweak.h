// Tweak packets of the live link: one changed attribute value as a text
// packet for the sender hook (none is installed in this program).
#pragma once

namespace Attrib {

class Attribute;

// (packet text, verb text); null: packets are built and dropped.
typedef void (*MessageSender)(const char* packet, const char* verb);
extern MessageSender gMessageSender;

char NibbleChar(unsigned int n);
// Two lower-case hex digits per byte in memory order, then NUL.
void ValueToText(const void* bytes, unsigned int count, char* out);
// Unsigned decimal; returns the end.
char* IntToString(char* out, unsigned int value);
// Copies text; returns the position of the terminating NUL.
char* CopyString(char* out, const char* text);

// Builds the packet into out (at least 1024 bytes); false when it does not fit.
bool BuildTweakPacket(char* out, unsigned int classKey, unsigned int collectionKey, unsigned int attributeKey,
                      unsigned int index, const char* label, const void* value, unsigned int bytes);
void TweakAttribute(const Attribute& attribute, unsigned int index, const char* label, const void* value,
                    unsigned int bytes);
void TweakAttribute(const Attribute& attribute, unsigned int index, const char* label, float value);

}  // namespace Attrib
