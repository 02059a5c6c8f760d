// Look-up in a key table stored as an implicit binary search tree in
// breadth-first order (root at 0, children of i at 2i+1 and 2i+2).
#pragma once

namespace EventSys {
namespace BTree {

// The index of `key`, or `count` or more when it is absent. Key needs == and <.
template <class Key>
unsigned int Search(unsigned int count, const Key* keys, Key key)
{
    unsigned int i = 0;
    while (i < count) {
        if (keys[i] == key)
            break;
        // Left (2i+1) when the key is smaller, right (2i+2) otherwise.
        i = 2 * i + 1 + static_cast<unsigned int>(!(key < keys[i]));
    }
    return i;
}

}  // namespace BTree
}  // namespace EventSys
