/*
 * Builds the records of the text bank formats by appending an order's fields, in the order the
 * format lays them out, to one RecordText. Field values come from ExportRow, while the fitting,
 * padding and date helpers give them their width or form. Except for the key=value format, a
 * field's position is the sum of the widths before it, so changing one width shifts everything
 * after it. The two formats with header records take the set's total and count, and their Try
 * functions run the field rules on each order before anything is written.
 */
#include "core/export/TextFormats.h"

#include "core/export/ExportFieldRules.h"
#include "core/export/ExportRow.h"
#include "core/export/RecordText.h"
#include "core/rules/Money.h"

namespace Export {

using enum OrderColumn;

namespace {

// Fields are appended with <<, which evaluates left to right, so that the first field that
// cannot be written is the one reported.
struct Record {
    // Room for 1024 characters holds the longest fixed-width record, 818, without growing; a
    // longer key=value record makes RecordText enlarge itself.
    RecordText text{1024};
};

Record& operator<<(Record& record, const QString& field)
{
    record.text += QStringView(field);
    return record;
}

// A field fitted to its width as it is appended (FitText).
struct Fit {
    // Only a reference to the text is kept, often to a temporary such as the result of
    // RecipientLine. That is valid until the end of the full << expression, so a Fit must not be
    // stored in a variable.
    Fit(const QString& text, int width) : text(text), width(width) {}
    const QString& text;
    int width;
};

Record& operator<<(Record& record, const Fit& field)
{
    AppendFitText(record.text, field.text, field.width);
    return record;
}

// A run of one filler character.
struct Filler {
    char16_t ch;
    int count;
};

Filler Blanks(int count)
{
    return {u' ', count};
}

Filler Zeros(int count)
{
    return {u'0', count};
}

Record& operator<<(Record& record, Filler filler)
{
    record.text.Fill(filler.ch, filler.count);
    return record;
}

} // namespace

// With an account of 18 characters the widths add up to 18 + 35 + 35 + 35 + 5 + 1 + 5 + 13 + 2 +
// 24 + 6 + 2 = 181. The credit model goes in twice: after the recipient's third line, where it
// shares the 35 characters, and zero-padded on its own.
QString ErsteHalcomRecord(const ExportRow& row)
{
    Record r;
    r << row.CanonicalAccount(rn_pr) << Fit(row.RecipientLine(1), 35)
      << Fit(row.RecipientLine(3) + QLatin1Char(' ') + row.ModelText(mod_2), 35)
      << Fit(row.Purpose(), 35) << ZeroPad(row.ModelText(mod_2), 5) << Blanks(1)
      << Fit(row.ColumnText(sif_pl), 5) << ZeroPad(row.AmountDigits(), 13) << Blanks(2)
      << Fit(row.ColumnText(poz_2), 24) << DateText(row.DateOrToday(datum), u"ddMMyy")
      << QStringLiteral("01");
    return r.text.Take();
}

// Differs from ErsteHalcomRecord by a field of 35 for the recipient's second line and a closing
// "010" instead of "01": 181 + 35 + 1 = 217.
QString HalcomNoviRecord(const ExportRow& row)
{
    Record r;
    r << row.CanonicalAccount(rn_pr) << Fit(row.RecipientLine(1), 35)
      << Fit(row.RecipientLine(2), 35)
      << Fit(row.RecipientLine(3) + QLatin1Char(' ') + row.ModelText(mod_2), 35)
      << Fit(row.Purpose(), 35) << ZeroPad(row.ModelText(mod_2), 5) << Blanks(1)
      << Fit(row.ColumnText(sif_pl), 5) << ZeroPad(row.AmountDigits(), 13) << Blanks(2)
      << Fit(row.ColumnText(poz_2), 24) << DateText(row.DateOrToday(datum), u"ddMMyy")
      << QStringLiteral("010");
    return r.text.Take();
}

// The date has eight characters in a field of nine, which the total of 217 counts on.
QString OfficeBankingTxtRecord(const ExportRow& row)
{
    Record r;
    r << row.CanonicalAccount(rn_pr) << Fit(row.RecipientLine(1), 35)
      << Fit(row.RecipientLine(2), 40) << Fit(row.RecipientLine(3), 40)
      << Fit(row.ColumnText(sif_pl), 3) << Fit(row.Purpose(), 35) << ZeroPad(row.AmountDigits(), 13)
      << Blanks(2) << Fit(row.ColumnText(poz_2), 20)
      << Fit(DateText(row.DateOrToday(datum), u"ddMMyyyy"), 9) << QStringLiteral("31");
    return r.text.Take();
}

// The amount is fitted to six characters here, not zero-padded to 13 as in the Halcom layouts. The
// leading fillers take 43 + 10 + 5 + 32 = 90 characters, so the payment code starts at offset 90.
QString SocieteGeneraleRecord(const ExportRow& row)
{
    Record r;
    r << Zeros(43) << Zeros(10) << Blanks(5) << Zeros(32) << Fit(row.ColumnText(sif_pl), 3)
      << Fit(row.Purpose(), 100) << Fit(row.ColumnText(valuta), 19) << Fit(row.AmountDigits(), 6)
      << DateText(row.DateOrToday(datum), u"dd/MM/yy") << QStringLiteral("00/00/00")
      << row.CanonicalAccount(rn_pl) << row.CanonicalAccount(rn_pr) << Blanks(24)
      << Fit(row.ColumnText(poz_2), 20) << Fit(row.PayerLine(1), 104) << Fit(row.PayerLine(2), 128)
      << Fit(row.RecipientLine(1), 104) << Fit(row.RecipientLine(2), 128) << Zeros(35)
      << QStringLiteral("20000");
    return r.text.Take();
}

// Names, places and purpose pass through Transliterate, while codes, models and references go in
// as read. The date is d_valute, where the fixed-width builders that call DateOrToday use datum.
// Each pair ends with a semicolon, including the last, which is why it is part of the "1;" and
// "0;" literals.
QString PostanskaRecord(const ExportRow& row)
{
    Record r;
    r << QStringLiteral("naziv_dug=") << Transliterate(row.PayerLine(1)) << QStringLiteral(",")
      << Transliterate(row.PayerLine(2)) << QStringLiteral(";mesto_dug=")
      << Transliterate(row.PayerLine(3)) << QStringLiteral(";svrha=")
      << Transliterate(row.Purpose()) << QStringLiteral(";svrha1=;naziv_pot=")
      << Transliterate(row.RecipientLine(1)) << QStringLiteral(",")
      << Transliterate(row.RecipientLine(2)) << QStringLiteral(";mesto_pot=")
      << Transliterate(row.RecipientLine(3)) << QStringLiteral(";ziro_dug=")
      << row.DisplayAccount(rn_pl) << QStringLiteral(";ziro_pot=") << row.DisplayAccount(rn_pr)
      << QStringLiteral(";iznos=") << row.ExportAmount() << QStringLiteral(";sifosnpl=")
      << row.ColumnText(sif_pl) << QStringLiteral(";model_dug=") << row.ModelText(mod_1)
      << QStringLiteral(";poziv_dug=") << row.ColumnText(poz_1) << QStringLiteral(";model_pot=")
      << row.ModelText(mod_2) << QStringLiteral(";poziv_pot=") << row.ColumnText(poz_2)
      << QStringLiteral(";datval=") << DateText(row.DateOrToday(d_valute), u"dd.MM.yyyy")
      << QStringLiteral(";hitan=")
      << (row.IsUrgent() ? QStringLiteral("1;") : QStringLiteral("0;"));
    return r.text.Take();
}

// Account, payer and currency come from the first order alone and stand for the whole file. The
// count has four characters, enough for 9999 orders.
QStringList FxHeaderRecords(const ExportRow& first, Cents total, int count)
{
    Record r;
    r << first.CanonicalAccount(rn_pl) << Fit(first.PayerLine(1), 35) << Blanks(35)
      << Fit(QString::number(total.Count()), 10) << Fit(QString::number(count), 4)
      << Fit(first.ColumnText(valuta), 3) << Blanks(56) << QStringLiteral("39");
    return {r.text.Take()};
}

QString FxOrderRecord(const ExportRow& row)
{
    Record r;
    r << row.CanonicalAccount(rn_pr) << Fit(row.RecipientLine(1), 35)
      << Fit(row.RecipientLine(3), 39) << Fit(row.ColumnText(sif_pl), 3) << Fit(row.Purpose(), 38)
      << Fit(row.AmountDigits(), 8) << Fit(row.ColumnText(poz_2), 20)
      << Fit(DateText(row.DateOrToday(datum), u"ddMMyyyy"), 9) << QStringLiteral("31");
    return r.text.Take();
}

// Both records are 180 characters, like the order records, and the last character tells the three
// kinds apart: 0 for the opening, 9 for the totals and 1 for an order.
QStringList HalcomMultiHeaderRecords(const ExportRow& first, Cents total, int count)
{
    Record opening;
    opening << first.CanonicalAccount(rn_pl) << Fit(first.PayerLine(1), 35)
            << Fit(first.PayerLine(3), 10) << DateText(first.ValueDate(), u"ddMMyy") << Blanks(98)
            << QStringLiteral("MULTI E-BANK") << QStringLiteral("0");
    QString openingRecord = opening.text.Take();
    Record totals;
    totals << first.CanonicalAccount(rn_pl) << Fit(first.PayerLine(1), 35)
           << Fit(first.PayerLine(3), 10) << ZeroPad(QString::number(total.Count()), 15)
           << ZeroPad(QString::number(count), 5) << Blanks(96) << QStringLiteral("9");
    return {openingRecord, totals.text.Take()};
}

// Non-digits are dropped before the last three digits are taken: "1289" gives "289", and "89"
// gives "089".
QString HalcomMultiPaymentCode(const ExportRow& row)
{
    return ZeroPad(DigitsOf(row.ColumnText(sif_pl)).right(3), 3);
}

QString HalcomMultiOrderRecord(const ExportRow& row)
{
    Record r;
    r << row.CanonicalAccount(rn_pr)
      << Fit(row.RecipientLine(1) + QStringLiteral(", ") + row.RecipientLine(2), 35)
      << Fit(row.RecipientLine(3), 10) << QStringLiteral("0")
      << NumberOrBlank(row.ModelText(mod_1), 2) << Fit(row.ColumnText(poz_1), 22)
      << Fit(row.Purpose(), 36) << QStringLiteral("00000") << Blanks(1)
      << HalcomMultiPaymentCode(row) << Blanks(2) << ZeroPad(row.AmountDigits(), 13)
      << NumberOrBlank(row.ModelText(mod_2), 2) << Fit(row.ColumnText(poz_2), 22)
      << DateText(row.ValueDate(), u"ddMMyy") << QStringLiteral("0") << QStringLiteral("1");
    return r.text.Take();
}

// The results are discarded; the calls matter for the errors they raise. Building the order record
// covers its own fields, and the other three lines cover payer, total and count, which appear only
// in the header.
void TryFxFields(const ExportRow& row, Cents total, int count)
{
    FxOrderRecord(row);
    FitText(row.PayerLine(1), 35);
    FitText(QString::number(total.Count()), 10);
    FitText(QString::number(count), 4);
}

// These widths repeat those of HalcomMultiHeaderRecords and HalcomMultiOrderRecord. A width
// changed there must change here too, or a text could pass this trial and fail once writing has
// begun. The sequence of calls decides which fault is reported first.
void TryHalcomMultiFields(const ExportRow& row, Cents total, int count)
{
    FitText(row.PayerLine(1), 35);
    FitText(row.PayerLine(3), 10);
    FitText(row.RecipientLine(1) + QStringLiteral(", ") + row.RecipientLine(2), 35);
    FitText(row.RecipientLine(3), 10);
    FitText(row.ColumnText(poz_1), 22);
    FitText(row.ColumnText(poz_2), 22);
    FitText(row.Purpose(), 36);
    ZeroPad(row.AmountDigits(), 13);
    ZeroPad(QString::number(total.Count()), 15);
    ZeroPad(QString::number(count), 5);
}

} // namespace Export
