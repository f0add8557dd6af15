/*
 * Builds the bytes sent to a matrix printer for one order, and a plain text page as an
 * alternative. MatrixStreamOf turns the order into a MatrixSlip and picks one of two layouts; the
 * layout pads each field to its column, and Stream puts the printer setup before the lines and a
 * form feed after them. The test slip runs through the same layouts, so it shows the positions
 * real slips use. TextPageLines goes from the order straight to lines of characters, without
 * printer codes.
 */
#include "core/print/MatrixStreams.h"

#include "core/domain/OrderKindStatus.h"
#include "core/orders/ThreeLineText.h"
#include "core/rules/Money.h"

#include <QHash>

namespace {

// The two alphabets share byte values: Š and Т are both 0xE6. A stream therefore prints properly
// only the letters of the script whose table StreamHeader selected.
const QHash<char16_t, char>& PrinterByteTable()
{
    // Code page 852 for the Latin letters, code page 855 for the Cyrillic ones.
    static const QHash<char16_t, char> table = {
        {u'Š', '\xE6'}, {u'š', '\xE7'}, {u'Č', '\xAC'}, {u'č', '\x9F'}, {u'Ć', '\x8F'},
        {u'ć', '\x86'}, {u'Ž', '\xA6'}, {u'ž', '\xA7'}, {u'Đ', '\xD1'}, {u'đ', '\xD0'},
        {u'А', '\xA1'}, {u'Б', '\xA3'}, {u'В', '\xEC'}, {u'Г', '\xAD'}, {u'Д', '\xA7'},
        {u'Ђ', '\x81'}, {u'Е', '\xA9'}, {u'Ж', '\xEA'}, {u'З', '\xF4'}, {u'И', '\xB8'},
        {u'Ј', '\x8F'}, {u'К', '\xC7'}, {u'Л', '\xD1'}, {u'Љ', '\x91'}, {u'М', '\xD3'},
        {u'Н', '\xD5'}, {u'Њ', '\x93'}, {u'О', '\xD7'}, {u'П', '\xDD'}, {u'Р', '\xE2'},
        {u'С', '\xE4'}, {u'Т', '\xE6'}, {u'Ћ', '\x95'}, {u'У', '\xE8'}, {u'Ф', '\xAB'},
        {u'Х', '\xB6'}, {u'Ц', '\xA5'}, {u'Ч', '\xFC'}, {u'Џ', '\x9B'}, {u'Ш', '\xF6'},
        {u'а', '\xA0'}, {u'б', '\xA2'}, {u'в', '\xEB'}, {u'г', '\xAC'}, {u'д', '\xA6'},
        {u'ђ', '\x80'}, {u'е', '\xA8'}, {u'ж', '\xE9'}, {u'з', '\xF3'}, {u'и', '\xB7'},
        {u'ј', '\x8E'}, {u'к', '\xC6'}, {u'л', '\xD0'}, {u'љ', '\x90'}, {u'м', '\xD2'},
        {u'н', '\xD4'}, {u'њ', '\x92'}, {u'о', '\xD6'}, {u'п', '\xD8'}, {u'р', '\xE1'},
        {u'с', '\xE3'}, {u'т', '\xE5'}, {u'ћ', '\x94'}, {u'у', '\xE7'}, {u'ф', '\xAA'},
        {u'х', '\xB5'}, {u'ц', '\xA4'}, {u'ч', '\xFB'}, {u'џ', '\x9A'}, {u'ш', '\xF5'},
    };
    return table;
}

// Texts sent as stored: their UTF-8 bytes.
QByteArray Raw(const QString& text)
{
    return text.toUtf8();
}

// x followed by blanks up to n bytes; never cut.
QByteArray Pad(QByteArray x, int n)
{
    // Widths are counted in bytes, so letters must go through ToPrinterBytes first, where each
    // letter of the table takes one byte. Text longer than n pushes the rest of its line to the
    // right.
    if (x.size() < n)
        x.append(QByteArray(n - x.size(), ' '));
    return x;
}

// x preceded by blanks up to n bytes; never cut.
QByteArray Right(const QByteArray& x, int n)
{
    return x.size() < n ? QByteArray(n - x.size(), ' ') + x : x;
}

QByteArray Blanks(int n)
{
    return QByteArray(n, ' ');
}

QByteArray AmountField(const MatrixSlip& slip)
{
    // An empty amount also drops the "= " sign. With it, a 13-character amount takes exactly the
    // 15 bytes reserved in SlipStream.
    return slip.iznos.isEmpty() ? QByteArray() : "= " + Raw(slip.iznos);
}

// The two-digit year makes the date 9 bytes long, the width both layouts reserve for it.
QByteArray SlipDate(const std::optional<QDateTime>& date)
{
    return date ? Raw(date->date().toString(QStringLiteral("dd.MM.yy."))) : QByteArray();
}

// Both results are one byte long, so the date keeps its column when the place is empty.
QByteArray Separator(const MatrixSlip& slip)
{
    return slip.mesto.isEmpty() ? QByteArray(" ") : QByteArray(",");
}

// The reset comes first, as it would undo any setting sent before it. Lengths are given explicitly
// because several commands contain zero bytes, at which a plain C string would end. The two
// scripts differ only in the seventh byte of the table command.
QByteArray StreamHeader(MatrixScript script)
{
    QByteArray header("\x1B\x40", 2);
    header += script == MatrixScript::Latin ? QByteArray("\x1B\x28\x74\x03\x00\x31\x0A\x00", 8)
                                            : QByteArray("\x1B\x28\x74\x03\x00\x31\x06\x00", 8);
    // Select the table just assigned; the printer's power-on table is not guaranteed to be 1.
    header += QByteArray("\x1B\x74\x01", 3);
    // Sets the form length to 4 inches, which is what makes the form feed at the end of Stream
    // stop at the top of the next slip.
    header += QByteArray("\x1B\x43\x00\x04", 4);
    header += QByteArray("\x1B\x6C\x01", 3);
    header += QByteArray("\x1B\x78\x31", 3);
    return header;
}

// Every line begins with its line feed, so line 1 lands one line below the top of the form; the
// form feed ends the 4-inch form.
QByteArray Stream(MatrixScript script, const QList<QByteArray>& lines)
{
    QByteArray stream = StreamHeader(script);
    // An empty entry still sends its line feed, so a field's place in the list is its line on the
    // form. Adding or removing an entry moves everything below it.
    for (const QByteArray& line : lines)
        stream += '\n' + line;
    stream += '\f';
    return stream;
}

// Kind 3 writes a model of "0" as nothing.
QString Kind3Model(const QString& model)
{
    // NULL already arrives as an empty text, so both cases leave the model blank.
    return model == QLatin1String("0") ? QString() : model;
}

// "%-38s" on the text page: filled to 38 characters, then cut to 39.
QString TextField(const QString& text)
{
    // Counts characters, not bytes, since the text page is not turned into printer bytes.
    return text.leftJustified(38).left(39);
}

QString RightField(const QString& text, int width)
{
    // A text longer than width is kept whole and makes the line longer.
    return text.rightJustified(width);
}

QString PageDate(const std::optional<QDateTime>& date)
{
    return date ? date->date().toString(QStringLiteral("dd.MM.yyyy.")) : QString();
}

// The layouts take the date fields as texts, so the test slip can fill them with Xs.
QByteArray SlipStream(const MatrixSlip& s, MatrixScript script, const QByteArray& datum,
                      const QByteArray& dValute)
{
    const QByteArray amount = AmountField(s);
    // Normally the code starts after 42 bytes, the currency after 49, and the amount ends at 75
    // (41+1+6+1+10+1+15). A code of "0" is left out, and then the currency starts after 47 bytes
    // and the amount, not right-aligned, after 55. A NULL code is an empty text, not "0", so it
    // takes the first form with a blank field.
    const QByteArray line2 =
        s.sif_pl != QLatin1String("0")
            ? Pad(ToPrinterBytes(s.platilac2), 41) + ' ' + Pad(Raw(s.sif_pl), 6) + ' ' +
                  Pad(Raw(s.valuta), 10) + ' ' + Right(amount, 15)
            : Pad(ToPrinterBytes(s.platilac2), 43) + Blanks(4) + Pad(Raw(s.valuta), 8) + amount;
    const QByteArray purpose3 = Pad(ToPrinterBytes(s.opis3), 43);
    // With a model, the reference starts after 53 bytes (43+10); with model "0", which is not
    // printed, it starts after 50.
    const QByteArray line8 = s.mod_1 == QLatin1String("0")
                                 ? purpose3 + Blanks(7) + Raw(s.poz_1)
                                 : purpose3 + Pad(Raw(s.mod_1), 10) + Raw(s.poz_1);
    // This line has no text on the left, so blanks stand in for it. The reference starts after 53
    // bytes with a model and after 51 without one.
    const QByteArray line14 = s.mod_2 == QLatin1String("0")
                                  ? Blanks(51) + Raw(s.poz_2)
                                  : Blanks(43) + Pad(Raw(s.mod_2), 10) + Raw(s.poz_2);
    // Each part has a fixed width even when empty, so the urgent mark lands after 66 bytes:
    // 16+10+1+9+6+9+15. A missing date is filled with blanks and does not move it.
    const QByteArray line17 = Blanks(16) + Right(ToPrinterBytes(s.mesto), 10) + Separator(s) +
                              Pad(datum, 9) + Blanks(6) + Right(dValute, 9) + Blanks(15) +
                              (s.hitno ? QByteArray("X") : QByteArray());
    // The numbered names above match the positions in this list of 17 lines; the empty entries are
    // the form's gaps and must stay.
    return Stream(script, {
                              ToPrinterBytes(s.platilac1),
                              line2,
                              ToPrinterBytes(s.platilac3),
                              {},
                              Blanks(50) + Raw(s.rn_pl),
                              ToPrinterBytes(s.opis1),
                              ToPrinterBytes(s.opis2),
                              line8,
                              {},
                              {},
                              Pad(ToPrinterBytes(s.primalac1), 50) + Raw(s.rn_pr),
                              ToPrinterBytes(s.primalac2),
                              ToPrinterBytes(s.primalac3),
                              line14,
                              {},
                              {},
                              line17,
                          });
}

// The layout for collection orders, 19 lines long. It writes neither the currency nor the urgent
// mark. The right-hand fields are aligned by their ends: both accounts end at byte 70, the one on
// the first line by its width and the recipient's by 40+1+29.
QByteArray SlipStreamKind3(const MatrixSlip& s, MatrixScript script, const QByteArray& datum,
                           const QByteArray& dValute)
{
    const QByteArray comma(", ");
    return Stream(script,
                  {
                      Right(Raw(s.rn_pl), 70),
                      {},
                      ToPrinterBytes(s.platilac1),
                      Pad(ToPrinterBytes(s.platilac2) + comma + ToPrinterBytes(s.platilac3), 40) +
                          ' ' + Pad(Raw(Kind3Model(s.mod_1)), 8) + ' ' + Right(Raw(s.poz_1), 18),
                      {},
                      {},
                      Right(AmountField(s), 52) + ' ' + Right(Raw(s.sif_pl), 20),
                      ToPrinterBytes(s.opis1),
                      ToPrinterBytes(s.opis2),
                      Pad(ToPrinterBytes(s.opis3), 40) + ' ' + Right(Raw(s.rn_pr), 29),
                      {},
                      {},
                      Pad(ToPrinterBytes(s.primalac1), 40) + ' ' +
                          Pad(Raw(Kind3Model(s.mod_2)), 8) + ' ' + Right(Raw(s.poz_2), 18),
                      ToPrinterBytes(s.primalac2) + comma + ToPrinterBytes(s.primalac3),
                      {},
                      Right(dValute, 72),
                      {},
                      {},
                      Right(ToPrinterBytes(s.mesto), 60) + Separator(s) + Pad(datum, 9),
                  });
}

// Every field of a slip filled with Xs to the width the form gives it.
MatrixSlip TestSlip()
{
    // No field here is "0" or empty, so the layouts take their branches with a code, models and an
    // amount, and the place is followed by a comma. The dates stay unset because the caller passes
    // them as text.
    const auto x = [](int n) { return QString(n, u'X'); };
    MatrixSlip slip;
    slip.platilac1 = slip.platilac2 = slip.platilac3 = x(41);
    slip.opis1 = slip.opis2 = slip.opis3 = x(43);
    slip.primalac1 = slip.primalac2 = slip.primalac3 = x(43);
    slip.sif_pl = x(3);
    slip.valuta = x(3);
    slip.iznos = x(13);
    slip.rn_pl = slip.rn_pr = x(20);
    slip.mod_1 = slip.mod_2 = x(2);
    slip.poz_1 = slip.poz_2 = x(22);
    slip.mesto = x(10);
    slip.hitno = true;
    return slip;
}

} // namespace

