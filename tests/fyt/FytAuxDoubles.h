// Host doubles for the movie player's auxiliary core: a game over malloc, an
// asset-package factory over memory or the disc folder, recording geometry,
// texture, string and font factories, and command, variable, saved-input,
// effect, custom-control and render-property doubles. Each double writes what
// it is asked into one shared log, so a test can read the order of the host
// calls; the draws also go, with their transforms, into a draw log.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "fyt/fytaux/AnimationPolicy.h"
#include "fyt/fytaux/IAsset.h"
#include "fyt/fytaux/IEffect.h"
#include "fyt/fytaux/IGame.h"
#include "fyt/fytaux/IHostHooks.h"
#include "fyt/fytaux/IString.h"
#include "fyt/fytaux/ITexture.h"
#include "fyt/fytaux/NewDelete.h"
#include "core/qx/QxAllocator.h"

namespace fytaux_test {

using namespace Qx::fytaux::runtime;

// Every line a double writes, in call order.
extern std::vector<std::string> gAuxLog;
// While set, the doubles log nothing and their draws do nothing (a host
// that draws nothing, for the benchmarks).
extern bool gAuxQuiet;
// The log lines that start with `prefix`.
std::vector<std::string> AuxLogLines(const std::string& prefix);

// Every draw of a geometry or a string with its transform: "geo ID matrix A
// B C D TX TY colour MUL ADD mask M depth D", and for a string "string "TEXT"
// box X0 Y0 X1 Y1 colour C" and the same transform (colours as hex words).
extern std::vector<std::string> gAuxDrawLog;

// Movie images their packages freed, kept filled with 0xAB: anything the
// runtime writes through a pointer it kept into a freed image shows here.
extern std::vector<std::vector<uint32_t>> gAuxFreedImages;
bool AuxFreedImagesUntouched();
// The bytes of each movie image as its package freed it, by movie name.
extern std::vector<std::pair<std::string, std::vector<uint8_t>>> gAuxImagesAtFree;

// malloc with a count of the blocks still out.
class MallocAllocator : public Qx::Allocator::ICoreAllocator {
public:
    void* Alloc(size_t size, const char* name, unsigned int flags) override;
    void* Alloc(size_t size, const char* name, unsigned int flags, unsigned int, unsigned int) override
    {
        return Alloc(size, name, flags);
    }
    void Free(void* p, size_t size) override;
    long live = 0;
    std::map<std::string, int> byName;  // allocations made, by name
    std::vector<unsigned> flags;        // of each allocation
};

// The game: a 640 x 480 stage, traces and assertions kept as text.
class TestGame : public IGame {
public:
    void OnAssertFail(const char* expression, const char*, unsigned long) override { asserts.push_back(expression); }
    void OnAssertFailMsg(const char*, const char* message, const char*, unsigned long) override
    {
        asserts.push_back(message);
    }
    void OnScriptTrace(const char* format, va_list* args) override;
    float GetStageWidth() const override { return 640.0f; }
    float GetStageHeight() const override { return 480.0f; }
    Qx::Allocator::ICoreAllocator* GetAllocator(unsigned long id) override
    {
        return id == kFytAuxAllocatorCore ? &core : id == kFytAuxAllocatorRuntime ? &runtime : nullptr;
    }
    void* GetShader(const char*) override { return nullptr; }
    void* GetRenderTargetSurface(unsigned long, unsigned long) override { return nullptr; }
    void* GetTexture(unsigned long, unsigned long) override { return nullptr; }

    MallocAllocator core, runtime;
    std::vector<std::string> traces, asserts;
};

// What one movie's package holds: its two files and its shapes' and
// bitmaps' data by character index.
struct MovieAssets {
    std::vector<uint8_t> image, constants;
    std::map<long, std::vector<uint8_t>> data;
    // Every other data id loads too, as an empty asset.
    bool anyData = false;
};

// Where a disc package finds a movie's two files.
constexpr const char* kFytScreensFolder = "FRONTEND/FytScreens";
// A whole file of the disc (host/dvd), read as the game reads it; false when
// the disc has no such file or the read fails.
bool ReadDiscFile(const std::string& path, std::vector<uint8_t>* out);

// The ids the front end gives a movie's package.
constexpr long kScriptAssetId = -2;
constexpr long kConstAssetId = -1;

class MemoryAssetPackage;

// One loaded file, 4-aligned and writable (the runtime relocates in place).
class MemoryAsset : public IAsset {
public:
    MemoryAsset(MemoryAssetPackage* package, long id, const std::vector<uint8_t>& bytes);
    ~MemoryAsset() override;
    unsigned long GetSize() const override { return mSize; }
    void* GetBuffer() const override;
    long GetAssetID() const override { return mId; }
    IAssetPackage* GetAssetPackage() const override;

