// Excel 2007 and later workbooks.
#include "FuzzWorkbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    return ReadWorkbook(data, size, QStringLiteral("ulaz.xlsx"));
}
