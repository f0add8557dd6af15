#pragma once
// The texts made from the command table: the help of the program and of each command, the man
// page and the bash completion script.
#include "cli/CliCommand.h"

// The help of zornik-cli: its options and every command with its one line. currentDatabase,
// when not empty, is the database --db chooses by default here.
QString GeneralHelp(const QString& currentDatabase);
// The usage line, description, options and example of one command.
QString CommandHelp(const CliCommand& command);
// The program's version line.
QString VersionText();
// The man page zornik-cli(1), in roff.
QString ManPage();
// A bash completion script for zornik-cli.
QString BashCompletion();

// The option --db, its meaning and default, as the help and the man page list it.
CliOption DatabaseOption();
CliOption VersionOption();
// An option as the help shows it: "-h, --help" or "--ids LISTA".
QString OptionLabel(const CliOption& option);
