// Reading the settings at start-up from a 100 MB settings file (comment lines before the keys),
// beside reading the file's bytes once: every key, the backup folder and the retention together
// should cost about one reading of the file.
#include "core/data/AppData.h"
#include "core/data/IniFile.h"
#include "core/data/Options.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

QTemporaryDir* folder = nullptr;

void MakeSettings(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    const QByteArray line = "; " + QByteArray(96, 'x') + "\r\n";
    for (int i = 0; i < 1'000'000; ++i)
        file.write(line);
    file.write("[Program]\r\nActivePage=2\r\n[Opcije]\r\nvaluta=EUR\r\nMojaFirma=3\r\n"
               "[Backup]\r\nRetentionDays=7\r\n");
}

void ReadBytesOnce(benchmark::State& state)
{
    for (auto _ : state) {
        QFile file(folder->filePath("Opcije.ini"));
        file.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(file.readAll().size());
    }
}

void StartupSettings(benchmark::State& state)
{
    for (auto _ : state) {
        const AppData appData(folder->path());
        Options options;
        options.LoadProgramKeys(appData.Settings());
        options.LoadOptionKeys(appData.Settings());
        options.LoadMargins(appData.Settings(), options.PapirTip);
        benchmark::DoNotOptimize(appData.BackupFolder());
        benchmark::DoNotOptimize(appData.BackupRetentionDays());
        if (options.MojaFirma != 3)
            state.SkipWithError("the keys after the comments were not read");
    }
}

} // namespace

BENCHMARK(ReadBytesOnce)->Unit(benchmark::kMillisecond);
BENCHMARK(StartupSettings)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    folder = &dir;
    // A database beside the "program" makes this folder the data folder.
    QFile(dir.filePath("baza.db")).open(QIODevice::WriteOnly);
    MakeSettings(dir.filePath("Opcije.ini"));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
