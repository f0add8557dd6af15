#pragma once
// A command's arguments read by Qt's command-line parser against the command's options.
#include "cli/CliCommand.h"

#include <QHash>
#include <QSet>
#include <optional>

class CliArgs {
public:
    // Nothing when the arguments do not fit: an unknown option, an option without its value or
    // given twice, too few or too many other arguments. -h or --help anywhere asks for help.
    static std::optional<CliArgs> Parse(const CliCommand& command, const QStringList& arguments);

    bool HelpAsked() const { return helpAsked_; }
    // Whether the flag or option (named without dashes) was given.
    bool Has(const QString& name) const;
    // The option's value; nothing when it was not given.
    std::optional<QString> Value(const QString& name) const;
    const QStringList& Positional() const { return positional_; }

private:
    bool helpAsked_ = false;
    QSet<QString> flags_;
    QHash<QString, QString> values_;
    QStringList positional_;
};
