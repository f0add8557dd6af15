/*
 * Checks account numbers and payment references with remainders mod 97, both computed by Mod97.
 * NormalizeAccount splits the text into bank, partija and control, pads the partija and compares
 * the control digits; FormatAccount adds the dashes to its result. ExportModelReferenceMessage
 * runs its checks in a fixed order and returns at the first fault, reaching IsValidModel97 only
 * for model 97. Faults come back as Serbian messages, not as exceptions.
 */
#include "core/rules/AccountRules.h"

#include "core/rules/TextRules.h"

namespace {
using TextRules::IsAsciiDigits;
using TextRules::TrimControls;
using TextRules::TrimmedControls;

const char* const kFormMessage =
    "Račun mora imati oblik 3 cifre banke, 1 do 13 cifara partije i 2 kontrolne cifre.";
const char* const kControlMessage =
    "Kontrolni broj tekućeg računa nije ispravan. Proverite ceo broj računa.";

// The digits reduced mod 97 from the left (any length). The remainder grows undivided while it
// has room: an account is checked twice for every order of an export.
int Mod97(QStringView digits)
{
    // The text must hold only "0" to "9", which both callers check first. r stays below 10^17
    // between steps, so r * 10 + 9 is below 10^18 and fits 64 bits.
    quint64 r = 0;
    for (const QChar ch : digits) {
        r = r * 10 + (ch.unicode() - '0');
        if (r >= 100'000'000'000'000'000ULL)
            r %= 97;
    }
    return static_cast<int>(r % 97);
}

AccountResult Failure(const char* message)
{
    return AccountResult{false, QString(), QString::fromUtf8(message)};
}

QString SideWord(ReferenceSide side)
{
    return side == ReferenceSide::Payer ? QStringLiteral("platioca") : QStringLiteral("primaoca");
}

QString DigitCountMessage(const QString& subject, int from, int to)
{
    return QStringLiteral("%1 mora imati %2 do %3 cifara.").arg(subject).arg(from).arg(to);
}

} // namespace

AccountResult NormalizeAccount(const QString& input)
{
    // Views into the text: an account is read for every order of an export.
    const QStringView text = TrimmedControls(input);
    QStringView bank;
    QStringView partija;
    QStringView control;
    const qsizetype firstDash = text.indexOf(u'-');
    if (firstDash < 0) {
        // Without dashes the parts are cut by position: 3 + 1 + 2 digits is the shortest account,
        // 3 + 13 + 2 the longest. "1601234595" gives bank 160, partija 12345 and control 95.
        if (text.size() < 6 || text.size() > 18)
            return Failure(kFormMessage);
        bank = text.left(3);
        control = text.right(2);
        partija = text.mid(3, text.size() - 5);
    } else {
        const qsizetype secondDash = text.indexOf(u'-', firstDash + 1);
        // Exactly two dashes are accepted; one or three fail here.
        if (secondDash < 0 || text.indexOf(u'-', secondDash + 1) >= 0)
            return Failure(kFormMessage);
        bank = TrimmedControls(text.left(firstDash));
        partija = TrimmedControls(text.mid(firstDash + 1, secondDash - firstDash - 1));
        control = TrimmedControls(text.mid(secondDash + 1));
    }
    if (bank.size() != 3 || partija.isEmpty() || partija.size() > 13 || control.size() != 2 ||
        !IsAsciiDigits(bank) || !IsAsciiDigits(partija) || !IsAsciiDigits(control))
        return Failure(kFormMessage);

    QString account;
    account.reserve(18);
    account += bank;
    // Zeros go in front of the partija before the control is computed, so short and full spellings
    // give the same 18 digits: 12345 gets eight zeros.
    account += QString(13 - partija.size(), u'0');
    account += partija;
    // For 160 and 12345 the 16 digits leave 1 mod 97, 1 * 100 % 97 is 3, and 98 - 3 gives control
    // 95. The result lies between 2 and 98, so it is compared as a number: "02" matches 2.
    const int expected = 98 - (Mod97(account) * 100) % 97;
    if (control.toInt() != expected)
        return Failure(kControlMessage);
    account += control;
    return AccountResult{true, account, QString()};
}

AccountResult FormatAccount(const QString& input)
{
    AccountResult result = NormalizeAccount(input);
    // A failed result is passed on as it is; formatting its empty account would turn it into "--".
    if (result.ok)
        result.account = DisplayAccountForm(result.account);
    return result;
}

// Cuts by position and checks nothing, so the caller must pass all 18 digits.
QString DisplayAccountForm(const QString& canonical)
{
    const QStringView digits(canonical);
    QString display;
    display.reserve(digits.size() + 2);
    display += digits.left(3);
    display += u'-';
    display += digits.mid(3, 13);
    display += u'-';
    display += digits.mid(16);
    return display;
}

QString RemoveReferenceSeparators(const QString& reference)
{
    QString digits = reference;
    digits.remove(QLatin1Char('-'));
    digits.remove(QLatin1Char(' '));
    return digits;
}

bool IsValidModel97(const QString& digits)
{
    if (digits.size() < 3 || !IsAsciiDigits(digits))
        return false;
    // The control digits stand first in a reference and are moved behind the rest: "951" becomes
    // 195, which is 2 * 97 + 1, so it is valid.
    return Mod97(QString(digits.mid(2) + digits.left(2))) == 1;
}

QString ExportModelReferenceMessage(const QString& modelText, const QString& reference,
                                    ReferenceSide side)
{
    // The subjects only for a message: the check runs for every order of an export.
    const auto modelSubject = [side] { return QStringLiteral("Model ") + SideWord(side); };
    const auto referenceSubject = [side] {
        return QStringLiteral("Poziv na broj ") + SideWord(side);
    };
    QString model = TrimControls(modelText);
    if (model.isEmpty())
        model = QStringLiteral("0");
    if (model.size() > 2)
        return DigitCountMessage(modelSubject(), 1, 2);
    if (!IsAsciiDigits(model))
        return modelSubject() + QString::fromUtf8(" mora sadržati samo cifre.");
    const int modelNumber = model.toInt();
    // Model 0, "00" or an empty model ends the check here, whatever the reference holds.
    if (modelNumber == 0)
        return QString();
    const QString trimmedReference = TrimControls(reference);
    if (trimmedReference.isEmpty())
        return referenceSubject() + QStringLiteral(" nije popunjen.");
    // Other models only require a reference that is not empty; its content is not examined.
    if (modelNumber != 97)
        return QString();

    const auto model97Subject = [&] {
        return referenceSubject() + QStringLiteral(" po modelu 97");
    };
    const QString digits = RemoveReferenceSeparators(trimmedReference);
    // The length is counted without separators, so a reference of dashes alone passes the empty
    // check above and is refused here.
    if (digits.size() < 3 || digits.size() > 23)
        return DigitCountMessage(model97Subject(), 3, 23);
    if (!IsAsciiDigits(digits))
        return model97Subject() + QString::fromUtf8(" mora sadržati samo cifre.");
    if (!IsValidModel97(digits))
        return model97Subject() + QStringLiteral(" nema ispravan kontrolni broj.");
    return QString();
}
