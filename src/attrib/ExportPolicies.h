// Export policies of vault images: the manager that maps export types to
// policies, and the policies that create the database, classes and collections.
#pragma once

#include <cstddef>

namespace Attrib {

class Vault;

// All eight pure functions must be defined before a policy can be instantiated. Those taking a
// type and id address one export; those taking only the Vault address it as a whole.
class IExportPolicy {
public:
    // Virtual so that deleting a policy through an IExportPolicy pointer, the form
    // ExportPolicyPair stores, runs the derived destructor.
    virtual ~IExportPolicy() {}
    virtual bool IsExported(unsigned int type) = 0;
    virtual void Initialize(Vault* vault, unsigned int type, unsigned int id, void* data, unsigned int bytes) = 0;
    virtual bool AnyReferences(Vault* vault) = 0;
    virtual bool IsReferenced(Vault* vault, unsigned int type, unsigned int id) = 0;
    virtual void PrepareToClean(Vault* vault) = 0;
    virtual void Clean(Vault* vault, unsigned int type, unsigned int id) = 0;
    virtual void PrepareToDeinitialize(Vault* vault, bool force) = 0;
    virtual void Deinitialize(Vault* vault, unsigned int type, unsigned int id, bool force) = 0;
};

struct ExportPolicyPair {
    // Sort key once sealed, so changing it in place would break the order that lookups by position
    // rely on.
    unsigned int mType;
    IExportPolicy* mPolicy;
};

// Policies by export type; after Seal the pairs are sorted by type id, so a
// policy's index is its position.
class ExportManager {
public:
    explicit ExportManager(unsigned int reserve);
    ~ExportManager();
    // A member-wise copy would leave two managers pointing at the same mExportPolicys array, so
    // copying is ruled out.
    ExportManager(const ExportManager&) = delete;
    ExportManager& operator=(const ExportManager&) = delete;

    static void* operator new(size_t bytes);
    // The two-parameter form makes the compiler pass the object's size, the same byte count
    // operator new received.
    static void operator delete(void* block, size_t bytes);

    void AddExportPolicy(unsigned int type, IExportPolicy* policy);
    // Sorting moves pairs, so an index obtained before this call may name a different policy
    // afterwards.
    void Seal();
    IExportPolicy* GetExportPolicy(unsigned int type) const;
    // Lower-bound position; -1 past the end.
    int GetExportPolicyIndex(unsigned int type) const;
    // The parameter is unsigned: a -1 from GetExportPolicyIndex would arrive as 0xFFFFFFFF, so
    // test for it first.
    IExportPolicy* GetExportPolicyByIndex(unsigned int i) const;
    // Needed to tell an exact match from a near one: with types 10, 20 and 30, a lower-bound
    // search for 15 gives index 1, whose type is 20.
    unsigned int GetExportPolicyTypeByIndex(unsigned int i) const;
    bool AnyReferences(Vault* vault) const;
    void PrepareToDeinitialize(Vault* vault, bool force) const;
    unsigned int GetCount() const { return mCount; }

    ExportPolicyPair* mExportPolicys;
    unsigned int mReserve;
    unsigned int mCount;
};

// Type ids of the load-data records.
extern const unsigned int kClassLoadDataType;       // "Attrib::ClassLoadData"
// Without extern, const at namespace scope would give each source file its own constant. The value
// is not visible to includers, so it cannot serve as a case label there.
extern const unsigned int kCollectionLoadDataType;  // "Attrib::CollectionLoadData"
extern const unsigned int kDatabaseLoadDataType;    // "Attrib::DatabaseLoadData"

class DatabaseExportPolicy : public IExportPolicy {
public:
    // With override, a signature that drifts from IExportPolicy fails to compile instead of
    // silently adding an unrelated function.
    bool IsExported(unsigned int type) override;
    void Initialize(Vault* vault, unsigned int type, unsigned int id, void* data, unsigned int bytes) override;
    bool AnyReferences(Vault* vault) override;
    bool IsReferenced(Vault* vault, unsigned int type, unsigned int id) override;
    void PrepareToClean(Vault* vault) override;
    void Clean(Vault* vault, unsigned int type, unsigned int id) override;
    void PrepareToDeinitialize(Vault* vault, bool force) override;
    void Deinitialize(Vault* vault, unsigned int type, unsigned int id, bool force) override;
};

class ClassExportPolicy : public IExportPolicy {
public:
    bool IsExported(unsigned int type) override;
    void Initialize(Vault* vault, unsigned int type, unsigned int id, void* data, unsigned int bytes) override;
    bool AnyReferences(Vault* vault) override;
    bool IsReferenced(Vault* vault, unsigned int type, unsigned int id) override;
    void PrepareToClean(Vault* vault) override;
    void Clean(Vault* vault, unsigned int type, unsigned int id) override;
    void PrepareToDeinitialize(Vault* vault, bool force) override;
    void Deinitialize(Vault* vault, unsigned int type, unsigned int id, bool force) override;
};

class CollectionExportPolicy : public IExportPolicy {
public:
    bool IsExported(unsigned int type) override;
    void Initialize(Vault* vault, unsigned int type, unsigned int id, void* data, unsigned int bytes) override;
    bool AnyReferences(Vault* vault) override;
    bool IsReferenced(Vault* vault, unsigned int type, unsigned int id) override;
    void PrepareToClean(Vault* vault) override;
    void Clean(Vault* vault, unsigned int type, unsigned int id) override;
    void PrepareToDeinitialize(Vault* vault, bool force) override;
    void Deinitialize(Vault* vault, unsigned int type, unsigned int id, bool force) override;
};

}  // namespace Attrib
