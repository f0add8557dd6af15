// Account numbers and references: a text that normalises gives 18 digits whose display form
// normalises back to them; the model 97 check and the export's reference check never fail.
#include "FuzzSupport.h"
#include "core/rules/AccountRules.h"

#include <QRegularExpression>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::Init();
    // Invalid UTF-8 becomes replacement characters, so any input bytes give a text to try.
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const AccountResult canonical = NormalizeAccount(text);
    if (canonical.ok) {
        // Static, so the pattern is built once and reused by later inputs in the process.
        static const QRegularExpression digits18(QStringLiteral("^[0-9]{18}$"));
        fuzz::Check(digits18.match(canonical.account).hasMatch(), "not 18 digits", text);
        const AccountResult again = NormalizeAccount(canonical.account);
        fuzz::Check(again.ok && again.account == canonical.account, "canonical form changes", text);
        const AccountResult shown = FormatAccount(text);
        fuzz::Check(shown.ok, "formats differently from normalising", text);
        const AccountResult back = NormalizeAccount(shown.account);
        // Compared with the digits and not with the input text, since several spellings share one
        // canonical form.
        fuzz::Check(back.ok && back.account == canonical.account, "display form reads differently",
                    text + QStringLiteral(" -> ") + shown.account);
    } else {
        fuzz::Check(!canonical.message.isEmpty(), "refused without a message", text);
        fuzz::Check(!FormatAccount(text).ok, "formats what does not normalise", text);
    }
    const QString reference = RemoveReferenceSeparators(text);
    // The results are dropped: these calls only have to return, whatever the text holds.
    IsValidModel97(reference);
    ExportModelReferenceMessage(QStringLiteral("97"), text, ReferenceSide::Payer);
    // Splits the input so that the model varies too; a text of three characters or fewer leaves
    // the reference empty.
    ExportModelReferenceMessage(text.left(3), text.mid(3), ReferenceSide::Recipient);
    return 0;
}
