// The bank export of 100,000 orders in each format that takes that many (FX and HALCOM MULTI
// count the orders in four and five digits), beside the sqlite3 program reading the same rows in
// the same iteration. Prints the ratio of the quickest times of the two, the file's size and how
// much the process's peak resident memory grew during the export (Linux).
// Run: bin/export_bench [--orders N] [benchmark flags]
#include "BenchArgs.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/export/ExportFormats.h"
#include "core/export/ExportRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <ctime>
#include <limits>

namespace {

struct Setup {
    QTemporaryDir dir;
    QString path;
    Database db;
    QList<qint64> ids;
};
Setup* setup = nullptr;

void Prepare(int orders)
{
    setup->path = setup->dir.filePath(QStringLiteral("baza.db"));
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), setup->path);
    setup->db.Open(setup->path);
    // Orders every format accepts: one payer account, RSD, valid accounts and references.
    Statement insert = setup->db.Prepare(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<:orders) "
        "INSERT INTO nalozi (id_vrste,platilac,primalac,sif_pl,opis,valuta,iznos,mod_1,poz_1,"
        "rn_pl,mod_2,poz_2,rn_pr,mesto,datum,d_valute,hitno,id_statusa,obrisan) "
        "SELECT 1, 'Đorđe Šćekić d.o.o.'||char(13,10)||'Kneza Miloša '||i||char(13,10)||"
        "'Beograd'||char(13,10), 'EPS Snabdevanje '||(i%500)||char(13,10)||'Carice Milice 2'||"
        "char(13,10)||'BEOGRAD'||char(13,10), 221, 'Račun za struju'||char(13,10)||'broj '||i||"
        "char(13,10), 'RSD', 1000+(i%9000)+0.5, 97, '64 4021987', '160-12345-95', 0, 'REF-'||i, "
        "'840-123-50', 'Beograd', 2460744.5+(i%300), 2460749.5+(i%300), i%2, 1, 0 FROM n"));
    insert.Bind(":orders", orders);
    insert.Execute();
    Statement ids = setup->db.Prepare(QStringLiteral("SELECT id FROM nalozi ORDER BY id"));
    while (ids.Next())
        setup->ids << ids.Integer(0);
}

// The sqlite3 program reads every column of the same rows, in the export's order.
double SqliteReadsTheRows()
{
    QProcess sqlite;
    sqlite.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer timer;
    timer.start();
    sqlite.start(QStringLiteral("sqlite3"),
                 {setup->path, QStringLiteral("select * from nalozi where obrisan = false "
                                              "order by id")});
    sqlite.waitForFinished(-1);
    return timer.nsecsElapsed() / 1e6;
}

// The process's peak resident memory in KB (VmHWM), after resetting it; 0 where unknown.
qint64 PeakResidentKb(bool reset)
{
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (clear.open(QIODevice::WriteOnly))
            clear.write("5");
    }
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    static const QRegularExpression hwm(QStringLiteral(R"(VmHWM:\s+(\d+))"));
    const auto m = hwm.match(QString::fromLatin1(status.readAll()));
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

void ExportFormat(benchmark::State& state)
{
    const int format = static_cast<int>(state.range(0));
    const QString file = setup->dir.filePath(QStringLiteral("izvoz%1").arg(format));
    // The quickest of the rounds on each side: on a shared machine the slower rounds measure the
    // neighbours, not the export.
    double exportMs = std::numeric_limits<double>::max();
    double exportCpuMs = std::numeric_limits<double>::max(); // without the waits for the disk
    double sqliteMs = std::numeric_limits<double>::max();
    qint64 grownKb = 0;
    for (auto _ : state) {
        sqliteMs = std::min(sqliteMs, SqliteReadsTheRows());
        const qint64 before = PeakResidentKb(true);
        QElapsedTimer timer;
        timer.start();
        const std::clock_t cpuStart = std::clock();
        const Export::ExportOutcome outcome =
            Export::RunExport(setup->db, setup->ids, file, format);
        exportMs = std::min(exportMs, timer.nsecsElapsed() / 1e6);
        exportCpuMs = std::min(exportCpuMs, 1000.0 * static_cast<double>(std::clock() - cpuStart) /
                                                CLOCKS_PER_SEC);
        grownKb = std::max(grownKb, PeakResidentKb(false) - before);
        if (!outcome.exported)
            state.SkipWithError(qPrintable(outcome.text));
    }
    state.counters["sqlite3_ms"] = sqliteMs;
    state.counters["export_ms"] = exportMs;
    state.counters["ratio"] = exportMs / sqliteMs;
    state.counters["cpu_ratio"] = exportCpuMs / sqliteMs;
    state.counters["file_MB"] = QFileInfo(file).size() / 1e6;
    state.counters["peak_grew_MB"] = grownKb / 1e3;
    state.SetLabel(Export::FormatCaptions().at(format).toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    BenchArgs args(argc, argv);
    QCoreApplication app(args.count, args.rest.data());
    Setup state;
    setup = &state;
    Prepare(args.orders);

    auto* bench = benchmark::RegisterBenchmark("Export vs sqlite3 reading the rows", ExportFormat);
    for (const Export::BankFormatInfo& info : Export::kBankFormats)
        if (info.layout == Export::BankFileLayout::RecordPerOrder)
            bench->Arg(info.Number());
    bench->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&args.count, args.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
