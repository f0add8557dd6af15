// Start-up of the main window to a shown, filled order list of 100,000 orders: the window made,
// its settings and database opened, shown, and the orders tab's list loaded and totalled. The
// first start of a day also makes the daily backup: it is timed once, before the later starts.
// LoadOrders of the same list is timed beside them for reference.
// Run: QT_QPA_PLATFORM=offscreen bin/startup_bench [--orders N] [benchmark flags]
#include "BenchArgs.h"
#include "BenchOrders.h"
#include "core/data/AppData.h"
#include "core/data/Database.h"
#include "core/data/DbBackup.h"
#include "core/data/IniFile.h"
#include "ui/app/MainWindow.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrdersTab.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QTableView>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

struct Setup {
    QTemporaryDir program;
    QTemporaryDir local;
    int orders = 100'000;
    double firstStartMs = 0;
};
Setup* setup = nullptr;

void Prepare(int orders)
{
    setup->orders = orders;
    QFile::copy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"),
                setup->program.filePath(QStringLiteral("baza-template.db")));
    qputenv("LOCALAPPDATA", setup->local.path().toUtf8());
    const AppData paths(setup->program.path());
    QDir().mkpath(paths.DataFolder());
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), paths.DatabaseFile());
    {
        Database db;
        db.Open(paths.DatabaseFile());
        FillBenchOrders(db, orders);
    }
    // The orders tab open, automatic filtering on, dated orders shown.
    IniFile ini(paths.SettingsFile());
    ini.WriteInteger(QStringLiteral("Program"), QStringLiteral("ActivePage"), 2);
    ini.WriteBool(QStringLiteral("Program"), QStringLiteral("AutoFil"), true);
    ini.WriteBool(QStringLiteral("Program"), QStringLiteral("BezDatuma"), false);
}

// Makes, shows and fills the window; returns its milliseconds, or a negative value when the
// list does not hold every order.
double Start(std::unique_ptr<MainWindow>& window, QtUserDialogs& dialogs)
{
    QElapsedTimer timer;
    timer.start();
    window = std::make_unique<MainWindow>(AppData(setup->program.path()), dialogs);
    if (!window->FormCreate())
        return -1;
    window->show();
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    const auto* list = window->findChild<QTableView*>(QStringLiteral("ListaNalogPrenos"));
    return list && list->model()->rowCount() == setup->orders ? ms : -1;
}

void LaterStart(benchmark::State& state)
{
    QtUserDialogs dialogs;
    double startMs = 0;
    double loadMs = 0;
    for (auto _ : state) {
        std::unique_ptr<MainWindow> window;
        const double ms = Start(window, dialogs);
        if (ms < 0) {
            state.SkipWithError("the list does not hold every order");
            break;
        }
        startMs += ms;
        auto* tab = window->findChild<OrdersTab*>();
        QElapsedTimer timer;
        timer.start();
        tab->LoadOrders();
        tab->UpdateTotals();
        QApplication::processEvents();
        loadMs += timer.nsecsElapsed() / 1e6;
        state.PauseTiming();
        window.reset();
        state.ResumeTiming();
    }
    const double rounds = static_cast<double>(state.iterations());
    state.counters["first_start_ms"] = setup->firstStartMs;
    state.counters["start_ms"] = startMs / rounds;
    state.counters["LoadOrders_ms"] = loadMs / rounds;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchArgs args(argc, argv);
    QApplication app(args.count, args.rest.data());
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    Setup state;
    setup = &state;
    Prepare(args.orders);
    {
        // The day's first start, with its daily backup.
        QtUserDialogs dialogs;
        std::unique_ptr<MainWindow> window;
        state.firstStartMs = Start(window, dialogs);
    }

    benchmark::RegisterBenchmark("Start-up to a filled list", LaterStart)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
    benchmark::Initialize(&args.count, args.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
