#pragma once
// The paper sizes offered for laser printing: position 0 is the printer's default, positions
// 1–47 are the Windows paper codes 1–47 and positions 48–116 the codes 50–118. Each size is
// kept as its entry names it, width first, so the "Rotated" sizes are wider than high.
#include <QString>
#include <QStringList>
#include <optional>

struct PaperSize {
    double width = 0;
    double height = 0;
    bool inches = false; // otherwise millimetres
};

namespace PaperSizes {

const QStringList& Names();
// The Windows paper code of a position; 0 for the default entry or a position out of range.
int WindowsCode(int position);
// The size of a Windows paper code; no value for 0 or a code without an entry.
std::optional<PaperSize> SizeOfCode(int code);
// The entry's text of a code; the default entry's for 0 or an unknown code.
QString NameOfCode(int code);

} // namespace PaperSizes
