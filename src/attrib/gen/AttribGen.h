// The generated attribute classes (namespace Attrib::Gen) and their field key
// constants (namespace Attrib::Hash), all made from the attribute schema.
#pragma once

#include "attrib/AttribSupport.h"
#include "attrib/Instance.h"
#include "attrib/TypeDesc.h"
#include "attrib/gen/AttribGenTypes.h"
#include "attrib/gen/AttribKeyHash.h"

// ---- Field keys ------------------------------------------------------------------
namespace Attrib { namespace Hash {
// The schema list is expanded twice, and in this first pass a class becomes a namespace holding
// one key constant per field. Size, type and offset arguments are ignored here. A new kind of
// schema entry needs a definition in both passes.
#define ATTRIB_CLASS_BEGIN(cls, size) namespace cls {
#define ATTRIB_CLASS_BEGIN_KEYED(cls, size, key) namespace cls {
#define ATTRIB_CLASS_END(cls) }
// The key is made from the field's name as spelled, so renaming a field in the schema changes the
// name that is hashed. A layout field Foo becomes key_Foo = Gen::FieldKey("Foo", 0); the other
// kinds pass on the literal from their schema line.
#define ATTRIB_FIELD_KEY(cls, f, lit) constexpr unsigned int key_##f = Gen::FieldKey(#f, lit);
#define ATTRIB_LAYOUT(cls, f, T, off) ATTRIB_FIELD_KEY(cls, f, 0)
#define ATTRIB_LAYOUT_ARRAY(cls, f, T, off, cap) ATTRIB_FIELD_KEY(cls, f, 0)
#define ATTRIB_KEYED(cls, f, T, lit) ATTRIB_FIELD_KEY(cls, f, lit)
#define ATTRIB_KEYED_ARRAY(cls, f, T, lit) ATTRIB_FIELD_KEY(cls, f, lit)
#define ATTRIB_OPTIONAL(cls, f, T, lit) ATTRIB_FIELD_KEY(cls, f, lit)
#define ATTRIB_OPTIONAL_ARRAY(cls, f, T, lit) ATTRIB_FIELD_KEY(cls, f, lit)
#define ATTRIB_HANDLE(cls, f, T, lit) ATTRIB_FIELD_KEY(cls, f, lit)
// Expands to nothing in this pass, since the entry names the object itself and has no field to
// look up.
#define ATTRIB_SELF(cls, name)
#include "attrib/gen/AttribSchema.def"
#undef ATTRIB_SELF
#undef ATTRIB_CLASS_BEGIN
#undef ATTRIB_CLASS_BEGIN_KEYED
#undef ATTRIB_CLASS_END
#undef ATTRIB_FIELD_KEY
#undef ATTRIB_LAYOUT
#undef ATTRIB_LAYOUT_ARRAY
#undef ATTRIB_KEYED
#undef ATTRIB_KEYED_ARRAY
#undef ATTRIB_OPTIONAL
#undef ATTRIB_OPTIONAL_ARRAY
#undef ATTRIB_HANDLE

// Fields whose names start with a digit have a key but no accessor.
namespace audio_pickup {
// The key_ prefix makes this a legal identifier, while a function called 1_star_up would not be;
// hence it is written by hand outside the schema list.
constexpr unsigned int key_1_star_up = Gen::FieldKey("1_star_up", 0);
}
}}  // namespace Attrib::Hash

