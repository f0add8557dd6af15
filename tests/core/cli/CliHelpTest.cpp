// zornik-cli as a new user meets it: the help of the program and of every command, the version,
// the usage of a wrong command line, and the bank formats by name.
#include "TestSupport.h"
#include "core/export/ExportFormats.h"

#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// The command names of the general help's "Komande:" section.
QStringList CommandsOfHelp(const QString& help)
{
    QStringList names;
    // The section reaches from its heading to the first blank line after it, so a blank line
    // between commands would cut the list short.
    const qsizetype start = help.indexOf("\nKomande:\n");
    const qsizetype end = help.indexOf("\n\n", start + 1);
    // An entry is two blanks, the name, at least two more blanks and a text: "  qr  Text" gives
    // "qr". Continuation lines with a deeper indent do not match, because the name must follow the
    // first two blanks directly. The tests below depend on this layout of the help.
    const QRegularExpression entry("^  (\\S+)  +\\S", QRegularExpression::MultilineOption);
    auto it = entry.globalMatch(help.mid(start, end - start));
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// Checks the general help, the four ways to ask for it and the commands it names.
TEST(CliHelp, TheProgramsHelpListsEveryCommandInSerbian)
{
    QTemporaryDir dir;
    // With its own data folder the test knows which default database path the help has to print.
    const QStringList environment = {"LOCALAPPDATA=" + dir.path()};
    const test::CliResult help = test::RunCli({"--help"}, environment);
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.err, "");
    EXPECT_TRUE(help.out.startsWith("Upotreba: zornik-cli [--db DATOTEKA] KOMANDA"))
        << help.out.toStdString();
    // --db says where its default lies, by the rule and for this user.
    EXPECT_TRUE(help.out.simplified().contains("baza.db u folderu podataka"))
        << help.out.toStdString();
    // simplified turns line breaks and runs of blanks into single blanks, so the path is found
    // wherever the help wraps its lines.
    EXPECT_TRUE(help.out.simplified().contains(
        "Sada: " + QDir(dir.path()).filePath("Qelvo/ZORNIK APP/data/baza.db")))
        << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("2 pogrešna upotreba"));
    // No arguments at all, -h and the help command must give exactly the text of --help, with exit
    // code 0.
    for (const QStringList& same : {QStringList{}, QStringList{"-h"}, QStringList{"help"}}) {
        const test::CliResult other = test::RunCli(same, environment);
        EXPECT_EQ(other.exitCode, 0) << same.join(' ').toStdString();
        EXPECT_EQ(other.out, help.out) << same.join(' ').toStdString();
    }
    const QStringList commands = CommandsOfHelp(help.out);
    // The check goes one way: a lost or renamed command fails here, a new one does not.
    for (const char* name :
         {"init",         "verify",    "copy",          "backup",         "account",
          "amount",       "list",      "clients",       "codes",          "export",
          "export-xls",   "envelopes", "import-orders", "import-clients", "qr",
          "print-matrix", "print-pdf", "status",        "demo-data",      "help"})
        EXPECT_TRUE(commands.contains(name)) << name;
    EXPECT_TRUE(commands.contains("einvoice-read"));
}

// Takes the commands from the general help itself, so a new command is checked here without being
// added to a list.
TEST(CliHelp, EveryCommandHasItsOwnHelpWithOptionsAndAnExample)
{
    const QStringList commands = CommandsOfHelp(test::RunCli({"--help"}).out);
    // If the help could not be parsed, the loop would have nothing to check and the test would
    // pass; this stops it first.
    ASSERT_GE(commands.size(), 20);
    for (const QString& command : commands) {
        // Adds the command's name to the failures inside the loop, whose checks would otherwise
        // look alike.
        SCOPED_TRACE(command.toStdString());
        const test::CliResult help = test::RunCli({"help", command});
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.out.startsWith("Upotreba: zornik-cli [--db DATOTEKA] " + command))
            << help.out.toStdString();
        // The one line of the general help, each option with its meaning, and an example.
        const QString summary = help.out.section('\n', 2, 2);
        EXPECT_FALSE(summary.isEmpty());
        EXPECT_TRUE(help.out.contains("\nOpcije:\n  ")) << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("\nPrimer:\n  zornik-cli ")) << help.out.toStdString();
        // Finds an option with at most one value word that ends its line without a meaning and is
        // followed by a line not starting with a blank. "  --id N" right before an empty line
        // matches; with a text after it, or an indented line below it, it does not.
        const QRegularExpression bareOption("^  --?\\S+( \\S+)?\\n(?! )",
                                            QRegularExpression::MultilineOption);
        EXPECT_FALSE(bareOption.match(help.out).hasMatch()) << help.out.toStdString();
        // Both forms after the command must print the same as "help" followed by the command.
        for (const char* asked : {"--help", "-h"}) {
            const test::CliResult same = test::RunCli({command, asked});
            EXPECT_EQ(same.exitCode, 0);
            EXPECT_EQ(same.out, help.out);
        }
    }
    EXPECT_TRUE(test::RunCli({"help", "export"}).out.contains("halcom-multi"));
}

