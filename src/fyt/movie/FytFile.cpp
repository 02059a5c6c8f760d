// Movie files: creation, the export lookup, and the loader's list.
#include "fyt/movie/FytFile.h"

#include <cstring>
#include <new>

#include "fyt/FytPool.h"
#include "fyt/movie/FytMovieFormat.h"
#include "fyt/render/FytRenderList.h"

FytFile* FytFile::Create(const char* name)
{
    void* block = gpNonGCPoolManager->Allocate(sizeof(FytFile));
    if (!block) return nullptr;
    FytFile* file = new (block) FytFile();
    file->mName = name;
    return file;
}

void FytFile::Destroy(FytFile* file)
{
    if (!file) return;
    file->~FytFile();
    gpNonGCPoolManager->Deallocate(file, sizeof(FytFile));
}

FytCharacter* FytFile::FindExport(const char* name) const
{
    const FytCharacterAnimation* main = mCharacter;
    if (!main || !name) return nullptr;
    for (int32_t i = 0; i < main->nExports; ++i) {
        const FytExport& e = main->aExports[i];
        if (std::strcmp(e.szName, name) != 0) continue;
        const int32_t id = e.nID < 0 ? -e.nID : e.nID;  // an executed export carries a sign
        return main->apCharacters[id];
    }
    return nullptr;
}

void FytSharedPtrLastRelease(FytFile* file) { FytRenderList::Destroy(file); }

void FytFileDelete(FytFile* file)
{
    FytSimulationLoader().Invalidate(file);
    FytFile::Destroy(file);
}

FytSharedPtr<FytFile> FytLoader::Load(const char* name)
{
    if (FytFile* listed = findFile(name)) return FytSharedPtr<FytFile>(listed);
    FytFile* file = FytFile::Create(name);
    if (!file) return FytSharedPtr<FytFile>();
    Node* node = static_cast<Node*>(gpNonGCPoolManager->Allocate(sizeof(Node)));
    if (!node) {
        FytFile::Destroy(file);
        return FytSharedPtr<FytFile>();
    }
    node->file = file;
    node->next = mFiles;
    mFiles = node;
    return FytSharedPtr<FytFile>(file);
}

FytFile* FytLoader::findFile(const char* name) const
{
    for (Node* n = mFiles; n; n = n->next)
        if (FileNameCompare(n->file->GetName().c_str(), name)) return n->file;
    return nullptr;
}

void FytLoader::Invalidate(FytFile* file)
{
    for (Node** link = &mFiles; *link; link = &(*link)->next) {
        if ((*link)->file != file) continue;
        Node* gone = *link;
        *link = gone->next;
        gpNonGCPoolManager->Deallocate(gone, sizeof(Node));
        return;
    }
}

FytLoader& FytSimulationLoader()
{
    static FytLoader loader;
    return loader;
}

static const char* FytFileNameBody(const char* name)
{
    const std::size_t n = std::strlen(name);
    if (n > 2 && name[0] == '.' && name[1] == '/') return name + 2;
    if (n > 1 && name[1] == '/') return name + 1;
    return name;
}

bool FileNameCompare(const char* a, const char* b)
{
    if (!a || !b) return false;
    a = FytFileNameBody(a);
    b = FytFileNameBody(b);
    if (std::strlen(a) != std::strlen(b)) return false;
    for (; *a; ++a, ++b) {
        auto fold = [](char c) -> char {
            if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
            return c == '\\' ? '/' : c;
        };
        if (fold(*a) != fold(*b)) return false;
    }
    return true;
}