// Replaces the letters of the table with single bytes and sends everything else as UTF-8. For
// "Žika" the first letter gives 0xA6, and the rest, "ika", is copied after the loop.
QByteArray ToPrinterBytes(const QString& text)
{
    const QHash<char16_t, char>& table = PrinterByteTable();
    QByteArray bytes;
    bytes.reserve(text.size());
    qsizetype plainStart = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto found = table.constFind(text[i].unicode());
        if (found == table.constEnd())
            continue;
        // Text outside the table is converted as a whole run, not unit by unit, so a character
        // stored as a surrogate pair is not split before the UTF-8 conversion.
        bytes += QStringView(text).mid(plainStart, i - plainStart).toUtf8();
        bytes += found.value();
        plainStart = i + 1;
    }
    bytes += QStringView(text).mid(plainStart).toUtf8();
    return bytes;
}

QByteArray MatrixSlipStream(const MatrixSlip& s, MatrixScript script)
{
    return SlipStream(s, script, SlipDate(s.datum), SlipDate(s.d_valute));
}

QByteArray MatrixSlipStreamKind3(const MatrixSlip& s, MatrixScript script)
{
    return SlipStreamKind3(s, script, SlipDate(s.datum), SlipDate(s.d_valute));
}

QByteArray MatrixTestSlipStream(bool kind3, MatrixScript script)
{
    const MatrixSlip slip = TestSlip();
    // Nine characters, the same length as a real date from SlipDate.
    const QByteArray date("XX.XX.XX.");
    return kind3 ? SlipStreamKind3(slip, script, date, date) : SlipStream(slip, script, date, date);
}

