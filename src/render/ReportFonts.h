#pragma once
// The fonts the slips are drawn with. The templates ask for "Arial", which Linux machines lack and
// replace with whatever they have (wider or narrower), so the shrink-to-fit, the cut warnings and
// the page would change with the machine. The program carries Liberation Sans, whose letters
// have Arial's widths, and draws "Arial" with it everywhere: the preview, the printer and the
// PDF get the same lines on every system.
#include <QString>

// The family a template's font name is drawn with; the carried fonts are made known to Qt at
// the first call (a GUI application must exist).
QString ReportFontFamily(const QString& family);
