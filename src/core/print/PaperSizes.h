#pragma once
// The paper sizes offered for laser printing: position 0 is the printer's default, positions
// 1–47 are the Windows paper codes 1–47 and positions 48–116 the codes 50–118.
#include <QStringList>

namespace PaperSizes {

const QStringList& Names();
// The Windows paper code of a position; 0 for the default entry or a position out of range.
int WindowsCode(int position);

} // namespace PaperSizes
