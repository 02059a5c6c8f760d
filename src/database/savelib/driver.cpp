// Records every storage driver shares.
#include "database/savelib/driver.h"

#include <cstring>

namespace Plenkmc {

void FindInfoStruct::Clear()
{
    // One zero empties each name; the characters after it stay.
    dirName[0] = 0, fileName[0] = 0;
    fileSize = 0, userDataOffset = 0, time = 0, fileID = 0;
}

void CmnFileDescriptor::Clear()
{
    mFileInfo = FileInfo{};
    mMode = FOM_READ;
    mOpen = false;
}

void CmnFileDescriptor::Init(const CardID& card, const FileInfo& info, FileOpenMode mode)
{
    // The call is virtual, so a derived descriptor's override also runs. Clear leaves mCardID as
    // it was.
    Clear();
    mCardID = card;
    mFileInfo = info;
    mMode = mode;
    mOpen = false;
}

}  // namespace Plenkmc