// Checks the version line in both spellings, then a table of wrong command lines that must end
// with exit code 2.
TEST(CliHelp, VersionAndWrongUsage)
{
    const test::CliResult version = test::RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The expected number is compiled into the test, so test and program must be built with the
    // same version value.
    EXPECT_EQ(version.out, QStringLiteral("zornik-cli (ZORNIK APP) %1\n").arg(ZORNIK_VERSION));
    EXPECT_EQ(test::RunCli({"-v"}).out, version.out);

    // Pairs a command line with the start of the usage it must bring up. Without a recognised
    // command that is the general usage; after one it is the command's own. Among the cases are a
    // missing value, a repeated option, options that exclude each other, one argument too many and
    // the form --id=1, which is not accepted.
    const struct {
        QStringList args;
        const char* usage;
    } wrong[] = {
        {{"nema-komande"}, "Upotreba: zornik-cli [--db DATOTEKA] KOMANDA"},
        {{"--nema"}, "Upotreba: zornik-cli [--db DATOTEKA] KOMANDA"},
        {{"--db"}, "Upotreba: zornik-cli [--db DATOTEKA] KOMANDA"},
        {{"help", "nema-komande"}, "Upotreba: zornik-cli [--db DATOTEKA] help "},
        {{"help", "--man", "--bash-completion"}, "Upotreba: zornik-cli [--db DATOTEKA] help "},
        {{"export", "--nema"}, "Upotreba: zornik-cli [--db DATOTEKA] export "},
        {{"export", "--list-formats", "--ids", "1"},
         "Upotreba: zornik-cli [--db DATOTEKA] export "},
        {{"list", "--kind"}, "Upotreba: zornik-cli [--db DATOTEKA] list "},
        {{"list", "--kind", "1", "--kind", "2", "--status", "1"},
         "Upotreba: zornik-cli [--db DATOTEKA] list "},
        {{"verify", "a", "b"}, "Upotreba: zornik-cli [--db DATOTEKA] verify DATOTEKA\n"},
        {{"print-matrix", "--id=1"}, "Upotreba: zornik-cli [--db DATOTEKA] print-matrix "},
    };
    for (const auto& c : wrong) {
        const test::CliResult r = test::RunCli(c.args);
        EXPECT_EQ(r.exitCode, 2) << c.args.join(' ').toStdString();
        // The usage goes to stderr alone, so a script reading stdout gets no text that it could
        // take for a result.
        EXPECT_EQ(r.out, "") << c.args.join(' ').toStdString();
        EXPECT_TRUE(r.err.startsWith(c.usage)) << r.err.toStdString();
    }
}

// A line holds the number, the name, the file type and the title, separated by tabs.
TEST(CliHelp, ExportListsItsFormatsByNumberNameAndFileType)
{
    const test::CliResult r = test::RunCli({"export", "--list-formats"});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n', Qt::SkipEmptyParts);
    // Must stop the test when it fails, since the lines are accessed by index up to 9 below.
    ASSERT_EQ(lines.size(), Export::kFormatCount);
    EXPECT_EQ(lines[0], "0\terste\ttxt\tERSTE");
    // The position in the list equals the number printed, so inserting a format in the middle
    // would renumber those after it and show up here.
    EXPECT_EQ(lines[3], "3\thalcom-multi\ttxt\tHALCOM MULTI");
    EXPECT_EQ(lines[6], "6\toffice-banking-xml\txml\tOFFICE BANKING (XML)");
    EXPECT_EQ(lines[7], QString::fromUtf8("7\tpostanska\ttxt\tPOŠTANSKA"));
    EXPECT_EQ(lines[9], "9\tsociete-generale\ttxt\tSOCIETE GENERALE");
}

} // namespace

