// Group changes on every order of a 100,000-order list, each beside LoadOrders of that list in
// the same iteration: a correction ("Obriši šifre plaćanja" and back to a code: the statement per
// column, the changed rows re-read and updated in place, the totals) and the status change ("U
// banci": the rows leave the list). The ratio is the change's time over LoadOrders' time.
// Run: QT_QPA_PLATFORM=offscreen bin/group_change_bench [--orders N] [benchmark flags]
#include "BenchArgs.h"
#include "BenchOrders.h"
#include "core/data/DbBackup.h"
#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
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
#include <ctime>
#include <memory>

namespace {

struct Setup {
    QTemporaryDir dir;
    Database db;
    Options options;
    QtUserDialogs dialogs;
    std::unique_ptr<WaitWindow> wait;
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
    FillBenchOrders(setup->db, orders);

    setup->options.AutoFil = false;
    setup->wait = std::make_unique<WaitWindow>(nullptr);
    setup->tab =
        std::make_unique<OrdersTab>(setup->db, setup->options, setup->dialogs, *setup->wait);
    setup->tab->SetKinds(ReadKinds(setup->db), 0);
    setup->tab->SetStatuses(ReadStatuses(setup->db));
    setup->tab->SelectStatus(0);
    setup->tab->resize(900, 600);
    setup->tab->show();
    new OrderActions(*setup->tab, setup->db, setup->dialogs, *setup->wait);
}

// Elapsed and processor milliseconds of a step: on a busy machine the processor time keeps the
// ratio readable.
struct Spent {
    double ms = 0;
    double cpuMs = 0;
    Spent& operator+=(const Spent& other)
    {
        ms += other.ms;
        cpuMs += other.cpuMs;
        return *this;
    }
};

template <typename Step> Spent Measure(Step step)
{
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpu = std::clock();
    step();
    return {timer.nsecsElapsed() / 1e6, (std::clock() - cpu) * 1000.0 / CLOCKS_PER_SEC};
}

// LoadOrders with every row selected afterwards.
Spent LoadAndSelectAll(benchmark::State& state)
{
    const Spent spent = Measure([] {
        setup->tab->LoadOrders();
        setup->tab->UpdateTotals();
        QApplication::processEvents();
    });
    setup->tab->List().selectAll();
    if (setup->tab->Model().rowCount() != setup->orders)
        state.SkipWithError("the list does not hold every order");
    return spent;
}

Spent TimedTrigger(OrderMenuEntry entry)
{
    return Measure([entry] {
        setup->tab->MenuAction(entry)->trigger();
        QApplication::processEvents();
    });
}

void Report(benchmark::State& state, const Spent& load, const Spent& change, int rounds)
{
    state.counters["LoadOrders_ms"] = load.ms / rounds;
    state.counters["change_ms"] = change.ms / rounds;
    state.counters["ratio"] = change.ms / load.ms;
    state.counters["cpu_ratio"] = change.cpuMs / load.cpuMs;
}

// "Obriši šifre plaćanja" on every row: one UPDATE of sif_pl, the rows re-read and shown again.
void ClearPaymentCodes(benchmark::State& state)
{
    Spent load;
    Spent change;
    int rounds = 0;
    for (auto _ : state) {
        load += LoadAndSelectAll(state);
        change += TimedTrigger(OrderMenuEntry::ClearPaymentCodes);
        ++rounds;
        state.PauseTiming();
        setup->db.Prepare(QStringLiteral("UPDATE nalozi SET sif_pl=221")).Execute();
        state.ResumeTiming();
    }
    Report(state, load, change, rounds);
    if (setup->tab->Model().rowCount() != setup->orders)
        state.SkipWithError("rows left the list");
}

// "U banci" on every row: one UPDATE of id_statusa, the rows removed from the list.
void StatusToBank(benchmark::State& state)
{
    Spent load;
    Spent change;
    int rounds = 0;
    for (auto _ : state) {
        load += LoadAndSelectAll(state);
        change += TimedTrigger(OrderMenuEntry::StatusAtBank);
        ++rounds;
        if (setup->tab->Model().rowCount() != 0)
            state.SkipWithError("rows stayed in the list");
        state.PauseTiming();
        setup->db.Prepare(QStringLiteral("UPDATE nalozi SET id_statusa=1")).Execute();
        state.ResumeTiming();
    }
    Report(state, load, change, rounds);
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
