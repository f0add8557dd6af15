#pragma once
// The order list's filter as command-line options, shared by the commands that work on the
// orders the list shows.
#include "cli/Cli.h"
#include "core/data/ListQueries.h"

#include <optional>

// The options of the filter, for a command's synopsis and its table entry.
QString OrdersFilterSynopsis();
QList<CliOption> OrdersFilterOptions();
// Reads --kind, --status (or --deleted, where the command offers it), --no-date (only orders
// without a date) or --all-dates (every order), --from/--to,
// --search and --limit into filter. On a refused input prints the usage or the reason and
// returns the exit code.
std::optional<int> ParseOrdersFilter(Cli& cli, const CliArgs& args, OrdersFilter& filter);

// --ids LIST (ids separated by ",") and --ids-file FILE (one id a line, "-" for standard input).
QList<CliOption> IdListOptions();
// The ids of whichever of the two was given (exactly one). On a refused input prints the usage
// or the reason and returns the exit code.
std::optional<int> ParseIdList(Cli& cli, const CliArgs& args, QList<qint64>& ids);

// The options that choose the orders a command works on: --ids, --ids-file and the filter's.
QString OrderSelectionSynopsis();
QList<CliOption> OrderSelectionOptions();
// Whether any of those options was given.
bool HasOrderSelection(const CliArgs& args);
// The orders a command works on, chosen in one of three ways: --ids LIST (ids separated by ","),
// --ids-file FILE (one id a line, "-" for standard input), or the filter options of the list (the
// rows the orders tab shows for them, in its order). On a refused input prints the usage or the
// reason and returns the exit code.
std::optional<int> ParseOrderSelection(Cli& cli, const CliArgs& args, QList<qint64>& ids);
