#include "ui/orders/QrOrderActions.h"

#include "core/data/Options.h"
#include "core/orders/OrderLookups.h"
#include "core/print/IpsQrReader.h"
#include "render/QrCodeReader.h"
#include "ui/app/UserDialogs.h"
#include "ui/orders/OrderListView.h"
#include "ui/orders/OrderMenus.h"
#include "ui/orders/OrdersTab.h"
#include "ui/orders/TAddNalogPrenos.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QFileInfo>
#include <QGuiApplication>

namespace {

const QString kCaption = QStringLiteral("Nalog iz QR koda");

} // namespace

QrOrderActions::QrOrderActions(OrdersTab& tab, Database& db, const Options& options,
                               UserDialogs& dialogs)
    : QObject(&tab), tab_(tab), db_(db), options_(options), dialogs_(dialogs)
{
    tab.SetHandler(OrdersMenu::NalogIzQr, [this] { NewOrderFromQr(); });
    tab.SetHandler(OrdersMenu::NalogIzQrDugme, [this] { NewOrderFromQr(); });
    // Ctrl+Q works anywhere on the tab, not only while the popup menu is open.
    if (QAction* entry = tab.MenuAction(OrdersMenu::NalogIzQr)) {
        entry->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        tab.addAction(entry);
    }
}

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
    lastFolder_ = QFileInfo(*path).absolutePath();
    NewOrdersFromFile(*path);
}

void QrOrderActions::NewOrdersFromFile(const QString& path)
{
    OpenForms([&path] { return QrCodeReader::ReadFile(path); });
}

void QrOrderActions::NewOrdersFromImage(const QImage& image)
{
    OpenForms([&image] { return QrCodeReader::ReadImage(image); });
}

void QrOrderActions::OpenForms(const std::function<QStringList()>& readTexts)
{
    QList<IpsQrPayload> payloads;
    std::optional<TPartner> ownFirm;
    try {
        payloads = ReadIpsQrPayloads(readTexts());
        ownFirm = OwnFirm(db_, options_.MojaFirma);
    } catch (const ZornikError& refused) {
        dialogs_.Message(UserDialogs::Icon::Warning, kCaption, refused.message());
        return;
    }
    for (const IpsQrPayload& payload : payloads) {
        const qint64 kindId = IpsQrOrderKind(payload);
        OrderRow order = IpsQrOrder(payload, kindId);
        if (ownFirm)
            FillPayer(order, *ownFirm);
        TAddNalogPrenos form(kindId, QString(), db_, options_, dialogs_, &tab_);
        form.LoadNew(order);
        if (form.exec() != QDialog::Accepted)
            continue;
        if (tab_.RowBelongsToList(form.SavedOrder())) {
            tab_.AppendOrder(form.SavedOrder());
            tab_.List().scrollToBottom();
        }
        tab_.UpdateTotals();
    }
}
