// zornik-cli(1) in roff, made from the command table.
#include "cli/CliHelp.h"

namespace {

// Text safe in roff: backslashes written as \e, every "-" as a minus (so commands copy as
// typed), and a line never starts with a control character.
QString Roff(const QString& text)
{
    QString escaped = text;
    // Backslashes must be replaced first: "--db" becomes "\-\-db", but in the other order the
    // backslashes just added would themselves turn into "\e".
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    escaped.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    // "\&" prints nothing but stops roff from reading the first character as a request. It is
    // added after the replacements so that its own backslash stays unescaped.
    if (escaped.startsWith(QLatin1Char('.')) || escaped.startsWith(QLatin1Char('\'')))
        escaped.prepend(QStringLiteral("\\&"));
    return escaped;
}

QString OptionItem(const CliOption& option)
{
    QStringList names;
    // Only the name and value go through Roff; the font codes are added around them, since Roff
    // would turn their backslashes into visible text. Option db gives "\fB\-\-db\fR
    // \fIDATOTEKA\fR".
    for (const QString& name : option.names)
        names << QStringLiteral("\\fB") +
                     Roff((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name) +
                     QStringLiteral("\\fR");
    QString label = names.join(QStringLiteral(", "));
    if (!option.valueName.isEmpty())
        label += QStringLiteral(" \\fI") + Roff(option.valueName) + QStringLiteral("\\fR");
    // .TP takes the next line as the tag and the text after it as the indented description, so the
    // whole label must stay on one line.
    return QStringLiteral(".TP\n") + label + QLatin1Char('\n') + Roff(option.description) +
           QLatin1Char('\n');
}

QString Example(const QString& lines)
{
    // .nf keeps the line breaks of the example. Its .fi and the .RE for .RS must stay, or the text
    // of the following commands would be unfilled and indented too.
    return QStringLiteral(".PP\n") + QString::fromUtf8("Primer:\n") +
           QStringLiteral(".PP\n.RS\n.nf\n") + Roff(lines) + QStringLiteral("\n.fi\n.RE\n");
}

} // namespace

QString ManPage()
{
    // The coding line tells the roff preprocessor the encoding of the Serbian text and has to stay
    // at the top of the page, where it is looked for.
    QString page = QStringLiteral(".\\\" -*- coding: UTF-8 -*-\n");
    page += QStringLiteral(".TH ZORNIK\\-CLI 1 \"\" \"ZORNIK APP %1\" \"ZORNIK APP\"\n")
                .arg(QStringLiteral(ZORNIK_VERSION));
    page += QStringLiteral(".SH IME\nzornik\\-cli \\- ") +
            Roff(QString::fromUtf8("nalozi za plaćanje programa ZORNIK APP iz komandne linije")) +
            QLatin1Char('\n');
    // This literal is already roff, with its dashes and fonts escaped by hand, so it must not pass
    // through Roff.
    page += QString::fromUtf8(".SH PREGLED\n.B zornik\\-cli\n[\\fB\\-\\-db\\fR \\fIDATOTEKA\\fR] "
                              "\\fIKOMANDA\\fR [\\fIOPCIJE\\fR]\n");
    page += QString::fromUtf8(".SH OPIS\n") +
            Roff(QString::fromUtf8(
                "zornik-cli radi sa istom bazom kao program ZORNIK APP, bez prozora: nalozi, "
                "registri, izvoz za banke, štampa u datoteku i rezervne kopije.")) +
            QLatin1Char('\n');
    page += QString::fromUtf8(".SH OPCIJE\n");
    for (const CliOption& option : {DatabaseOption(), HelpOption(), VersionOption()})
        page += OptionItem(option);
    page += QString::fromUtf8(".SH KOMANDE\n");
    for (const CliCommand& command : CliCommands()) {
        // The quotes hand the synopsis, spaces included, to .SS as one argument.
        page += QStringLiteral(".SS \"") + Roff(command.synopsis) + QStringLiteral("\"\n");
        page += Roff(command.summary) + QLatin1Char('\n');
        if (!command.details.isEmpty())
            page += Roff(command.details) + QLatin1Char('\n');
        for (const CliArgument& argument : command.arguments)
            page += QStringLiteral(".TP\n\\fI") + Roff(argument.name) + QStringLiteral("\\fR\n") +
                    Roff(argument.description) + QLatin1Char('\n');
        for (const CliOption& option : command.options)
            page += OptionItem(option);
        // Comes after the .TP items because the .PP that opens the example also ends their
        // indentation.
        page += Example(command.example);
    }
    page += QString::fromUtf8(".SH \"IZLAZNI KOD\"\n") +
            Roff(QString::fromUtf8("0 urađeno; 1 odbijeno ili neuspelo, razlog je na standardnom "
                                   "izlazu za greške; 2 pogrešna upotreba.")) +
            QLatin1Char('\n');
    page += QString::fromUtf8(".SH DATOTEKE\n.TP\n\\fIbaza.db\\fR, \\fIOpcije.ini\\fR\n") +
            Roff(QString::fromUtf8("Baza i podešavanja u folderu podataka (vidi --db).")) +
            QStringLiteral("\n.TP\n\\fI/usr/share/zornik/baza\\-template.db\\fR\n") +
            Roff(QString::fromUtf8("Šablon prazne baze za komandu init.")) +
            QStringLiteral("\n.SH \"VIDI TAKOĐE\"\n.BR zornik (1)\n");
    return page;
}
