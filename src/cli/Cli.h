#pragma once
// What every command of zornik-cli gets: its output streams, the data folder rules and the
// database chosen with --db (opened on first use).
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
    // Prints how a command is used; exit code 2.
    int Usage(const QString& synopsis);
    // Removes "--name VALUE" from args and returns VALUE; no value when the option is absent.
    // A name without its value throws ZornikError.
    static std::optional<QString> TakeOption(QStringList& args, const QString& name);
    // A whole number written in decimal from min to max; nothing for any other text (the command
    // then prints its usage).
    static std::optional<qint64> Number(const QString& text, qint64 min, qint64 max);
    // Order ids separated by ",", each 1 or more; nothing when one is not.
    static std::optional<QList<qint64>> Ids(const QString& text);

private:
    Database db_;
};

using CliCommand = int (*)(Cli& cli, const QStringList& args);

// Commands, each in the file of its subject.
int CmdVerify(Cli& cli, const QStringList& args);
int CmdCopy(Cli& cli, const QStringList& args);
int CmdInit(Cli& cli, const QStringList& args);
int CmdAccount(Cli& cli, const QStringList& args);
int CmdAmount(Cli& cli, const QStringList& args);
int CmdList(Cli& cli, const QStringList& args);
int CmdDemoData(Cli& cli, const QStringList& args);
int CmdExport(Cli& cli, const QStringList& args);
int CmdBackup(Cli& cli, const QStringList& args);
int CmdClients(Cli& cli, const QStringList& args);
int CmdCodes(Cli& cli, const QStringList& args);
int CmdQr(Cli& cli, const QStringList& args);
int CmdPrintMatrix(Cli& cli, const QStringList& args);
int CmdExportXls(Cli& cli, const QStringList& args);
int CmdEnvelopes(Cli& cli, const QStringList& args);
int CmdPrintPdf(Cli& cli, const QStringList& args);
int CmdImportOrders(Cli& cli, const QStringList& args);
int CmdImportClients(Cli& cli, const QStringList& args);
int CmdStatus(Cli& cli, const QStringList& args);
