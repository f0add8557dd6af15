/*
 * Pins down, byte for byte, what an order looks like when it is sent to a matrix printer and, in
 * the last tests, what it looks like on a plain text page. Sample orders go through
 * MatrixSlip::FromOrder into a stream function, and the result is compared with a stream put
 * together from At, EndsAt and Stream. Expected lines are written by column, so a field that moves
 * shows up as a changed line. The text page tests use TextAt and TextEndsAt instead, which count
 * characters and not bytes. Tests that need a variation change their own copy of a sample order.
 */
#include "core/print/MatrixStreams.h"

#include <QDateTime>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Decodes the literal as UTF-8, so a letter such as Š, two bytes in the literal, arrives as one
// QChar. The letter table and the character columns of the text page depend on that.
QString U(const char* text)
{
    return QString::fromUtf8(text);
}

// A line of a slip written as texts placed at their columns (1-based); the gaps are blanks.
// {column, ""} only fills the line with blanks up to the column before it.
QByteArray At(std::initializer_list<std::pair<int, QByteArray>> fields)
{
    QByteArray line;
    for (const auto& [column, text] : fields) {
        // The check does not stop the test. After an overlap the count of blanks below is
        // negative, QByteArray turns that into an empty array, and the text follows the previous
        // one without a gap.
        EXPECT_LE(line.size(), column - 1) << "field at column " << column << " overlaps";
        // Column 50 after a line of 42 bytes gives 50 - 1 - 42 = 7 blanks, so the text starts at
        // byte 50. Sizes are in printer bytes, so the texts must already be converted.
        line.append(QByteArray(column - 1 - line.size(), ' '));
        line += text;
    }
    return line;
}

// The column at which a right-aligned text ending at column `end` starts.
int EndsAt(int end, const QByteArray& text)
{
    // "= 1.234.567,50" has 14 bytes, so ending at column 75 it starts at 75 - 14 + 1 = 62.
    return end - static_cast<int>(text.size()) + 1;
}

// Builds a whole expected stream: the header with the script's byte in it, the lines, then the
// form feed. The script byte is "0a" for Latin and "06" for Cyrillic.
QByteArray Stream(const char* scriptByte, const QList<QByteArray>& lines)
{
    // QByteArray::fromHex skips the blanks between the groups. The header is 8 bytes here, 1
    // script byte and 14 bytes from the next statement, which makes the 23 that Lines cuts off; a
    // change in its length must be made there too.
    QByteArray stream = QByteArray::fromHex("1b40 1b2874030031") + QByteArray::fromHex(scriptByte);
    stream += QByteArray::fromHex("00 1b7401 1b430004 1b6c01 1b7831");
    // The line feed goes before a line, not after it, so the form feed directly follows the text
    // of the last line.
    for (const QByteArray& line : lines)
        stream += "\n" + line;
    return stream + "\f";
}

// The lines of a stream after its 23-byte header (whose Latin table byte is itself a line feed):
// element 0 is empty, element n is line n, the last one ends with the form feed.
QList<QByteArray> Lines(const QByteArray& stream)
{
    return stream.mid(23).split('\n');
}

// Shows a difference as the line it is on.
void ExpectStream(const QByteArray& actual, const QByteArray& expected)
{
    const QList<QByteArray> a = Lines(actual);
    const QList<QByteArray> e = Lines(expected);
    // Stops at the shorter list, so a stream with missing or extra lines still gets its common
    // lines compared without an index out of range.
    for (int i = 0; i < std::min(a.size(), e.size()); ++i)
        EXPECT_EQ(a[i].toHex(' '), e[i].toHex(' ')) << "line " << i;
    // Reports missing or extra lines, which the loop above passes over.
    EXPECT_EQ(a.size(), e.size());
    // The only comparison that covers the 23 header bytes, since Lines drops them before
    // splitting.
    EXPECT_EQ(actual, expected);
}

// The time of day is there only to make a full QDateTime; the expected layouts print the date
// alone.
QDateTime Day(int year, int month, int day)
{
    return QDateTime(QDate(year, month, day), QTime(10, 30));
}

