// The block calculator over the driver's block count of one file.
#include "database/savelib/rev_blockcalculator.h"

#include "database/savelib/rev_driver.h"

namespace Plenkmc {

BlockCalculatorImp::BlockCalculatorImp()
{
    mBlockSize = 0;
    Clear();
}

void BlockCalculatorImp::Clear()
{
    mBlockCount = 0;
    mFileCount = 0;
    mFileInfoSet = false;
}

unsigned BlockCalculatorImp::GetResult() { return mBlockCount; }

unsigned BlockCalculatorImp::SetFileInfo(const CardID& card, const FileInfo& info)
{
    if (mDriver) mBlockCount += mDriver->GetFileBlocks(card, &info, nullptr);
    ++mFileCount;
    mFileInfoSet = true;
    return mFileCount;
}

}  // namespace Plenkmc
