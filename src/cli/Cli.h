#pragma once
// What every command of zornik-cli gets: its output streams, the data folder rules, the
// database chosen with --db (opened on first use) and its own entry of the command table.
#include "cli/CliArgs.h"
#include "core/data/AppData.h"
#include "core/data/Database.h"

#include <QStringList>
#include <QTextStream>
#include <optional>

class Cli {
public:
    Cli(AppData appData, QString databasePath);

    QTextStream out;
    QTextStream err;
    const AppData appData;
    const QString databasePath;

    // The database of --db (or the program's own), opened on first use.
    Database& Db();
    // Prints a refused input or failed operation on stderr; exit code 1.
    int Fail(const QString& message);
    // Prints how the running command is used on stderr; exit code 2.
    int Usage();
    // A whole number written in decimal from min to max; nothing for any other text (the command
    // then prints its usage).
    static std::optional<qint64> Number(const QString& text, qint64 min, qint64 max);
    // Order ids separated by ",", each 1 or more; nothing when one is not.
    static std::optional<QList<qint64>> Ids(const QString& text);

    // The command being run, for its usage line.
    const CliCommand* command = nullptr;

private:
    Database db_;
};

// Commands, each in the file of its subject.
int CmdVerify(Cli& cli, const CliArgs& args);
int CmdCopy(Cli& cli, const CliArgs& args);
int CmdInit(Cli& cli, const CliArgs& args);
int CmdAccount(Cli& cli, const CliArgs& args);
int CmdAmount(Cli& cli, const CliArgs& args);
int CmdList(Cli& cli, const CliArgs& args);
int CmdDemoData(Cli& cli, const CliArgs& args);
int CmdExport(Cli& cli, const CliArgs& args);
int CmdBackup(Cli& cli, const CliArgs& args);
int CmdClients(Cli& cli, const CliArgs& args);
int CmdCodes(Cli& cli, const CliArgs& args);
int CmdQr(Cli& cli, const CliArgs& args);
int CmdQrRead(Cli& cli, const CliArgs& args);
int CmdEInvoiceRead(Cli& cli, const CliArgs& args);
int CmdPrintMatrix(Cli& cli, const CliArgs& args);
int CmdExportXls(Cli& cli, const CliArgs& args);
int CmdEnvelopes(Cli& cli, const CliArgs& args);
int CmdPrintPdf(Cli& cli, const CliArgs& args);
int CmdImportOrders(Cli& cli, const CliArgs& args);
int CmdImportClients(Cli& cli, const CliArgs& args);
int CmdStatus(Cli& cli, const CliArgs& args);
int CmdRestore(Cli& cli, const CliArgs& args);
int CmdDuplicates(Cli& cli, const CliArgs& args);
int CmdHelp(Cli& cli, const CliArgs& args);