namespace Attrib { namespace Gen {

namespace detail {
// Accessors that return a reference need something to refer to when there is no value. The caller
// can't tell this result from a stored zero; where that matters, the field's Num_ function or an
// optional accessor is the way to ask.
template <typename T>
const T& Zero()
{
    return *static_cast<const T*>(DefaultDataArea(sizeof(T)));
}
// Element index of the layout array at layout + offset, or zeros.
template <typename T>
const T& LayoutElement(const void* layout, unsigned int offset, unsigned int index)
{
    // A layout array starts with its Private header, which holds the element count.
    const Private* header = reinterpret_cast<const Private*>(static_cast<const char*>(layout) + offset);
    // The index is unsigned, so a negative number passed by a caller becomes huge and also ends
    // here.
    if (index >= header->mCount) return Zero<T>();
    // Elements start 8 bytes after the start of the header, or 16 when the element itself is 16
    // bytes or larger. With the array at offset 32, element 2 of a 4-byte type lies at 32 + 8 + 8
    // = 48, and of a 16-byte type at 32 + 16 + 32 = 80. The data must have been laid out by the
    // same rule.
    const char* first = reinterpret_cast<const char*>(header) + (sizeof(T) >= 16 ? 16 : 8);
    return *reinterpret_cast<const T*>(first + index * sizeof(T));
}
// Looks the value up by key on each call and turns a null answer into zeros, so the reference
// returned can be read without a test.
template <typename T>
const T& Keyed(const Instance& instance, unsigned int key, unsigned int index)
{
    const void* p = instance.GetAttributePointer(key, index);
    return p != nullptr ? *static_cast<const T*>(p) : Zero<T>();
}
// On false, out is left untouched, so a caller may fill in a default first. On true it holds a
// copy, not a reference into the attribute data.
template <typename T>
bool Optional(const Instance& instance, unsigned int key, unsigned int index, T& out)
{
    const void* p = instance.GetAttributePointer(key, index);
    if (p == nullptr) return false;
    out = *static_cast<const T*>(p);
    return true;
}
}  // namespace detail

// Accessors for fields that several classes share.
class GenericAccessor : public Instance {
public:
    GenericAccessor(Collection* collection, unsigned int msgPort) : Instance(collection, msgPort) {}
    // Not explicit, so an instance of any generated class can be passed where this accessor is
    // wanted. No default layout is set, because the fields here are found by key and not by
    // offset.
    GenericAccessor(const Instance& other) : Instance(other) {}
    // The key is hashed from the name on the spot, as the field belongs to no single class whose
    // key namespace could be used.
    unsigned int Num_DESCRIPTION() const { return Get(ConstHash32("DESCRIPTION")).GetLength(); }
    unsigned int Num_BEHAVIOR_ORDER() const { return Get(ConstHash32("BEHAVIOR_ORDER")).GetLength(); }
};

// The class key is the hash of the C++ name, so renaming such a class makes its constructor search
// under another key. Classes whose key does not follow from their name use the keyed form.
#define ATTRIB_CLASS_BEGIN(cls, size) ATTRIB_CLASS_BEGIN_KEYED(cls, size, ConstHash32(#cls))
// Layout accessors read through mLayoutPtr without a test, so each constructor and the assignment
// must end in SetDefaultLayout, even when the collection is null. The copy constructor and
// assignment are written out for that reason: the implicit ones would leave the call out. The
// class body stays open for the field macros until ATTRIB_CLASS_END.
#define ATTRIB_CLASS_BEGIN_KEYED(cls, size, key)                                                         \
    class cls : public Instance {                                                                        \
    public:                                                                                              \
        static constexpr unsigned int ClassKey() { return key; }                                         \
        static constexpr unsigned int kLayoutSize = size;                                               \
        cls(unsigned int collectionKey, unsigned int msgPort)                                            \
            : Instance(FindCollection(ClassKey(), collectionKey), msgPort)                               \
        {                                                                                                \
            SetDefaultLayout(size);                                                                      \
        }                                                                                                \
        cls(Collection* collection, unsigned int msgPort) : Instance(collection, msgPort)                \
        {                                                                                                \
            SetDefaultLayout(size);                                                                      \
        }                                                                                                \
        cls(const Instance& other) : Instance(other) { SetDefaultLayout(size); }                         \
        cls(const cls& other) : Instance(other) { SetDefaultLayout(size); }                              \
        cls& operator=(const cls& other)                                                                 \
        {                                                                                                \
            Instance::operator=(other);                                                                  \
            SetDefaultLayout(size);                                                                      \
            return *this;                                                                                \
        }                                                                                                \
        cls() : Instance(static_cast<Collection*>(nullptr), 0) { SetDefaultLayout(size); }              \
        static cls __defctor() { return cls(); }
#define ATTRIB_CLASS_END(cls) };
// Spelled out from the global scope because the same name stands for the class here and for the
// key namespace in Attrib::Hash.
#define ATTRIB_KEY(cls, f) ::Attrib::Hash::cls::key_##f
// Asks the attribute itself for its length through a key lookup. The accessor macros below append
// it, so it must be defined for as long as the schema list is being expanded.
#define ATTRIB_NUM(cls, f) \
    unsigned int Num_##f() const { return Get(ATTRIB_KEY(cls, f)).GetLength(); }
// The value is read straight from the layout block at a byte offset, with no key lookup. The
// offset and type must match the stored layout, and off plus the size of T must stay within the
// class's layout size, as nothing here checks them.
#define ATTRIB_LAYOUT(cls, f, T, off)                                                                    \
    const Types::T& f() const                                                                          \
    {                                                                                                  \
        return *reinterpret_cast<const Types::T*>(static_cast<const char*>(mLayoutPtr) + (off));       \
    }                                                                                                  \
    ATTRIB_NUM(cls, f)
// The count comes from the same header field that LayoutElement tests the index against, so
// indexes 0 to Num - 1 give stored elements and higher ones give zeros. The cap argument is not
// used in either pass.
#define ATTRIB_LAYOUT_ARRAY(cls, f, T, off, cap)                                                         \
    const Types::T& f(unsigned int index) const                                                        \
    {                                                                                                  \
        return detail::LayoutElement<Types::T>(mLayoutPtr, off, index);                                \
    }                                                                                                  \
    unsigned int Num_##f() const                                                                       \
    {                                                                                                  \
        return reinterpret_cast<const Private*>(static_cast<const char*>(mLayoutPtr) + (off))->mCount; \
    }
// A single value is read as element 0 of its attribute, and a missing one reads as zeros.
#define ATTRIB_KEYED(cls, f, T, lit)                                                                     \
    const Types::T& f() const { return detail::Keyed<Types::T>(*this, ATTRIB_KEY(cls, f), 0); }      \
    ATTRIB_NUM(cls, f)
#define ATTRIB_KEYED_ARRAY(cls, f, T, lit)                                                               \
    const Types::T& f(unsigned int index) const                                                        \
    {                                                                                                  \
        return detail::Keyed<Types::T>(*this, ATTRIB_KEY(cls, f), index);                              \
    }                                                                                                  \
    ATTRIB_NUM(cls, f)
// Returns whether the value exists, for fields where a missing value must be told apart from a
// stored zero.
#define ATTRIB_OPTIONAL(cls, f, T, lit)                                                                  \
    bool f(Types::T& out) const { return detail::Optional(*this, ATTRIB_KEY(cls, f), 0, out); }      \
    ATTRIB_NUM(cls, f)
#define ATTRIB_OPTIONAL_ARRAY(cls, f, T, lit)                                                            \
    bool f(Types::T& out, unsigned int index) const                                                    \
    {                                                                                                  \
        return detail::Optional(*this, ATTRIB_KEY(cls, f), index, out);                                \
    }                                                                                                  \
    ATTRIB_NUM(cls, f)
// Lets the object be reached under a second name; it returns the same object, so no copy is made
// and no layout is set again.
#define ATTRIB_SELF(cls, name) \
    const cls& name() const { return *this; }
// Gives out a handle to the attribute instead of its value. Unlike the optional accessors it
// overwrites out in both cases, so after false any earlier handle in it is lost.
#define ATTRIB_HANDLE(cls, f, T, lit)                                                                    \
    bool f(TAttrib<Types::T>& out) const                                                               \
    {                                                                                                  \
        out = TAttrib<Types::T>(Get(ATTRIB_KEY(cls, f)));                                              \
        return out.IsValid();                                                                          \
    }                                                                                                  \
    ATTRIB_NUM(cls, f)
#include "attrib/gen/AttribSchema.def"
#undef ATTRIB_SELF
#undef ATTRIB_CLASS_BEGIN
#undef ATTRIB_CLASS_BEGIN_KEYED
#undef ATTRIB_CLASS_END
#undef ATTRIB_KEY
#undef ATTRIB_NUM
#undef ATTRIB_LAYOUT
#undef ATTRIB_LAYOUT_ARRAY
#undef ATTRIB_KEYED
#undef ATTRIB_KEYED_ARRAY
#undef ATTRIB_OPTIONAL
#undef ATTRIB_OPTIONAL_ARRAY
#undef ATTRIB_HANDLE

}}  // namespace Attrib::Gen
