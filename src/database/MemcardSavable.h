// The objects a save file is made of: a text savable writes one line of
// tab-separated fields headed by its name key; a binary savable writes one
// framed block of raw bytes.
#pragma once

#include "database/SaveTypes.h"

class VeldScript;

class IMemcardSavable {
public:
    virtual ~IMemcardSavable() = default;
    virtual void RegisterForSave(const char* name, eSaveType type, int index);
    // Writes the fields at buffer, never at or beyond endOfBuffer; answers
    // the position after them.
    virtual char* SaveData(char* buffer, char* endOfBuffer) = 0;
    // Reads the fields back, the tokenizer standing on this savable's command.
    virtual void LoadData(VeldScript* script) = 0;

    // The line: "\n<key>:" and then the fields.
    char* SaveToBuffer(char* buffer, char* endOfBuffer);
    // Whether a command ("<key>:") names this savable: the whole key must match.
    bool CanLoadData(const char* command) const;
    void SetNameHash(const char* name);

    static char* WriteIntToBuffer(int value, char* buffer, char* endOfBuffer);
    static char* WriteBoolToBuffer(bool value, char* buffer, char* endOfBuffer);
    static char* WriteFloatToBuffer(float value, char* buffer, char* endOfBuffer);
    // The string between double quotes; quotes and control characters are
    // dropped, since the tokenizer has no escape and they would shift every
    // later field of the line.
    static char* WriteStringToBuffer(const char* value, char* buffer, char* endOfBuffer);
    // Twenty decimal digits with leading zeros, the value taken as unsigned.
    static char* WriteS64ToBuffer(long long value, char* buffer, char* endOfBuffer);

    unsigned int mNameHash = 0;
};

// Record frame: key and declared size (both most significant byte first),
// eight zero bytes, then what SaveData wrote. The next record follows the
// last byte written, not the declared size.
class IBinaryMemcardSavable : public IMemcardSavable {
public:
    static constexpr int kRecordHeaderSize = 16;

    void RegisterForSave(const char* name, eSaveType type, int index) override;
    char* SaveData(char* buffer, char* endOfBuffer) override = 0;
    // Binary savables never read text.
    void LoadData(VeldScript*) override {}
    virtual char* LoadData(char* buffer, char* endOfBuffer) = 0;
    virtual unsigned int GetSizeOfSaveData() = 0;

    char* SaveToBuffer(char* buffer, char* endOfBuffer);
};
