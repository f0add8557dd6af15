/*
 * Keeps a fixed table of paper sizes and answers three questions from it: which names to list,
 * which Windows code a list position stands for, and what size or name belongs to a code. A
 * position chosen from Names() goes through WindowsCode, and the resulting code goes to SizeOfCode
 * or NameOfCode. Positions and codes are different numbers from 48 on, so a position must not be
 * passed where a code is expected. The name list is built from the table in table order, while
 * WindowsCode works by arithmetic alone, so the order and the gap in the table must agree with its
 * ranges.
 */
#include "core/print/PaperSizes.h"

#include <QList>

namespace PaperSizes {

namespace {

// One row of the table. The name and the size are entered separately and nothing here derives one
// from the other, so a change to a size needs both edited.
struct Entry {
    // The key both lookups compare with. Codes are unique in the table; a second row with the same
    // code would never be reached, because the first match wins.
    int code;
    QString name;
    // The last value in a row's braces sets inches. Letter is 8.5, 11, true and A4 is 210, 297,
    // false, so a wrong flag would make a sheet about 25 times too large or too small.
    PaperSize size;
};

// Each size as its entry names it, width first (a "Rotated" size is mostly wider than high). The
// entry for code 71 names 240 x 132, a slip of the pen for the Kaku #2 envelope of 240 x 332 mm
// (its rotated entry, 84, says 332 x 240).
const QList<Entry>& Entries()
{
    // Built on the first call and kept until the program ends, so the references handed out stay
    // valid. Rows must stay in ascending code order without codes 48 and 49: row index 46 is code
    // 47 and row index 47 is code 50, which is what WindowsCode assumes. A row added, removed or
    // moved shifts the later positions in Names().
    static const QList<Entry> entries = {
        // Codes 1 to 47
        {1, QStringLiteral("Letter 8 1/2 x 11 in"), 8.5, 11, true},
        {2, QStringLiteral("Letter Small 8 1/2 x 11 in"), 8.5, 11, true},
        {3, QStringLiteral("Tabloid 11 x 17 in"), 11, 17, true},
        {4, QStringLiteral("Ledger 17 x 11 in"), 17, 11, true},
        {5, QStringLiteral("Legal 8 1/2 x 14 in"), 8.5, 14, true},
        {6, QStringLiteral("Statement 5 1/2 x 8 1/2 in"), 5.5, 8.5, true},
        {7, QStringLiteral("Executive 7 1/4 x 10 1/2 in"), 7.25, 10.5, true},
        {8, QStringLiteral("A3 297 x 420 mm"), 297, 420, false},
        {9, QStringLiteral("A4 210 x 297 mm"), 210, 297, false},
        {10, QStringLiteral("A4 Small 210 x 297 mm"), 210, 297, false},
        {11, QStringLiteral("A5 148 x 210 mm"), 148, 210, false},
        {12, QStringLiteral("B4 (JIS) 250 x 354 mm"), 250, 354, false},
        {13, QStringLiteral("B5 (JIS) 182 x 257 mm"), 182, 257, false},
        {14, QStringLiteral("Folio 8 1/2 x 13 in"), 8.5, 13, true},
        {15, QStringLiteral("Quarto 215 x 275 mm"), 215, 275, false},
        {16, QStringLiteral("10 x 14 in"), 10, 14, true},
        {17, QStringLiteral("11 x 17 in"), 11, 17, true},
        {18, QStringLiteral("Note 8 1/2 x 11 in"), 8.5, 11, true},
        {19, QStringLiteral("Envelope #9 3 7/8 x 8 7/8 in"), 3.875, 8.875, true},
        {20, QStringLiteral("Envelope #10 4 1/8 x 9 1/2 in"), 4.125, 9.5, true},
        {21, QStringLiteral("Envelope #11 4 1/2 x 10 3/8 in"), 4.5, 10.375, true},
        {22, QStringLiteral("Envelope #12 4 3/4 x 11 in"), 4.75, 11, true},
        {23, QStringLiteral("Envelope #14 5 x 11 1/2 in"), 5, 11.5, true},
        {24, QStringLiteral("C size sheet 17 x 22 in"), 17, 22, true},
        {25, QStringLiteral("D size sheet 22 x 34 in"), 22, 34, true},
        {26, QStringLiteral("E size sheet 34 x 44 in"), 34, 44, true},
        {27, QStringLiteral("DL Envelope, 110 x 220 mm"), 110, 220, false},
        {28, QStringLiteral("C5 Envelope, 162 x 229 mm"), 162, 229, false},
        {29, QStringLiteral("C3 Envelope, 324 x 458 mm"), 324, 458, false},
        {30, QStringLiteral("C4 Envelope, 229 x 324 mm"), 229, 324, false},
        {31, QStringLiteral("C6 Envelope, 114 x 162 mm"), 114, 162, false},
        {32, QStringLiteral("C65 Envelope, 114 x 229 mm"), 114, 229, false},
        {33, QStringLiteral("B4 Envelope, 250 x 353 mm"), 250, 353, false},
        {34, QStringLiteral("B5 Envelope, 176 x 250 mm"), 176, 250, false},
        {35, QStringLiteral("B6 Envelope, 176 x 125 mm"), 176, 125, false},
        {36, QStringLiteral("Italy Envelope, 110 x 230 mm"), 110, 230, false},
        {37, QStringLiteral("Monarch Envelope 3 7/8 x 7 1/2 in"), 3.875, 7.5, true},
        {38, QStringLiteral("6 3/4 Envelope 3 5/8 x 6 1/2 in"), 3.625, 6.5, true},
        {39, QStringLiteral("US Std Fanfold 14 7/8 x 11 in"), 14.875, 11, true},
        {40, QStringLiteral("German Std Fanfold 8 1/2 x 12 in"), 8.5, 12, true},
        {41, QStringLiteral("German Legal Fanfold 8 1/2 x 13 in"), 8.5, 13, true},
        {42, QStringLiteral("B4 (ISO) 250 x 353 mm"), 250, 353, false},
        {43, QStringLiteral("Japanese Postcard 100 x 148 mm"), 100, 148, false},
        {44, QStringLiteral("9 x 11 in"), 9, 11, true},
        {45, QStringLiteral("10 x 11 in"), 10, 11, true},
        {46, QStringLiteral("15 x 11 in"), 15, 11, true},
        {47, QStringLiteral("Envelope Invite 220 x 220 mm"), 220, 220, false},
        // Codes 50 to 118
        {50, QStringLiteral("Letter Extra 9/275 x 12\""), 9.275, 12, true},
        {51, QStringLiteral("Legal Extra 9 1/2 x 15 in"), 9.5, 15, true},
        {52, QStringLiteral("Tabloid Extra 11.69 x 18 in"), 11.69, 18, true},
        {53, QStringLiteral("A4 Extra 9.27 x 12.69 in"), 9.27, 12.69, true},
        {54, QStringLiteral("Letter Transverse 8 1/2 x 11 in"), 8.5, 11, true},
        {55, QStringLiteral("A4 Transverse 210 x 297 mm"), 210, 297, false},
        {56, QStringLiteral("Letter Extra Transverse 9 1/2 x 12 in"), 9.5, 12, true},
        {57, QStringLiteral("SuperA/A4 227 x 356 mm"), 227, 356, false},
        {58, QStringLiteral("SuperB/A3 305 x 487 mm"), 305, 487, false},
        {59, QStringLiteral("Letter Plus 8 1/2 x 12.69 in"), 8.5, 12.69, true},
        {60, QStringLiteral("A4 Plus 210 x 330 mm"), 210, 330, false},
        {61, QStringLiteral("A5 Transverse 148 x 210 mm"), 148, 210, false},
        {62, QStringLiteral("B5 (JIS) Transverse 182 x 257 mm"), 182, 257, false},
        {63, QStringLiteral("A3 Extra 322 x 445 mm"), 322, 445, false},
        {64, QStringLiteral("A5 Extra 174 x 235 mm"), 174, 235, false},
        {65, QStringLiteral("B5 (ISO) Extra 201 x 276 mm"), 201, 276, false},
        {66, QStringLiteral("A2 420 x 594 mm"), 420, 594, false},
        {67, QStringLiteral("A3 Transverse 297 x 420 mm"), 297, 420, false},
        {68, QStringLiteral("A3 Extra Transverse 322 x 445 mm"), 322, 445, false},
        {69, QStringLiteral("Japanese Double Postcard 200 x 148 mm"), 200, 148, false},
        {70, QStringLiteral("A6 105x148 mm"), 105, 148, false},
        {71, QStringLiteral("DMPAPER_JENV_KAKU2 240X132"), 240, 332, false},
        {72, QStringLiteral("Japanese Envelope Kaku #3 216 x 277 mm"), 216, 277, false},
        {73, QStringLiteral("Japanese Envelope Chou #3 120 x 235 mm"), 120, 235, false},
        {74, QStringLiteral("Japanese Envelope Chou #4 90 x 205 mm"), 90, 205, false},
        {75, QStringLiteral("Letter Rotated 11 x 8 1/2 in"), 11, 8.5, true},
        {76, QStringLiteral("A3 Rotated 420 x 297 mm"), 420, 297, false},
        {77, QStringLiteral("A4 Rotated 297 x 210 mm"), 297, 210, false},
        {78, QStringLiteral("A5 Rotated 210 x 148 mm"), 210, 148, false},
        {79, QStringLiteral("B4 (JIS) Rotated 364 x 257 mm"), 364, 257, false},
        {80, QStringLiteral("B5 (JIS) Rotated 257 x 182 mm"), 257, 182, false},
        {81, QStringLiteral("Japanese Postcard Rotated 148 x 100 mm"), 148, 100, false},
        {82, QStringLiteral("Double Japanese Postcard Rotated 148 x 200 mm"), 148, 200, false},
        {83, QStringLiteral("A6 Rotated 148 x 105 mm"), 148, 105, false},
        {84, QStringLiteral("Japanese Envelope Kaku #2 Rotated 332 x 240 mm"), 332, 240, false},
        {85, QStringLiteral("Japanese Envelope Kaku #3 Rotated 277 x 216 mm"), 277, 216, false},
        {86, QStringLiteral("Japanese Envelope Chou #3 Rotated 235 x 120 mm"), 235, 120, false},
        {87, QStringLiteral("Japanese Envelope Chou #4 Rotated 205 x 90 mm"), 205, 90, false},
        {88, QStringLiteral("B6 (JIS) 128 x 182 mm"), 128, 182, false},
        {89, QStringLiteral("B6 (JIS) Rotated 182 x 128 mm"), 182, 128, false},
        {90, QStringLiteral("12 x 11 in"), 12, 11, true},
        {91, QStringLiteral("Japanese Envelope You #4 105 x 235 mm"), 105, 235, false},
        {92, QStringLiteral("Japanese Envelope You #4 Rotated 235 x 105 mm"), 235, 105, false},
        {93, QStringLiteral("PRC 16K 146 x 215 mm"), 146, 215, false},
        {94, QStringLiteral("PRC 32K 97 x 151 mm"), 97, 151, false},
        {95, QStringLiteral("PRC 32K(Big) 97 x 151 mm"), 97, 151, false},
        {96, QStringLiteral("PRC Envelope #1 102 x 165 mm"), 102, 165, false},
        {97, QStringLiteral("PRC Envelope #2 102 x 176 mm"), 102, 176, false},
        {98, QStringLiteral("PRC Envelope #3 125 x 176 mm"), 125, 176, false},
        {99, QStringLiteral("PRC Envelope #4 110 x 208 mm"), 110, 208, false},
        {100, QStringLiteral("PRC Envelope #5 110 x 220 mm"), 110, 220, false},
        {101, QStringLiteral("PRC Envelope #6 120 x 230 mm"), 120, 230, false},
        {102, QStringLiteral("PRC Envelope #7 160 x 230 mm"), 160, 230, false},
        {103, QStringLiteral("PRC Envelope #8 120 x 309 mm"), 120, 309, false},
        {104, QStringLiteral("PRC Envelope #9 229 x 324 mm"), 229, 324, false},
        {105, QStringLiteral("PRC Envelope #10 324 x 458 mm"), 324, 458, false},
        {106, QStringLiteral("PRC 16K Rotated 215 x 146 mm"), 215, 146, false},
        {107, QStringLiteral("PRC 32K Rotated 151 x 97 mm"), 151, 97, false},
        {108, QStringLiteral("PRC 32K(Big) Rotated 151 x 97 mm"), 151, 97, false},
        {109, QStringLiteral("PRC Envelope #1 Rotated 165 x 102 mm"), 165, 102, false},
        {110, QStringLiteral("PRC Envelope #2 Rotated 176 x 102 mm"), 176, 102, false},
        {111, QStringLiteral("PRC Envelope #3 Rotated 176 x 125 mm"), 176, 125, false},
        {112, QStringLiteral("PRC Envelope #4 Rotated 208 x 110 mm"), 208, 110, false},
        {113, QStringLiteral("PRC Envelope #5 Rotated 220 x 110 mm"), 220, 110, false},
        {114, QStringLiteral("PRC Envelope #6 Rotated 230 x 120 mm"), 230, 120, false},
        {115, QStringLiteral("PRC Envelope #7 Rotated 230 x 160 mm"), 230, 160, false},
        {116, QStringLiteral("PRC Envelope #8 Rotated 309 x 120 mm"), 309, 120, false},
        {117, QStringLiteral("PRC Envelope #9 Rotated 324 x 229 mm"), 324, 229, false},
        {118, QStringLiteral("PRC Envelope #10 Rotated 458 x 324 mm"), 458, 324, false},
    };
    // Returned by reference, so the lookups walk the table without copying its 116 rows.
    return entries;
}

} // namespace

// Puts the default entry in front of the table's names, which moves each row one place down: row
// index 0 (Letter) becomes position 1 and row index 8 (A4) becomes position 9. With 116 rows the
// list has 117 texts, positions 0 to 116.
const QStringList& Names()
{
    // The lambda runs once, on the first call, and later calls return the same list. It calls
    // Entries() itself, so the table is ready whichever function of this namespace is used first.
    static const QStringList names = [] {
        QStringList list = {QStringLiteral("- default - ")};
        // Table order is kept and no row is skipped or sorted; sorting the names here would break
        // the link between a position and its code.
        for (const Entry& entry : Entries())
            list << entry.name;
        return list;
    }();
    return names;
}

// Turns a list position into a code in two ranges, because the table has no codes 48 and 49.
// Position 47 gives 47, position 48 gives 50 and position 116 gives 118. The limits are written
// out as numbers, so they have to be changed together with the table.
int WindowsCode(int position)
{
    // In this range the default entry at position 0 makes up for counting from zero, so position
    // and code are equal.
    if (position >= 1 && position <= 47)
        return position;
    // The two absent codes are added back: position 53 gives code 55, which is A4 Transverse.
    if (position >= 48 && position <= 116)
        return position + 2;
    // Reached for position 0, for negative positions such as a list's -1 for no selection, and for
    // 117 and above.
    return 0;
}

// Takes a code, not a position. SizeOfCode(9) gives 210 x 297 with inches false; the caller must
// look at that flag before using the numbers, since the table mixes both units.
std::optional<PaperSize> SizeOfCode(int code)
{
    // A plain search from the start is enough for a table this short, and it does not depend on
    // codes being consecutive.
    for (const Entry& entry : Entries())
        if (entry.code == code)
            return entry.size;
    // Codes 0, 48, 49 and those above 118 end here. An empty result lets the caller tell a missing
    // size from a real one, which a PaperSize of 0 x 0 would not.
    return std::nullopt;
}

// Goes from a stored code back to the text shown in the list. The result is the same text Names()
// holds for that row, so it can be looked up there to find the position again.
QString NameOfCode(int code)
{
    // Compares codes rather than using the code as an index: code 50 sits at position 48, so
    // indexing Names() with it would give the text of code 52.
    for (const Entry& entry : Entries())
        if (entry.code == code)
            return entry.name;
    // The first name is the default entry, so an unknown code is shown the same way as code 0 and
    // the result is never empty.
    return Names().first();
}

} // namespace PaperSizes
