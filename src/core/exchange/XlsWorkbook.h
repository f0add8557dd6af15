#pragma once
// A one-sheet Excel 97-2003 workbook built in memory: text and number cells, optionally right
// aligned, written as BIFF8 records in an OLE2 compound file (CompoundFile). Only the records that
// every common reader needs are written; numbers use the general format and text the shared string
// table.
#include <QByteArray>
#include <QString>
#include <map>
#include <utility>

class XlsWorkbook {
public:
    // Rows and columns of a BIFF8 sheet.
    static constexpr int kMaxRows = 65536;
    static constexpr int kMaxColumns = 256;
    // The longest text a cell can hold.
    static constexpr int kMaxTextLength = 32767;

    explicit XlsWorkbook(QString sheetName);

    // Row and column count from 0. An empty text leaves the cell empty. Throws ZornikError when
    // the cell lies outside the sheet or the text is too long for a cell.
    void SetText(int row, int column, const QString& text, bool rightAligned = false);
    void SetNumber(int row, int column, double value, bool rightAligned = false);

    // The whole file. Throws ZornikError when the sheet holds more different texts than the
    // format can index (over eight million).
    QByteArray ToBytes() const;

private:
    struct Cell {
        bool isText = false;
        QString text;
        double number = 0;
        bool rightAligned = false;
    };
    void Check(int row, int column) const;

    QString sheetName_;
    std::map<std::pair<int, int>, Cell> cells_; // by (row, column), so rows come out in order
};
