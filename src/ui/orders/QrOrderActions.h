#pragma once
// "Nalog iz QR koda" on the orders tab: the NBS IPS QR code of a bill (a picture or PDF file, or
// the clipboard's picture) opens the order form filled in, of the kind the list shows when the
// code can fill it, with the user's own firm as the payer, or the client the user picks when no
// firm is set. The file is read off the interface thread under the wait window, which can stop
// it. Nothing is stored until the user presses OK in the form.
#include "core/print/IpsQrReader.h"
#include "render/QrCodeReader.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <stop_token>

class Database;
class OrdersTab;
class WaitWindow;
class UserDialogs;
struct Options;
struct OrderRow;
struct Partner;

class QrOrderActions : public QObject {
    Q_OBJECT
public:
    QrOrderActions(OrdersTab& tab, Database& db, const Options& options, UserDialogs& dialogs,
                   WaitWindow& wait);

    // The clipboard's picture when there is one and the user takes it, otherwise a file.
    void NewOrderFromQr();
    // Every IPS code of the file or picture, each in its own order form.
    void NewOrdersFromFile(const QString& path);
    void NewOrdersFromImage(const QImage& image);

private:
    // Finds the codes under the wait window, reads their fields here and opens the forms; a
    // refusal is shown as a warning, every page and code left out is listed first, a stop by the
    // user ends quietly.
    void OpenForms(const std::function<QrFileCodes(std::stop_token)>& find);
    // "Moja firma" when it names a client, otherwise the client the user picks; nothing when the
    // register is empty or the user picks none.
    std::optional<Partner> Payer();

    OrdersTab& tab_;
    Database& db_;
    const Options& options_;
    UserDialogs& dialogs_;
    WaitWindow& wait_;
    QString lastFolder_;
};
