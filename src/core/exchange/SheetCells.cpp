#include "core/exchange/SheetCells.h"

#include "core/ZornikError.h"
#include "core/exchange/XlsSheetReader.h"
#include "core/exchange/XlsxSheetReader.h"

#include <QFile>
#include <cmath>

void SheetCells::Set(int row, int column, SheetCell cell)
{
    if (!cell.isNumber && cell.text.isEmpty())
        return;
    cells_[{row, column}] = std::move(cell);
    lastRow_ = std::max(lastRow_, row);
}

const SheetCell& SheetCells::At(int row, int column) const
{
    static const SheetCell empty;
    const auto it = cells_.find({row, column});
    return it == cells_.end() ? empty : it->second;
}

QString SheetCells::NumberText(double value)
{
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return QString::number(static_cast<qint64>(value));
    return QString::number(value, 'g', 15);
}

SheetCells SheetCells::ReadFirstSheet(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ZornikError(QStringLiteral("Fajl %1 nije moguće otvoriti.").arg(fileName));
    const QByteArray head = file.read(8);
    file.close();
    if (head.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")))
        return XlsSheetReader::Read(fileName);
    if (head.startsWith("PK"))
        return XlsxSheetReader::Read(fileName);
    throw ZornikError(
        QStringLiteral("Fajl %1 nije Excel radna sveska (.xls ili .xlsx).").arg(fileName));
}
