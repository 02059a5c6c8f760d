// Factories: products registered under a 32-bit key by static prototypes and
// created by key, newest registration first.
#pragma once

#include "core/hash/UCrc32.h"

namespace UCOM {

// Empty base of the product classes; all state is class-wide.
template <typename Param, typename T, typename Signature = UCrc32>
class Factory {
public:
    class Prototype {
    public:
        typedef T* (*Constructor)(Param);

        // Pushes this prototype on the front of the chain. The game's are
        // static objects; one that goes (a test's stand-in) leaves the chain,
        // and the one it covered is the newest again.
        Prototype(const Signature& signature, Constructor constructor)
            : mSignature(signature), mConstructor(constructor), mTail(mHead())
        {
            mHead() = this;
        }
        ~Prototype()
        {
            for (Prototype** p = &mHead(); *p != nullptr; p = &(*p)->mTail)
                if (*p == this) {
                    *p = mTail;
                    return;
                }
        }
        Prototype(const Prototype&) = delete;
        Prototype& operator=(const Prototype&) = delete;

        // The newest registration. A function-local static, so prototypes of
        // any unit may register during static initialisation in any order.
        static Prototype*& mHead()
        {
            static Prototype* head = nullptr;
            return head;
        }

        Signature mSignature;
        Constructor mConstructor;
        Prototype* mTail;
    };

    // The product of the newest prototype registered under the signature;
    // null when none is.
    static T* CreateInstance(Signature signature, Param param)
    {
        for (Prototype* p = Prototype::mHead(); p; p = p->mTail) {
            if (p->mSignature == signature) return p->mConstructor(param);
        }
        return nullptr;
    }
};

}  // namespace UCOM