    MemoryAssetPackage* mPackage;
    long mId;
    unsigned long mSize;
    std::vector<uint32_t> mWords;
};

class MemoryAssetPackageFactory;

class MemoryAssetPackage : public IAssetPackage, public IAssetIdTable {
public:
    MemoryAssetPackage(MemoryAssetPackageFactory* factory, std::string name, const MovieAssets& assets)
        : mFactory(factory), mName(std::move(name)), mAssets(assets)
    {
    }
    void Release() override;
    long LoadAsset(long id, IAssetLoadedCallback* callback) override;
    long LoadAsset(long id, IAsset** out) override;
    long GetNumAssets() const override { return static_cast<long>(mAssets.data.size()) + 2; }
    const IAssetIdTable* GetAssetIdTable() const override { return this; }
    long GetScriptAssetId() const override { return kScriptAssetId; }
    long GetConstAssetId() const override { return kConstAssetId; }
    long GetDataAssetId(long index) const override { return index; }

    // The asset of that id loaded at once, or null.
    IAsset* Load(long id)
    {
        IAsset* asset = nullptr;
        LoadAsset(id, &asset);
        return asset;
    }
    // The bytes of an asset id; null when the package has none.
    const std::vector<uint8_t>* Bytes(long id) const;

    MemoryAssetPackageFactory* mFactory;
    std::string mName;
    MovieAssets mAssets;
    int releases = 0;
};

// Packages by movie name; each opens at once, later (CompleteAll) or never.
// With `fromDisc` a name not offered is read from the disc: its files
// FRONTEND/FytScreens/<name>.fyt and .const, every shape's data an empty
// asset of its character index; a name the disc lacks does not open.
class MemoryAssetPackageFactory : public IAssetPackageFactory {
public:
    enum Answer { AtOnce, Later, FailOpen };
    ~MemoryAssetPackageFactory() override;

    void Offer(const std::string& name, const MovieAssets& assets) { mMovies[name] = assets; }
    void CreatePackage(const char* name, IAssetPackageLoadedCallback* callback) const override;
    void AddSearchPath(const char* path) override { searchPaths.push_back(path); }
    void ClearSearchPaths() override { searchPaths.clear(); }
    // Runs the answers held back so far, oldest first (or newest first).
    void CompleteAll(bool newestFirst = false);

    Answer answer = AtOnce;
    bool fromDisc = false;
    // Asset loads answer later too; an id here fails with -1.
    bool assetsLater = false;
    std::vector<long> failingAssets;
    std::vector<std::string> searchPaths;
    mutable std::deque<std::function<void()>> pending;
    mutable std::vector<MemoryAssetPackage*> packages;

private:
    std::map<std::string, MovieAssets> mMovies;
};

// Geometry drawing with the current transform; "geo N" lines.
class RecordingGeometry : public IGeometry {
public:
    explicit RecordingGeometry(IAsset* asset) : mAsset(asset) {}
    ~RecordingGeometry() override;
    void SetPackageAsOwner(bool owner) override { mPackageOwner = owner; }
    bool IsPackageOwner() const override { return mPackageOwner; }
    long GetAssetID() const override { return mAsset->GetAssetID(); }
    unsigned long GetSize() const override { return mAsset->GetSize(); }
    // A shape's first data byte is its texture id; 0: not textured.
    bool IsTextured() const override;
    int TextureId() const;
    void GetBounds(BoundsRect&) const override {}
    void SetTextureTable(const TextureTable* table) override { mTable = table; }
    void Render(const BaseRenderParams& params) const override;
    void ForceDispatch() override {}

    IAsset* mAsset;
    bool mPackageOwner = true;
    const TextureTable* mTable = nullptr;
};

class RecordingGeometryFactory : public IGeometryFactory {
public:
    IGeometry* CreateGeometry(IAsset* asset) const override;
};

class RecordingTexture : public ITexture {
public:
    explicit RecordingTexture(IAsset* asset) : mAsset(asset) {}
    ~RecordingTexture() override;
    void SetPackageAsOwner(bool owner) override { mPackageOwner = owner; }
    bool IsPackageOwner() const override { return mPackageOwner; }
    long GetAssetID() const override { return mAsset ? mAsset->GetAssetID() : -100; }
    unsigned long GetSize() const override { return 0; }
    unsigned long GetRuntimeWidth() const override { return 8; }
    unsigned long GetRuntimeHeight() const override { return 8; }
    float GetScaleFactorX() const override { return 1.0f; }
    float GetScaleFactorY() const override { return 1.0f; }
    void* GetOpaqueData() override { return nullptr; }
    const void* GetOpaqueData() const override { return nullptr; }