// A transfer order with every field filled, Latin letters with diacritics in the texts.
OrderRow TransferOrder()
{
    OrderRow order;
    order.id = 4;
    order.id_vrste = 1;
    // The parts between the \r\n pairs become separate slip lines, and the closing \r\n adds no
    // further text. The same holds for the recipient and the purpose.
    order.platilac = U("Čačak Šped\r\nŽarko Đurić\r\nNiš\r\n");
    order.primalac = U("Đorđe d.o.o.\r\nKralja Petra 3\r\nNovi Sad\r\n");
    order.opis = U("Uplata po računu\r\nbroj 15\r\nza maj\r\n");
    order.sif_pl = qlonglong(221);
    order.valuta = "RSD";
    order.iznos = 1234567.5;
    order.rn_pl = "160-0000000012345-67";
    order.mod_1 = qlonglong(97);
    order.poz_1 = "12-345";
    order.rn_pr = "205-0000000000123-45";
    // Zero and NULL are different cases for a model: they put the reference beside it at different
    // columns. This order has 97 in one model and 0 in the other; CyrillicSlip has 0 and NULL.
    order.mod_2 = qlonglong(0);
    order.poz_2 = "2024-05";
    order.mesto = "Beograd";
    order.datum = Day(2024, 5, 31);
    // Differs from datum, so swapping the two dates in a layout changes the expected bytes.
    order.d_valute = Day(2024, 6, 3);
    order.hitno = true;
    return order;
}

// A payment slip with Cyrillic texts, code 0, amount 0, no dates, no place, model 0 and no model.
OrderRow CyrillicSlip()
{
    OrderRow order;
    order.id = 9;
    order.id_vrste = 2;
    order.platilac = U("Петар Петровић\r\nЦара Душана 5\r\n\r\n");
    order.primalac = U("Ђорђе\r\n");
    order.opis = U("Уплата\r\n\r\nчланарина\r\n");
    order.sif_pl = qlonglong(0);
    order.valuta = "RSD";
    order.iznos = 0.0;
    order.rn_pl = "840-1234-56";
    order.mod_1 = qlonglong(0);
    order.poz_1 = "77";
    order.mod_2 = QVariant();
    order.poz_2 = "88";
    return order;
}

// A kind 3 order.
OrderRow Kind3Order()
{
    OrderRow order;
    order.id = 12;
    order.id_vrste = 3;
    order.platilac = U("Firma Šumadija\r\nKneza Miloša 1\r\nKragujevac\r\n");
    order.primalac = U("Primalac AD\r\nBulevar 2\r\nNiš\r\n");
    order.opis = U("Svrha 1\r\nSvrha 2\r\nSvrha 3\r\n");
    order.sif_pl = qlonglong(289);
    order.valuta = "RSD";
    order.iznos = 50.0;
    order.rn_pl = "160-55-11";
    order.mod_1 = qlonglong(0);
    order.poz_1 = "123";
    order.rn_pr = "205-66-22";
    order.mod_2 = qlonglong(97);
    order.poz_2 = "97-11";
    order.mesto = "Kragujevac";
    order.datum = Day(2024, 1, 2);
    order.d_valute = Day(2024, 1, 5);
    // Set although the matrix layout of this kind prints no mark for it. The text page does print
    // one, an X at column 40.
    order.hitno = true;
    return order;
}

TEST(ToPrinterBytes, ConvertsEachOfTheSeventyLetters)
{
    // Code page 852 for the Latin letters, code page 855 for the Cyrillic ones.
    const std::pair<const char*, unsigned char> table[] = {
        {"Š", 0xE6}, {"š", 0xE7}, {"Č", 0xAC}, {"č", 0x9F}, {"Ć", 0x8F}, {"ć", 0x86}, {"Ž", 0xA6},
        {"ž", 0xA7}, {"Đ", 0xD1}, {"đ", 0xD0}, {"А", 0xA1}, {"Б", 0xA3}, {"В", 0xEC}, {"Г", 0xAD},
        {"Д", 0xA7}, {"Ђ", 0x81}, {"Е", 0xA9}, {"Ж", 0xEA}, {"З", 0xF4}, {"И", 0xB8}, {"Ј", 0x8F},
        {"К", 0xC7}, {"Л", 0xD1}, {"Љ", 0x91}, {"М", 0xD3}, {"Н", 0xD5}, {"Њ", 0x93}, {"О", 0xD7},
        {"П", 0xDD}, {"Р", 0xE2}, {"С", 0xE4}, {"Т", 0xE6}, {"Ћ", 0x95}, {"У", 0xE8}, {"Ф", 0xAB},
        {"Х", 0xB6}, {"Ц", 0xA5}, {"Ч", 0xFC}, {"Џ", 0x9B}, {"Ш", 0xF6}, {"а", 0xA0}, {"б", 0xA2},
        {"в", 0xEB}, {"г", 0xAC}, {"д", 0xA6}, {"ђ", 0x80}, {"е", 0xA8}, {"ж", 0xE9}, {"з", 0xF3},
        {"и", 0xB7}, {"ј", 0x8E}, {"к", 0xC6}, {"л", 0xD0}, {"љ", 0x90}, {"м", 0xD2}, {"н", 0xD4},
        {"њ", 0x92}, {"о", 0xD6}, {"п", 0xD8}, {"р", 0xE1}, {"с", 0xE3}, {"т", 0xE5}, {"ћ", 0x94},
        {"у", 0xE7}, {"ф", 0xAA}, {"х", 0xB5}, {"ц", 0xA4}, {"ч", 0xFB}, {"џ", 0x9A}, {"ш", 0xF5},
    };
    // Guards the table itself: 10 Latin letters and 30 Cyrillic ones in two cases make 70, so a
    // row lost in an edit is noticed.
    ASSERT_EQ(std::size(table), 70u);
    // The two code pages reuse bytes, for example 0xAC for both Č and г, so a converted text does
    // not tell its script. That is why the stream functions take the script separately.
    for (const auto& [letter, byte] : table)
        EXPECT_EQ(ToPrinterBytes(U(letter)), QByteArray(1, static_cast<char>(byte))) << letter;
}

