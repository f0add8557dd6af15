/*
 * Lays out the plain-text help from the command table and runs the help command. Wrap fills words
 * into lines; Entry uses it for the two-column lists and Paragraph for running text, and
 * GeneralHelp and CommandHelp put their texts together from both. CmdHelp checks the arguments,
 * picks the general help, one command's help, the man page or the completion script, and writes it
 * to cli.out. The option builders here also feed the man page and the completion script, so a
 * change to them shows in all three texts.
 */
#include "cli/CliHelp.h"

#include "cli/Cli.h"

namespace {

// The column where descriptions start, counting the two spaces before the label; it leaves 79 - 24
// = 55 characters for each description line.
constexpr int kLabelWidth = 24;
constexpr int kLineWidth = 79;

// Words of text filled into lines of at most width characters.
QStringList Wrap(const QString& text, int width)
{
    QStringList lines;
    QString line;
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // The 1 is the joining space: at width 10, "abcd" and "efghi" share a line (4 + 1 + 5),
        // while a six-letter second word starts a new one. A word longer than the width is kept
        // whole on its own line, and the isEmpty test prevents a blank line before it.
        if (!line.isEmpty() && line.size() + 1 + word.size() > width) {
            lines << line;
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    if (!line.isEmpty())
        lines << line;
    return lines;
}

// "  label   description", the description wrapped and indented under itself.
QString Entry(const QString& label, const QString& description)
{
    const QString indent(kLabelWidth, QLatin1Char(' '));
    QString text = QStringLiteral("  ") + label;
    const QStringList lines = Wrap(description, kLineWidth - kLabelWidth);
    // Keeps at least two spaces between the columns: a 20-character label makes 22 and is padded
    // to 24, while one of 21 makes 23 and sends the description to the next line.
    if (text.size() >= kLabelWidth - 1)
        text += QLatin1Char('\n') + indent;
    else
        text = text.leftJustified(kLabelWidth);
    text += lines.join(QLatin1Char('\n') + indent);
    return text + QLatin1Char('\n');
}

QString Paragraph(const QString& text)
{
    return Wrap(text, kLineWidth).join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace

CliOption DatabaseOption()
{
    return {{QStringLiteral("db")},
            QStringLiteral("DATOTEKA"),
            QString::fromUtf8("Baza podataka. Podrazumevano baza.db u folderu podataka: u folderu "
                              "programa kada tamo stoji baza.db, inače "
                              "%LOCALAPPDATA%\\Qelvo\\ZORNIK APP\\data\\ na Windows-u, odnosno "
                              "~/.local/share/Qelvo/ZORNIK APP/data/ na ostalim sistemima."),
            {}};
}

CliOption VersionOption()
{
    // The empty value name makes this a plain switch, so its label is "-v, --version" with nothing
    // after it.
    return {{QStringLiteral("v"), QStringLiteral("version")},
            {},
            QString::fromUtf8("Prikazuje verziju programa."),
            {}};
}

QString OptionLabel(const CliOption& option)
{
    QStringList names;
    for (const QString& name : option.names)
        names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
    QString label = names.join(QStringLiteral(", "));
    if (!option.valueName.isEmpty())
        label += QLatin1Char(' ') + option.valueName;
    return label;
}

QString VersionText()
{
    // ZORNIK_VERSION must expand to a string literal, because QStringLiteral builds its data at
    // compile time.
    return QStringLiteral("zornik-cli (ZORNIK APP) %1\n").arg(QStringLiteral(ZORNIK_VERSION));
}

QString GeneralHelp(const QString& currentDatabase)
{
    QString text = QStringLiteral("Upotreba: zornik-cli [--db DATOTEKA] KOMANDA [OPCIJE]\n\n");
    text += Paragraph(QString::fromUtf8(
        "Alat komandne linije programa ZORNIK APP: radi sa istom bazom kao program, bez prozora "
        "(nalozi, registri, izvoz za banke, štampa u datoteku, rezervne kopije)."));
    text += QString::fromUtf8("\nOpcije:\n");
    // A local copy is extended with the current path, so the man page, which calls DatabaseOption
    // itself, keeps the general description.
    CliOption database = DatabaseOption();
    if (!currentDatabase.isEmpty())
        database.description += QString::fromUtf8(" Sada: ") + currentDatabase;
    for (const CliOption& option : {database, HelpOption(), VersionOption()})
        text += Entry(OptionLabel(option), option.description);
    text += QString::fromUtf8("\nKomande:\n");
    for (const CliCommand& command : CliCommands())
        text += Entry(command.name, command.summary);
    text += QLatin1Char('\n');
    text += Paragraph(QString::fromUtf8(
        "Opcije i primer jedne komande: zornik-cli help KOMANDA ili zornik-cli KOMANDA --help."));
    text +=
        QLatin1Char('\n') +
        Paragraph(QString::fromUtf8(
            "Izlazni kod: 0 urađeno; 1 odbijeno ili neuspelo, razlog je na standardnom izlazu za "
            "greške; 2 pogrešna upotreba."));
    return text;
}

QString CommandHelp(const CliCommand& command)
{
    QString text = QStringLiteral("Upotreba: zornik-cli [--db DATOTEKA] ") + command.synopsis +
                   QStringLiteral("\n\n");
    text += Paragraph(command.summary);
    if (!command.details.isEmpty())
        text += QLatin1Char('\n') + Paragraph(command.details);
    if (!command.arguments.isEmpty()) {
        text += QString::fromUtf8("\nArgumenti:\n");
        for (const CliArgument& argument : command.arguments)
            text += Entry(argument.name, argument.description);
    }
    text += QString::fromUtf8("\nOpcije:\n");
    for (const CliOption& option : command.options)
        text += Entry(OptionLabel(option), option.description);
    // The help option is not taken from command.options but added here, as BashCompletion does
    // too; listing it in the table as well would show it twice.
    text += Entry(OptionLabel(HelpOption()), HelpOption().description);
    text += QString::fromUtf8("\nPrimer:\n");
    // Example lines are indented but not wrapped, so a long command stays on one line.
    for (const QString& line : command.example.split(QLatin1Char('\n')))
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    return text;
}

int CmdHelp(Cli& cli, const CliArgs& args)
{
    const bool man = args.Has(QStringLiteral("man"));
    const bool completion = args.Has(QStringLiteral("bash-completion"));
    // man == completion is true here only when both are given, so the two switches exclude each
    // other, and neither accepts a command name beside it.
    if ((man || completion) && (man == completion || !args.Positional().isEmpty()))
        return cli.Usage();
    if (man) {
        cli.out << ManPage();
    } else if (completion) {
        cli.out << BashCompletion();
    } else if (args.Positional().isEmpty()) {
        cli.out << GeneralHelp(cli.databasePath);
    } else {
        const CliCommand* command = FindCliCommand(args.Positional()[0]);
        if (!command)
            return cli.Usage();
        cli.out << CommandHelp(*command);
    }
    cli.out.flush();
    return 0;
}
