// zornik-cli account / amount: the account and amount rules applied to one text.
#include "cli/Cli.h"
#include "core/rules/AccountRules.h"
#include "core/rules/Money.h"

int CmdAccount(Cli& cli, const QStringList& args)
{
    if (args.size() != 1)
        return cli.Usage(QStringLiteral("account TEKST"));
    const AccountResult canonical = NormalizeAccount(args[0]);
    if (!canonical.ok)
        return cli.Fail(canonical.message);
    cli.out << canonical.account << '\n' << FormatAccount(args[0]).account << Qt::endl;
    return 0;
}

int CmdAmount(Cli& cli, const QStringList& args)
{
    if (args.size() != 1)
        return cli.Usage(QStringLiteral("amount TEKST"));
    cli.out << FormatAmountForExport(ParseAmountText(args[0])) << Qt::endl;
    return 0;
}
