#pragma once
// The first sheet of a workbook as plain cells: each cell's text and, for a number cell, its
// value. Read from an Excel 97-2003 (.xls) or Excel 2007 and later (.xlsx) file, recognised by
// its content rather than its name.
#include <QString>
#include <map>
#include <utility>

struct SheetCell {
    QString text; // as a reader would see it; a number in its shortest plain form
    bool isNumber = false;
    double number = 0;
};

class SheetCells {
public:
    // Row and column count from 0. An empty text without a number leaves no cell.
    void Set(int row, int column, SheetCell cell);
    // The cell at (row, column); an empty cell when there is none.
    const SheetCell& At(int row, int column) const;
    // The index of the last row that holds a cell; -1 for an empty sheet.
    int LastRow() const { return lastRow_; }

    // The text a number cell shows: whole numbers without decimals, others with up to 15
    // significant digits and "." as decimal separator.
    static QString NumberText(double value);

    // Reads the first sheet of the file. Throws ZornikError with the final message when the file
    // cannot be read as a workbook or has no sheet.
    static SheetCells ReadFirstSheet(const QString& fileName);

private:
    std::map<std::pair<int, int>, SheetCell> cells_;
    int lastRow_ = -1;
};
