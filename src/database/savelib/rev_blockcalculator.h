// Blocks a save will take on the flash storage, header and whole-block
// rounding included, summed over the files given since the last Clear.
#pragma once

#include "database/savelib/memcard.h"

namespace Plenkmc {

class REVDriver;

class BlockCalculatorImp : public BlockCalculator {
public:
    BlockCalculatorImp();
    void Clear() override;
    unsigned GetResult() override;
    unsigned SetFileInfo(const CardID& card, const FileInfo& info) override;

    REVDriver* mDriver = nullptr;
    unsigned mBlockCount = 0;
    unsigned mFileCount = 0;
    unsigned mBlockSize = 0;  // the storage's block size; the sums do not use it
    bool mFileInfoSet = false;
};

}  // namespace Plenkmc
