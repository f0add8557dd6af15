#pragma once
// The order list's filter as command-line options, shared by the commands that work on the
// orders the list shows.
#include "cli/Cli.h"
#include "core/data/ListQueries.h"

#include <optional>

// The options of the filter, for a command's synopsis.
QString OrdersFilterSynopsis();
// Reads --kind, --status, --no-date, --from/--to, --search and --limit into filter. On a
// refused input prints the usage or the reason and returns the exit code.
std::optional<int> ParseOrdersFilter(Cli& cli, const QStringList& args, const QString& synopsis,
                                     OrdersFilter& filter);

// The options that choose the orders a command works on, for a command's synopsis.
QString OrderSelectionSynopsis();
// Takes from args the orders a command works on, in one of three ways: --ids LIST (ids separated
// by ","), --ids-file FILE (one id a line, "-" for standard input), or the filter options of
// the list (the rows the orders tab shows for them, in its order). Leaves the command's other
// options in args. On a refused input prints the usage or the reason and returns the exit code.
std::optional<int> ParseOrderSelection(Cli& cli, QStringList& args, const QString& synopsis,
                                       QList<qint64>& ids);

// The value after the flag at args[i] (i moves onto it); false when the flag has no value.
bool TakeValue(const QStringList& args, qsizetype& i, QString& value);
// A whole number written in decimal from min to max; false for any other text.
bool ToInteger(const QString& text, qint64& value, qint64 min, qint64 max);
