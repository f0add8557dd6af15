// The order list with 100,000 orders of one kind and status: SQLite stepping the list's own
// statement (the floor), reading the list rows, LoadOrders into the list model of the orders tab,
// UpdateTotals with every row selected, and sorting by a column.
// Run: QT_QPA_PLATFORM=offscreen bin/order_list_bench [--orders N] [benchmark flags]
#include "BenchArgs.h"
#include "BenchOrders.h"
#include "core/data/DbBackup.h"
#include "core/data/ListQueries.h"
#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "core/orders/OrderListRow.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderListModel.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrdersTab.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QLocale>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>

namespace {

// Members are destroyed in reverse order, so the tab goes before the wait window, dialogs, options
// and database it was built with, and the temporary folder goes last, after the database inside
// it.
struct Setup {
    QTemporaryDir dir;
    Database db;
    Options options;
    QtUserDialogs dialogs;
    std::unique_ptr<WaitWindow> wait;
    std::unique_ptr<OrdersTab> tab;
    OrdersFilter filter;
    int orders = 100'000;
};
// Benchmark functions receive only a State, so they reach the shared tab and database through this
// pointer; main sets it before Prepare runs.
Setup* setup = nullptr;

void Prepare(int orders)
{
    setup->orders = orders;
    const QString path = setup->dir.filePath(QStringLiteral("baza.db"));
    CreateVerifiedCopy(QStringLiteral(ZORNIK_BIN_DIR "/baza-template.db"), path);
    setup->db.Open(path);
    FillBenchOrders(setup->db, orders);

    const QDate today = QDate::currentDate();
    // This filter has to match every order FillBenchOrders inserted, because CheckRows compares
    // the row count with setup->orders. The dates run from 1 January of the current year to today,
    // so on 1 January both are the same day.
    setup->filter = {1, 1, false, QDate(today.year(), 1, 1), today, QString(), -1};

    setup->options.AutoFil = false;
    setup->wait = std::make_unique<WaitWindow>(nullptr);
    setup->tab =
        std::make_unique<OrdersTab>(setup->db, setup->options, setup->dialogs, *setup->wait);
    // The tab's own choice of kind and status must select the same orders as the filter above,
    // since LoadOrders is held to the same row count.
    setup->tab->SetKinds(ReadKinds(setup->db), 0);
    setup->tab->SetStatuses(ReadStatuses(setup->db));
    setup->tab->SelectStatus(0);
    setup->tab->resize(900, 600);
    setup->tab->show();
}

// SkipWithError marks the run as failed but does not leave the caller's loop, so the current
// iteration still finishes.
void CheckRows(benchmark::State& state, int rows)
{
    if (rows != setup->orders)
        state.SkipWithError("the list does not hold every order");
}

// The floor: SQLite prepares and steps the very statement of the list, reading nothing.
void SqliteStep(benchmark::State& state)
{
    for (auto _ : state) {
        Statement query = PrepareOrdersQuery(setup->db, setup->filter);
        int rows = 0;
        while (query.Next())
            ++rows;
        CheckRows(state, rows);
    }
}

// The same with a search text: the Unicode LIKE over payer and recipient of every row.
void SqliteStepSearch(benchmark::State& state)
{
    // The search goes into a copy, so the shared filter keeps matching every order for the other
    // benchmarks.
    OrdersFilter filter = setup->filter;
    filter.search = QString::fromUtf8("petrović");
    // Declared outside the loop so that the last iteration's count can be reported as a counter.
    int rows = 0;
    for (auto _ : state) {
        Statement query = PrepareOrdersQuery(setup->db, filter);
        rows = 0;
        while (query.Next())
            ++rows;
    }
    state.counters["rows"] = rows;
}

// The search text is typed into the tab's own field, found by its object name, so that LoadOrders
// picks it up.
void LoadOrdersSearch(benchmark::State& state)
{
    auto* search = setup->tab->findChild<QLineEdit*>(QStringLiteral("FindNalog"));
    search->setText(QString::fromUtf8("petrović"));
    for (auto _ : state) {
        setup->tab->LoadOrders();
        QApplication::processEvents();
    }
    state.counters["rows"] = setup->tab->Model().rowCount();
    // Without this, later benchmarks would load only the matching orders and
    // UpdateTotalsAllSelected would fail its count.
    search->clear();
}

// The core's part of LoadOrders: every row read, rounded and summarised.
void ReadRows(benchmark::State& state)
{
    for (auto _ : state) {
        const auto rows = ReadOrderListRows(setup->db, setup->filter);
        CheckRows(state, static_cast<int>(rows.size()));
    }
}

// LoadOrders of the orders tab: the wait window, the statement, the rows into the model and the
// view's reset.
void LoadOrders(benchmark::State& state)
{
    for (auto _ : state) {
        setup->tab->LoadOrders();
        QApplication::processEvents();
        CheckRows(state, setup->tab->Model().rowCount());
    }
}

// Loading and selecting happen before the loop, so only UpdateTotals is timed.
void UpdateTotalsAllSelected(benchmark::State& state)
{
    setup->tab->LoadOrders();
    setup->tab->List().selectAll();
    for (auto _ : state)
        setup->tab->UpdateTotals();
    if (setup->tab->SelectedIds().size() != setup->orders)
        state.SkipWithError("not every row selected");
    state.SetLabel(setup->tab->StatusText().left(60).toStdString());
}

// Loading resets the view and drops its selection, so every iteration selects all rows again and
// that cost is part of the result.
void LoadAndTotal(benchmark::State& state)
{
    for (auto _ : state) {
        setup->tab->LoadOrders();
        setup->tab->List().selectAll();
        setup->tab->UpdateTotals();
        QApplication::processEvents();
    }
}

// The rows are loaded once, so each click after the first starts from the order the previous click
// left.
void SortByColumn(benchmark::State& state)
{
    const int column = static_cast<int>(state.range(0));
    setup->tab->LoadOrders();
    for (auto _ : state)
        setup->tab->OrderListColumnClick(column);
    state.SetLabel(OrderListCaption(column).toStdString());
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede QApplication, which reads the variable when constructed; a value set by the
    // user is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    BenchArgs args(argc, argv);
    // QApplication keeps references to these arguments, so args is declared first and outlives it.
    QApplication app(args.count, args.rest.data());
    QLocale::setDefault(QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia));
    Setup state;
    setup = &state;
    Prepare(args.orders);