// Only collection orders get the kind 3 layout; any other stored kind gets the general one. The
// printer number is carried in the slip but does not affect the bytes. An amount out of range
// throws from FromOrder before any bytes are built.
QByteArray MatrixStreamOf(const OrderRow& order, int printer, MatrixScript script)
{
    const MatrixSlip slip = MatrixSlip::FromOrder(order, printer);
    return order.id_vrste == StoredValue(OrderKind::Collection)
               ? MatrixSlipStreamKind3(slip, script)
               : MatrixSlipStream(slip, script);
}

// Gives 22 lines for every order, whatever is empty: a missing urgent mark, for example, still
// leaves its line. Unlike on the slip, a zero amount is written out, and so is a payment code of
// 0.
QStringList TextPageLines(const OrderRow& order)
{
    const ThreeLineText::Lines payer = ThreeLineText::Split(order.platilac);
    const ThreeLineText::Lines purpose = ThreeLineText::Split(order.opis);
    const ThreeLineText::Lines recipient = ThreeLineText::Split(order.primalac);
    const QString model1 = Kind3Model(StoredNumberText(order.mod_1));
    const QString model2 = Kind3Model(StoredNumberText(order.mod_2));
    const QString datum = PageDate(order.datum);
    // Without a place the comma is dropped too. The result is right-aligned to 78, so the date
    // ends in the same column either way.
    const QString placeAndDate =
        order.mesto.isEmpty() ? datum : order.mesto + QStringLiteral(", ") + datum;
    const QString comma = QStringLiteral(", ");
    return {
        order.hitno ? RightField(QStringLiteral("X"), 40) : QString(),
        QString(),
        RightField(order.rn_pl, 74),
        QString(),
        TextField(payer[0]),
        TextField(payer[1] + comma + payer[2]) + RightField(model1, 9) +
            RightField(order.poz_1, 30),
        QString(),
        QString(),
        RightField(FormatAmount(StoredRoundedAmount(order.iznos)), 62) +
            RightField(StoredNumberText(order.sif_pl), 17),
        TextField(purpose[0]),
        TextField(purpose[1]),
        TextField(purpose[2]) + RightField(order.rn_pr, 36),
        QString(),
        QString(),
        TextField(recipient[0]) + RightField(model2, 9) + RightField(order.poz_2, 30),
        TextField(recipient[1] + comma + recipient[2]),
        QString(),
        RightField(PageDate(order.d_valute), 78),
        QString(),
        RightField(placeAndDate, 78),
        QString(),
        QString(),
    };
}

QStringList TextPageLines(const QList<OrderRow>& orders)
{
    QStringList lines;
    for (const OrderRow& order : orders)
        lines += TextPageLines(order);
    return lines;
}
