#pragma once
#include <QString>

// Whether the system names a program that opens this file. False only when the system says
// that none does (on Linux: xdg-mime knows no default application for the file's type); when it
// cannot tell, true, and opening the file reports the failure itself.
bool HasDefaultViewer(const QString& path);
