/*
 * Checks how settings are read from and written to an ini file, and how Options uses that layer
 * for its own keys. The files are written as raw bytes, so encodings, line ends and stray spaces
 * reach the reader exactly as given. Writes are usually checked through a second IniFile on the
 * same path, which can see only what has reached the disk. Options is then saved and loaded
 * through the same class, with its margins stored per paper kind.
 */
#include "core/data/IniFile.h"
#include "TestSupport.h"
#include "core/data/Options.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {

TEST(IniFile, ReadingRules)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Opcije.ini"));
    // Lower-case names, spaces around the equals sign and a space after EUR are there on purpose,
    // as are the values that do not parse.
    test::WriteFile(path, "; komentar\r\n[program]\r\nactivepage = 2\r\nWidth=abc\r\n"
                          "[Opcije]\r\nPrikazLinije1=yes\r\nPrikazLinije2=1x\r\nBlankoNalog=\r\n"
                          "valuta=EUR \r\n[Backup]\r\nLastTime=nije datum\r\n");
    const IniFile ini(path);
    // Section and key names match without regard to case; values are trimmed.
    EXPECT_EQ(ini.ReadInteger("Program", "ActivePage", 4), 2);
    EXPECT_EQ(ini.ReadInteger("Program", "Width", 840), 840) << "text that is no integer";
    EXPECT_EQ(ini.ReadInteger("Program", "Height", 600), 600) << "missing key";
    EXPECT_EQ(ini.ReadInteger("Nema", "Height", 7), 7) << "missing section";
    // The default is true, yet the answer is false: a value that is present but does not begin
    // with 1 counts as false. The default is for missing or empty values.
    EXPECT_FALSE(ini.ReadBool("Opcije", "PrikazLinije1", true)) << "yes is not 1";
    EXPECT_TRUE(ini.ReadBool("Opcije", "PrikazLinije2", false)) << "first character 1";
    EXPECT_TRUE(ini.ReadBool("Opcije", "BlankoNalog", true)) << "empty gives the default";
    EXPECT_EQ(ini.ReadString("opcije", "VALUTA", "RSD"), "EUR");
    // Text that is no date gives an invalid QDateTime, so callers must test isValid() before using
    // it.
    EXPECT_FALSE(ini.ReadDateTime("Backup", "LastTime").isValid());
    // A file that does not exist can still be read and simply yields the defaults.
    EXPECT_FALSE(IniFile(dir.filePath("nema.ini")).ReadBool("A", "B", false));
}

TEST(IniFile, WritesThroughAndKeepsOtherContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Opcije.ini"));
    test::WriteFile(path, "[Program]\r\nActivePage=1\r\nNepoznat=zadrzi\r\n\r\n[Drugo]\r\nx=1\r\n");
    IniFile ini(path);
    // The lower-case names must find the existing ActivePage line and change it. Were a second
    // line added, the count of one further down would fail.
    ini.WriteInteger("program", "activepage", 3);
    ini.WriteString("Program", "Novi", "ž");
    // The file has no Backup section yet, so this write has to create it.
    ini.WriteBool("Backup", "Flag", true);
    const QDateTime when(QDate(2026, 12, 15), QTime(8, 30, 5));
    ini.WriteDateTime("Backup", "LastTime", when);

    const IniFile fresh(path);
    EXPECT_EQ(fresh.ReadInteger("Program", "ActivePage", 0), 3);
    EXPECT_EQ(fresh.ReadString("Program", "Nepoznat", ""), "zadrzi");
    EXPECT_EQ(fresh.ReadString("Program", "Novi", ""), QString::fromUtf8("ž"));
    EXPECT_EQ(fresh.ReadString("Drugo", "x", ""), "1");
    EXPECT_TRUE(fresh.ReadBool("Backup", "Flag", false));
    EXPECT_EQ(fresh.ReadDateTime("Backup", "LastTime"), when);
    const QString text = QString::fromUtf8(test::ReadFile(path));
    EXPECT_EQ(text.count("ActivePage", Qt::CaseInsensitive), 1);
    EXPECT_LT(text.indexOf("Novi"), text.indexOf("[Drugo]")) << "a new key joins its own section";
}

