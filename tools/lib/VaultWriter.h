// Vault writer: builds vault images (.bin data image, .vlt transient image)
// and vault packs from the attribute schema, so writer and loader agree.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace VaultWriter {

struct TypeInfo {
    const char* id;    // schema type id ("Float", "RefSpec" ...)
    const char* name;  // vault type name
    unsigned int key;
    unsigned int size;
    bool handled;
};

struct FieldInfo {
    std::string name;
    unsigned int key;
    int type;  // index into SchemaTypes()
    bool layout;
    bool array;
    unsigned int offset;    // layout fields
    unsigned int capacity;  // layout arrays
};

struct ClassInfo {
    std::string name;
    unsigned int key;
    unsigned int layoutSize;
    std::vector<FieldInfo> fields;
    const FieldInfo* Find(const std::string& field) const;
};

const std::vector<TypeInfo>& SchemaTypes();
int FindSchemaType(const std::string& id);
const std::vector<ClassInfo>& SchemaClasses();
const ClassInfo* FindSchemaClass(const std::string& name);

// One element of a value: its bytes, and the data its pointers point at
// (written into the data image after everything else).
struct Element {
    std::vector<uint8_t> bytes;
    struct Pointee {
        unsigned int at;            // offset of the pointer within the element
        std::vector<uint8_t> data;  // what it points at
    };
    std::vector<Pointee> pointees;
    // The text of a name key, pointed at by the pointer at byte 4.
    void PointAtText(const std::string& text);
};

// A name key followed by a count (a police car model and how many of it).
Element NamedCount(const std::string& text, unsigned int count);
// Name keys in a row, each pointing at its text; an empty text is a null key.
Element NameKeys(const std::vector<std::string>& texts);

class CollectionBuilder {
public:
    CollectionBuilder(const ClassInfo& cls, std::string name, unsigned int key, unsigned int parentKey)
        : mClass(&cls), mName(std::move(name)), mKey(key), mParentKey(parentKey)
    {
    }
    // Element index of a schema field; false for a field the class lacks or a
    // value of the wrong size.
    bool Set(const std::string& field, unsigned int index, const Element& value);
    bool SetFloat(const std::string& field, float value, unsigned int index = 0);
    bool SetInt(const std::string& field, int value, unsigned int index = 0);
    bool SetUInt(const std::string& field, unsigned int value, unsigned int index = 0);
    bool SetStringKey(const std::string& field, const std::string& text, unsigned int index = 0);
    bool SetRefSpec(const std::string& field, const std::string& className, const std::string& collection,
                    unsigned int index = 0);
    bool SetBlob(const std::string& field, const std::vector<uint8_t>& data, unsigned int index = 0);
    // A keyed field outside the schema (named rows such as controller actions)
    // with a schema type; always an array.
    bool SetExtra(const std::string& field, const std::string& typeId, unsigned int index, const Element& value);

    struct Value {
        FieldInfo field;
        std::vector<Element> elements;
    };
    const ClassInfo* mClass;
    std::string mName;
    unsigned int mKey;
    unsigned int mParentKey;
    std::map<unsigned int, Value> mValues;  // by field key
};

class VaultBuilder {
public:
    explicit VaultBuilder(std::string name) : mName(std::move(name)) {}
    void AddDatabase() { mDatabase = true; }
    bool AddClass(const std::string& className);
    // Parents before their children; null for an unknown class.
    CollectionBuilder* AddCollection(const std::string& className, const std::string& name,
                                     const std::string& parent = std::string());
    // A collection known only by its key (data that names it nowhere).
    CollectionBuilder* AddCollection(const std::string& className, unsigned int key);
    // The collection of that class and name, or null.
    CollectionBuilder* FindCollection(const std::string& className, const std::string& name);
    void Build(std::vector<uint8_t>& bin, std::vector<uint8_t>& vlt) const;
    const std::string& GetName() const { return mName; }
    // In the order they were added, which is the order the game loads them.
    const std::vector<CollectionBuilder>& Collections() const { return mCollections; }

private:
    std::string mName;
    bool mDatabase = false;
    std::vector<const ClassInfo*> mClasses;
    std::vector<CollectionBuilder> mCollections;
};

// A pack of the vaults' images (little-endian header and entries).
std::vector<uint8_t> BuildVaultPack(const std::vector<const VaultBuilder*>& vaults);

// The vaults of the JSON text of a vault source, in its order; false with a
// reason on error.
bool VaultsFromJson(const std::string& json, std::vector<VaultBuilder>& vaults, std::string& error);
// A pack from the JSON text of a vault source; false with a reason on error.
bool BuildVaultPackFromJson(const std::string& json, std::vector<uint8_t>& pack, std::string& error);

// Builds GLOBAL\ATTRIBUTES.BIN and GLOBAL\FE_ATTRIB.BIN of the disc from
// srcDir/attrib/ATTRIBUTES.json and srcDir/attrib/FE_ATTRIB.json.
bool BuildAttributeVaults(const std::string& srcDir, const std::string& discDir);

}  // namespace VaultWriter