    const auto unit = benchmark::kMillisecond;
    benchmark::RegisterBenchmark("SQLite steps the list statement", SqliteStep)->Unit(unit);
    benchmark::RegisterBenchmark("ReadOrderListRows", ReadRows)->Unit(unit);
    benchmark::RegisterBenchmark("LoadOrders into the list", LoadOrders)->Unit(unit);
    benchmark::RegisterBenchmark("SQLite steps the list statement, search", SqliteStepSearch)
        ->Unit(unit);
    benchmark::RegisterBenchmark("LoadOrders, search", LoadOrdersSearch)->Unit(unit);
    benchmark::RegisterBenchmark("UpdateTotals, all rows selected", UpdateTotalsAllSelected)
        ->Unit(unit);
    benchmark::RegisterBenchmark("LoadOrders + select all + UpdateTotals", LoadAndTotal)
        ->Unit(unit);
    // Each Arg registers a separate run, which SortByColumn reads back through range(0).
    benchmark::RegisterBenchmark("Sort by column", SortByColumn)
        ->Arg(kColumnIznos)
        ->Arg(kColumnPlatilac)
        ->Unit(unit);
    benchmark::Initialize(&args.count, args.rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroys the tab's widgets while the application, database and wait window still exist.
    state.tab.reset();
    return 0;
}