TEST(IniFile, AnOlderWindows1250FileIsReadAndWrittenBackAsUtf8)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Opcije.ini"));
    const QString folder = QString::fromUtf8("D:\\Kopije\\Šišić Đorđe – računi");
    // In this code page one byte stands for one letter, and a lone 0x8A is not valid UTF-8, so the
    // text cannot be taken for it. The literal is split after \xF0 because the following e would
    // be read as another hex digit.
    test::WriteFile(path, "[Backup]\r\nDirectory=" +
                              QByteArray("D:\\Kopije\\\x8Ai\x9Ai\xE6 \xD0or\xF0"
                                         "e \x96 ra\xE8uni") +
                              "\r\n[Opcije]\r\nvaluta=RSD\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Backup", "Directory", {}), folder);

    // Changing one unrelated key rewrites the whole file, so the folder name has to be converted
    // to UTF-8 along with it, not copied as old bytes.
    ini.WriteInteger("Backup", "RetentionDays", 7);
    const QByteArray bytes = test::ReadFile(path);
    EXPECT_TRUE(bytes.contains(folder.toUtf8())) << bytes.toStdString();
    EXPECT_EQ(IniFile(path).ReadString("Backup", "Directory", {}), folder);
    EXPECT_EQ(IniFile(path).ReadString("Opcije", "valuta", {}), "RSD");
    EXPECT_EQ(IniFile(path).ReadInteger("Backup", "RetentionDays", 30), 7);
}

