// The checks every data-access interface shares.
#include "database/DALInterface.h"

#include "core/Korb.hpp"

// Holds the id check and the error report shared by the interfaces. The check asserts the block,
// 7000 to 7999 for index 7, but answers true regardless, so a switch default must still refuse
// unknown ids.
bool DALInterface::IsInterfaceValid(int valueType, int, int, int)
{
    bAssertMsg((valueType >= DAL_INTERFACE_RANGE(mInterfaceIndex)) &&
                   (valueType < DAL_INTERFACE_RANGE(mInterfaceIndex) + mDALEnumInterval),
               "(valueType >= DAL_INTERFACE_RANGE(mInterfaceIndex)) && (valueType < "
               "DAL_INTERFACE_RANGE(mInterfaceIndex) + mDALEnumInterval)");
    return true;
}

// Always false, so a switch default can return it directly.
bool DALInterface::ReportInvalidValueType(const char* interfaceName, const char* operation, int valueType)
{
    bAssertMsg(false, "%s: Attempting to %s on valueType: %d which is not valid\n", interfaceName, operation,
               valueType);
    return false;
}
