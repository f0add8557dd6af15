#pragma once
// Serbian bank account numbers (bank, partija, two control digits) and the model 97 check of
// reference numbers. Pure functions: no database, no user interface.
#include <QString>

struct AccountResult {
    bool ok = false;
    QString account; // the canonical or display form on success, empty on failure
    QString message; // empty on success, the final Serbian message on failure
};

// Input "160-12345-95", "1601234595" or "160000000001234595" (outer blanks and control
// characters ignored) → the canonical 18 digits "160000000001234595". Never throws.
AccountResult NormalizeAccount(const QString& input);
// Like NormalizeAccount, but on success account is the display form "160-0000000012345-95".
AccountResult FormatAccount(const QString& input);
// The display form of the canonical 18 digits.
QString DisplayAccountForm(const QString& canonical);

// A reference with every "-" and blank removed: what the model 97 check reads and what the
// NBS IPS QR payload writes.
QString RemoveReferenceSeparators(const QString& reference);
// The model 97 control: true when digits (only "0"-"9", at least 3) with its first two digits
// moved to the end is 1 mod 97. Length limits and messages are the caller's.
bool IsValidModel97(const QString& digits);

// Which pair of an order a model and reference belong to: mod_1/poz_1 or mod_2/poz_2.
enum class ReferenceSide { Payer, Recipient };
// The bank export's check of one model and reference pair. modelText is the model column's
// text (empty or 0 when there is no model); both texts are trimmed here. Returns the export's
// message for the first fault, or an empty text when the pair may be exported.
QString ExportModelReferenceMessage(const QString& modelText, const QString& reference,
                                    ReferenceSide side);