TEST(IniFile, NotepadEncodingsAndLineEndsKeepEveryKey)
{
    const QString text = QString::fromUtf8(
        "[Opcije]\r\nvaluta=EUR\r\nMojaFirma=12\r\n[Backup]\r\nDirectory=D:\\Kopije Đorđe\r\n");
    // The encoder writes the byte order mark itself, so each result begins with the mark of its
    // own byte order.
    const auto utf16 = [](const QString& t, QStringConverter::Encoding encoding) {
        QStringEncoder encoder(encoding, QStringConverter::Flag::WriteBom);
        return QByteArray(encoder(t));
    };
    QString crOnly = text;
    crOnly.replace("\r\n", "\r");
    QString lfOnly = text;
    lfOnly.replace("\r\n", "\n");
    // The last entry mixes CR, LF and CR LF in one file and ends without a line end, so the final
    // value must be accepted at the end of the data.
    const struct {
        const char* name;
        QByteArray bytes;
    } files[] = {
        {"UTF-16 LE with BOM", utf16(text, QStringConverter::Utf16LE)},
        {"UTF-16 BE with BOM", utf16(text, QStringConverter::Utf16BE)},
        {"UTF-16 LE, CR only", utf16(crOnly, QStringConverter::Utf16LE)},
        {"UTF-8 with BOM", "\xEF\xBB\xBF" + text.toUtf8()},
        {"CR only", crOnly.toUtf8()},
        {"LF only", lfOnly.toUtf8()},
        {"mixed", QByteArray("[Opcije]\rvaluta=EUR\nMojaFirma=12\r\n[Backup]\rDirectory=") +
                      QString::fromUtf8("D:\\Kopije Đorđe").toUtf8()},
    };
    for (const auto& file : files) {
        SCOPED_TRACE(file.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Opcije.ini"));
        test::WriteFile(path, file.bytes);
        IniFile ini(path);
        EXPECT_EQ(ini.ReadString("Opcije", "valuta", {}), "EUR");
        EXPECT_EQ(ini.ReadInteger("Opcije", "MojaFirma", 0), 12);
        EXPECT_EQ(ini.ReadString("Backup", "Directory", {}), QString::fromUtf8("D:\\Kopije Đorđe"));
        // A write keeps every other key and stores the file as UTF-8 with CR LF.
        ini.WriteInteger("Backup", "RetentionDays", 7);
        const IniFile fresh(path);
        EXPECT_EQ(fresh.ReadString("Opcije", "valuta", {}), "EUR");
        EXPECT_EQ(fresh.ReadInteger("Opcije", "MojaFirma", 0), 12);
        EXPECT_EQ(fresh.ReadString("Backup", "Directory", {}),
                  QString::fromUtf8("D:\\Kopije Đorđe"));
        EXPECT_EQ(fresh.ReadInteger("Backup", "RetentionDays", 30), 7);
        const QByteArray written = test::ReadFile(path);
        // The text starts directly with the bracket, so no byte order mark is written back, even
        // for files that came with one.
        EXPECT_TRUE(written.startsWith("[Opcije]\r\nvaluta=EUR\r\n")) << written.toStdString();
    }
}

TEST(IniFile, AChangeOnTheDiskIsReadAgain)
{
    // One object reads the file once; another writer's change is still seen, and a write of
    // this object never drops it.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Opcije.ini"));
    test::WriteFile(path, "[Opcije]\r\nvaluta=RSD\r\n");
    IniFile ini(path);
    EXPECT_EQ(ini.ReadString("Opcije", "valuta", {}), "RSD");
    // A temporary object plays the other program: it changes the file while ini still holds what
    // it read before.
    IniFile(path).WriteString("Opcije", "MojaFirma", "4");
    EXPECT_EQ(ini.ReadInteger("Opcije", "MojaFirma", 0), 4);
    // Had ini saved its first version of the file, MojaFirma would be lost here.
    ini.WriteString("Opcije", "valuta", "EUR");
    EXPECT_EQ(IniFile(path).ReadInteger("Opcije", "MojaFirma", 0), 4);
    EXPECT_EQ(IniFile(path).ReadString("Opcije", "valuta", {}), "EUR");
}

TEST(Options, RoundTripAndMarginsPerPaperKind)
{
    QTemporaryDir dir;
    IniFile ini(dir.filePath(QStringLiteral("Opcije.ini")));
    // The ini file does not exist yet, so the values checked here are the built-in defaults.
    Options defaults;
    defaults.LoadProgramKeys(ini);
    defaults.LoadOptionKeys(ini);
    EXPECT_EQ(defaults.ActivePage, 4);
    EXPECT_EQ(defaults.PapirVel, 27);
    EXPECT_EQ(defaults.id_onexportstatus, 2);

    Options changed;
    changed.ActivePage = 2;
    changed.Width = 1000;
    changed.valuta = "EUR";
    changed.StampajIpsQr = true;
    // One save covers both groups of keys, while reading them back takes two calls.
    changed.SaveSettings(ini);
    Options read;
    read.LoadProgramKeys(ini);
    read.LoadOptionKeys(ini);
    EXPECT_EQ(read.ActivePage, 2);
    EXPECT_EQ(read.Width, 1000);
    EXPECT_EQ(read.valuta, "EUR");
    EXPECT_TRUE(read.StampajIpsQr);

    // Maximised: the size keys keep what they had.
    changed.WS = true;
    changed.Width = 1600;
    // WS is stored but the width of 1600 is not, so the next load still gives 1000, the size from
    // before the window was maximised.
    changed.SaveSettings(ini);
    read.LoadProgramKeys(ini);
    EXPECT_TRUE(read.WS);
    EXPECT_EQ(read.Width, 1000);

    Options margins;
    // Each paper kind has its own keys and defaults: the top margin starts at 20 for kind 1 and at
    // 30 for kind 0.
    margins.LoadMargins(ini, 1);
    EXPECT_EQ(margins.MariginaTop, 20);
    EXPECT_TRUE(margins.PrikazLinije);
    margins.MariginaTop = 55;
    margins.SaveMargins(ini, 1);
    // The same object is loaded again, so the 55 it holds must be replaced by the default of kind
    // 0. Going back to kind 1 then brings the saved 55 back.
    margins.LoadMargins(ini, 0);
    EXPECT_EQ(margins.MariginaTop, 30);
    EXPECT_EQ(margins.MariginaLeft, 40);
    margins.LoadMargins(ini, 1);
    EXPECT_EQ(margins.MariginaTop, 55);
}

} // namespace
