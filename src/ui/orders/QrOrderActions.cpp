/*
 * Turns QR codes from a picture or a file into new orders that the user confirms one by one. The
 * menu entry and the button both lead to NewOrderFromQr, which picks the source and passes a
 * matching reading function to OpenForms. There the codes are found and parsed, the payer is
 * settled once for all of them, and each payload fills its own order form. Accepted orders go into
 * the tab's list if its filter shows them.
 */
#include "ui/orders/QrOrderActions.h"

#include "core/data/LookupTables.h"
#include "core/data/Options.h"
#include "core/orders/OrderLookups.h"
#include "render/QrCodeReader.h"
#include "ui/app/UserDialogs.h"
#include "ui/app/WaitWindow.h"
#include "ui/orders/OrderDialog.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"
#include "ui/registers/LookupDialog.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

const QString kCaption = QStringLiteral("Nalog iz QR koda");

} // namespace

// The tab is the parent and deletes this object with itself, so the handlers it holds can capture
// this.
QrOrderActions::QrOrderActions(OrdersTab& tab, Database& db, const Options& options,
                               UserDialogs& dialogs, WaitWindow& wait)
    : QObject(&tab), tab_(tab), db_(db), options_(options), dialogs_(dialogs), wait_(wait)
{
    tab.SetHandler(OrderMenuEntry::OrderFromQr, [this] { NewOrderFromQr(); });
    tab.SetHandler(OrderButton::OrderFromQr, [this] { NewOrderFromQr(); });
    // Ctrl+Q works anywhere on the tab, not only while the popup menu is open.
    QAction* entry = tab.MenuAction(OrderMenuEntry::OrderFromQr);
    entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qt fires a shortcut only for widgets the action was added to; setting the context alone is
    // not enough.
    tab.addAction(entry);
}

// Answering No to the clipboard question leads on to the file choice, as does a clipboard without
// a picture. Cancelling the file choice ends the call.
void QrOrderActions::NewOrderFromQr()
{
    const QImage clipboard = QGuiApplication::clipboard()->image();
    if (!clipboard.isNull() &&
        dialogs_.Question(kCaption, QString::fromUtf8("U međuspremniku je slika. Da li da pročitam "
                                                      "QR kod sa nje?\n\n(Ne: izbor datoteke)"))) {
        NewOrdersFromImage(clipboard);
        return;
    }
    const std::optional<QString> path = dialogs_.OpenFile(
        kCaption, lastFolder_,
        QString::fromUtf8("Slike i PDF (*.png *.jpg *.jpeg *.pdf);;Sve datoteke (*)"));
    if (!path)
        return;
    // The next file choice starts in this folder.
    lastFolder_ = QFileInfo(*path).absolutePath();
    NewOrdersFromFile(*path);
}

void QrOrderActions::NewOrdersFromFile(const QString& path)
{
    // Capturing the path by reference is enough, because OpenForms runs the function before it
    // returns.
    OpenForms([&path](std::stop_token stop) { return QrCodeReader::ReadFile(path, {}, stop); });
}

void QrOrderActions::NewOrdersFromImage(const QImage& image)
{
    // The stop token goes unused since ReadImage takes none.
    OpenForms([&image](std::stop_token) {
        QrFileCodes found;
        for (const QString& text : QrCodeReader::ReadImage(image))
            found.codes.append({text, 0});
        return found;
    });
}

void QrOrderActions::OpenForms(const std::function<QrFileCodes(std::stop_token)>& find)
{
    IpsQrReading reading;
    try {
        QrFileCodes found;
        // The result is written inside the cancellable call and read only after that call has
        // returned.
        wait_.RunCancellable([&](std::stop_token stop) { found = find(stop); });
        reading = ReadIpsQrCodes(found.codes, found.skippedPages);
    } catch (const QrReadCancelled&) {
        return;
    } catch (const ZornikError& refused) {
        dialogs_.Message(UserDialogs::Icon::Warning, kCaption, refused.message());
        return;
    }
    if (!reading.leftOut.isEmpty())
        dialogs_.Message(UserDialogs::Icon::Warning, kCaption,
                         QString::fromUtf8("Nije pročitano:\n") +
                             reading.leftOut.join(QLatin1Char('\n')) +
                             QString::fromUtf8("\n\nPročitani kodovi (%1) otvaraju se u formi "
                                               "naloga jedan za drugim.")
                                 .arg(reading.payloads.size()));
    // Settled before the first form, so the user is asked at most once however many codes there
    // are. Without a payer the forms still open, with no payer filled in from here.
    std::optional<Partner> payer;
    try {
        payer = Payer();
    } catch (const ZornikError& refused) {
        dialogs_.Message(UserDialogs::Icon::Warning, kCaption, refused.message());
        return;
    }
    for (const IpsQrPayload& payload : reading.payloads) {
        // The kind can differ from the one the tab shows, and then the tab's kind name would be
        // wrong, so the form gets an empty one.
        const qint64 kindId = IpsQrOrderKind(payload, tab_.KindId());
        OrderRow order = IpsQrOrder(payload, kindId);
        if (payer)
            FillPayer(order, *payer);
        OrderDialog form(kindId, kindId == tab_.KindId() ? tab_.KindName() : QString(), db_,
                         options_, dialogs_, &tab_);
        form.LoadNew(order);
        // Cancelling one form skips that code only; the next form still opens.
        if (form.exec() != QDialog::Accepted)
            continue;
        // An order the filter hides is named above the list, which offers to show it.
        if (tab_.RowBelongsToList(form.SavedOrder())) {
            tab_.AppendOrder(form.SavedOrder());
            tab_.List().scrollToBottom();
        }
        tab_.UpdateTotals();
    }
}

// A firm found from the options is used without asking. Otherwise the user picks from the
// register; an empty register gives nothing and opens no dialog.
std::optional<Partner> QrOrderActions::Payer()
{
    if (std::optional<Partner> firm = FindPartner(db_, options_.MojaFirma))
        return firm;
    const QList<Partner> partners = ReadPartners(db_);
    if (partners.isEmpty())
        return std::nullopt;
    LookupDialog lookup(dialogs_, &tab_);
    lookup.setWindowTitle(QString::fromUtf8("PLATILAC (Moja firma nije izabrana u opcijama)"));
    for (const Partner& partner : partners)
        lookup.AddPartner(partner);
    return lookup.exec() == QDialog::Accepted ? lookup.SelectedPartner() : std::nullopt;
}
