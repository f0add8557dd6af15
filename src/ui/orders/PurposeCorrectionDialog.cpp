/*
 * Asks for a purpose of payment in three separate lines and hands it back as one text. The
 * constructor builds the fields and sends their key presses through the dialog's event filter,
 * which moves the focus between them. OkClick accepts the dialog only when something has been
 * entered, so a caller reads Purpose after the dialog was accepted. Nothing is written to the
 * database here.
 */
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

PurposeCorrectionDialog::PurposeCorrectionDialog(UserDialogs& dialogs, QWidget* parent)
    : QDialog(parent), dialogs_(dialogs)
{
    setObjectName(QStringLiteral("KorOpisa"));
    setWindowTitle(QStringLiteral("Korekcija opisa"));
    auto* frame = new QGroupBox;
    auto* lines = new QVBoxLayout(frame);
    lines->addWidget(new QLabel(QStringLiteral("Opis:")));
    purposeLine1_ = new QLineEdit;
    purposeLine2_ = new QLineEdit;
    purposeLine3_ = new QLineEdit;
    purposeLine1_->setObjectName(QStringLiteral("sv1"));
    purposeLine2_->setObjectName(QStringLiteral("sv2"));
    purposeLine3_->setObjectName(QStringLiteral("sv3"));
    for (QLineEdit* line : {purposeLine1_, purposeLine2_, purposeLine3_}) {
        line->setMinimumWidth(360);
        // The dialog has to see the keys before the field does, or Enter would go on to the
        // dialog's default handling.
        line->installEventFilter(this);
        lines->addWidget(line);
    }
    auto* ok = new QPushButton(QStringLiteral("U redu"));
    ok->setObjectName(QStringLiteral("OK"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then press
    // one of them.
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

// Enter and Down go one line on, Up one line back, with no wrap at either end. These keys are
// swallowed even where there is no line to go to, so Enter in the third line doesn't close the
// dialog.
bool PurposeCorrectionDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        QLineEdit* const order[] = {purposeLine1_, purposeLine2_, purposeLine3_};
        // The filter is installed on the three fields only, so whatever is not the first or second
        // is the third.
        const int at = watched == purposeLine1_ ? 0 : watched == purposeLine2_ ? 1 : 2;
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

QString PurposeCorrectionDialog::Purpose() const
{
    return ThreeLineText::Join(purposeLine1_->text(), purposeLine2_->text(), purposeLine3_->text());
}

// One filled line is enough. With all three empty a warning is shown and the dialog stays open for
// another try.
void PurposeCorrectionDialog::OkClick()
{
    if (purposeLine1_->text().isEmpty() && purposeLine2_->text().isEmpty() &&
        purposeLine3_->text().isEmpty()) {
        dialogs_.Message(UserDialogs::Icon::Warning, QStringLiteral("Greška"),
                         QStringLiteral("Niste naveli opis uplate!"));
        return;
    }
    accept();
}
