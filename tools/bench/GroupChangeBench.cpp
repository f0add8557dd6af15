// Group changes on every order of a 100,000-order list, each beside LoadOrders of that list in
// the same iteration: a correction ("Obriši šifre plaćanja" and back to a code: the statement per
// column, the changed rows re-read and updated in place, the totals) and the status change ("U
// banci": the rows leave the list). The ratio is the change's time over LoadOrders' time.
// Run: QT_QPA_PLATFORM=offscreen bin/group_change_bench [--orders N] [benchmark flags]
#include "BenchArgs.h"
#include "core/data/DbBackup.h"
#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "core/orders/DemoData.h"
#include "ui/app/Tucitavanje.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrderActions.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

struct Setup {
    QTemporaryDir dir;
    Database db;
    Options options;
    QtUserDialogs dialogs;
    std::unique_ptr<Tucitavanje> wait;
    std::unique_ptr<OrdersTab> tab;
    int orders = 100'000;
};
Setup* setup = nullptr;

void Prepare(int orders)
{
    setup->orders = orders;
    const QString path = setup->dir.filePath(QStringLiteral("baza.db"));
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), path);
    setup->db.Open(path);
    DemoDataRequest request;
    request.clients = 200;
    request.orders = orders;
    request.kindId = 1;
    request.statusId = 1;
    request.allDated = true;
    FillDemoData(setup->db, request);

    setup->options.AutoFil = false;
    setup->wait = std::make_unique<Tucitavanje>(nullptr);
    setup->tab =
        std::make_unique<OrdersTab>(setup->db, setup->options, setup->dialogs, *setup->wait);
    setup->tab->SetKinds(ReadKinds(setup->db), 0);
    setup->tab->SetStatuses(ReadStatuses(setup->db));
    setup->tab->SelectStatus(0);
    setup->tab->resize(900, 600);
    setup->tab->show();
    new OrderActions(*setup->tab, setup->db, setup->dialogs, *setup->wait);
}

// LoadOrders with every row selected afterwards; returns its milliseconds.
double LoadAndSelectAll(benchmark::State& state)
{
    QElapsedTimer timer;
    timer.start();
    setup->tab->LoadOrders();
    setup->tab->UpdateTotals();
    QApplication::processEvents();
    const double ms = timer.nsecsElapsed() / 1e6;
    setup->tab->List().selectAll();
    if (setup->tab->Model().rowCount() != setup->orders)
        state.SkipWithError("the list does not hold every order");
    return ms;
}

double TimedTrigger(const char* action)
{
    QElapsedTimer timer;
    timer.start();
    setup->tab->MenuAction(QLatin1String(action))->trigger();
    QApplication::processEvents();
    return timer.nsecsElapsed() / 1e6;
}

void Report(benchmark::State& state, double loadMs, double changeMs, int rounds)
{
    state.counters["LoadOrders_ms"] = loadMs / rounds;
    state.counters["change_ms"] = changeMs / rounds;
    state.counters["ratio"] = changeMs / loadMs;
}

// "Obriši šifre plaćanja" on every row: one UPDATE of sif_pl, the rows re-read and shown again.
void ClearPaymentCodes(benchmark::State& state)
{
    double loadMs = 0;
    double changeMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        loadMs += LoadAndSelectAll(state);
        changeMs += TimedTrigger(OrdersMenu::ObrisiSifrePlacanja);
        ++rounds;
        state.PauseTiming();
        setup->db.Prepare(QStringLiteral("UPDATE nalozi SET sif_pl=221")).Execute();
        state.ResumeTiming();
    }
    Report(state, loadMs, changeMs, rounds);
    if (setup->tab->Model().rowCount() != setup->orders)
        state.SkipWithError("rows left the list");
}

// "U banci" on every row: one UPDATE of id_statusa, the rows removed from the list.
void StatusToBank(benchmark::State& state)
{
    double loadMs = 0;
    double changeMs = 0;
    int rounds = 0;
    for (auto _ : state) {
        loadMs += LoadAndSelectAll(state);
        changeMs += TimedTrigger(OrdersMenu::StatusUBanci);
        ++rounds;
        if (setup->tab->Model().rowCount() != 0)
            state.SkipWithError("rows stayed in the list");
        state.PauseTiming();
        setup->db.Prepare(QStringLiteral("UPDATE nalozi SET id_statusa=1")).Execute();
        state.ResumeTiming();
    }
    Report(state, loadMs, changeMs, rounds);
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

    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("Obrisi sifre placanja, all rows, vs LoadOrders",
                                 ClearPaymentCodes)
        ->Unit(unit)
        ->Iterations(3);
    benchmark::RegisterBenchmark("U banci, all rows, vs LoadOrders", StatusToBank)
        ->Unit(unit)
        ->Iterations(3);
    benchmark::Initialize(&args.count, args.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    state.tab.reset();
    return 0;
}