TEST(ToPrinterBytes, ConvertsLettersAloneAndPassesEverythingElseAsStored)
{
    // "đŽ" becomes D0 A6, which is also the UTF-8 form of Ц, and Ц itself becomes A5. Conversion
    // must therefore work on letters in one pass; replacing bytes one letter after another could
    // convert its own output again. The emoji is a surrogate pair in a QString and must reach
    // UTF-8 as one unit.
    const std::pair<const char*, QByteArray> cases[] = {
        {"", QByteArray()},
        {"ABC xyz 0-9,.", QByteArray("ABC xyz 0-9,.")},
        {"Čačak Šped", QByteArray("\xAC"
                                  "a\x9F"
                                  "ak \xE6"
                                  "ped")},
        {"đŽ", QByteArray("\xD0\xA6")},
        {"Ц", QByteArray("\xA5")},
        // Letters outside the table keep their UTF-8 bytes, also between converted ones.
        {"éŠü", QByteArray("\xC3\xA9\xE6\xC3\xBC")},
        {"Ђ€", QByteArray("\x81\xE2\x82\xAC")},
        {"😀ž", QByteArray("\xF0\x9F\x98\x80\xA7")},
    };
    for (const auto& [text, bytes] : cases)
        EXPECT_EQ(ToPrinterBytes(U(text)).toHex(' '), bytes.toHex(' ')) << text;
}

TEST(MatrixSlipStream, TransferOrderWithEveryFieldLatinScript)
{
    const MatrixSlip slip = MatrixSlip::FromOrder(TransferOrder(), 2);
    EXPECT_EQ(slip.printer, 2);
    // The literal is split because a hex escape takes in all hex digits after it: written
    // together, \xAC and the letter a would be read as one escape.
    const QByteArray payer1("\xAC"
                            "a\x9F"
                            "ak \xE6"
                            "ped");
    // Ten bytes for ten letters and blanks; in UTF-8 the three letters with diacritics would make
    // it 13. Columns on the slip hold only if a converted letter is one byte.
    ASSERT_EQ(payer1.size(), 10);
    ExpectStream(MatrixSlipStream(slip, MatrixScript::Latin),
                 Stream("0a", {
                                  payer1,
                                  At({{1, "\xA6"
                                          "arko \xD1"
                                          "uri\x86"},
                                      {43, "221"},
                                      {50, "RSD"},
                                      {EndsAt(75, "= 1.234.567,50"), "= 1.234.567,50"}}),
                                  "Ni\xE7",
                                  "",
                                  At({{51, "160-0000000012345-67"}}),
                                  "Uplata po ra\x9Funu",
                                  "broj 15",
                                  At({{1, "za maj"}, {44, "97"}, {54, "12-345"}}),
                                  "",
                                  "",
                                  At({{1, "\xD1"
                                          "or\xD0"
                                          "e d.o.o."},
                                      {51, "205-0000000000123-45"}}),
                                  "Kralja Petra 3",
                                  "Novi Sad",
                                  // Model 0 moves the reference to column 52.
                                  At({{52, "2024-05"}}),
                                  "",
                                  "",
                                  At({{EndsAt(26, "Beograd"), "Beograd"},
                                      {27, ","},
                                      {28, "31.05.24."},
                                      {EndsAt(51, "03.06.24."), "03.06.24."},
                                      {67, "X"}}),
                              }));
}

