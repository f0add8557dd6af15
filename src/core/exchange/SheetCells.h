#pragma once
// The first sheet of a workbook as plain cells: each cell's text and, for a number cell, its
// value. Read from an Excel 97-2003 (.xls) or Excel 2007 and later (.xlsx) file, recognised by
// its content rather than its name, row by row so that a large sheet is never held whole.
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <utility>

struct SheetCell {
    QString text; // as the spreadsheet shows it: a number or a date in its number format
    bool isNumber = false;
    double number = 0;
};

// Receives one row of a sheet: its index from 0 and the cells of its first columns.
using SheetRowHandler = std::function<void(int row, const QList<SheetCell>& cells)>;

// A whole sheet in memory, as the .xls reader fills it.
class SheetCells {
public:
    // Row and column count from 0. An empty text without a number leaves no cell.
    void Set(int row, int column, SheetCell cell);
    // The cell at (row, column); an empty cell when there is none.
    const SheetCell& At(int row, int column) const;
    // The index of the last row that holds a cell; -1 for an empty sheet.
    int LastRow() const { return lastRow_; }

    // The text of a number under the General format: whole numbers without decimals, others
    // with up to 15 significant digits and "." as decimal separator.
    static QString NumberText(double value);

    // Reads the first sheet of the file and calls onRow for each row that holds a cell (in any
    // column), in sheet order, with the cells of its first `columns` columns (empty cells where
    // it has none). Throws ZornikError with the final message when the file cannot be read as a
    // workbook or has no sheet; what onRow throws ends the reading and passes on.
    static void ReadRows(const QString& fileName, int columns, const SheetRowHandler& onRow);

private:
    std::map<std::pair<int, int>, SheetCell> cells_;
    int lastRow_ = -1;
};
