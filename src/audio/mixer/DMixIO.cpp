/*
 * Reads and writes one object's exchange block through pointers set from outside; with no block,
 * or an index out of range, writes are dropped and reads give 0.
 */
#include "audio/mixer/DMixIO.h"

#include "audio/mixer/ZYLMixShape.h"

namespace Morvex {

namespace {
bool SlotInRange(int slot) { return slot >= 0 && slot < DMixIO::kSlots; }
}  // namespace

void DMixIO::SetDMixInput(int slot, int value)
{
    if (m_pDMixInputBlock != nullptr && SlotInRange(slot)) m_pDMixInputBlock[slot] = value;
}

void DMixIO::SetDMixInput(int slot, float value) { SetDMixInput(slot, static_cast<int>(value)); }

int DMixIO::GetDMixInput(int slot)
{
    return (m_pDMixInputBlock != nullptr && SlotInRange(slot)) ? m_pDMixInputBlock[slot] : 0;
}

int DMixIO::GetDMixOutput(int index, DMX_PRESET_TYPE type)
{
    // The limit is 30 because word 15 is the enable word and holds no levels; index 5 reads the
    // high half of word 2.
    if (m_pDMixOutputBlock == nullptr || index < 0 || index >= 2 * kOutputEnableWord) return 0;
    unsigned word = static_cast<unsigned>(m_pDMixOutputBlock[index / 2]);
    if (index & 1) word >>= 16;
    switch (type) {
    case DMX_PITCH: return ZYLMixShape::GetIntPitchMultFromCents(static_cast<int>(word & 0xFFFF));
    case DMX_AZIM: return static_cast<int>(word & 0xFFFF);
    // Bit 15 is dropped here, so a stored 0x8123 reads as 0x0123.
    default: return static_cast<int>(word & 0x7FFF);
    }
}

void DMixIO::TurnOffMixOutput()
{
    if (m_pDMixOutputBlock != nullptr) m_pDMixOutputBlock[kOutputEnableWord] = 0;
}

void DMixIO::TurnOnMixOutput()
{
    if (m_pDMixOutputBlock != nullptr) m_pDMixOutputBlock[kOutputEnableWord] = 1;
}

}  // namespace Morvex
