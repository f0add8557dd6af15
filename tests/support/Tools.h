#pragma once
// Whether a program the tests make or read files with (python3, ssconvert, zbarimg, pdftotext,
// bash, man...) runs here. They are Linux programs: on Windows they are never taken to be there,
// even where Wine could start them, as they cannot read its paths.
#include <QStandardPaths>
#include <QString>

namespace test {

inline bool HasTool(const QString& program)
{
#ifdef Q_OS_WIN
    Q_UNUSED(program);
    return false;
#else
    return !QStandardPaths::findExecutable(program).isEmpty();
#endif
}

} // namespace test
