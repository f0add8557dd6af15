#pragma once
// One entry of zornik-cli's command table: the name, what the help, the man page and the bash
// completion say about it, its options and arguments, and the function that runs it. The table
// is the one place these are written down.
#include <QList>
#include <QString>
#include <QStringList>

class Cli;
class CliArgs;

struct CliOption {
    // Without dashes; one letter is a short option ("-h"), more a long one ("--ids").
    QStringList names;
    // The value's placeholder ("DATOTEKA"); empty for a flag.
    QString valueName;
    QString description;
    // The values the completion offers; empty offers files when the value is a file.
    QStringList choices;
};

struct CliArgument {
    QString name;
    QString description;
    bool optional = false;
    // Taken one or more times (the last argument only): "DATOTEKA...".
    bool repeated = false;
};

using CliHandler = int (*)(Cli& cli, const CliArgs& args);

struct CliCommand {
    QString name;
    // One line for the list of commands.
    QString summary;
    // The command and its options as the usage line shows them, without the program's name.
    QString synopsis;
    // A few sentences for the command's help and the man page; may be empty.
    QString details;
    QList<CliOption> options;
    QList<CliArgument> arguments;
    // One or more complete command lines, one a line.
    QString example;
    CliHandler run = nullptr;
    // The arguments are texts that may start with "-" (an amount, an account): only a lone
    // -h or --help is read as an option.
    bool freeText = false;
};

// Every command in the order the help lists them.
const QList<CliCommand>& CliCommands();
// The command of that name; nullptr when there is none.
const CliCommand* FindCliCommand(const QString& name);
// The options every command understands (-h, --help).
CliOption HelpOption();
// Whether a value named like this is a file (its completion offers files).
bool IsFileValue(const QString& valueName);
