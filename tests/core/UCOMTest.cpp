// Tests of the component model: interface lists, sibling lookup, pointer
// comparison and the registration assertions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

#include "core/com/UCOM.h"

using namespace UCOM;

namespace {

// Builds objects from small interfaces and checks how they are registered, looked up and compared.
// An interface type is identified by the address of its _IName function, which serves as its
// handle. Constructing an interface with an owner enters it in that owner's _mInterfaces,
// destroying it takes it out, and a query through one interface reaches its siblings by way of
// that list. The assertion tests swap the global xcore::xAssertCallback, so a failed check becomes
// either an exception or a line on stderr.
struct IAlpha : IUnknown {
    static const char* _IName() { return "IAlpha"; }
    explicit IAlpha(Object* owner) : IUnknown(owner, _IName) {}
};
struct IBeta : IUnknown {
    static const char* _IName() { return "IBeta"; }
    explicit IBeta(Object* owner) : IUnknown(owner, _IName) {}
};
struct IGamma : IUnknown {
    static const char* _IName() { return "IGamma"; }
    explicit IGamma(Object* owner) : IUnknown(owner, _IName) {}
};
struct IDelta : IUnknown {
    static const char* _IName() { return "IDelta"; }
    explicit IDelta(Object* owner) : IUnknown(owner, _IName) {}
};

// Object is the first base, so the list exists before the interfaces register in it and is
// destroyed only after they have left.
struct Widget : Object, IAlpha, IBeta, IGamma {
    Widget() : Object(3), IAlpha(this), IBeta(this), IGamma(this) {}
};
struct Gadget : Object, IAlpha {
    Gadget() : Object(1), IAlpha(this) {}
};

// Turns xcore assertions into exceptions carrying the failed expression.
struct ThrowingXcore {
    ThrowingXcore()
    {
        xcore::xAssertCallback = [](void*, const char*, const char* expression, const char*, s32) {
            throw std::runtime_error(expression);
        };
    }
    // Resets to null instead of restoring an earlier callback, so two of these must not be nested.
    ~ThrowingXcore() { xcore::xAssertCallback = nullptr; }
};

// Prints the failed expression, so a death test can match it.
void PrintingXcore()
{
    // Returns instead of throwing because the check under test fails during a destructor.
    // Destructors are noexcept by default, so a throw there would terminate before the expression
    // was printed.
    xcore::xAssertCallback = [](void*, const char*, const char* expression, const char*, s32) {
        std::fprintf(stderr, "%s\n", expression);
    };
}

// Takes a plain function pointer, so only lambdas without captures fit. Unwinding destroys the
// body's locals before the catch runs, and an empty result means that no assertion fired.
std::string AssertText(void (*body)())
{
    ThrowingXcore sink;
    try {
        body();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "";
}

TEST(UCOM, InterfacesHeldSortedByHandleAndFound)
{
    Widget w;
    HINTERFACE registered[] = {IAlpha::_IName, IBeta::_IName, IGamma::_IName};
    // Handles are function addresses, whose order is up to the linker, so the expected order has
    // to be computed rather than written down.
    std::sort(registered, registered + 3, HandleLess);
    ASSERT_EQ(w._mInterfaces.size(), 3u);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(w._mInterfaces[i].handle, registered[i]);

    IAlpha* alpha = &w;
    IBeta* beta = nullptr;
    IGamma* gamma = nullptr;
    // Starts as a non-null dummy, so the null check below passes only if the failed query writes
    // to its output.
    IDelta* delta = reinterpret_cast<IDelta*>(1);
    EXPECT_TRUE(alpha->QueryInterface(&beta));
    EXPECT_EQ(beta, static_cast<IBeta*>(&w));
    EXPECT_TRUE(beta->QueryInterface(&gamma));
    EXPECT_EQ(gamma, static_cast<IGamma*>(&w));
    EXPECT_FALSE(alpha->QueryInterface(&delta));  // not implemented: null, not an error
    EXPECT_EQ(delta, nullptr);
    const IAlpha* constAlpha = nullptr;
    EXPECT_TRUE(static_cast<const IGamma*>(&w)->QueryInterface(&constAlpha));
    EXPECT_EQ(constAlpha, alpha);
    EXPECT_STREQ(w._mInterfaces[0].handle(), registered[0]());  // the handle answers the name

    HINTERFACE found = nullptr;
    // Searching by interface pointer goes the other way from a query: it reports the handle under
    // which that pointer is listed.
    EXPECT_TRUE(w._mInterfaces.Find(static_cast<const IUnknown*>(beta), &found));
    EXPECT_EQ(found, IBeta::_IName);
    EXPECT_FALSE(w._mInterfaces.Find(static_cast<const IUnknown*>(nullptr)));
}

TEST(UCOM, FreeQueryInterfaceAndComparePtr)
{
    Widget w;
    Gadget g;
    EXPECT_EQ(QueryInterface<IBeta>(nullptr), nullptr);
    EXPECT_EQ(QueryInterface<IBeta>(static_cast<IAlpha*>(&w)), static_cast<IBeta*>(&w));
    EXPECT_EQ(QueryInterface<IBeta>(static_cast<IAlpha*>(&g)), nullptr);

    EXPECT_TRUE(ComparePtr(nullptr, nullptr));
    EXPECT_FALSE(ComparePtr(static_cast<IAlpha*>(&w), nullptr));
    EXPECT_FALSE(ComparePtr(nullptr, static_cast<IAlpha*>(&w)));
    // The two pointers hold different addresses inside w, yet compare equal because they share an
    // owner. The next check has the same interface type on two owners, which is unequal.
    EXPECT_TRUE(ComparePtr(static_cast<IAlpha*>(&w), static_cast<IGamma*>(&w)));
    EXPECT_FALSE(ComparePtr(static_cast<IAlpha*>(&w), static_cast<IAlpha*>(&g)));
    ValidatePtr(static_cast<IBeta*>(&w));
}

TEST(UCOM, DestructionEmptiesTheListLeavingTheOthersInOrder)
{
    // A bare owner with heap interfaces lets the test choose the order of destruction, which base
    // classes would fix.
    Object owner(4);
    IAlpha* a = new IAlpha(&owner);
    IBeta* b = new IBeta(&owner);
    IGamma* c = new IGamma(&owner);
    delete b;
    ASSERT_EQ(owner._mInterfaces.size(), 2u);
    // Which of the two comes first depends on their addresses, so only the sorted order is
    // checked, not the positions.
    EXPECT_TRUE(HandleLess(owner._mInterfaces[0].handle, owner._mInterfaces[1].handle));
    EXPECT_EQ(owner._mInterfaces.Find(IBeta::_IName), nullptr);
    EXPECT_EQ(owner._mInterfaces.Find(IGamma::_IName), c);
    delete a;
    delete c;
    EXPECT_EQ(owner._mInterfaces.size(), 0u);
}

TEST(UCOM, RegistrationAssertions)
{
    EXPECT_EQ(AssertText([] { IAlpha orphan(nullptr); }), "_mCOMObject != 0");
    // The Gadget already lists an IAlpha, so a second one with the same handle is refused while it
    // is being constructed.
    EXPECT_EQ(AssertText([] {
                  Gadget g;
                  IAlpha second(&g);
              }),
              "!_mCOMObject->_mInterfaces.Find(handle)");
    EXPECT_EQ(AssertText([] {
                  Gadget g;
                  Object stranger(0);
                  stranger._mInterfaces.Remove(static_cast<IAlpha*>(&g));
              }),
              "iter != end()");
    EXPECT_EQ(AssertText([] { ValidatePtr(nullptr); }), "pUnk != 0");
    EXPECT_EQ(AssertText([] {
                  Gadget g;
                  IAlpha* a = &g;
                  Object* owner = a->_mCOMObject;
                  a->_mCOMObject = nullptr;
                  // Locals are destroyed in reverse order, so this puts the owner back before g is
                  // destroyed and its IAlpha has to leave the right list.
                  struct Restore {
                      IAlpha* a;
                      Object* o;
                      ~Restore() { a->_mCOMObject = o; }
                  } restore{a, owner};
                  ValidatePtr(a);
              }),
              "pUnk->_mCOMObject != 0");
    EXPECT_EQ(AssertText([] {
                  Gadget g, other;
                  IAlpha* a = &g;
                  // A search by handle would succeed here, so the assertion shows that validation
                  // looks for the pointer itself.
                  a->_mCOMObject = &other;  // other lists its own IAlpha, not this one
                  struct Restore {
                      IAlpha* a;
                      Object* o;
                      ~Restore() { a->_mCOMObject = o; }
                  } restore{a, &g};
                  ValidatePtr(a);
              }),
              "pUnk->_mCOMObject->_mInterfaces.Find(pUnk) != 0");
}

TEST(UCOMDeathTest, OwnerDestroyedWithInterfacesListed)
{
    // The statement runs in a child process, so the changed callback and the leaked interface do
    // not reach later tests. The pattern is a regular expression, hence the escaped parentheses.
    EXPECT_DEATH(
        {
            PrintingXcore();
            Object* owner = new Object(1);
            new IAlpha(owner);
            delete owner;
        },
        "_mInterfaces.size\\(\\)==0");
}

}  // namespace