    IAsset* mAsset;
    bool mPackageOwner = true;
};

class RecordingTextureFactory : public ITextureFactory {
public:
    ITexture* CreateTexture(IAsset* asset) const override;
};

// Destroys itself when its count reaches zero ("string freed TEXT").
class RecordingString : public IString {
public:
    explicit RecordingString(std::string text, const FytAllocateStringParameters* parameters = nullptr);
    ~RecordingString() override;
    void Render(const BaseRenderParams& params) override;
    void IncRefCount() override { ++mRefs; }
    void DecRefCount() override;

    std::string mText;
    float mBox[4] = {};
    uint32_t mColour = 0;
    int mRefs = 0;
};

class TestFont : public IFont {};

class RecordingStringFactory : public StringFactory {
public:
    IString* CreateString(FytAllocateStringParameters* parameters, IFont* font) const override;
    mutable std::vector<IFont*> fontsGiven;
};

class TestFontFactory : public IFontFactory {
public:
    IFont* GetFont(const FytAllocateStringParameters*) const override { return const_cast<TestFont*>(&font); }
    TestFont font;
};

class TestCommand : public IFsCommand {
public:
    TestCommand(std::string name, std::string tag) : mName(std::move(name)), mTag(std::move(tag)) {}
    void Execute(const char* parameters) override;
    const char* GetName() const override { return mName.c_str(); }
    std::string mName, mTag;
};

// A variable as text.
class TestExternValue : public IExternValue {
public:
    TestExternValue(std::string name, std::string text) : mName(std::move(name)), mText(std::move(text)) {}
    FytValue* GetValue() override;
    void SetValue(FytValue* value) override;
    const char* GetName() const override { return mName.c_str(); }
    std::string mName, mText;
};

class TestSavedInputs : public ISavedInputs {
public:
    void AddSavedInput(FytSavedInputRecord* record, long size) override;
    bool IsPlaying() override { return playing; }
    bool IsSaving() override { return saving; }
    FytSavedInputRecord* GetFileBuffer() override { return reinterpret_cast<FytSavedInputRecord*>(stream.data()); }
    long GetFileBufferSize() override { return static_cast<long>(stream.size()); }

    bool playing = false, saving = false;
    std::vector<uint8_t> stream;                // played back
    std::vector<std::vector<uint8_t>> records;  // recorded
};

class TestRenderPropertyStack : public IRenderPropertyStack {
public:
    void Push(const char* name) override;
    void Pop(const char* name) override;
};

// "effect NAME ..." lines; draws the item itself when `draws` is set.
class TestEffect : public IEffect {
public:
    TestEffect(std::string name, bool draws) : mName(std::move(name)), mDraws(draws) {}
    ~TestEffect() override;
    bool RenderGeometry(BaseRenderParams&, IGeometry*, const FytRenderInfo*) override;
    bool RenderString(BaseRenderParams&, IString*, const FytRenderInfo*) override;
    bool RenderCustomControl(BaseRenderParams&, IGeometry*, ICustomControl*, const FytRenderInfo*) override;
    void Apply(const FytRenderInfo*) override;
    void Unapply(const FytRenderInfo*) override;
    std::string mName;
    bool mDraws;
};

// Makes one effect per request while `answers` is set.
class TestEffectFactory : public IEffectFactory {
public:
    TestEffectFactory(std::string name, bool draws) : mName(std::move(name)), mDraws(draws) {}
    IEffect* CreateEffect(const FytEffectData& data, IEffect* previous) override;
    void RenderRelease() override {}
    void SimulationRelease() override;
    std::string mName;
    bool mDraws;
    bool answers = true;
};

class TestCustomControl : public ICustomControl {
public:
    explicit TestCustomControl(std::string name) : mName(std::move(name)) {}
    ~TestCustomControl() override;
    void Render(BaseRenderParams& params, IGeometry* geometry) override;
    std::string mName;
};

// Controls named after the factory; a previous control is given back.
class TestCustomControlFactory : public ICustomControlFactory {
public:
    explicit TestCustomControlFactory(std::string name) : mName(std::move(name)) {}
    ICustomControl* CreateCustomControl(FytValue* clip, ICustomControl* previous) override;
    void RenderRelease() override;
    void SimulationRelease() override;
    void OnUnload(FytValue* clip) override;
    std::string mName;
};

}  // namespace fytaux_test
