#include "ui/app/UserDialogs.h"

#include "ui/app/DateDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

void QtUserDialogs::Message(Icon icon, const QString& caption, const QString& text)
{
    const QMessageBox::Icon boxIcon = icon == Icon::Information ? QMessageBox::Information
                                      : icon == Icon::Warning   ? QMessageBox::Warning
                                      : icon == Icon::Error     ? QMessageBox::Critical
                                                                : QMessageBox::NoIcon;
    const QString title = icon == Icon::Plain ? QApplication::applicationDisplayName() : caption;
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, parent_);
    box.exec();
}

bool QtUserDialogs::Ask(QuestionKind kind, const QString& caption, const QString& text)
{
    QMessageBox box(kind == QuestionKind::Question ? QMessageBox::Question : QMessageBox::Warning,
                    caption, text, QMessageBox::NoButton, parent_);
    if (kind == QuestionKind::ContinueCancel) {
        QPushButton* go = box.addButton(QStringLiteral("Nastavi"), QMessageBox::AcceptRole);
        QPushButton* cancel = box.addButton(QStringLiteral("Odustani"), QMessageBox::RejectRole);
        box.setDefaultButton(cancel);
        box.setEscapeButton(cancel);
        box.exec();
        return box.clickedButton() == go;
    }
    if (kind == QuestionKind::WarningNoOk) {
        box.addButton(QMessageBox::No);
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        return box.exec() == QMessageBox::Ok;
    }
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    box.setDefaultButton(kind == QuestionKind::IrreversibleWarning ? no : yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtUserDialogs::Prompt(const QString& caption, const QString& label,
                                             const QString& value)
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(parent_, caption, label, QLineEdit::Normal, value, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> QtUserDialogs::OpenFile(const QString& caption, const QString& folder,
                                               const QString& filters)
{
    const QString path = QFileDialog::getOpenFileName(parent_, caption, folder, filters);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> QtUserDialogs::SaveFile(const QString& caption, const QString& proposedPath,
                                               const QString& filters, QString* selectedFilter)
{
    // The overwrite question is the caller's, in Serbian.
    const QString path = QFileDialog::getSaveFileName(
        parent_, caption, proposedPath, filters, selectedFilter, QFileDialog::DontConfirmOverwrite);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QString> QtUserDialogs::ChooseFolder(const QString& caption, const QString& folder)
{
    const QString path = QFileDialog::getExistingDirectory(parent_, caption, folder);
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}

std::optional<QDate> QtUserDialogs::ChooseDate(const QString& caption, const QDate& initial)
{
    DateDialog dialog(caption, initial, parent_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.SelectedDate();
}

bool QtUserDialogs::OpenUrl(const QUrl& url)
{
    return QDesktopServices::openUrl(url);
}
