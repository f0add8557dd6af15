/*
 * Checks orders one by one before they are written and turns the first fault into an
 * ExportValidationError labelled with the order. ExportCheck carries state from order to order:
 * the running total and count, and the first currency and payer account for formats that allow
 * only one per file. Its Check must therefore be called once per order, in ascending index from 0.
 * The record built as a trial is returned, so a caller can write it directly, while
 * ValidateForExport drops it and only checks.
 */
#include "core/export/ExportValidation.h"

#include "core/export/BankFormats.h"
#include "core/export/ExportFieldRules.h"
#include "core/export/ExportRow.h"
#include "core/export/ExportValidationError.h"
#include "core/export/OrderRowSet.h"
#include "core/rules/AccountRules.h"
#include "core/rules/Money.h"
#include "core/rules/TextRules.h"

namespace Export {

using enum OrderColumn;

namespace {

QString NotFilled(const char* subject)
{
    return QString::fromUtf8(subject) + QStringLiteral(" nije popunjen.");
}

[[noreturn]] void Fail(const QString& message)
{
    throw ZornikError(message);
}

// Only ASCII capitals pass: "RSD" does, "rsd" and "DIN." do not.
bool IsCurrencyCode(const QString& currency)
{
    if (currency.size() != 3)
        return false;
    for (const QChar ch : currency)
        if (ch < QLatin1Char('A') || ch > QLatin1Char('Z'))
            return false;
    return true;
}

void CheckTexts(const ExportRow& row)
{
    if (row.PayerLine(1).isEmpty())
        Fail(NotFilled("Naziv platioca"));
    if (row.RecipientLine(1).isEmpty())
        Fail(NotFilled("Naziv primaoca"));
    // Purpose() is empty exactly when this is, without making it.
    if (TextRules::TrimmedControls(row.ColumnText(opis)).isEmpty())
        Fail(NotFilled("Svrha plaćanja"));
}

QString CheckedAccount(const ExportRow& row, OrderColumn column, const char* subject)
{
    const AccountResult& result = row.NormalizedAccount(column);
    if (!result.ok)
        Fail(QString::fromUtf8(subject) + result.message);
    return result.account;
}

void CheckPaymentCode(const ExportRow& row)
{
    // The code is taken untrimmed, so "289" passes while "289 " fails on its length and " 89" on
    // its blank.
    const QString code = row.ColumnText(sif_pl);
    if (code.size() != 3)
        Fail(QString::fromUtf8("Šifra plaćanja mora imati 3 do 3 cifara."));
    if (!TextRules::IsAsciiDigits(code))
        Fail(QString::fromUtf8("Šifra plaćanja mora sadržati samo cifre."));
}

void CheckModels(const ExportRow& row)
{
    // The recipient's pair is looked at only when the payer's gave no message, so one fault is
    // reported at a time.
    QString message = ExportModelReferenceMessage(row.ColumnText(mod_1), row.ColumnText(poz_1),
                                                  ReferenceSide::Payer);
    if (message.isEmpty())
        message = ExportModelReferenceMessage(row.ColumnText(mod_2), row.ColumnText(poz_2),
                                              ReferenceSide::Recipient);
    if (!message.isEmpty())
        Fail(message);
}

// The record of the formats of one record per order; the others only try their fields. A number
// that is no format has no record to try.
QString TrialBuild(const ExportRow& row, const BankFormatInfo* format, Cents total, int count)
{
    if (!format)
        return QString();
    // Formats with this trial get the total and count so far. With three orders of 100.00 the
    // calls see 10000, 20000 and 30000 hundredths, the last being the sum of the whole file.
    if (format->headerFieldsTrial) {
        format->headerFieldsTrial(row, total, count);
        return QString();
    }
    return format->orderRecord(row, count);
}

bool IsThreeLineColumn(const QString& name)
{
    for (const char* column : {"platilac", "primalac", "opis"})
        if (name.compare(QLatin1String(column), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

void ScanTexts(const OrderRowSet& rows, int index, const BankFormatInfo* format,
               const std::vector<bool>& threeLineColumns)
{
    for (int c = 0; c < rows.Columns().size(); ++c) {
        const QVariant& value = rows.Value(index, c);
        // Only text values are scanned; numbers and NULLs cannot hold a control character or a
        // separator.
        if (value.typeId() != QMetaType::QString)
            continue;
        const QString& name = rows.Columns().at(c);
        const bool breaksAllowed = threeLineColumns[static_cast<std::size_t>(c)];
        const QString text = value.toString();
        for (const QChar ch : text) {
            const bool lineBreak = ch == QLatin1Char('\r') || ch == QLatin1Char('\n');
            // A tab is refused in every text column, while CR and LF pass in platilac, primalac
            // and opis, whose lines they divide.
            if (ch.unicode() < 32 && !(lineBreak && breaksAllowed))
                Fail(QStringLiteral("Polje ") + name +
                     QString::fromUtf8(" sadrži nedozvoljen kontrolni znak."));
        }
        // A fieldSeparator of zero means the format has none. Otherwise the character is refused
        // in every text column of the row, including those the format does not write.
        if (format && format->fieldSeparator && text.contains(QChar(format->fieldSeparator)))
            Fail(QStringLiteral("Polje ") + name + QString::fromUtf8(" sadrži znak ") +
                 QChar(format->fieldSeparator) +
                 QString::fromUtf8(" koji razdvaja podatke u ovom formatu."));
    }
}

QString RowLabel(const OrderRowSet& rows, int index)
{
    const int idColumn = rows.ColumnIndex(id);
    if (idColumn >= 0 && !rows.Value(index, idColumn).isNull())
        return QStringLiteral("Nalog ") + rows.Value(index, idColumn).toString();
    // Rows without an id are named by position counted from 1, so index 0 gives "Red 1".
    return QStringLiteral("Red ") + QString::number(index + 1);
}

} // namespace

ExportCheck::ExportCheck(const OrderRowSet& rows, int format, QDate today)
    : rows_(rows), format_(FindBankFormat(format)), today_(today)
{
    // The flags run parallel to rows.Columns(), so ScanTexts can look one up by column index
    // without comparing names again for each order.
    for (const QString& name : rows.Columns())
        threeLineColumns_.push_back(IsThreeLineColumn(name));
}

QString ExportCheck::CheckOrder(int index)
{
    const ExportRow row(rows_, index, today_);
    CheckTexts(row);
    const QString payerAccount = CheckedAccount(row, rn_pl, "Račun platioca: ");
    CheckedAccount(row, rn_pr, "Račun primaoca: ");

    const QString currency = TextRules::TrimControls(row.ColumnText(valuta));
    if (!IsCurrencyCode(currency))
        Fail(QStringLiteral("Valuta mora imati tri velika slova (npr. RSD)."));
    // A number that is no format is treated as RSD only here; ExportOrders refuses the number
    // itself after the check.
    if (!(format_ && format_->foreignCurrency) && currency != QLatin1String("RSD"))
        Fail(QStringLiteral(
            "Ovaj format ne prenosi izabranu valutu. Dozvoljeni su samo RSD nalozi."));
    if (format_ && format_->oneCurrencyPerFile) {
        // An empty firstCurrency_ means no order has been seen yet. The currency has passed the
        // three-letter check by now, so it cannot be empty itself.
        if (firstCurrency_.isEmpty())
            firstCurrency_ = currency;
        else if (currency != firstCurrency_)
            Fail(format_->caption.toString() +
                 QStringLiteral(" fajl ima jednu valutu u zaglavlju. Izvezite svaku valutu "
                                "zasebno."));
    }
    if (format_ && format_->onePayerAccountPerFile) {
        if (firstPayerAccount_.isEmpty())
            firstPayerAccount_ = payerAccount;
        else if (payerAccount != firstPayerAccount_)
            Fail(QString::fromUtf8("Ovaj format ima jedan račun platioca u zaglavlju. "
                                   "Izvezite svaki račun zasebno."));
    }

    CheckPaymentCode(row);
    CheckModels(row);

    const Cents para = row.Para();
    if (para.Count() <= 0)
        Fail(QString::fromUtf8("Iznos za bankarski izvoz mora biti veći od nule."));
    // The total and count must include this order before TrialBuild runs: the count is the
    // record's number, and WriteFormat gives the order at index i the same number, i + 1.
    AddCents(total_, para);
    ++count_;

    // The dates are read only for the exception a bad one raises, so a faulty date is refused even
    // when the format's record does not use it.
    row.DateOrToday(datum);
    row.DateOrToday(d_valute);
    QString record = TrialBuild(row, format_, total_, count_);
    // The scan comes last, so a field that fails its own rule is reported with that rule's message
    // first.
    ScanTexts(rows_, index, format_, threeLineColumns_);
    return record;
}

QString ExportCheck::Check(int index)
{
    // Both handlers end in the same exception type, which RunExport shows as a warning; a fault in
    // building the record is thus also reported against its order.
    try {
        return CheckOrder(index);
    } catch (const ZornikError& error) {
        throw ExportValidationError(RowLabel(rows_, index) + QStringLiteral(": ") +
                                    error.message());
    } catch (const std::exception& error) {
        throw ExportValidationError(RowLabel(rows_, index) + QStringLiteral(": ") +
                                    QString::fromLocal8Bit(error.what()));
    }
}

void ValidateForExport(const OrderRowSet& rows, int format, QDate today)
{
    if (rows.RowCount() == 0)
        throw ExportValidationError(QStringLiteral("Nema naloga za izvoz."));
    // One ExportCheck serves all rows, because a new one for each would forget the first currency,
    // the first payer account and the total. The first fault ends the loop.
    ExportCheck check(rows, format, today);
    for (int i = 0; i < rows.RowCount(); ++i)
        check.Check(i);
}

} // namespace Export
