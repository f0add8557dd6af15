#pragma once
// "Nalog iz QR koda" on the orders tab: the NBS IPS QR code of a bill (a picture or PDF file, or
// the clipboard's picture) opens the order form of the kind the code names, filled in, with the
// user's own firm as the payer. Nothing is stored until the user presses OK in the form.
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class Database;
class OrdersTab;
class UserDialogs;
struct Options;

class QrOrderActions : public QObject {
    Q_OBJECT
public:
    QrOrderActions(OrdersTab& tab, Database& db, const Options& options, UserDialogs& dialogs);

    // The clipboard's picture when there is one and the user takes it, otherwise a file.
    void NewOrderFromQr();
    // Every IPS code of the file or picture, each in its own order form.
    void NewOrdersFromFile(const QString& path);
    void NewOrdersFromImage(const QImage& image);

private:
    // Reads the QR texts and opens the forms; a refusal is shown as a warning.
    void OpenForms(const std::function<QStringList()>& readTexts);

    OrdersTab& tab_;
    Database& db_;
    const Options& options_;
    UserDialogs& dialogs_;
    QString lastFolder_;
};
