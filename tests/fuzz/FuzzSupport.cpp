/*
 * Prepares the process once for all inputs and turns a failed check into an abort, which the
 * fuzzer records as a crash along with the input.
 */
#include "FuzzSupport.h"

#include <QCoreApplication>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

namespace fuzz {

namespace {
QTemporaryDir* Folder()
{
    static QTemporaryDir folder;
    return &folder;
}
} // namespace

void Init()
{
    // QCoreApplication keeps references to argc and argv, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = [] {
        qputenv("LOCALAPPDATA", Folder()->path().toUtf8());
        QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
        return new QCoreApplication(argc, argv);
    }();
    (void)app;
}

QString WriteInput(const QByteArray& bytes, const QString& name)
{
    const QString path = Folder()->filePath(name);
    QFile file(path);
    // Truncating drops what an earlier input left under the same name.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        Check(false, "cannot write the input file", path);
    return path;
}

void Check(bool condition, const char* what, const QString& detail)
{
    if (condition)
        return;
    std::fprintf(stderr, "FUZZ CHECK FAILED: %s: %s\n", what, detail.toUtf8().constData());
    std::abort();
}

} // namespace fuzz
