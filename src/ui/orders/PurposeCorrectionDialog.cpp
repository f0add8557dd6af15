#include "ui/orders/PurposeCorrectionDialog.h"

#include "core/orders/ThreeLineText.h"
#include "ui/app/UserDialogs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PurposeCorrectionDialog::PurposeCorrectionDialog(UserDialogs& dialogs, QWidget* parent) : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("KorOpisa"));
    setWindowTitle(QStringLiteral("Korekcija opisa"));
    auto* frame = new QGroupBox;
    auto* lines = new QVBoxLayout(frame);
    lines->addWidget(new QLabel(QStringLiteral("Opis:")));
    sv1 = new QLineEdit;
    sv2 = new QLineEdit;
    sv3 = new QLineEdit;
    sv1->setObjectName(QStringLiteral("sv1"));
    sv2->setObjectName(QStringLiteral("sv2"));
    sv3->setObjectName(QStringLiteral("sv3"));
    for (QLineEdit* line : {sv1, sv2, sv3}) {
        line->setMinimumWidth(360);
        line->installEventFilter(this);
        lines->addWidget(line);
    }
    auto* ok = new QPushButton(QStringLiteral("U redu"));
    ok->setObjectName(QStringLiteral("OK"));
    ok->setAutoDefault(false);
    auto* close = new QPushButton(QStringLiteral("Zatvori"));
    close->setObjectName(QStringLiteral("Zatvori"));
    close->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &PurposeCorrectionDialog::OkClick);
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

bool PurposeCorrectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QLineEdit* const order[] = {sv1, sv2, sv3};
        const int at = watched == sv1 ? 0 : watched == sv2 ? 1 : 2;
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            if (at < 2)
                order[at + 1]->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            if (at > 0)
                order[at - 1]->setFocus();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

QString PurposeCorrectionDialog::Opis() const
{
    return ThreeLineText::Join(sv1->text(), sv2->text(), sv3->text());
}

void PurposeCorrectionDialog::OkClick()
{
    if (sv1->text().isEmpty() && sv2->text().isEmpty() && sv3->text().isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Greška"),
                         QStringLiteral("Niste naveli opis uplate!"));
        return;
    }
    accept();
}