TEST(MatrixSlipStream, CyrillicSlipWithCodeZeroAmountZeroAndNoDates)
{
    // Kept apart from the expected line so that At can measure it: 13 bytes, after which blanks
    // run up to column 48.
    const QByteArray payer2("\xA5\xA0\xE1\xA0 \xA7\xE7\xF5\xA0\xD4\xA0 5");
    ExpectStream(MatrixSlipStream(MatrixSlip::FromOrder(CyrillicSlip(), 0), MatrixScript::Cyrillic),
                 Stream("06", {
                                  "\xDD\xA8\xE5\xA0\xE1 \xDD\xA8\xE5\xE1\xD6\xEB\xB7\x94",
                                  // Code 0: the second layout; amount 0 leaves the field empty.
                                  At({{1, payer2}, {48, "RSD"}, {56, ""}}),
                                  "",
                                  "",
                                  At({{51, "840-1234-56"}}),
                                  "\xE8\xD8\xD0\xA0\xE5\xA0",
                                  "",
                                  // Model 0 puts the reference at column 51.
                                  At({{1, "\xFB\xD0\xA0\xD4\xA0\xE1\xB7\xD4\xA0"}, {51, "77"}}),
                                  "",
                                  "",
                                  At({{1, "\x81\xD6\xE1\x80\xA8"}, {51, ""}}),
                                  "",
                                  "",
                                  // No model (NULL) keeps the reference at column 54.
                                  At({{54, "88"}}),
                                  "",
                                  "",
                                  // No place: a blank separator; no dates; not urgent.
                                  At({{67, ""}}),
                              }));
}

// NULL and 0 are not the same payment code. With 0 the currency moves to column 48, while with
// NULL it stays at 50 and the code's own field at column 43 is left blank.
TEST(MatrixSlipStream, NullPaymentCodeKeepsTheFirstLayoutOfLineTwo)
{
    OrderRow order = CyrillicSlip();
    order.platilac = "A\r\nB\r\n";
    order.sif_pl = QVariant();
    // The sample order has amount 0, which is written as an empty field. A nonzero amount is
    // needed to see where the field ends.
    order.iznos = 7.0;
    const QList<QByteArray> lines =
        Lines(MatrixSlipStream(MatrixSlip::FromOrder(order, 0), MatrixScript::Latin));
    // 17 lines on the slip and the empty element 0 make 18. The check is fatal because the line
    // below indexes the list.
    ASSERT_EQ(lines.size(), 18);
    EXPECT_EQ(lines[2], At({{1, "B"}, {43, ""}, {50, "RSD"}, {EndsAt(75, "= 7,00"), "= 7,00"}}));
}

// This form joins the second and third line of a party with ", " into one slip line, so payer and
// recipient take two lines each instead of three.
TEST(MatrixSlipStream, Kind3Layout)
{
    const QByteArray comma(", ");
    ExpectStream(
        MatrixSlipStreamKind3(MatrixSlip::FromOrder(Kind3Order(), 0), MatrixScript::Latin),
        Stream("0a",
               {
                   At({{EndsAt(70, "160-55-11"), "160-55-11"}}),
                   "",
                   "Firma \xE6umadija",
                   // Model 0 is written as nothing; the field keeps its width.
                   At({{1, "Kneza Milo\xE7"
                           "a 1, Kragujevac"},
                       {51, ""},
                       {EndsAt(68, "123"), "123"}}),
                   "",
                   "",
                   At({{EndsAt(52, "= 50,00"), "= 50,00"}, {EndsAt(73, "289"), "289"}}),
                   "Svrha 1",
                   "Svrha 2",
                   At({{1, "Svrha 3"}, {EndsAt(70, "205-66-22"), "205-66-22"}}),
                   "",
                   "",
                   At({{1, "Primalac AD"}, {42, "97"}, {EndsAt(68, "97-11"), "97-11"}}),
                   "Bulevar 2, Ni\xE7",
                   "",
                   At({{EndsAt(72, "05.01.24."), "05.01.24."}}),
                   "",
                   "",
                   // No urgent mark on this form.
                   At({{EndsAt(60, "Kragujevac"), "Kragujevac"}, {61, ","}, {62, "02.01.24."}}),
               }));
}

