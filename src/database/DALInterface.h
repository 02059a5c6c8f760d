// The base of the data-access manager and of every domain interface: values
// named by an integer id, with up to three integer arguments (-1 unused).
// Each operation answers whether the id was answered; on false a Get leaves
// its out value as the caller set it.
#pragma once

#define DAL_INTERFACE_RANGE(i) ((i) * 1000)

class DALInterface {
public:
    static constexpr int mDALEnumInterval = 1000;

    explicit DALInterface(int interfaceIndex) : mInterfaceIndex(interfaceIndex) {}
    virtual ~DALInterface() = default;

    // Asserts that the id lies in this interface's own thousand-wide block.
    virtual bool IsInterfaceValid(int valueType, int param1 = -1, int param2 = -1, int param3 = -1);
    virtual bool GetFloat(int valueType, float& out, int param1 = -1, int param2 = -1, int param3 = -1) = 0;
    virtual bool SetFloat(int valueType, float value, int param1 = -1, int param2 = -1, int param3 = -1) = 0;
    virtual bool IncrementFloat(int, float, int = -1, int = -1, int = -1) { return false; }
    virtual bool DecrementFloat(int, float, int = -1, int = -1, int = -1) { return false; }
    virtual bool GetInt(int valueType, int& out, int param1 = -1, int param2 = -1, int param3 = -1) = 0;
    virtual bool SetInt(int valueType, int value, int param1 = -1, int param2 = -1, int param3 = -1) = 0;
    virtual bool IncrementInt(int valueType, int delta, int param1 = -1, int param2 = -1, int param3 = -1) = 0;
    virtual bool DecrementInt(int valueType, int delta, int param1 = -1, int param2 = -1, int param3 = -1) = 0;
    // Writes at most bufferSize bytes, the terminating zero included.
    virtual bool GetString(int valueType, char* buffer, int bufferSize, int param1 = -1, int param2 = -1,
                           int param3 = -1) = 0;
    virtual bool SetString(int valueType, const char* text, int textSize, int param1 = -1, int param2 = -1,
                           int param3 = -1) = 0;
    virtual bool GetDefaultInt(int, int&, int = -1, int = -1, int = -1) { return false; }
    virtual bool GetDefaultFloat(int, float&, int = -1, int = -1, int = -1) { return false; }

    int mInterfaceIndex;

protected:
    // A caller asked an operation for an id it does not answer: reported as
    // "<interface>: Attempting to <operation> on valueType: <id> which is not
    // valid"; the operation then answers false.
    static bool ReportInvalidValueType(const char* interfaceName, const char* operation, int valueType);
};
