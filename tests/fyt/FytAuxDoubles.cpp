/*
 * Plays the host's part for the movie player in tests, turning calls into log text and kept data
 * that can be compared. A factory opens a package, from offered bytes or from the disc, and
 * answers through a callback; the package then makes assets, and a geometry or texture deletes the
 * asset it was built on when it dies. Package and asset answers that are held back share one
 * queue, which CompleteAll drains. The logs are globals that this code only appends to. Packages
 * live until their factory is destroyed, and a dying asset reads its package's name, so assets
 * must go first.
 */
#include "FytAuxDoubles.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <cstring>

#include "fyt/render/FytMath.h"
#include "fyt/render/FytRenderInfo.h"
#include "fyt/render/FytTextFormat.h"
#include "fyt/value/FytExtObject.h"
#include "fyt/value/FytValue.h"
#include "host/dvd/DVD.h"

namespace fytaux_test {

std::vector<std::string> gAuxLog;
bool gAuxQuiet = false;
std::vector<std::string> gAuxDrawLog;
std::vector<std::vector<uint32_t>> gAuxFreedImages;
std::vector<std::pair<std::string, std::vector<uint8_t>>> gAuxImagesAtFree;

bool AuxFreedImagesUntouched()
{
    // With no freed image yet the answer is true, so this means something only after a script
    // asset has been destroyed.
    for (const auto& image : gAuxFreedImages)
        for (uint32_t w : image)
            if (w != 0xABABABABu) return false;
    return true;
}

std::vector<std::string> AuxLogLines(const std::string& prefix)
{
    std::vector<std::string> lines;
    // A line shorter than the prefix compares unequal rather than throwing, and an empty prefix
    // returns the whole log.
    for (const std::string& line : gAuxLog)
        if (line.compare(0, prefix.size(), prefix) == 0) lines.push_back(line);
    return lines;
}

namespace {

void AuxLog(const std::string& line)
{
    // Quiet mode drops only the text: allocation counts, saved-input records and freed images are
    // still kept.
    if (!gAuxQuiet) gAuxLog.push_back(line);
}

std::string DrawParams(const BaseRenderParams& params)
{
    return " mask " + std::to_string(params.meMaskOper) + " depth " + std::to_string(params.muMaskDepth) +
           (params.mbCustomControl ? " control" : "") + (params.GetMatrix() ? "" : " untransformed");
}

// The item's matrix and colour words, then its mask, as the draw log keeps them.
std::string DrawTransform(const BaseRenderParams& params)
{
    // The matrix arrives as an untyped pointer and is read as a ClipTransform_t, so a caller
    // passing any other type would have its bytes misread. Null is allowed and shows as
    // "untransformed".
    const auto* t = static_cast<const FytMath::ClipTransform_t*>(params.GetMatrix());
    if (!t) return DrawParams(params);
    const float* m = t->Pos44.m;
    char text[160];
    // Of the 4 x 4 matrix only the 2 x 2 part (0, 1, 4, 5) and the translation in the fourth row
    // (12, 13) are written. Each %g takes at most 12 characters, so the text needs about 110 of
    // the 160.
    std::snprintf(text, sizeof(text), " matrix %g %g %g %g %g %g colour %08X %08X", m[0], m[1], m[4], m[5], m[12],
                  m[13], t->vColorMul4.mnVal, t->vColorAdd4.mnVal);
    return text + DrawParams(params);
}

}  // namespace

void* MallocAllocator::Alloc(size_t size, const char* name, unsigned int flag)
{
    // malloc(0) may return null, which would look like a failure, so an empty request still asks
    // for one byte.
    void* p = std::malloc(size ? size : 1);
    // Only a successful block counts as live, while the name and flags are recorded for a failed
    // request too.
    if (p) ++live;
    ++byName[name ? name : ""];
    flags.push_back(flag);
    return p;
}

void MallocAllocator::Free(void* p, size_t)
{
    // Null must leave before the count drops, or live would no longer match the blocks still out.
    if (!p) return;
    --live;
    std::free(p);
}

void TestGame::OnScriptTrace(const char* format, va_list* args)
{
    char text[256];
    va_list copy;
    // vsnprintf uses up the list it is given, so it works on a copy and the caller's list stays
    // usable. Text beyond 255 characters is cut.
    va_copy(copy, *args);
    std::vsnprintf(text, sizeof(text), format, copy);
    va_end(copy);
    traces.push_back(text);
}

// ---- asset packages

MemoryAsset::MemoryAsset(MemoryAssetPackage* package, long id, const std::vector<uint8_t>& bytes)
    : mPackage(package), mId(id), mSize(bytes.size()), mWords((bytes.size() + 3) / 4, 0)
{
    // The size is rounded up to whole words and the tail stays zero: 5 bytes give (5 + 3) / 4 = 2
    // words with three zero bytes, while mSize remains 5.
    if (!bytes.empty()) std::memcpy(mWords.data(), bytes.data(), bytes.size());
}

MemoryAsset::~MemoryAsset()
{
    AuxLog("asset freed " + mPackage->mName + " " + std::to_string(mId));
    if (mId != kScriptAssetId) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(mWords.data());
    // The bytes have to be copied before the fill below, and without the padding of the last word.
    gAuxImagesAtFree.emplace_back(mPackage->mName, std::vector<uint8_t>(bytes, bytes + mSize));
    // The same memory, poisoned, outlives the asset.
    std::fill(mWords.begin(), mWords.end(), 0xABABABABu);
    // Moving the vector hands over its heap block, so an old pointer into the image still lands in
    // these poisoned words. A copy would leave that pointer on freed memory and the stray write
    // unseen.
    gAuxFreedImages.push_back(std::move(mWords));
}

void* MemoryAsset::GetBuffer() const
{
    AuxLog("asset buffer " + mPackage->mName + " " + std::to_string(mId));
    return const_cast<uint32_t*>(mWords.data());
}

IAssetPackage* MemoryAsset::GetAssetPackage() const { return mPackage; }

const std::vector<uint8_t>* MemoryAssetPackage::Bytes(long id) const
{
    // Static, because callers receive its address and use it after this function returns.
    static const std::vector<uint8_t> kEmpty;
    if (id == kScriptAssetId) return &mAssets.image;
    if (id == kConstAssetId) return &mAssets.constants;
    const auto it = mAssets.data.find(id);
    if (it != mAssets.data.end()) return &it->second;
    return mAssets.anyData ? &kEmpty : nullptr;
}

void MemoryAssetPackage::Release()
{
    // Release only counts and logs; the factory's destructor deletes the package, so its assets
    // can still read its name afterwards.
    ++releases;
    AuxLog("package released " + mName);
}

long MemoryAssetPackage::LoadAsset(long id, IAssetLoadedCallback* callback)
{
    bool fails = !Bytes(id);
    for (long failing : mFactory->failingAssets) fails = fails || failing == id;
    // The second Bytes call is dereferenced only when the first found something, since a missing
    // id already set fails.
    MemoryAsset* asset = fails ? nullptr : FYTAUX_NEW("MemoryAsset") MemoryAsset(this, id, *Bytes(id));
    const long result = fails ? -1 : 0;
    // Captured by value because the answer may run long after this call has returned. The asset
    // itself is made now; only the callback waits, so the callback object must still exist when
    // CompleteAll runs.
    const auto answer = [callback, asset, result] { callback->LoadComplete(asset, result); };
    if (mFactory->assetsLater)
        mFactory->pending.push_back(answer);
    else
        answer();
    return result;
}

long MemoryAssetPackage::LoadAsset(long id, IAsset** out)
{
    // This form answers at once and consults neither failingAssets nor assetsLater. With a null
    // out it only tells whether the id exists.
    const std::vector<uint8_t>* bytes = Bytes(id);
    if (out) *out = bytes ? FYTAUX_NEW("MemoryAsset") MemoryAsset(this, id, *bytes) : nullptr;
    return bytes ? 0 : -1;
}

MemoryAssetPackageFactory::~MemoryAssetPackageFactory()
{
    for (MemoryAssetPackage* p : packages) delete p;
}

bool ReadDiscFile(const std::string& path, std::vector<uint8_t>* out)
{
    DVDFileInfo file;
    if (!DVDOpen(path.c_str(), &file)) return false;
    // Reads are whole 32-byte blocks into a 32-aligned buffer.
    const u32 length = DVDGetLength(&file);
    // A 33-byte file becomes (33 + 31) & ~31 = 64 bytes to read. The 32 spare bytes below leave
    // room to move the start up to a 32-byte boundary, which skips at most 31.
    const u32 rounded = (length + 31u) & ~31u;
    std::vector<uint8_t> buffer(rounded + 32u);
    auto* aligned = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(buffer.data()) + 31u) & ~uintptr_t(31));
    // An empty file counts as read without a request, and a short read counts as failure.
    const bool read = rounded == 0 || DVDReadPrio(&file, aligned, static_cast<s32>(rounded), 0, 2) == s32(rounded);
    DVDClose(&file);
    if (!read) return false;
    // Drops the padding of the last block. On any failure *out keeps its old contents.
    out->assign(aligned, aligned + length);
    return true;
}