// Missing values must leave blanks of the field's full width, otherwise the fields to their right
// would move.
TEST(MatrixSlipStream, Kind3WithoutPlaceDatesOrAmount)
{
    OrderRow order = Kind3Order();
    order.mesto.clear();
    order.datum.reset();
    order.d_valute.reset();
    order.iznos = QVariant();
    order.mod_1 = QVariant();
    const QList<QByteArray> lines =
        Lines(MatrixSlipStreamKind3(MatrixSlip::FromOrder(order, 0), MatrixScript::Latin));
    ASSERT_EQ(lines.size(), 20);
    // The code still starts at column 71, so the empty amount is covered by the blanks before it.
    EXPECT_EQ(lines[7], At({{EndsAt(73, "289"), "289"}}));
    EXPECT_EQ(lines[16], QByteArray(72, ' '));
    // Place up to column 60, the comma at 61 and a nine-character date up to 70 all turn into
    // blanks, and the form feed follows directly.
    EXPECT_EQ(lines[19], QByteArray(70, ' ') + "\f");
}

TEST(MatrixSlipStream, LongTextsAreNeverCut)
{
    OrderRow order = TransferOrder();
    const QString longName = QString(45, QLatin1Char('N'));
    order.platilac = longName + "\r\n" + longName + "\r\n";
    const QList<QByteArray> lines =
        Lines(MatrixSlipStream(MatrixSlip::FromOrder(order, 0), MatrixScript::Latin));
    // Every field after the long one moves on by the same four bytes.
    EXPECT_EQ(lines[2], At({{1, QByteArray(45, 'N')},
                            {47, "221"},
                            {54, "RSD"},
                            {EndsAt(79, "= 1.234.567,50"), "= 1.234.567,50"}}));
}

// Compares MatrixStreamOf with the two layout functions and not with literal bytes, so it proves
// only the choice of layout; the layouts themselves are covered by the tests above.
TEST(MatrixStreamOf, ChoosesTheLayoutByKind)
{
    const OrderRow kind3 = Kind3Order();
    EXPECT_EQ(MatrixStreamOf(kind3, 1, MatrixScript::Latin),
              MatrixSlipStreamKind3(MatrixSlip::FromOrder(kind3, 1), MatrixScript::Latin));
    const OrderRow kind2 = CyrillicSlip();
    EXPECT_EQ(MatrixStreamOf(kind2, 1, MatrixScript::Cyrillic),
              MatrixSlipStream(MatrixSlip::FromOrder(kind2, 1), MatrixScript::Cyrillic));
}

// The X runs show the full width of the fields: an amount of "= " and 13 more at column 61 ends at
// 75, where the real amounts end. The models are two X's, not 0, so the references stand at column
// 54.
TEST(MatrixTestSlipStream, FillsEveryFieldOfTheLayoutWithXs)
{
    const auto x = [](int n) { return QByteArray(n, 'X'); };
    const QByteArray date("XX.XX.XX.");
    ExpectStream(MatrixTestSlipStream(false, MatrixScript::Latin),
                 Stream("0a", {
                                  x(41),
                                  At({{1, x(41)}, {43, "XXX"}, {50, "XXX"}, {61, "= " + x(13)}}),
                                  x(41),
                                  "",
                                  At({{51, x(20)}}),
                                  x(43),
                                  x(43),
                                  At({{1, x(43)}, {44, "XX"}, {54, x(22)}}),
                                  "",
                                  "",
                                  At({{1, x(43)}, {51, x(20)}}),
                                  x(43),
                                  x(43),
                                  At({{44, "XX"}, {54, x(22)}}),
                                  "",
                                  "",
                                  At({{17, x(10)}, {27, ","}, {28, date}, {43, date}, {67, "X"}}),
                              }));
    const QList<QByteArray> kind3 = Lines(MatrixTestSlipStream(true, MatrixScript::Cyrillic));
    ASSERT_EQ(kind3.size(), 20);
    // Columns 51 to 70, the same right edge that a shorter account is aligned to in the
    // Kind3Layout test.
    EXPECT_EQ(kind3[1], At({{51, x(20)}}));
    EXPECT_EQ(kind3[7], At({{38, "= " + x(13)}, {71, "XXX"}}));
    EXPECT_EQ(kind3[19], At({{51, x(10)}, {61, ","}, {62, date}}) + "\f");
}

