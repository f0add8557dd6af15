#pragma once
// What the fuzz targets share: the Qt application object and locale the readers expect, a
// temporary folder for inputs that are read from files, and a check that aborts (a finding).
#include <QByteArray>
#include <QString>

namespace fuzz {

// Once per process: a core application, the Serbian locale, a temporary LOCALAPPDATA.
void Init();
// Writes the input to a file of the given name in the process's temporary folder; returns its path.
QString WriteInput(const QByteArray& bytes, const QString& name);
// Aborts with the message when the condition does not hold.
void Check(bool condition, const char* what, const QString& detail = {});

} // namespace fuzz