namespace {

// The file lies in dir and goes away with it, so the returned path is good as long as dir lives.
QString WriteTemporary(const QTemporaryDir& dir, const QString& name, const QString& text)
{
    const QString path = dir.filePath(name);
    test::WriteFile(path, text.toUtf8());
    return path;
}

// What bash's completion offers after the words typed so far (the last one being completed).
QStringList Completions(const QString& script, const QStringList& words)
{
    // Single quotes keep blanks and empty words intact for bash. A word must not contain an
    // apostrophe itself, which would end the quoting.
    QStringList quoted;
    for (const QString& word : words)
        quoted << "'" + word + "'";
    QProcess bash;
    // Sources the script, sets the variables bash would set and calls the completion function
    // directly. COMP_CWORD is the index of the last word: for two words it is 1. The function
    // leaves its offers in COMPREPLY, printed here one a line.
    bash.start("bash", {"-c", QStringLiteral("source '%1' && COMP_WORDS=(%2) && COMP_CWORD=%3 && "
                                             "_zornik_cli && printf '%s\\n' \"${COMPREPLY[@]}\"")
                                  .arg(script, quoted.join(' '))
                                  .arg(words.size() - 1)});
    bash.waitForFinished(30000);
    EXPECT_EQ(bash.exitCode(), 0) << bash.readAllStandardError().toStdString();
    // With no offers printf still prints one empty line, which is dropped here, so the result is
    // an empty list.
    return QString::fromUtf8(bash.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// Sources the generated script in a real bash and compares the offers exactly, their order
// included.
TEST(CliHelp, TheBashCompletionCompletesCommandsOptionsAndTheirValues)
{
    SKIP_WITHOUT_TOOL("bash");
    QTemporaryDir dir;
    const test::CliResult r = test::RunCli({"help", "--bash-completion"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString script = WriteTemporary(dir, "zornik-cli", r.out);
    EXPECT_EQ(Completions(script, {"zornik-cli", "exp"}), (QStringList{"export", "export-xls"}));
    // The completion has to step over --db and its value to find that the command is qr.
    EXPECT_EQ(Completions(script, {"zornik-cli", "--db", "b.db", "qr", "--"}),
              (QStringList{"--id", "--png", "--help"}));
    EXPECT_EQ(Completions(script, {"zornik-cli", "export", "--format", "halcom-"}),
              (QStringList{"halcom-multi", "halcom-novi"}));
    EXPECT_EQ(Completions(script, {"zornik-cli", "envelopes", "--party", "p"}),
              (QStringList{"platilac", "primalac"}));
    // An empty last word asks for every value of --kind. For e-invoices that is just 1, in line
    // with the command's refusal of kind 2.
    EXPECT_EQ(Completions(script, {"zornik-cli", "einvoice-read", "a.xml", "--kind", ""}),
              QStringList{"1"});
    EXPECT_EQ(Completions(script, {"zornik-cli", "help", "print-"}),
              (QStringList{"print-matrix", "print-pdf"}));
    // Files, also with a blank in their name.
    test::WriteFile(dir.filePath("nalozi za banku.txt"), "");
    // The name must come back whole; splitting it at the blanks would give several offers.
    EXPECT_EQ(Completions(script, {"zornik-cli", "export", "--out", dir.filePath("nalo")}),
              QStringList{dir.filePath("nalozi za banku.txt")});
}

// Renders the generated page with the real man and looks for the commands and some fixed texts in
// the result.
TEST(CliHelp, TheManPageRendersWithEveryCommand)
{
    SKIP_WITHOUT_TOOL("man");
    QTemporaryDir dir;
    const test::CliResult r = test::RunCli({"help", "--man"});
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    const QString page = WriteTemporary(dir, "zornik-cli.1", r.out);
    QProcess man;
    QStringList environment = QProcess::systemEnvironment();
    // The width is fixed so that lines break the same everywhere, the locale lets Serbian letters
    // through, and an empty MAN_KEEP_FORMATTING makes man leave out bold and underline codes,
    // which would break the text searches.
    environment << "MANWIDTH=100"
                << "LC_ALL=C.UTF-8"
                << "MAN_KEEP_FORMATTING=";
    man.setEnvironment(environment);
    // -l reads the given file instead of searching the installed pages, and --warnings sends
    // formatting complaints to stderr, which must stay empty below.
    man.start("man", {"--warnings", "-l", page});
    ASSERT_TRUE(man.waitForFinished(60000));
    EXPECT_EQ(man.exitCode(), 0);
    EXPECT_EQ(QString::fromUtf8(man.readAllStandardError()), "");
    const QString text = QString::fromUtf8(man.readAllStandardOutput());
    EXPECT_TRUE(text.contains("ZORNIK-CLI(1)")) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("nalozi za plaćanje"))) << text.toStdString();
    // A command must begin a line indented by three blanks; a mere mention within a sentence does
    // not count.
    for (const QString& command : CommandsOfHelp(test::RunCli({"--help"}).out))
        EXPECT_TRUE(text.contains("\n   " + command)) << command.toStdString();
    // The example must fit on one line at the width set above, or this search fails.
    EXPECT_TRUE(text.contains("zornik-cli export --format halcom --ids 1,2,3 --out nalozi.txt"));
    EXPECT_TRUE(text.contains("IZLAZNI KOD"));
}

} // namespace
