#pragma once
// The warning before a bank export or a print run whose orders duplicate each other or an order
// already at the bank or realised: the groups in one box with "Nastavi" and "Odustani".
#include <QList>
#include <QString>

class Database;
class UserDialogs;

// True when the run may go on: no suspected duplicate, or the user chose "Nastavi". A failed
// lookup is shown under the caption and stops the run.
bool ConfirmRunDespiteDuplicates(Database& db, UserDialogs& dialogs, const QList<qint64>& ids,
                                 const QString& caption);
