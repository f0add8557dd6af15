#pragma once
// The sheets of a workbook and one sheet's rows as plain cells: each cell's text and, for a
// number cell, its value and how its format shows it. Read from an Excel 97-2003 (.xls) or Excel
// 2007 and later (.xlsx) file, recognised by its content rather than its name, row by row so that
// a large sheet is never held whole. Counts, nesting, format codes and texts are bounded, so a
// small hostile file is refused instead of exhausting time or memory.
#include <QList>
#include <QString>
#include <functional>
#include <map>
#include <optional>

struct SheetCell {
    // How the number format of a number cell shows it.
    enum class Shown { Number, Date, Percent };

    QString text; // as the spreadsheet shows it: a number or a date in its number format
    bool isNumber = false;
    double number = 0;
    Shown shown = Shown::Number;
    bool formula = false;    // the cell holds a formula; text and number are its stored result
    bool uncomputed = false; // a formula whose result the file does not hold
    bool error = false;      // an error value (#DIV/0!, #N/A …), shown in text

    // Whether the cell holds nothing at all: no text, number, formula or error.
    bool IsEmpty() const { return !isNumber && text.isEmpty() && !formula && !error; }
};

// One sheet of a workbook, as the tabs of a spreadsheet list them.
struct SheetInfo {
    QString name;
    bool visible = true;   // neither hidden nor very hidden
    bool worksheet = true; // not a chart, macro or dialog sheet
    bool hasData = false;  // a visible worksheet holding at least one cell
};

// Receives one row of a sheet: its index from 0, whether it is hidden (by hand or by a filter)
// and the cells of its first columns.
using SheetRowHandler = std::function<void(int row, bool hidden, const QList<SheetCell>& cells)>;

// A whole sheet in memory, as the .xls reader fills it: only the cells of the columns read, and
// for every other row that holds a cell an empty entry.
class SheetCells {
public:
    // The most texts, cell styles or number formats a workbook may hold, the longest format code
    // and the longest text of a cell: what Excel itself allows, with room.
    static constexpr qsizetype kMaxStrings = 2'000'000;
    static constexpr qsizetype kMaxStringCharacters = 64 * 1024 * 1024;
    static constexpr qsizetype kMaxStyles = 65536;
    static constexpr qsizetype kMaxFormatLength = 255;
    static constexpr qsizetype kMaxCellLength = 32767;

    // Row and column count from 0. A cell of a column at or past `columns` only marks its row.
    void Set(int row, int column, SheetCell cell);
    void SetHidden(int row);
    // The cell at (row, column); an empty cell when there is none.
    const SheetCell& At(int row, int column) const;
    // The index of the last row that holds a cell; -1 for an empty sheet.
    int LastRow() const { return rows_.empty() ? -1 : rows_.rbegin()->first; }
    void SetColumns(int columns) { columns_ = columns; }

    // The text of a number under the General format: whole numbers without decimals, others
    // with up to 15 significant digits and "." as decimal separator.
    static QString NumberText(double value);

    // A cell as a spreadsheet names it in a formula: List1!C5, or 'Moj list'!C5 when the
    // sheet's name needs quotes. Row and column from 0.
    static QString CellName(const QString& sheet, int row, int column);

    // The sheets of the workbook in tab order. Throws ZornikError with the final message when
    // the file cannot be read as a workbook or has no sheet.
    static QList<SheetInfo> Sheets(const QString& fileName);
    // The sheet a user names: by its name (ignoring case, hidden sheets too) or by a number
    // counting the visible sheets from 1. Throws ZornikError when there is none such.
    static int FindSheet(const QList<SheetInfo>& sheets, const QString& nameOrNumber);
    // The sheet read when the user names none: the first visible worksheet that holds data, or
    // the first visible worksheet when none does. Throws ZornikError when there is none.
    static int DefaultSheet(const QList<SheetInfo>& sheets);

    // Reads the sheet at that position (of Sheets) and calls onRow for each row that holds a
    // cell (in any column), in sheet order, with the cells of its first `columns` columns (empty
    // cells where it has none). Throws ZornikError with the final message when the file cannot
    // be read as a workbook; what onRow throws ends the reading and passes on.
    static void ReadRows(const QString& fileName, int sheet, int columns,
                         const SheetRowHandler& onRow);
    // The same for the default sheet.
    static void ReadRows(const QString& fileName, int columns, const SheetRowHandler& onRow);

    // Hands the rows held here to onRow, as ReadRows does.
    void Deliver(int columns, const SheetRowHandler& onRow) const;

private:
    struct Row {
        bool hasCell = false;
        bool hidden = false;
        QList<SheetCell> cells; // only as many as its last cell of a read column needs
    };
    std::map<int, Row> rows_;
    int columns_ = 16384;
};