void MemoryAssetPackageFactory::CreatePackage(const char* name, IAssetPackageLoadedCallback* callback) const
{
    AuxLog(std::string("package opened ") + name);
    const auto it = mMovies.find(name);
    MovieAssets disc;
    disc.anyData = true;
    const std::string base = std::string(kFytScreensFolder) + "/" + name;
    // The tests run left to right, so an offered name never touches the disc, and both files must
    // be read for the disc to count.
    const bool onDisc = it == mMovies.end() && fromDisc && ReadDiscFile(base + ".fyt", &disc.image) &&
                        ReadDiscFile(base + ".const", &disc.constants);
    MemoryAssetPackage* package = nullptr;
    if ((it != mMovies.end() || onDisc) && answer != FailOpen) {
        package = new MemoryAssetPackage(const_cast<MemoryAssetPackageFactory*>(this), name,
                                         onDisc ? disc : it->second);
        packages.push_back(package);
    }
    // A failed open still answers, with a null package and -1.
    const auto done = [callback, package] { callback->LoadComplete(package, package ? 0 : -1); };
    if (answer == Later)
        pending.push_back(done);
    else
        done();
}

void MemoryAssetPackageFactory::CompleteAll(bool newestFirst)
{
    // Answers these answers ask for wait for the next call.
    std::deque<std::function<void()>> now;
    now.swap(pending);
    while (!now.empty()) {
        // Copied out before the pop, which destroys the queued entry. With 1, 2, 3 waiting,
        // newestFirst runs 3, 2, 1.
        std::function<void()> next = newestFirst ? now.back() : now.front();
        if (newestFirst)
            now.pop_back();
        else
            now.pop_front();
        next();
    }
}

