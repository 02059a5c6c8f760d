// Vault writer: schema tables from the attribute schema, collection values,
// the data and transient images with their fix-ups, packs and JSON sources.
#include "VaultWriter.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "attrib/AttribHash.h"
#include "attrib/Class.h"
#include "attrib/Collection.h"
#include "attrib/Database.h"
#include "attrib/Vault.h"
#include "attrib/gen/AttribGenTypes.h"
#include "attrib/gen/AttribKeyHash.h"
#include "core/hash/bStringHash.h"

namespace VaultWriter {

// ---- Schema tables ------------------------------------------------------------------

const std::vector<TypeInfo>& SchemaTypes()
{
    // Each row of AttribTypes.def becomes one TypeInfo. The row's position is the type index kept
    // in FieldInfo::type, and its first column, as text, is the id that the schema macros and the
    // JSON sources use.
    static const std::vector<TypeInfo> sTypes = {
#define ATTRIB_TYPE(id, cpp, name, handled) {#id, name, Attrib::Gen::ConstHash32(name), sizeof(cpp), handled != 0},
#include "attrib/gen/AttribTypes.def"
#undef ATTRIB_TYPE
    };
    return sTypes;
}

// Searches by id, not by the registered name that is hashed into the type key. The result indexes
// SchemaTypes(); -1 means there is no such id.
int FindSchemaType(const std::string& id)
{
    const auto& types = SchemaTypes();
    for (size_t i = 0; i < types.size(); ++i)
        if (id == types[i].id) return static_cast<int>(i);
    return -1;
}

const std::vector<ClassInfo>& SchemaClasses()
{
    // The table is built on the first call and kept for the whole run, so pointers to its classes,
    // as FindSchemaClass returns and the builders hold, stay valid.
    static const std::vector<ClassInfo> sClasses = [] {
        std::vector<ClassInfo> classes;
        // Appends to the class pushed last, so a field row in AttribSchema.def has to come after
        // the ATTRIB_CLASS_BEGIN row of its class.
        auto add = [&classes](const char* name, unsigned int lit, const char* type, bool layout, bool array,
                              unsigned int offset, unsigned int capacity) {
            // The type is resolved to its index here and later used as a subscript by Set and
            // Build, so a type named in the schema must be an id of AttribTypes.def.
            classes.back().fields.push_back(
                {name, Attrib::Gen::FieldKey(name, lit), FindSchemaType(type), layout, array, offset, capacity});
        };
        (void)add;
#define ATTRIB_CLASS_BEGIN(cls, size) classes.push_back({#cls, Attrib::Gen::ConstHash32(#cls), size, {}});
// The keyed form takes the class key as given instead of hashing the class name.
#define ATTRIB_CLASS_BEGIN_KEYED(cls, size, key) classes.push_back({#cls, key, size, {}});
#define ATTRIB_CLASS_END(cls)
// Layout fields live at a fixed offset of the class's layout block and pass 0 as the literal. The
// keyed and optional forms below have no offset and become table entries in Build.
#define ATTRIB_LAYOUT(cls, f, T, off) add(#f, 0, #T, true, false, off, 1);
#define ATTRIB_LAYOUT_ARRAY(cls, f, T, off, cap) add(#f, 0, #T, true, true, off, cap);
#define ATTRIB_KEYED(cls, f, T, lit) add(#f, lit, #T, false, false, 0, 1);
// Capacity 0 sets no limit here: Set checks the capacity of layout arrays alone, and Build writes
// the actual element count as the capacity of a table array.
#define ATTRIB_KEYED_ARRAY(cls, f, T, lit) add(#f, lit, #T, false, true, 0, 0);
#define ATTRIB_OPTIONAL(cls, f, T, lit) add(#f, lit, #T, false, false, 0, 1);
#define ATTRIB_OPTIONAL_ARRAY(cls, f, T, lit) add(#f, lit, #T, false, true, 0, 0);
#define ATTRIB_HANDLE(cls, f, T, lit) add(#f, lit, #T, false, false, 0, 1);
#define ATTRIB_SELF(cls, name)
#include "attrib/gen/AttribSchema.def"
#undef ATTRIB_CLASS_BEGIN
#undef ATTRIB_CLASS_BEGIN_KEYED
#undef ATTRIB_CLASS_END
#undef ATTRIB_LAYOUT
#undef ATTRIB_LAYOUT_ARRAY
#undef ATTRIB_KEYED
#undef ATTRIB_KEYED_ARRAY
#undef ATTRIB_OPTIONAL
#undef ATTRIB_OPTIONAL_ARRAY
#undef ATTRIB_HANDLE
#undef ATTRIB_SELF
        return classes;
    }();
    return sClasses;
}

// Gives nullptr for an unknown name; AddClass and AddCollection pass that on as false or nullptr.
const ClassInfo* FindSchemaClass(const std::string& name)
{
    for (const ClassInfo& c : SchemaClasses())
        if (c.name == name) return &c;
    return nullptr;
}

// Matches the schema's spelling exactly. nullptr tells Set to refuse the field, and tells SetExtra
// that the name is free to use.
const FieldInfo* ClassInfo::Find(const std::string& field) const
{
    for (const FieldInfo& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

// ---- Collection values ----------------------------------------------------------------

void Element::PointAtText(const std::string& text)
{
    // The text goes into a separate pointee with its terminator, so "ab" takes 3 bytes. The slot
    // at byte 4 suits records that start with a hash followed by a pointer.
    std::vector<uint8_t> data(text.begin(), text.end());
    data.push_back(0);
    pointees.push_back({4, std::move(data)});
}

Element NamedCount(const std::string& text, unsigned int count)
{
    // The middle word is the pointer slot at byte 4. It stays 0 in the element, and Build records
    // a fix-up for it.
    const unsigned int words[3] = {Attrib::StringHash32(text.c_str()), 0, count};
    Element e;
    e.bytes.resize(sizeof(words));
    std::memcpy(e.bytes.data(), words, sizeof(words));
    e.PointAtText(text);
    return e;
}

// Packs 8 bytes a text, the hash and then a pointer slot: the third text (i = 2) has its hash at
// byte 16 and its slot at byte 20.
Element NameKeys(const std::vector<std::string>& texts)
{
    Element e;
    e.bytes.assign(8 * texts.size(), 0);
    for (size_t i = 0; i < texts.size(); ++i) {
        // An empty text keeps zeros for both hash and pointer and gets no pointee, so no fix-up is
        // written for it. Its place is still taken, which keeps the later texts at their offsets.
        if (texts[i].empty()) continue;
        const unsigned int hash = Attrib::StringHash32(texts[i].c_str());
        std::memcpy(e.bytes.data() + 8 * i, &hash, 4);
        std::vector<uint8_t> data(texts[i].begin(), texts[i].end());
        data.push_back(0);
        e.pointees.push_back({static_cast<unsigned int>(8 * i + 4), std::move(data)});
    }
    return e;
}

namespace {
// Fills the gap when an element is set beyond the current end of an array; resize sets the new
// bytes to zero.
Element Zeros(size_t bytes)
{
    Element e;
    e.bytes.resize(bytes);
    return e;
}

// Copies the value's memory as it stands, so T must be trivially copyable and laid out as the
// record in the image. Pointers do not belong in it; they are given as pointees.
template <typename T>
Element Bytes(const T& value)
{
    Element e;
    e.bytes.resize(sizeof(T));
    std::memcpy(e.bytes.data(), &value, sizeof(T));
    return e;
}
}  // namespace

// Checks come first, so a refused value leaves the collection unchanged. The byte size is the one
// thing compared with the schema type, so the caller has to pick a value of the right kind.
bool CollectionBuilder::Set(const std::string& field, unsigned int index, const Element& value)
{
    const FieldInfo* f = mClass->Find(field);
    if (f == nullptr || value.bytes.size() != SchemaTypes()[f->type].size) return false;
    if (!f->array && index != 0) return false;
    // A layout array has room for its capacity and no more, since other fields may follow it in
    // the block: capacity 4 allows indices 0 to 3.
    if (f->layout && f->array && index >= f->capacity) return false;
    Value& v = mValues[f->key];
    v.field = *f;
    // Elements may be set in any order. Setting index 3 of an empty array makes four elements, the
    // first three zero; setting an index again replaces that element.
    if (v.elements.size() <= index) v.elements.resize(index + 1, Zeros(value.bytes.size()));
    v.elements[index] = value;
    return true;
}

// Adds a field that the class's schema does not list. A name the schema has is refused, so that
// such a field goes through Set with its own type and place.
bool CollectionBuilder::SetExtra(const std::string& field, const std::string& typeId, unsigned int index,
                                 const Element& value)
{
    const int type = FindSchemaType(typeId);
    if (type < 0 || mClass->Find(field) != nullptr || value.bytes.size() != SchemaTypes()[type].size) return false;
    // A field the game reads by a bare key gives that key ("0x" and hex digits) for a name.
    const bool bareKey = field.size() > 2 && field[0] == '0' && (field[1] == 'x' || field[1] == 'X');
    const unsigned int key = bareKey ? static_cast<unsigned int>(std::strtoul(field.c_str() + 2, nullptr, 16))
                                     : Attrib::StringHash32(field.c_str());
    Value& v = mValues[key];
    // An extra field is marked as an array outside the layout, so Build writes it as a table entry
    // with an array header, even for a single element.
    v.field = FieldInfo{field, key, type, false, true, 0, 0};
    if (v.elements.size() <= index) v.elements.resize(index + 1, Zeros(value.bytes.size()));
    v.elements[index] = value;
    return true;
}

// The typed setters turn the value into bytes and leave the checks to Set: an unknown field, a
// size that differs from the schema's or an index out of range gives false.
bool CollectionBuilder::SetFloat(const std::string& field, float value, unsigned int index)
{
    return Set(field, index, Bytes(value));
}
bool CollectionBuilder::SetInt(const std::string& field, int value, unsigned int index)
{
    return Set(field, index, Bytes(value));
}
bool CollectionBuilder::SetUInt(const std::string& field, unsigned int value, unsigned int index)
{
    return Set(field, index, Bytes(value));
}

bool CollectionBuilder::SetStringKey(const std::string& field, const std::string& text, unsigned int index)
{
    // Hash and pointer slot, 8 bytes in all. The text itself travels as a pointee, so the image
    // holds both the key and the readable name.
    const unsigned int words[2] = {Attrib::StringHash32(text.c_str()), 0};
    Element e = Bytes(words);
    e.PointAtText(text);
    return Set(field, index, e);
}

bool CollectionBuilder::SetRefSpec(const std::string& field, const std::string& className,
                                   const std::string& collection, unsigned int index)
{
    // Class key, collection key and a third word left at 0. No pointee is added, so the third word
    // gets no fix-up and stays 0 in the image.
    const unsigned int words[3] = {Attrib::StringHash32(className.c_str()), Attrib::StringHash32(collection.c_str()), 0};
    return Set(field, index, Bytes(words));
}

bool CollectionBuilder::SetBlob(const std::string& field, const std::vector<uint8_t>& data, unsigned int index)
{
    // The byte count comes first and the pointer slot at byte 4 follows, so the data needs no
    // terminator and may hold zeros.
    const unsigned int words[2] = {static_cast<unsigned int>(data.size()), 0};
    Element e = Bytes(words);
    e.pointees.push_back({4, data});
    return Set(field, index, e);
}

bool VaultBuilder::AddClass(const std::string& className)
{
    const ClassInfo* c = FindSchemaClass(className);
    if (c == nullptr) return false;
    mClasses.push_back(c);
    return true;
}

// An empty parent gives key 0, which Build takes as "no parent". The parent need not have been
// added yet, because its key is looked up when the vault is built.
CollectionBuilder* VaultBuilder::AddCollection(const std::string& className, const std::string& name,
                                               const std::string& parent)
{
    const ClassInfo* c = FindSchemaClass(className);
    if (c == nullptr) return nullptr;
    mCollections.emplace_back(*c, name, Attrib::StringHash32(name.c_str()),
                              parent.empty() ? 0 : Attrib::StringHash32(parent.c_str()));
    return &mCollections.back();
}

CollectionBuilder* VaultBuilder::AddCollection(const std::string& className, unsigned int key)
{
    const ClassInfo* c = FindSchemaClass(className);
    if (c == nullptr) return nullptr;
    // "0x", eight digits and the terminator take 11 characters, so the name fits. Key 0x1a2b
    // becomes "0x00001a2b", the name that FindCollection and the error messages then use.
    char name[12];
    std::snprintf(name, sizeof(name), "0x%08x", key);
    mCollections.emplace_back(*c, name, key, 0u);
    return &mCollections.back();
}

// Compares the class and the name as text. The first match in the order of adding is returned,
// nullptr if there is none.
CollectionBuilder* VaultBuilder::FindCollection(const std::string& className, const std::string& name)
{
    for (CollectionBuilder& c : mCollections)
        if (c.mClass->name == className && c.mName == name) return &c;
    return nullptr;
}

// ---- Images ------------------------------------------------------------------------------

namespace {
// A growing byte buffer addressed by offsets. Addresses into data would become invalid as it
// grows, so the builder passes offsets around and turns them into references at the end.
struct Image {
    std::vector<uint8_t> data;
    // Pads with zeros to a multiple of a, which must not be 0, and returns the new end: a size of
    // 20 aligned to 16 gives 32.
    unsigned int Align(unsigned int a)
    {
        while (data.size() % a) data.push_back(0);
        return static_cast<unsigned int>(data.size());
    }
    // Returns the offset where the copied bytes begin, not the new end. No alignment is done, so
    // callers call Align first where it matters.
    unsigned int Append(const void* p, size_t n)
    {
        const unsigned int at = static_cast<unsigned int>(data.size());
        data.insert(data.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n);
        return at;
    }
    template <typename T>
    unsigned int Put(const T& v)
    {
        return Append(&v, sizeof(T));
    }
    void Patch(unsigned int at, unsigned int v) { std::memcpy(&data[at], &v, 4); }
};

// One pointer to be filled in at load time. A null fix-up is still written, as a kNull reference,
// whatever its target says.
struct Fixup {
    unsigned int slot;    // offset of the pointer slot in its image
    unsigned int target;  // offset in the data image (dependency 1)
    bool null;
};

// A pointer slot of the data image and the bytes it is to point at.
using Pending = std::pair<unsigned int, const std::vector<uint8_t>*>;

// Writes the elements' bytes at `at` of the data image; what their pointers
// point at is written after the image.
void WriteElements(Image& bin, unsigned int at, unsigned int stride, const std::vector<Element>& elements,
                   std::vector<Pending>& pending)
{
    // The caller has already sized the image for all elements; nothing grows here. With at = 64
    // and stride 8, element 2 starts at 80 and its pointee at byte 4 gives slot 84.
    for (size_t i = 0; i < elements.size(); ++i) {
        const Element& e = elements[i];
        const unsigned int start = static_cast<unsigned int>(at + i * stride);
        std::memcpy(&bin.data[start], e.bytes.data(), e.bytes.size());
        // Keeps a pointer to the pointee's bytes in the collection, not a copy, so the collections
        // have to stay unchanged until Build has written the pending data.
        for (const Element::Pointee& p : e.pointees) pending.push_back({start + p.at, &p.data});
    }
}

// Writes eight bytes: capacity, count, element size and a flag word, 16 bits each, so the numbers
// must fit in 16 bits. The flag is set for the same sizes for which ElementsStart leaves extra
// room.
void WriteArrayHeader(Image& bin, unsigned int at, unsigned int capacity, unsigned int count, unsigned int size)
{
    const uint16_t header[4] = {static_cast<uint16_t>(capacity), static_cast<uint16_t>(count),
                                static_cast<uint16_t>(size), static_cast<uint16_t>(size >= 16 ? 0x8000 : 0)};
    std::memcpy(&bin.data[at], header, 8);
}

// The header takes 8 bytes. Elements of 16 bytes or more start at 16 instead, so they are aligned
// to 16 whenever the array itself is.
unsigned int ElementsStart(unsigned int size) { return size >= 16 ? 16 : 8; }
}  // namespace

// Fills the data image and the records first, noting each pointer as an offset pair. Then it
// assembles the transient image around the records, when their final position is known. Both
// outputs are replaced, and the builder itself is not changed.
void VaultBuilder::Build(std::vector<uint8_t>& binOut, std::vector<uint8_t>& vltOut) const
{
    const auto& types = SchemaTypes();
    Image bin;
    Image records;  // load-data records; offsets later moved by the record chunk's position
    std::vector<Fixup> recordFixups;
    std::vector<Fixup> binFixups;
    std::vector<Pending> pending;
    struct Export {
        // The offset counts from the start of the records; recAt is added when the export table is
        // filled in.
        unsigned int id, type, offset, bytes;
    };
    std::vector<Export> exports;

    if (mDatabase) {
        const unsigned int names = bin.Align(16);
        // The type names lie one after another with their terminators, in the order of
        // SchemaTypes(). The sizes below follow the same order, so name n and size n belong
        // together.
        for (const TypeInfo& t : types) bin.Append(t.name, std::strlen(t.name) + 1);
        const unsigned int at = records.Align(4);
        // The last word is the slot for the pointer to the names, at byte 12 of the record; the
        // fix-up below fills it.
        const unsigned int head[4] = {static_cast<unsigned int>(SchemaClasses().size()), Attrib::kDefaultDataAreaSize,
                                      static_cast<unsigned int>(types.size()), 0};
        records.Put(head);
        for (const TypeInfo& t : types) records.Put(t.size);
        recordFixups.push_back({at + 12, names, false});
        // The export's length runs from the record's start to the current end, so it takes in the
        // sizes that follow the head.
        exports.push_back({Attrib::StringHash32(mName.c_str()), Attrib::StringToTypeID("Attrib::DatabaseLoadData"), at,
                           static_cast<unsigned int>(records.data.size()) - at});
    }
    for (const ClassInfo* c : mClasses) {
        std::vector<Attrib::Definition> defs;
        unsigned int layoutCount = 0;
        for (const FieldInfo& f : c->fields) {
            const TypeInfo& t = types[f.type];
            Attrib::Definition d{};
            d.mKey = f.key;
            d.mType = t.key;
            d.mOffset = static_cast<u16>(f.offset);
            d.mSize = static_cast<u16>(t.size);
            // A single field counts as 1. A keyed array gets the schema's capacity of 0, as it has
            // no fixed room.
            d.mMaxCount = static_cast<u16>(f.array ? f.capacity : 1);
            d.mFlags = static_cast<u8>((f.array ? Attrib::Definition::kArray : 0) |
                                       (f.layout ? Attrib::Definition::kInLayout : 0) |
                                       (t.handled ? Attrib::Definition::kHandled : 0));
            // The same threshold of 16 bytes as in the array header, so a field's stated alignment
            // agrees with where its elements are placed.
            d.mAlignment = static_cast<u8>(t.size >= 16 ? 16 : 4);
            defs.push_back(d);
            if (f.layout) ++layoutCount;
        }
        // The schema lists fields in its own order; the definitions are written by ascending
        // unsigned key. Nothing refers to a definition by its position before this, so sorting is
        // free to move them.
        std::sort(defs.begin(), defs.end(), [](const auto& a, const auto& b) { return a.mKey < b.mKey; });
        const unsigned int defsAt = bin.Align(16);
        for (const auto& d : defs) bin.Put(d);
        const unsigned int at = records.Align(4);
        Attrib::ClassLoadData load{};
        load.mClass = c->key;
        load.mCollectionReserve = 8;
        load.mNumDefinitions = static_cast<unsigned int>(defs.size());
        load.mLayoutSize = c->layoutSize;
        load.mLayoutCount = static_cast<u16>(layoutCount);
        records.Put(load);
        // Byte 12 of the record is the pointer to the definitions. A class without fields gets a
        // null reference, because defsAt would then point at whatever comes next.
        recordFixups.push_back({at + 12, defsAt, defs.empty()});
        // The slot at byte 20 is null for each class written here.
        recordFixups.push_back({at + 20, 0, true});
        // The length is a literal, so it has to be kept in step with the size of ClassLoadData.
        exports.push_back({c->key, Attrib::StringToTypeID("Attrib::ClassLoadData"), at, 32});
    }
    for (const CollectionBuilder& col : mCollections) {
        const ClassInfo& c = *col.mClass;
        unsigned int layoutAt = 0;
        if (c.layoutSize != 0) {
            layoutAt = bin.Align(16);
            // The whole layout starts as zeros, so a field that neither the collection nor an
            // ancestor sets reads as 0.
            bin.data.resize(bin.data.size() + c.layoutSize, 0);
            // Layout arrays get their header even when nothing sets them, with count 0 and the
            // schema's capacity, so they read as empty. Arrays that have values get the header
            // again below with the real count.
            for (const FieldInfo& f : c.fields)
                if (f.layout && f.array) WriteArrayHeader(bin, layoutAt + f.offset, f.capacity, 0, types[f.type].size);
        }
        struct Entry {
            // The fields add up to 12 bytes without padding, which is the stride the entry fix-ups
            // below reckon with; data is the word at byte 4.
            unsigned int key, data;
            uint16_t type;
            uint8_t flags, reserved;
        };
        std::vector<Entry> entries;
        // The distinct type keys of this collection in order of first use; an entry stores the
        // index of its type and not the key.
        std::vector<unsigned int> typeKeys;
        std::vector<std::pair<size_t, unsigned int>> entryPointers;  // entry index, data image offset
        // A layout answers for its collection alone, so a child's layout
        // starts as a copy of its parent's values (the nearest ancestor's
        // wins) and its own values go over them.
        std::map<unsigned int, const CollectionBuilder::Value*> layoutValues;
        auto parentOf = [this](const CollectionBuilder* child) -> const CollectionBuilder* {
            // Key 0 stands for no parent and ends the chain.
            if (child->mParentKey == 0) return nullptr;
            // Looks within this vault and this class alone. A parent that lives elsewhere ends the
            // chain here, so its layout values are not copied, though its key still goes into the
            // record.
            for (const CollectionBuilder& other : mCollections)
                if (other.mClass == child->mClass && other.mKey == child->mParentKey) return &other;
            return nullptr;
        };
        std::vector<const CollectionBuilder*> chain;  // bounded: a parent loop stops it
        // The chain can grow to one more than the number of collections. Two collections that name
        // each other as parent stop at three links, and the repeated values do no more than
        // overwrite themselves.
        for (const CollectionBuilder* a = &col; a && chain.size() <= mCollections.size(); a = parentOf(a))
            chain.push_back(a);
        // Walks from the farthest ancestor down to the collection, so later writes win: with 1 in
        // the grandparent, 2 in the parent and nothing in the child, the child gets 2. An array is
        // replaced as a whole, not element by element.
        for (auto a = chain.rbegin(); a != chain.rend(); ++a)
            for (const auto& [key, v] : (*a)->mValues)
                if (v.field.layout) layoutValues[key] = &v;
        for (const auto& [key, v] : layoutValues) {
            const TypeInfo& t = types[v->field.type];
            const unsigned int count = static_cast<unsigned int>(v->elements.size());
            // The field's place in the data image. With layoutAt 32 and offset 8 an array of
            // floats has its header at 40 and its first element at 48; a single value would lie at
            // 40 itself.
            const unsigned int at = layoutAt + v->field.offset;
            if (v->field.array) {
                WriteArrayHeader(bin, at, v->field.capacity, count, t.size);
                WriteElements(bin, at + ElementsStart(t.size), t.size, v->elements, pending);
            } else {
                WriteElements(bin, at, t.size, v->elements, pending);
            }
        }
        // Table entries come from the collection's own values alone; those of its ancestors are
        // not repeated here.
        for (const auto& [key, v] : col.mValues) {
            const TypeInfo& t = types[v.field.type];
            const unsigned int count = static_cast<unsigned int>(v.elements.size());
            if (v.field.layout) continue;
            // Reuses the index of a type already seen: fields of types A, B, A give the list A, B
            // and the indices 0, 1, 0.
            auto typeIt = std::find(typeKeys.begin(), typeKeys.end(), t.key);
            if (typeIt == typeKeys.end()) typeIt = typeKeys.insert(typeKeys.end(), t.key);
            Entry e{key, 0, static_cast<uint16_t>(typeIt - typeKeys.begin()), 0, 0};
            if (t.handled) e.flags |= Attrib::Node::kFlag_Handled;
            if (v.field.array) {
                e.flags |= Attrib::Node::kFlag_Array;
                // The room is reserved before anything is written into it: three floats take 8 +
                // 12 = 20 bytes. The count also serves as capacity, so the array is exactly full.
                const unsigned int at = bin.Align(16);
                bin.data.resize(bin.data.size() + ElementsStart(t.size) + count * t.size, 0);
                WriteArrayHeader(bin, at, count, count, t.size);
                WriteElements(bin, at + ElementsStart(t.size), t.size, v.elements, pending);
                // The entry is pushed at the end of the loop body, so the present size of the list
                // is the index it will have. Its data word stays 0 until the fix-up is applied.
                entryPointers.push_back({entries.size(), at});
            } else if (t.size <= 4 && v.elements[0].pointees.empty()) {
                // A value of up to 4 bytes without a pointee is kept in the entry's data word and
                // needs no room in the data image; a Bool fills the first byte and leaves the rest
                // 0. A 4-byte value that is itself a pointer cannot go this way, since its slot
                // has to lie in the data image.
                e.flags |= Attrib::Node::kFlag_ByValue;
                std::memcpy(&e.data, v.elements[0].bytes.data(), t.size);
            } else {
                // A larger single value, or one with a pointer, gets its own aligned block without
                // an array header, and the entry points at it.
                const unsigned int at = bin.Align(16);
                bin.data.resize(bin.data.size() + t.size, 0);
                WriteElements(bin, at, t.size, v.elements, pending);
                entryPointers.push_back({entries.size(), at});
            }
            entries.push_back(e);
        }
        // The record is followed directly by the type keys and then by the entries. These parts
        // are written in this order with no padding between them, and the two counts in the record
        // tell where each ends.
        const unsigned int at = records.Align(4);
        Attrib::CollectionLoadData load{};
        load.mKey = col.mKey;
        load.mClass = c.key;
        load.mParent = col.mParentKey;
        load.mTableReserve = static_cast<unsigned int>(entries.size());
        load.mNumEntries = static_cast<unsigned int>(entries.size());
        load.mNumTypes = static_cast<u16>(typeKeys.size());
        load.mTypesLen = static_cast<u16>(typeKeys.size());
        records.Put(load);
        for (unsigned int k : typeKeys) records.Put(k);
        // Taken after the type keys, because the entries' slots are reckoned from here.
        const unsigned int entriesAt = static_cast<unsigned int>(records.data.size());
        for (const Entry& e : entries) records.Put(e);
        // Byte 28 of the record is the pointer to the layout. A class without a layout gets null
        // here, as layoutAt is then 0 and would name the start of the data image.
        recordFixups.push_back({at + 28, layoutAt, c.layoutSize == 0});
        // Entry 2 of a table that starts at 100 has its data word at 100 + 2 * 12 + 4 = 128.
        for (const auto& [index, target] : entryPointers)
            recordFixups.push_back({entriesAt + static_cast<unsigned int>(index) * 12 + 4, target, false});
        // The length covers the record, its type keys and its entries, as they were written since
        // at.
        exports.push_back({col.mKey, Attrib::StringToTypeID("Attrib::CollectionLoadData"), at,
                           static_cast<unsigned int>(records.data.size()) - at});
    }
    // What the pointers point at, after everything else.
    for (const auto& [slot, data] : pending) {
        // Each slot gets its own copy of the data, so two fields with the same text do not share
        // it. Appending leaves the slots' offsets as they were.
        const unsigned int at = bin.Align(4);
        bin.Append(data->data(), data->size());
        binFixups.push_back({slot, at, false});
    }
    bin.Align(16);

    // Transient image: Vers, DepN, ExpN, the records, PtrN.
    Image vlt;
    const std::string vltName = mName + ".vlt", binName = mName + ".bin";
    const unsigned int vers[4] = {Attrib::kVaultChunk_Vers, 16, 1, 0};
    vlt.Put(vers);
    // The order sets the dependency numbers: the transient image is 0 and the data image is 1. The
    // references further down use these numbers.
    const unsigned int dep[5] = {Attrib::kVaultChunk_DepN, 20, 2, Attrib::StringToAssetID(vltName.c_str()),
                                 Attrib::StringToAssetID(binName.c_str())};
    vlt.Put(dep);
    // A chunk's size counts its own header: three words and 16 bytes for each export.
    const unsigned int expHead[3] = {Attrib::kVaultChunk_ExpN, 12 + 16 * static_cast<unsigned int>(exports.size()),
                                     static_cast<unsigned int>(exports.size())};
    vlt.Put(expHead);
    const unsigned int expAt = static_cast<unsigned int>(vlt.data.size());
    // Leaves room for the export entries; they need recAt, which is known once the record chunk
    // has been placed.
    vlt.data.resize(vlt.data.size() + 16 * exports.size());
    // refCount below must foresee the whole reference list, as its size decides the padding. With
    // 64 bytes so far, 32 of records and 5 references the total is 64 + 8 + 32 + 8 + 60 = 172, so
    // 4 zeros bring it to 176.
    records.Align(4);
    // The game takes a transient image rounded up to 16 bytes: the record
    // chunk grows so that the image ends on that boundary.
    const size_t refCount = 2 + recordFixups.size() + (binFixups.empty() ? 0 : 1 + binFixups.size());
    while ((vlt.data.size() + 8 + records.data.size() + 8 + 12 * refCount) % 16 != 0) records.data.push_back(0);
    const unsigned int recHead[2] = {0x44617441 /* "DatA", skipped by the loader */,
                                     8 + static_cast<unsigned int>(records.data.size())};
    vlt.Put(recHead);
    // The records land here, so the offsets gathered earlier in exports and recordFixups are moved
    // by this amount.
    const unsigned int recAt = vlt.Append(records.data.data(), records.data.size());
    for (size_t i = 0; i < exports.size(); ++i) {
        // ExportEntry takes the length before the offset, the other way round from the local
        // Export.
        const Attrib::ExportEntry e{exports[i].id, exports[i].type, exports[i].bytes, recAt + exports[i].offset};
        std::memcpy(&vlt.data[expAt + i * 16], &e, 16);
    }
    std::vector<Attrib::PtrRef> refs;
    // A kSetBase reference names the image in which the following slots lie, here 0, the transient
    // image itself. The records' fix-ups must therefore come directly after it.
    refs.push_back({0, Attrib::PtrRef::kSetBase, 0, 0});
    for (const Fixup& f : recordFixups)
        refs.push_back({recAt + f.slot, f.null ? Attrib::PtrRef::kNull : Attrib::PtrRef::kDepRelative, 1, f.target});
    if (!binFixups.empty()) {
        // Switches to slots in the data image. Without any data fix-ups the switch is left out,
        // and refCount allows for that. The targets are offsets in dependency 1 in both groups.
        refs.push_back({0, Attrib::PtrRef::kSetBase, 1, 0});
        for (const Fixup& f : binFixups) refs.push_back({f.slot, Attrib::PtrRef::kDepRelative, 1, f.target});
    }
    refs.push_back({0, 0, 0, 0});  // end of the list
    const unsigned int ptrHead[2] = {Attrib::kVaultChunk_PtrN, 8 + 12 * static_cast<unsigned int>(refs.size())};
    vlt.Put(ptrHead);
    vlt.Append(refs.data(), refs.size() * sizeof(Attrib::PtrRef));
    // Fails in a build with assertions if refCount and the list no longer agree, for example when
    // a new kind of reference is added to one and not to the other.
    assert(refs.size() == refCount && vlt.data.size() % 16 == 0);
    binOut = std::move(bin.data);
    vltOut = std::move(vlt.data);
}

// ---- Packs -------------------------------------------------------------------------------

std::vector<uint8_t> BuildVaultPack(const std::vector<const VaultBuilder*>& vaults)
{
    // Writes the bytes lowest first whatever the host's order. It overwrites and does not append,
    // so the place must already exist.
    auto le32 = [](std::vector<uint8_t>& out, size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
    };
    std::string names;
    std::vector<unsigned int> nameOffsets;
    for (const VaultBuilder* v : vaults) {
        // Counted from the start of the name block, not of the pack; the head holds the position
        // of that block.
        nameOffsets.push_back(static_cast<unsigned int>(names.size()));
        names += v->GetName();
        names.push_back('\0');
    }
    std::vector<uint8_t> pack(16 + 20 * vaults.size(), 0);
    std::memcpy(pack.data(), "VPAK", 4);
    le32(pack, 4, static_cast<uint32_t>(vaults.size()));
    // The pack is at this point just the head and the entries, so its size is where the names
    // begin: two vaults give 16 + 40 = 56.
    le32(pack, 8, static_cast<uint32_t>(pack.size()));
    le32(pack, 12, static_cast<uint32_t>(names.size()));
    pack.insert(pack.end(), names.begin(), names.end());
    for (size_t i = 0; i < vaults.size(); ++i) {
        std::vector<uint8_t> bin, vlt;
        vaults[i]->Build(bin, vlt);
        while (pack.size() % 64) pack.push_back(0);
        // Taken after the padding to 64 bytes, so each image starts on that boundary. The sizes
        // stored below are those of the images without padding.
        const size_t binAt = pack.size();
        pack.insert(pack.end(), bin.begin(), bin.end());
        while (pack.size() % 64) pack.push_back(0);
        const size_t vltAt = pack.size();
        pack.insert(pack.end(), vlt.begin(), vlt.end());
        const size_t e = 16 + 20 * i;
        // An entry holds the name's offset, the two sizes and the two positions, the data image
        // before the transient one in both pairs.
        le32(pack, e, nameOffsets[i]);
        le32(pack, e + 4, static_cast<uint32_t>(bin.size()));
        le32(pack, e + 8, static_cast<uint32_t>(vlt.size()));
        le32(pack, e + 12, static_cast<uint32_t>(binAt));
        le32(pack, e + 16, static_cast<uint32_t>(vltAt));
    }
    return pack;
}

// ---- JSON sources -------------------------------------------------------------------------

namespace {
using nlohmann::json;

template <typename T>
Element Of(const T& value)
{
    return Bytes(value);
}

// Second derivatives of the natural cubic spline through the knots (zero at both ends).
std::vector<float> NaturalSplineSecondDerivatives(const std::vector<float>& x, const std::vector<float>& y)
{
    // Solves the spline's tridiagonal system in two passes. The forward pass keeps the elimination
    // factor in y2 and the reduced right side in u. It needs strictly ascending positions, since
    // it divides by their differences, and at least one knot.
    const size_t n = x.size();
    std::vector<float> y2(n, 0.0f), u(n, 0.0f);
    for (size_t i = 1; i + 1 < n; ++i) {
        // For knots (0,0), (1,1), (2,0) sig is 0.5 and p is 2, so y2[1] is first -0.25; d is -2
        // and u[1] is -3.
        const float sig = (x[i] - x[i - 1]) / (x[i + 1] - x[i - 1]);
        const float p = sig * y2[i - 1] + 2.0f;
        y2[i] = (sig - 1.0f) / p;
        const float d = (y[i + 1] - y[i]) / (x[i + 1] - x[i]) - (y[i] - y[i - 1]) / (x[i] - x[i - 1]);
        u[i] = (6.0f * d / (x[i + 1] - x[i - 1]) - sig * u[i - 1]) / p;
    }
    // Back substitution from the last knot but one, whose neighbour has second derivative 0. In
    // the example y2[1] becomes -0.25 * 0 - 3 = -3, and both ends stay 0.
    for (size_t k = n - 1; k-- > 0;) y2[k] = y2[k] * y2[k + 1] + u[k];
    return y2;
}

// A curve: its ranges and its knots as [position, value] pairs on the
// normalised axes, positions strictly ascending (the evaluation searches them
// by halving). The knot arrays follow the image.
bool CurveFromJson(const json& j, Element& out)
{
    Curve c{};
    c.xMin = j.value("xMin", 0.0f);
    c.xMax = j.value("xMax", 0.0f);
    c.yMin = j.value("yMin", 0.0f);
    c.yMax = j.value("yMax", 0.0f);
    c.graphScale = j.value("graphScale", 0.0f);
    std::vector<float> x, y;
    for (const json& k : j.value("knots", json::array())) {
        // A knot that is not a pair of numbers makes the whole curve unfit, not just that knot.
        if (!k.is_array() || k.size() != 2 || !k[0].is_number() || !k[1].is_number()) return false;
        x.push_back(k[0].get<float>());
        y.push_back(k[1].get<float>());
        // Equal positions are refused too, since the spline below divides by the distance between
        // neighbours.
        if (x.size() > 1 && !(x[x.size() - 1] > x[x.size() - 2])) return false;
    }
    const unsigned int n = static_cast<unsigned int>(x.size());
    c.X.mLength = c.Y.mLength = c.Y2.mLength = n;
    // Assigning to out replaces its pointees as well, so the knot arrays have to be added after
    // this.
    out = Of(c);
    if (n == 0) return true;  // no knots: the curve reads as the middle of its range
    const auto floats = [](const std::vector<float>& v) {
        std::vector<uint8_t> bytes(4 * v.size());
        std::memcpy(bytes.data(), v.data(), bytes.size());
        return bytes;
    };
    // The pointer slot is at the very start of each array member, and the lengths have been set
    // above. All three arrays have n floats.
    out.pointees.push_back({offsetof(Curve, X), floats(x)});
    out.pointees.push_back({offsetof(Curve, Y), floats(y)});
    out.pointees.push_back({offsetof(Curve, Y2), floats(NaturalSplineSecondDerivatives(x, y))});
    return true;
}

// "0x" followed by one to eight hex digits and nothing else.
bool KeyFromJson(const json& j, unsigned int& key)
{
    // Stricter than a plain number parse, so that a name which merely begins like a key is not
    // taken for one. After false the key may have been changed already.
    if (!j.is_string()) return false;
    const std::string text = j.get<std::string>();
    if (text.size() < 3 || text.size() > 10 || text[0] != '0' || (text[1] != 'x' && text[1] != 'X')) return false;
    key = 0;
    for (size_t i = 2; i < text.size(); ++i) {
        const char d = text[i];
        unsigned int v;
        if (d >= '0' && d <= '9') v = static_cast<unsigned int>(d - '0');
        else if (d >= 'a' && d <= 'f') v = static_cast<unsigned int>(d - 'a' + 10);
        else if (d >= 'A' && d <= 'F') v = static_cast<unsigned int>(d - 'A' + 10);
        else return false;
        // Each digit shifts the earlier ones up by four bits: "0x1F" gives 1 and then 31. Eight
        // digits fill the 32 bits, so nothing is shifted out.
        key = (key << 4) | v;
    }
    return true;
}

// The flag names of the car sound records, one byte each in this order.
const std::vector<const char*>* CarSfxFlags(const std::string& typeId)
{
    // A flag's position in its list is its byte offset in the record, and the length of the list
    // is the record's size. Moving a name moves its byte.
    static const std::map<std::string, std::vector<const char*>> kFlags = {
        {"PlayerCarSfx",
         {"usePrecolWoosh", "useEngine", "useWindWeather", "useShifts", "useTurbos", "useNitro", "useSkids",
          "useRoadNoize", "useSparkChatter", "useWindNoize", "useBottomOut", "useDrafter", "useReverb", "useTruckFx",
          "useColortake"}},
        {"MultiplayerCarSfx",
         {"useEngine", "usePrecolWoosh", "useShifts", "useNitro", "useSkids", "useSiren", "useColortake"}},
        {"AiCarSfx", {"useEngine", "useTurbo", "useSkids"}},
        {"CopCarSfx", {"useEngine", "useSiren", "useSkids", "useSpeech"}},
        {"TrafficCarSfx", {"useEngine", "useSkids", "useWoosh", "useHorn"}},
        {"TruckSfx", {"useEngine", "useTruckFx", "useWoosh", "useHorn"}},
    };
    // nullptr tells ElementFromJson that the type is not one of these records and that it should
    // try the others.
    const auto it = kFlags.find(typeId);
    return it != kFlags.end() ? &it->second : nullptr;
}

// A car sound record from an object of flags; an unknown or non-boolean flag does not fit.
bool CarSfxFromJson(const std::vector<const char*>& flags, const json& j, Element& out)
{
    if (!j.is_object()) return false;
    // Flags that are not given stay 0. For CopCarSfx, {"useSkids": true} gives the bytes 0, 0, 1,
    // 0.
    out.bytes.assign(flags.size(), 0);
    for (const auto& [name, value] : j.items()) {
        size_t i = 0;
        while (i < flags.size() && name != flags[i]) ++i;
        if (i == flags.size() || !value.is_boolean()) return false;
        out.bytes[i] = value.get<bool>() ? 1 : 0;
    }
    return true;
}

// One element of a schema type from its JSON form; false when it does not fit.
bool ElementFromJson(const std::string& typeId, const json& j, Element& out)
{
    // Picks the form by the type's id together with the shape of the JSON value, so a known type
    // with a value of another shape falls through to the final false. Set compares the resulting
    // size with the schema once more.
    if (const std::vector<const char*>* flags = CarSfxFlags(typeId)) return CarSfxFromJson(*flags, j, out);
    auto num = [&j]() { return j.is_number(); };
    // A string is hashed as an attribute name; a number is taken as the finished key.
    auto key = [&j]() { return j.is_string() ? Attrib::StringHash32(j.get<std::string>().c_str()) : j.get<unsigned int>(); };
    // Writes the hash over bytes 0 to 3 and adds the text as a pointee at byte 4. It does not size
    // the element, so out must already hold the record.
    auto text = [](const json& s, Element& e) {
        const std::string t = s.get<std::string>();
        e.PointAtText(t);
        const unsigned int hash = Attrib::StringHash32(t.c_str());
        std::memcpy(e.bytes.data(), &hash, 4);
    };
    if (typeId == "Float" && num()) out = Of(j.get<float>());
    else if ((typeId == "Int") && num()) out = Of(j.get<int>());
    else if (typeId == "UInt" && num()) out = Of(j.get<unsigned int>());
    else if (typeId == "UInt" && j.is_string()) {
        // "0x" and hex digits (a packed colour), or a texture or model name
        // as the game hashes it.
        unsigned int v = 0;
        // A text that is not a well-formed key is hashed with bStringHash, not with the attribute
        // hash used for names of classes and collections.
        if (!KeyFromJson(j, v)) v = bStringHash(j.get<std::string>().c_str());
        out = Of(v);
    } else if (typeId == "ColourKeys" && j.is_array() && j.size() == 4) {
        // The four colours from the first control point to the last, each
        // "0x" and hex digits; stored last first.
        EmitterColourKeys keys{};
        for (unsigned int i = 0; i < 4; ++i)
            if (!KeyFromJson(j[i], keys.Keys[3 - i])) return false;
        out = Of(keys);
    }
    else if (typeId == "UInt16" && num()) out = Of(j.get<uint16_t>());
    else if (typeId == "UInt8" && num()) out = Of(j.get<uint8_t>());
    else if (typeId == "Int8" && num()) out = Of(j.get<int8_t>());
    else if (typeId == "Int16" && num()) out = Of(j.get<int16_t>());
    else if (typeId == "Bool" && j.is_boolean()) out = Of(j.get<bool>());
    else if ((typeId == "Crc32" || typeId == "CollectionKey") && (j.is_string() || num())) out = Of(key());
    else if (typeId == "Vector2" && j.is_array() && j.size() == 2) {
        const float v[2] = {j[0].get<float>(), j[1].get<float>()};
        out = Of(v);
    } else if (typeId == "Vector3" && j.is_array() && j.size() == 3) {
        const float v[3] = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
        out = Of(v);
    } else if (typeId == "AxlePair" && j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
        const float v[2] = {j[0].get<float>(), j[1].get<float>()};  // front, rear
        out = Of(v);
    } else if (typeId == "Vector4" && j.is_array() && j.size() == 4) {
        const float v[4] = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
        out = Of(v);
    } else if ((typeId == "CameraSpeedReaction" && j.is_array() && j.size() == 4) ||
               (typeId == "PowerslideTypeSkill" && j.is_array() && j.size() == 7) ||
               (typeId == "PickupChance" && j.is_array() && j.size() == 16) ||
               (typeId == "Matrix4" && j.is_array() && j.size() == 16) ||
               (typeId == "Jitter" && j.is_array() && j.size() == 4)) {
        // Plain runs of floats: speed min, value min, speed max, value max; the drift odds in
        // field order; a pick-up weight record in field order; a matrix by rows; or a random
        // walk's mid, range, step and multiplier.
        float v[16] = {};
        // The shapes accepted above have at most 16 numbers, which is what v can hold. The
        // element's size follows the list: 7 numbers give 28 bytes.
        for (size_t i = 0; i < j.size(); ++i) v[i] = j[i].get<float>();
        out.bytes.assign(4 * j.size(), 0);
        std::memcpy(out.bytes.data(), v, 4 * j.size());
    } else if (typeId == "CameraReaction" && j.is_object()) {
        CameraReactionRecord r{};
        r.Type = static_cast<CameraReactionType>(j.value("type", 0));
        r.InputMin = j.value("inputMin", 0.0f);
        r.InputMax = j.value("inputMax", 0.0f);
        const std::vector<float> lo = j.value("min", std::vector<float>{}), hi = j.value("max", std::vector<float>{});
        // Takes up to three values: a shorter list leaves the rest at 0, and anything after the
        // third is ignored.
        for (size_t i = 0; i < 3 && i < lo.size(); ++i) r.ValueMin[i] = lo[i];
        for (size_t i = 0; i < 3 && i < hi.size(); ++i) r.ValueMax[i] = hi[i];
        out = Of(r);
    } else if ((typeId == "HwVoice" || typeId == "SwVoice") && j.is_object()) {
        // A sample-player kind: its voice type, channel count and whether it is enabled.
        AttribHwVoice r{};
        r.voiceType = static_cast<eQumsHwVoiceType>(j.value("voiceType", 0));
        r.NumChannels = j.value("numChannels", 0u);
        r.enable = j.value("enable", false);
        out = Of(r);
    } else if (typeId == "ShiftFall" && j.is_array() && j.size() == 2) {
        // RPM drop scale, length in ms.
        out = Of(ShiftFallSegment{j[0].get<short>(), j[1].get<short>()});
    } else if (typeId == "StatesLimit" && j.is_array() && j.size() == 2 && j[0].is_number_integer() &&
               j[1].is_number_integer()) {
        // Full-detail states, light states.
        out = Of(zyl::Audio::StatesLimit{j[0].get<int>(), j[1].get<int>()});
    } else if (typeId == "MusicTrack" && j.is_object() && j.contains("name") && j["name"].is_string() &&
               j.contains("screenName") && j["screenName"].is_string()) {
        // Pointers at the directory and screen names, then the volume (1 when not given).
        const float volume = j.value("volume", 1.0f);
        // Two 4-byte pointer slots at 0 and 4, then the volume at 8. The slots stay 0 and are
        // filled by fix-ups.
        out.bytes.assign(12, 0);
        std::memcpy(out.bytes.data() + 8, &volume, sizeof(volume));
        std::string name = j["name"].get<std::string>(), screen = j["screenName"].get<std::string>();
        out.pointees.push_back({0, std::vector<uint8_t>(name.begin(), name.end())});
        out.pointees.back().data.push_back(0);
        out.pointees.push_back({4, std::vector<uint8_t>(screen.begin(), screen.end())});
        out.pointees.back().data.push_back(0);
    } else if (typeId == "ReverbTag" && j.is_object()) {
        // Layer value, reverb id, a pointer at the name, then delay, space size
        // and brightness; what is not given takes the tag's defaults.
        const int ids[2] = {j.value("layer", -1), j.value("reverb", -1)};
        const float shape[3] = {j.value("delay", 0.0f), j.value("spaceSize", 15.0f), j.value("brightness", 1.0f)};
        out.bytes.assign(sizeof(ParamaterMapReverbTag), 0);
        // The two ids fill the start of the record, and the three floats are copied as one run
        // from Delay on, so those members have to stay next to each other in this order.
        std::memcpy(out.bytes.data(), ids, sizeof(ids));
        std::memcpy(out.bytes.data() + offsetof(ParamaterMapReverbTag, Delay), shape, sizeof(shape));
        const std::string name = j.value("name", std::string("undefined"));
        out.pointees.push_back({offsetof(ParamaterMapReverbTag, DebugName), std::vector<uint8_t>(name.begin(), name.end())});
        out.pointees.back().data.push_back(0);
    } else if (typeId == "DCBLimiter" && j.is_array() && j.size() == 3 && j[2].is_boolean()) {
        // Race percentage, wanted lead, whether to blend towards it.
        out = Of(DCBLimiterRecord{j[0].get<float>(), j[1].get<float>(), j[2].get<bool>()});
    } else if (typeId == "CopCount" && j.is_array() && j.size() == 2 && j[0].is_string() &&
               j[1].is_number_unsigned()) {
        // Police car model by name, how many of it.
        out = NamedCount(j[0].get<std::string>(), j[1].get<unsigned int>());
    } else if (typeId == "TrafficPattern" && j.is_object() && j.contains("vehicle") && j["vehicle"].is_string()) {
        // A traffic car model by pvehicle name, with its spawn interval, count limit and chance.
        unsigned int words[6] = {Attrib::StringHash32("pvehicle"),
                                 Attrib::StringHash32(j["vehicle"].get<std::string>().c_str()), 0, 0,
                                 j.value("maxCount", 0u), j.value("chance", 0u)};
        // Copied as bits into the fourth word, because assigning the float to an unsigned word
        // would convert it: 2.5 would become 2.
        const float interval = j.value("interval", 0.0f);
        std::memcpy(&words[3], &interval, sizeof(interval));
        static_assert(sizeof(words) == sizeof(TrafficPatternRecord));
        out = Of(words);
    } else if (typeId == "EffectLinkage" && j.is_object() && j.contains("surface") && j["surface"].is_string() &&
               j.contains("effect") && j["effect"].is_string()) {
        // The surface it applies to ("default": any other), the effect played
        // there and the range of the contact's measure.
        unsigned int words[8] = {Attrib::StringHash32("simsurface"),
                                 Attrib::StringHash32(j["surface"].get<std::string>().c_str()), 0,
                                 Attrib::StringHash32("effects"),
                                 Attrib::StringHash32(j["effect"].get<std::string>().c_str()), 0, 0, 0};
        // The words before these are two references of three words each, class, collection and a
        // zero; the range takes words 6 and 7.
        const float range[2] = {j.value("minSpeed", 0.0f), j.value("maxSpeed", 0.0f)};
        std::memcpy(&words[6], range, sizeof(range));
        static_assert(sizeof(words) == sizeof(EffectLinkageRecord));
        out = Of(words);
    } else if (typeId == "Curve" && j.is_object()) {
        return CurveFromJson(j, out);
    } else if (typeId == "RefSpec" && j.is_array() && j.size() == 2 && j[0].is_string() && j[1].is_string()) {
        const unsigned int v[3] = {Attrib::StringHash32(j[0].get<std::string>().c_str()),
                                   Attrib::StringHash32(j[1].get<std::string>().c_str()), 0};
        out = Of(v);
    } else if (typeId == "StreamSweetener" && j.is_array() && j.size() == 3 && j[0].is_string() &&
               j[1].is_string() && j[2].is_number_unsigned() && j[2].get<unsigned int>() <= 127) {
        // Stream class and collection by name, the least intensity (0 .. 127) it sweetens.
        unsigned int words[4] = {Attrib::StringHash32(j[0].get<std::string>().c_str()),
                                 Attrib::StringHash32(j[1].get<std::string>().c_str()), 0, j[2].get<unsigned int>()};
        static_assert(sizeof(words) == sizeof(zyl::Audio::StreamSweetenerEntry));
        out = Of(words);
    } else if (typeId == "CarPartUnlock" && j.is_array() && j.size() == 3 && j[0].is_number_unsigned() &&
               j[1].is_number_unsigned() && j[2].is_number_unsigned()) {
        // Part, level, tier.
        out = Of(CarPartUnlockRecord{j[0].get<unsigned int>(), j[1].get<unsigned int>(), j[2].get<unsigned int>()});
    } else if (typeId == "GrandPrixInfo" && j.is_object()) {
        // The first event, then the reward packages of the first three places.
        out = NameKeys({j.value("startingEvent", ""), j.value("position1", ""), j.value("position2", ""),
                        j.value("position3", "")});
    } else if (typeId == "MapGenericTag" && j.is_object() && j.contains("layer") && j["layer"].is_number_integer() &&
               j.contains("qums") && j["qums"].is_number_integer()) {
        // The map's layer value, the sound-module id heard there and a pointer at the name ("undefined" by default).
        const int ids[3] = {j["layer"].get<int>(), j["qums"].get<int>(), 0};
        out = Of(ids);
        const std::string name = j.value("name", std::string("undefined"));
        out.pointees.push_back({8, std::vector<uint8_t>(name.begin(), name.end())});
        out.pointees.back().data.push_back(0);
    } else if (typeId == "Text" && j.is_string()) {
        // A pointer at the text itself.
        out = Of(0u);
        std::string t = j.get<std::string>();
        out.pointees.push_back({0, std::vector<uint8_t>(t.begin(), t.end())});
        out.pointees.back().data.push_back(0);
    } else if (typeId == "StringKey" && j.is_string()) {
        // Sizes the element to 8 bytes first, since text copies the hash into it.
        out = Of(std::array<unsigned int, 2>{0, 0});
        text(j, out);
    } else if (typeId == "TireEffect" && j.is_object() && j.contains("effect") && j["effect"].is_string()) {
        // The emitter group a surface plays under a tyre, and the car speeds of its ramp.
        unsigned int words[5] = {Attrib::StringHash32("emittergroup"),
                                 Attrib::StringHash32(j["effect"].get<std::string>().c_str()), 0, 0, 0};
        const float range[2] = {j.value("minSpeed", 0.0f), j.value("maxSpeed", 0.0f)};
        std::memcpy(&words[3], range, sizeof(range));
        static_assert(sizeof(words) == sizeof(TireEffectRecord));
        out = Of(words);
    } else if (typeId == "RoadNoise" && j.is_object()) {
        // The road's rumble under a tyre: frequency and amplitude at the two speeds.
        out = Of(RoadNoiseRecord(j.value("frequencyMinSpeed", 0.0f), j.value("frequencyMaxSpeed", 0.0f),
                                 j.value("amplitudeMinSpeed", 0.0f), j.value("amplitudeMaxSpeed", 0.0f),
                                 j.value("minSpeed", 0.0f), j.value("maxSpeed", 0.0f)));
    } else if (typeId == "MovieVolume" && j.is_array() && j.size() == 2 && j[0].is_string() && j[1].is_number_integer() &&
               j[1].get<int>() >= -128 && j[1].get<int>() <= 127) {
        // Movie name, its volume.
        out = Of(MovieVolumeEntry{bStringHash(j[0].get<std::string>().c_str()), static_cast<signed char>(j[1].get<int>())});
    } else if (typeId == "FESound" && j.is_object() && j.contains("name") && j["name"].is_string()) {
        // A sound message's name, its menu sound, whether it plays and its volume.
        FESoundMapping r{};
        r.mSoundId = j.value("id", static_cast<unsigned short>(0));
        r.mIsEnabled = j.value("enabled", true);
        r.Volume = j.value("volume", 1.0f);
        r.mSoundName.mString = nullptr;
        out = Of(r);
        // The menu screens look a row up by the id of the sound message it is
        // named after, and a packaged screen's message id hashes its name so.
        const std::string name = j["name"].get<std::string>();
        // Done after out has been assigned, because the assignment would discard the pointee. The
        // slot is at byte 4, behind the id that is written next.
        out.PointAtText(name);
        const unsigned int id = bStringHash(name.c_str());
        std::memcpy(out.bytes.data(), &id, 4);
    } else if (typeId == "ControllerData" && j.is_object() && j.contains("device") && j["device"].is_string()) {
        ControllerDataRecord r{};
        r.mUpdateType = j.value("update", 0);
        r.mLowerDZ = j.value("lower", 0.0f);
        r.mUpperDZ = j.value("upper", 0.0f);
        r.mDeviceID.mString = nullptr;
        out = Of(r);
        // An empty device name leaves the hash at 0 and adds no pointee, so the pointer stays null
        // instead of leading to an empty text.
        if (!j["device"].get<std::string>().empty()) text(j["device"], out);
    } else {
        return false;
    }
    return true;
}

// Stops at the first value that does not fit and leaves its reason in error; the fields set before
// it stay in the collection.
bool FillCollection(CollectionBuilder& col, const json& src, std::string& error)
{
    const std::string where = col.mClass->name + "/" + col.mName;
    if (src.contains("fields")) {
        for (const auto& [name, value] : src["fields"].items()) {
            const FieldInfo* f = col.mClass->Find(name);
            if (f == nullptr) {
                error = where + ": no field " + name;
                return false;
            }
            const std::string typeId = SchemaTypes()[f->type].id;
            // For an array field a JSON list normally holds one element per item. The types named
            // here are written as lists themselves, so a flat [1, 2, 3] for a Vector3 array is one
            // element.
            const bool list = f->array && value.is_array() && !(typeId == "Vector3" || typeId == "Vector4" ||
                                                                  typeId == "RefSpec") ;
            // A list of lists is several elements for those types too: [[1, 2, 3], [4, 5, 6]]
            // gives two Vector3 values. Other types written as lists need the outer list on an
            // array field even for one element.
            const bool nested = f->array && value.is_array() && !value.empty() && value[0].is_array();
            // A value that stands alone is wrapped, so the loop below handles one case. An empty
            // list for an array field sets nothing, and the field is then left out of the
            // collection.
            const json items = (list || nested) ? value : json::array({value});
            for (size_t i = 0; i < items.size(); ++i) {
                Element e;
                if (!ElementFromJson(typeId, items[i], e) || !col.Set(name, static_cast<unsigned int>(i), e)) {
                    error = where + ": bad value for " + name;
                    return false;
                }
            }
        }
    }
    if (src.contains("extra")) {
        // Extra fields carry their own type id, as the schema has none for them, and their values
        // always come as a list. With no values the field is not created.
        for (const json& x : src["extra"]) {
            const std::string name = x.value("name", ""), typeId = x.value("type", "");
            const json values = x.value("values", json::array());
            for (size_t i = 0; i < values.size(); ++i) {
                Element e;
                if (!ElementFromJson(typeId, values[i], e) || !col.SetExtra(name, typeId, static_cast<unsigned int>(i), e)) {
                    error = where + ": bad extra field " + name;
                    return false;
                }
            }
        }
    }
    return true;
}
}  // namespace

bool VaultsFromJson(const std::string& text, std::vector<VaultBuilder>& builders, std::string& error)
{
    // Parsing is asked not to throw, so malformed text comes back as a discarded value and is
    // reported like a missing list.
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.contains("vaults") || !root["vaults"].is_array()) {
        error = "not a vault source (no \"vaults\" list)";
        return false;
    }
    // Earlier contents are dropped once the source has a vault list. After a later failure the
    // list holds the vaults read so far, so the result counts only when true is returned.
    builders.clear();
    builders.reserve(root["vaults"].size());
    for (const json& v : root["vaults"]) {
        builders.emplace_back(v.value("name", ""));
        VaultBuilder& b = builders.back();
        if (v.value("database", false)) b.AddDatabase();
        for (const json& c : v.value("classes", json::array())) {
            // c.dump() also serves an entry that is not a string, which could not be shown as a
            // name.
            if (!c.is_string() || !b.AddClass(c.get<std::string>())) {
                error = "unknown class " + c.dump();
                return false;
            }
        }
        for (const json& c : v.value("collections", json::array())) {
            // A collection the game looks up by a bare key gives that key
            // ("0x" and hex digits) in place of a name.
            CollectionBuilder* col = nullptr;
            // With a key the name and the parent are not read; a parent can then still be given
            // through parentKey, which also replaces the key made from a parent's name.
            if (c.contains("key")) {
                unsigned int key = 0;
                if (!KeyFromJson(c["key"], key)) {
                    error = "bad collection key " + c["key"].dump();
                    return false;
                }
                col = b.AddCollection(c.value("class", ""), key);
            } else {
                col = b.AddCollection(c.value("class", ""), c.value("name", ""), c.value("parent", ""));
            }
            // A parent the game knows only by its bare key.
            if (col != nullptr && c.contains("parentKey") && !KeyFromJson(c["parentKey"], col->mParentKey)) {
                error = "bad parent key " + c["parentKey"].dump();
                return false;
            }
            // Comes after the parent key, whose test skips a null col, so an unknown class is
            // reported here.
            if (col == nullptr) {
                error = "collection of unknown class " + c.value("class", "");
                return false;
            }
            if (!FillCollection(*col, c, error)) return false;
        }
    }
    return true;
}

// Leaves pack alone when the source cannot be read, so the caller's earlier contents survive a
// failure.
bool BuildVaultPackFromJson(const std::string& text, std::vector<uint8_t>& pack, std::string& error)
{
    std::vector<VaultBuilder> builders;
    if (!VaultsFromJson(text, builders, error)) return false;
    std::vector<const VaultBuilder*> list;
    // The addresses are taken once the list of builders is complete; adding another builder
    // afterwards could move them.
    for (const VaultBuilder& b : builders) list.push_back(&b);
    pack = BuildVaultPack(list);
    return true;
}

bool BuildAttributeVaults(const std::string& srcDir, const std::string& discDir)
{
    namespace fs = std::filesystem;
    // The two sources and the packs made from them. They are handled in this order and the first
    // failure ends the work, so the first pack may already be on disc when the second fails.
    const std::pair<const char*, const char*> files[] = {{"ATTRIBUTES.json", "ATTRIBUTES.BIN"},
                                                          {"FE_ATTRIB.json", "FE_ATTRIB.BIN"}};
    for (const auto& [source, target] : files) {
        const fs::path in = fs::path(srcDir) / "attrib" / source;
        std::ifstream file(in);
        if (!file) {
            std::fprintf(stderr, "vaults: cannot read '%s'\n", in.c_str());
            return false;
        }
        std::stringstream text;
        text << file.rdbuf();
        std::vector<uint8_t> pack;
        std::string error;
        if (!BuildVaultPackFromJson(text.str(), pack, error)) {
            std::fprintf(stderr, "vaults: '%s': %s\n", in.c_str(), error.c_str());
            return false;
        }
        std::error_code ec;
        fs::create_directories(fs::path(discDir) / "GLOBAL", ec);
        const fs::path out = fs::path(discDir) / "GLOBAL" / target;
        // The stream is a temporary that closes at the end of this statement, so the data has been
        // handed to the file before the test below looks for it. Binary mode keeps the bytes
        // unchanged.
        std::ofstream(out, std::ios::binary).write(reinterpret_cast<const char*>(pack.data()),
                                                   static_cast<std::streamsize>(pack.size()));
        if (!fs::exists(out, ec)) {
            std::fprintf(stderr, "vaults: cannot write '%s'\n", out.c_str());
            return false;
        }
    }
    return true;
}

}  // namespace VaultWriter
