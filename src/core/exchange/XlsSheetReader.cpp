#include "core/exchange/XlsSheetReader.h"

#include "core/ZornikError.h"

#include <QFile>
#include <freexl.h>

namespace {

class FreeXlHandle {
public:
    ~FreeXlHandle()
    {
        if (handle)
            freexl_close(handle);
    }
    const void* handle = nullptr;
};

[[noreturn]] void Unreadable(const QString& fileName)
{
    throw ZornikError(
        QStringLiteral("Fajl %1 nije moguće pročitati kao Excel 97-2003 radnu svesku.")
            .arg(fileName));
}

} // namespace

namespace XlsSheetReader {

SheetCells Read(const QString& fileName)
{
    FreeXlHandle xl;
    const QByteArray path = QFile::encodeName(fileName);
    if (freexl_open(path.constData(), &xl.handle) != FREEXL_OK)
        Unreadable(fileName);
    unsigned int sheets = 0;
    if (freexl_get_info(xl.handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK)
        Unreadable(fileName);
    if (sheets == 0)
        throw ZornikError(QStringLiteral("Excel fajl nema radni list."));
    if (freexl_select_active_worksheet(xl.handle, 0) != FREEXL_OK)
        Unreadable(fileName);
    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(xl.handle, &rows, &columns) != FREEXL_OK)
        Unreadable(fileName);

    SheetCells cells;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue value;
            if (freexl_get_cell_value(xl.handle, r, c, &value) != FREEXL_OK)
                Unreadable(fileName);
            SheetCell cell;
            switch (value.type) {
            case FREEXL_CELL_INT:
                cell.isNumber = true;
                cell.number = value.value.int_value;
                cell.text = QString::number(value.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                cell.isNumber = true;
                cell.number = value.value.double_value;
                cell.text = SheetCells::NumberText(cell.number);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                cell.text = QString::fromUtf8(value.value.text_value);
                break;
            default:
                continue;
            }
            cells.Set(static_cast<int>(r), c, std::move(cell));
        }
    }
    return cells;
}

} // namespace XlsSheetReader
