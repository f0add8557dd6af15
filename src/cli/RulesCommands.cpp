// zornik-cli account / amount: the account and amount rules applied to one text.
#include "cli/Cli.h"
#include "core/rules/AccountRules.h"
#include "core/rules/Money.h"

int CmdAccount(Cli& cli, const CliArgs& args)
{
    const QString& text = args.Positional()[0];
    const AccountResult canonical = NormalizeAccount(text);
    if (!canonical.ok)
        return cli.Fail(canonical.message);
    cli.out << canonical.account << '\n' << FormatAccount(text).account << Qt::endl;
    return 0;
}

int CmdAmount(Cli& cli, const CliArgs& args)
{
    cli.out << FormatAmountForExport(ParseAmountText(args.Positional()[0])) << Qt::endl;
    return 0;
}
