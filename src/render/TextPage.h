#pragma once
// The kind-3 text page: lines of monospaced text drawn on one page of a paged device (a printer
// or a PDF writer), in the device's own pixels.
#include <QStringList>

class QPagedPaintDevice;

// Draws every line on the device's one page in bold 11-point "Lucida Console" (a monospaced
// font where that one is missing): with h the height of the text "I", line 1 at x = 200,
// y = h − 40 and each next line h + 7 pixels lower; lines below the page are lost. Returns false
// when painting on the device cannot start.
bool PrintTextPage(QPagedPaintDevice& device, const QStringList& lines);