// A line of the text page as texts at their columns; widths count characters.
QString TextAt(std::initializer_list<std::pair<int, QString>> fields)
{
    // Measured in QString units, so "Miloša" takes six columns here, with no conversion to printer
    // bytes.
    QString line;
    for (const auto& [column, text] : fields) {
        EXPECT_LE(line.size(), column - 1) << "field at column " << column << " overlaps";
        line += QString(column - 1 - line.size(), QLatin1Char(' '));
        line += text;
    }
    return line;
}

int TextEndsAt(int end, const QString& text)
{
    return end - static_cast<int>(text.size()) + 1;
}

TEST(TextPageLines, Kind3OrderWithEveryField)
{
    // Differs from the matrix form of the same order: dates have four-digit years, the amount has
    // no "= " before it, and place and date form one text that ends at column 78. An entry such as
    // {39, ""} stands for a text field padded to 38 characters.
    const QStringList expected = {
        TextAt({{40, "X"}}),
        "",
        TextAt({{TextEndsAt(74, "160-55-11"), "160-55-11"}}),
        "",
        TextAt({{1, U("Firma Šumadija")}, {39, ""}}),
        // Model 0 is empty; the reference ends at column 77.
        TextAt({{1, U("Kneza Miloša 1, Kragujevac")}, {48, ""}, {TextEndsAt(77, "123"), "123"}}),
        "",
        "",
        TextAt({{TextEndsAt(62, "50,00"), "50,00"}, {TextEndsAt(79, "289"), "289"}}),
        TextAt({{1, "Svrha 1"}, {39, ""}}),
        TextAt({{1, "Svrha 2"}, {39, ""}}),
        TextAt({{1, "Svrha 3"}, {TextEndsAt(74, "205-66-22"), "205-66-22"}}),
        "",
        "",
        TextAt({{1, "Primalac AD"}, {46, "97"}, {TextEndsAt(77, "97-11"), "97-11"}}),
        TextAt({{1, U("Bulevar 2, Niš")}, {39, ""}}),
        "",
        TextAt({{TextEndsAt(78, "05.01.2024."), "05.01.2024."}}),
        "",
        TextAt({{TextEndsAt(78, "Kragujevac, 02.01.2024."), "Kragujevac, 02.01.2024."}}),
        "",
        "",
    };
    EXPECT_EQ(TextPageLines(Kind3Order()), expected);
}

TEST(TextPageLines, LongTextsReachOneColumnFurtherAmountZeroAndNoDates)
{
    OrderRow order = Kind3Order();
    order.hitno = false;
    // The payer's first line has 50 letters and is cut to 39, one more than the 38 that short
    // texts are padded to. The second is joined with the third before it is cut.
    order.platilac = QString(50, 'P') + "\r\n" + QString(39, 'A') + "\r\nB\r\n";
    order.iznos = 0.0;
    order.mod_1 = qlonglong(11);
    order.datum.reset();
    order.d_valute.reset();
    const QStringList lines = TextPageLines(order);
    ASSERT_EQ(lines.size(), 22);
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[4], QString(39, 'P'));
    // 39 + 2 + 1 characters cut to 39: the model field starts one column later.
    EXPECT_EQ(lines[5], TextAt({{1, QString(39, 'A')},
                                {TextEndsAt(48, "11"), "11"},
                                {TextEndsAt(78, "123"), "123"}}));
    // Unlike the matrix stream, the text page writes an amount of 0 as "0,00".
    EXPECT_EQ(lines[8], TextAt({{TextEndsAt(62, "0,00"), "0,00"}, {TextEndsAt(79, "289"), "289"}}));
    EXPECT_EQ(lines[17], QString(78, ' '));
    // The separator is part of the right-aligned text even without a date, so its blank takes
    // column 78 and the comma stands at 77.
    EXPECT_EQ(lines[19], TextAt({{TextEndsAt(78, "Kragujevac, "), "Kragujevac, "}}));
    order.mesto.clear();
    EXPECT_EQ(TextPageLines(order)[19], QString(78, ' '));
}

TEST(TextPageLines, OrdersFollowEachOther)
{
    // An order takes 22 lines whatever its kind, and nothing is put between two orders, so the
    // second starts at index 22.
    const QStringList lines = TextPageLines(QList<OrderRow>{Kind3Order(), CyrillicSlip()});
    ASSERT_EQ(lines.size(), 44);
    EXPECT_EQ(lines.mid(0, 22), TextPageLines(Kind3Order()));
    EXPECT_EQ(lines.mid(22), TextPageLines(CyrillicSlip()));
}

} // namespace
