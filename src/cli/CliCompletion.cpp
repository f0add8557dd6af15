// A bash completion script for zornik-cli, made from the command table: command names, each
// command's options, and the values of the options that have a fixed set or name a file.
#include "cli/CliHelp.h"

namespace {

// Builds a space-separated word list for compgen -W. A one-character name gets one dash and a
// longer one gets two, so the names v and version become "-v --version".
QString Words(const QList<CliOption>& options)
{
    QStringList words;
    for (const CliOption& option : options)
        for (const QString& name : option.names)
            words << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    return words.join(QLatin1Char(' '));
}

// The case branches that complete the value after an option of the command.
QString ValueCases(const QList<CliOption>& options)
{
    QString cases;
    for (const CliOption& option : options) {
        if (option.valueName.isEmpty())
            continue;
        // The case label uses the last name, so an option with a value needs at least one name and
        // its long form must stand last.
        const QString name = QStringLiteral("--") + option.names.last();
        // Fixed choices win over file completion. Each branch returns from the shell function, so
        // the general completion at the end of the script cannot replace its result; the last form
        // returns without suggestions, for a value that is free text.
        if (!option.choices.isEmpty())
            cases += QStringLiteral("            %1) COMPREPLY=($(compgen -W \"%2\" -- \"$cur\")); "
                                    "return ;;\n")
                         .arg(name, option.choices.join(QLatin1Char(' ')));
        else if (IsFileValue(option.valueName))
            cases +=
                QStringLiteral("            %1) _zornik_cli_files \"$cur\"; return ;;\n").arg(name);
        else
            cases += QStringLiteral("            %1) return ;;\n").arg(name);
    }
    return cases;
}

} // namespace

QString BashCompletion()
{
    QStringList names;
    for (const CliCommand& command : CliCommands())
        names << command.name;
    // The loop takes the first word without a leading dash as the command and steps over the value
    // of --db: in "--db a.db verify x", i goes from 1 to 3 and finds verify. Until a command is
    // found, the word after --db gets file names and other words get commands and global options.
    // mapfile stores one match per line, which keeps a file name with spaces whole.
    QString script =
        QStringLiteral("# bash completion for zornik-cli\n"
                       "_zornik_cli_files()\n"
                       "{\n"
                       "    compopt -o filenames 2>/dev/null\n"
                       "    mapfile -t COMPREPLY < <(compgen -f -- \"$1\")\n"
                       "}\n"
                       "_zornik_cli()\n"
                       "{\n"
                       "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
                       "    local i command=\"\" options=\"\"\n"
                       "    for ((i = 1; i < COMP_CWORD; i++)); do\n"
                       "        case ${COMP_WORDS[i]} in\n"
                       "            --db) ((i++)) ;;\n"
                       "            -*) ;;\n"
                       "            *) command=${COMP_WORDS[i]}; break ;;\n"
                       "        esac\n"
                       "    done\n"
                       "    if [[ -z $command ]]; then\n"
                       "        if [[ $prev == --db ]]; then\n"
                       "            _zornik_cli_files \"$cur\"\n"
                       "        else\n"
                       "            COMPREPLY=($(compgen -W \"%1 %2\" -- \"$cur\"))\n"
                       "        fi\n"
                       "        return\n"
                       "    fi\n"
                       "    case $command in\n")
            .arg(names.join(QLatin1Char(' ')),
                 Words({DatabaseOption(), HelpOption(), VersionOption()}));
    for (const CliCommand& command : CliCommands()) {
        script += QStringLiteral("    %1)\n").arg(command.name);
        script += QStringLiteral("        options=\"%1\"\n")
                      .arg(Words(command.options + QList<CliOption>{HelpOption()}));
        const QString cases = ValueCases(command.options);
        if (!cases.isEmpty())
            script += QStringLiteral("        case $prev in\n") + cases +
                      QStringLiteral("        esac\n");
        // The argument of help is a command name, so the names join its options; the closing test
        // of $command offers them even when the word has no dash.
        if (command.name == u"help")
            script += QStringLiteral("        options=\"$options %1\"\n")
                          .arg(names.join(QLatin1Char(' ')));
        script += QStringLiteral("        ;;\n");
    }
    // Reached when no value branch has returned: a word with a leading dash gets the options, and
    // for commands other than help any other word, even an empty one, gets file names.
    script += QStringLiteral("    esac\n"
                             "    if [[ $cur == -* || $command == help ]]; then\n"
                             "        COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
                             "    else\n"
                             "        _zornik_cli_files \"$cur\"\n"
                             "    fi\n"
                             "}\n"
                             "complete -F _zornik_cli zornik-cli\n");
    return script;
}
