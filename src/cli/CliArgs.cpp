/*
 * Checks a command line against one entry of the command table and keeps the result as flags,
 * values and positional arguments. Parse fills all of them, and the command later asks for them by
 * name. Which options are required or exclude each other is not checked here.
 */
#include "cli/CliArgs.h"

#include <QCommandLineParser>
#include <algorithm>

std::optional<CliArgs> CliArgs::Parse(const CliCommand& command, const QStringList& arguments)
{
    CliArgs result;
    // Qt's parser would take an amount such as "-5,00" for options, so these texts bypass it.
    if (command.freeText) {
        result.helpAsked_ = arguments.size() == 1 && (arguments[0] == QLatin1String("-h") ||
                                                      arguments[0] == QLatin1String("--help"));
        result.positional_ = arguments;
    } else {
        QCommandLineParser parser;
        const CliOption help = HelpOption();
        parser.addOption(QCommandLineOption(help.names, help.description));
        for (const CliOption& option : command.options)
            parser.addOption(
                QCommandLineOption(option.names, option.description, option.valueName));
        if (!parser.parse(QStringList{QStringLiteral("zornik-cli")} + arguments))
            return std::nullopt;
        result.helpAsked_ = parser.isSet(help.names[0]);
        for (const CliOption& option : command.options) {
            // Results are stored under the first name, so Has and Value must be asked with that
            // one.
            const QString& name = option.names[0];
            if (!parser.isSet(name))
                continue;
            const QStringList values = parser.values(name);
            if (option.valueName.isEmpty())
                result.flags_.insert(name);
            else if (values.size() == 1)
                result.values_.insert(name, values[0]);
            else
                return std::nullopt;
        }
        result.positional_ = parser.positionalArguments();
    }
    // Help comes before the counts, so "copy -h" works without its two files.
    if (result.helpAsked_)
        return result;
    const qsizetype required = std::count_if(command.arguments.begin(), command.arguments.end(),
                                             [](const CliArgument& a) { return !a.optional; });
    const bool repeated = !command.arguments.isEmpty() && command.arguments.back().repeated;
    // For "backup [CILJ]" none is required and one is allowed, so two are refused.
    if (result.positional_.size() < required ||
        (!repeated && result.positional_.size() > command.arguments.size()))
        return std::nullopt;
    return result;
}

bool CliArgs::Has(const QString& name) const
{
    return flags_.contains(name) || values_.contains(name);
}

std::optional<QString> CliArgs::Value(const QString& name) const
{
    const auto found = values_.constFind(name);
    if (found == values_.constEnd())
        return std::nullopt;
    return *found;
}
