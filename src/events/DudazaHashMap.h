// Fixed-capacity open-addressing table from 64-bit (port, kind) keys to the bus's handler lists.
#pragma once

namespace Dudaza {
struct PortMessage;
}

namespace EventSys {
namespace Internal {

// Linear probing from the home slot (low 32 bits of the key modulo the table
// size). Each slot records in mMax how far the entries whose home it is lie
// from it, so a search walks at most mMax + 1 slots. Removal refills the hole
// so that no probe run ever holds an empty slot.
class vechashmap64 {
public:
    struct Node {
        unsigned long long mKey;
        Dudaza::PortMessage* mPtr;  // points at the node itself when the node is empty
        unsigned int mMax;          // longest probe distance of the entries whose home this is

        bool IsEmpty() const { return mPtr == reinterpret_cast<const Dudaza::PortMessage*>(this); }
        void MakeEmpty()
        {
            mKey = 0;
            mPtr = reinterpret_cast<Dudaza::PortMessage*>(this);
        }
    };
    static_assert(sizeof(Node) == 16);

    static constexpr unsigned int kFixedAllocBit = 0x80000000u;

    // A table of `size` slots that refuses probe distances above `worstCollision`.
    vechashmap64(unsigned int size, unsigned int worstCollision);
    ~vechashmap64();
    vechashmap64(const vechashmap64&) = delete;
    vechashmap64& operator=(const vechashmap64&) = delete;

    // Adds key -> ptr unless the key is present.
    void insert(unsigned long long key, Dudaza::PortMessage* ptr);
    // The value of `key`, or null.
    Dudaza::PortMessage* find(unsigned long long key) const;
    // Removes `key` when present.
    void erase(unsigned long long key);
    // Rehashes into `size` slots, growing by one slot while the worst collision is too large.
    void reserve(unsigned int size);

    unsigned int size() const { return mNumEntries; }
    unsigned int TableSize() const { return mTableSize; }
    unsigned int WorstCollision() const { return mFixedAllocWorst & ~kFixedAllocBit; }
    unsigned int HomeOf(unsigned long long key) const { return static_cast<unsigned int>(key) % mTableSize; }
    const Node& NodeAt(unsigned int slot) const { return mTable[slot]; }

    Node* mTable;
    unsigned int mTableSize;
    unsigned int mNumEntries;
    unsigned int mFixedAllocWorst;  // top bit mFixedAlloc, low 31 bits mWorstCollision

private:
    int FindSlot(unsigned long long key) const;
    void RemoveAt(unsigned int slot);
    // Places an entry without the limit check; returns the distance probed.
    unsigned int Place(unsigned long long key, Dudaza::PortMessage* ptr);
    void SetWorst(unsigned int worst) { mFixedAllocWorst = (mFixedAllocWorst & kFixedAllocBit) | worst; }
    unsigned int Wrap(long long slot) const;

    unsigned int mWorstLimit;
};

}  // namespace Internal
}  // namespace EventSys