// ---- drawing

RecordingGeometry::~RecordingGeometry()
{
    // The id comes from the asset, so it is logged before the asset is deleted.
    AuxLog("geo freed " + std::to_string(mAsset->GetAssetID()));
    FYTAUX_DELETE(mAsset, kFytAuxAllocatorCore);
}

int RecordingGeometry::TextureId() const
{
    // Reads the words directly, because GetBuffer would add an "asset buffer" line to the log. An
    // empty asset gives id 0, meaning not textured.
    const auto* bytes = reinterpret_cast<const uint8_t*>(static_cast<const MemoryAsset*>(mAsset)->mWords.data());
    return mAsset->GetSize() > 0 ? bytes[0] : 0;
}

bool RecordingGeometry::IsTextured() const { return TextureId() != 0; }

void RecordingGeometry::Render(const BaseRenderParams& params) const
{
    if (gAuxQuiet) return;
    gAuxDrawLog.push_back("geo " + std::to_string(mAsset->GetAssetID()) + DrawTransform(params));
    std::string line = "geo " + std::to_string(mAsset->GetAssetID()) + DrawParams(params);
    // A textured shape names the texture its table gives for its texture id.
    if (mTable) {
        const ITexture* t = mTable->GetTexture(TextureId());
        line += " texture " + (t ? std::to_string(t->GetAssetID()) : std::string("none"));
    }
    AuxLog(line);
}

IGeometry* RecordingGeometryFactory::CreateGeometry(IAsset* asset) const
{
    return asset ? FYTAUX_NEW("RecordingGeometry") RecordingGeometry(asset) : nullptr;
}

RecordingTexture::~RecordingTexture()
{
    AuxLog("texture freed " + std::to_string(GetAssetID()));
    FYTAUX_DELETE(mAsset, kFytAuxAllocatorCore);
}

ITexture* RecordingTextureFactory::CreateTexture(IAsset* asset) const
{
    return asset ? FYTAUX_NEW("RecordingTexture") RecordingTexture(asset) : nullptr;
}

RecordingString::RecordingString(std::string text, const FytAllocateStringParameters* parameters)
    : mText(std::move(text))
{
    // Without parameters the box and colour keep their zero defaults.
    if (!parameters) return;
    const float box[4] = {parameters->x0, parameters->y0, parameters->x1, parameters->y1};
    std::copy(box, box + 4, mBox);
    mColour = parameters->nColour;
}

RecordingString::~RecordingString() { AuxLog("string freed " + mText); }

