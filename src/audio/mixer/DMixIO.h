// The exchange block of one game object: sixteen input slots the game
// writes and the map reads, and sixteen output words the map writes and the
// game reads. The map owns both blocks; the object only points at them.
#pragma once


namespace Morvex {

class DMixIO {
public:
    enum DMX_PRESET_TYPE { DMX_VOL = 0, DMX_PITCH = 1, DMX_FREQ = 2, DMX_AZIM = 3, DMX_DEPTH = 4 };

    DMixIO() = default;
    virtual ~DMixIO() = default;
    virtual void SetDMixInput(int slot, int value);
    virtual void SetDMixInput(int slot, float value);
    virtual int GetDMixInput(int slot);
    // Output n is the low half of word n / 2 when n is even, the high half when odd.
    virtual int GetDMixOutput(int index, DMX_PRESET_TYPE type);
    // Word 15 of the outputs: while it is 0 every master channel sending here is silent.
    virtual void TurnOffMixOutput();
    virtual void TurnOnMixOutput();
    virtual void SetDMixInputPtr(int* block) { m_pDMixInputBlock = block; }
    virtual void SetDMixOutputPtr(int* block) { m_pDMixOutputBlock = block; }

    unsigned GetDMixID() const { return m_ID; }
    void SetDMixID(int id) { m_ID = static_cast<unsigned>(id) & kObjectMask; }
    // Only the map marks a block unassigned again.
    void ClearDMixID() { m_ID = 0xFFFFFFFFu; }
    int* GetDMixInputPtr() const { return m_pDMixInputBlock; }
    int* GetDMixOutputPtr() const { return m_pDMixOutputBlock; }

    static constexpr int kSlots = 16;
    static constexpr int kOutputEnableWord = 15;

private:
    static constexpr unsigned kObjectMask = 0xE0FFFFF0u;

    unsigned m_ID = 0xFFFFFFFFu;
    int* m_pDMixInputBlock = nullptr;
    int* m_pDMixOutputBlock = nullptr;
};

}  // namespace Morvex