void RecordingString::Render(const BaseRenderParams& params)
{
    if (gAuxQuiet) return;
    char box[96];
    std::snprintf(box, sizeof(box), " box %g %g %g %g colour %08X", mBox[0], mBox[1], mBox[2], mBox[3], mColour);
    gAuxDrawLog.push_back("string \"" + mText + "\"" + box + DrawTransform(params));
    AuxLog("string " + mText + DrawParams(params));
}

void RecordingString::DecRefCount()
{
    // The count starts at 0, so an owner must call IncRefCount first: a release from 0 goes to -1
    // and destroys nothing. After the last release the object is gone.
    if (--mRefs == 0) FYTAUX_DELETE(this, kFytAuxAllocatorCore);
}

IString* RecordingStringFactory::CreateString(FytAllocateStringParameters* parameters, IFont* font) const
{
    // The font is recorded for each request, null included.
    fontsGiven.push_back(font);
    const char* text = parameters && parameters->szString ? parameters->szString : "";
    AuxLog(std::string("string made ") + text);
    return FYTAUX_NEW("RecordingString") RecordingString(text, parameters);
}

// ---- game hooks

void TestCommand::Execute(const char* parameters)
{
    AuxLog("command " + mTag + " " + mName + " " + (parameters ? parameters : ""));
}

FytValue* TestExternValue::GetValue() { return FytValueFactory::CreateString(mText.c_str()); }

void TestExternValue::SetValue(FytValue* value)
{
    QxStringC text;
    // A null value stores empty text.
    if (value) value->toString(text);
    mText = text.c_str();
}

void TestSavedInputs::AddSavedInput(FytSavedInputRecord* record, long size)
{
    const auto* p = reinterpret_cast<const uint8_t*>(record);
    // The bytes are copied, so the record need not outlive the call.
    records.emplace_back(p, p + size);
    AuxLog("saved input " + std::to_string(size));
}

void TestRenderPropertyStack::Push(const char* name) { AuxLog(std::string("push ") + name); }
void TestRenderPropertyStack::Pop(const char* name) { AuxLog(std::string("pop ") + name); }

// ---- effects and custom controls

TestEffect::~TestEffect() { AuxLog("effect " + mName + " freed"); }

bool TestEffect::RenderGeometry(BaseRenderParams&, IGeometry* geometry, const FytRenderInfo*)
{
    AuxLog("effect " + mName + " geo " + std::to_string(geometry->GetAssetID()));
    // The result is the fixed flag given at construction; the parameters are left unchanged.
    return mDraws;
}

bool TestEffect::RenderString(BaseRenderParams&, IString*, const FytRenderInfo*)
{
    AuxLog("effect " + mName + " string");
    return mDraws;
}

bool TestEffect::RenderCustomControl(BaseRenderParams&, IGeometry*, ICustomControl*, const FytRenderInfo*)
{
    AuxLog("effect " + mName + " control");
    return mDraws;
}

void TestEffect::Apply(const FytRenderInfo*) { AuxLog("effect " + mName + " apply"); }
void TestEffect::Unapply(const FytRenderInfo*) { AuxLog("effect " + mName + " unapply"); }

IEffect* TestEffectFactory::CreateEffect(const FytEffectData&, IEffect* previous)
{
    AuxLog("effect factory " + mName + (previous ? " previous" : ""));
    // A previous effect is only noted in the log; while answers is set, each call makes a new one.
    return answers ? FYTAUX_NEW("TestEffect") TestEffect(mName, mDraws) : nullptr;
}

void TestEffectFactory::SimulationRelease() { AuxLog("effect factory " + mName + " released"); }

TestCustomControl::~TestCustomControl() { AuxLog("control " + mName + " freed"); }

void TestCustomControl::Render(BaseRenderParams& params, IGeometry* geometry)
{
    AuxLog("control " + mName + " geo " + std::to_string(geometry->GetAssetID()) + DrawParams(params));
}

ICustomControl* TestCustomControlFactory::CreateCustomControl(FytValue*, ICustomControl* previous)
{
    AuxLog("control factory " + mName + (previous ? " reuses" : " makes"));
    // Unlike the effect factory, this hands back the previous control when there is one, and the
    // log word, "reuses" or "makes", tells which happened.
    return previous ? previous : FYTAUX_NEW("TestCustomControl") TestCustomControl(mName);
}

void TestCustomControlFactory::RenderRelease() { AuxLog("control factory " + mName + " render release"); }
void TestCustomControlFactory::SimulationRelease() { AuxLog("control factory " + mName + " simulation release"); }
void TestCustomControlFactory::OnUnload(FytValue*) { AuxLog("control factory " + mName + " unload"); }

}  // namespace fytaux_test
