/*
 * Puts the program's questions to the user through modal Qt dialogs and turns each outcome into a
 * plain value. The calls block until the dialog closes, and where a value is asked for, cancelling
 * gives an empty optional or list. Opening and saving files share one helper that runs a dialog
 * already set up by its caller; choosing a folder uses Qt's ready-made call. The dialogs are built
 * on the stack for one call and have parent_ as their parent, so that widget must outlive the
 * call.
 */
#include "ui/app/UserDialogs.h"

#include "platform/DefaultViewer.h"
#include "ui/app/DateDialog.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTreeView>

namespace {
// The width a window needs to show its whole caption: the caption in a bold title font, with
// room for the window's icon and its three buttons.
int TitleWidth(const QWidget& window, const QString& caption)
{
    QFont title = window.font();
    title.setBold(true);
    // A caption 300 pixels wide gives 460; Prompt takes 40 off and gives its text field a minimum
    // of 420.
    return QFontMetrics(title).horizontalAdvance(caption) + 160;
}

// Qt's own file dialog names file kinds and size units in the system language's default
// script (Cyrillic for Serbian, as on Windows); the kinds are in the filter list already, so
// both columns are left out.
std::optional<QString> RunFileDialog(QFileDialog& dialog)
{
    // The view is found by the object name Qt gives it inside its own dialog. Column 0 is the
    // name, 1 the size, 2 the kind and 3 the date, so name and date remain. Where no such view
    // exists the loop does nothing.
    for (auto* details : dialog.findChildren<QTreeView*>(QStringLiteral("treeView"))) {
        details->hideColumn(1);
        details->hideColumn(2);
    }
    // Accepting with nothing selected counts as cancelling, and it keeps first() below from being
    // called on an empty list.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const QString path = dialog.selectedFiles().first();
    return path.isEmpty() ? std::nullopt : std::optional<QString>(path);
}
} // namespace

void QtUserDialogs::Message(Icon icon, const QString& caption, const QString& text)
{
    // Plain falls through to the last case and gets no icon.
    const QMessageBox::Icon boxIcon = icon == Icon::Information ? QMessageBox::Information
                                      : icon == Icon::Warning   ? QMessageBox::Warning
                                      : icon == Icon::Error     ? QMessageBox::Critical
                                                                : QMessageBox::NoIcon;
    // A Plain box drops the caller's caption.
    const QString title = icon == Icon::Plain ? QApplication::applicationDisplayName() : caption;
    QMessageBox box(boxIcon, title, text, QMessageBox::Ok, parent_);
    box.exec();
}

// Builds one of three button sets from the kind and compares the button pressed with the agreeing
// one. Closing the box or pressing Escape counts as the refusing button, so it gives false.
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
        // Buttons with captions of their own have no standard code for exec to return, so the
        // pressed button is compared by pointer.
        return box.clickedButton() == go;
    }
    if (kind == QuestionKind::WarningNoOk) {
        box.addButton(QMessageBox::No);
        box.setDefaultButton(box.addButton(QMessageBox::Ok));
        return box.exec() == QMessageBox::Ok;
    }
    QPushButton* yes = box.addButton(QMessageBox::Yes);
    QPushButton* no = box.addButton(QMessageBox::No);
    // Enter presses the default button, so for a step that cannot be undone it must be No.
    box.setDefaultButton(kind == QuestionKind::IrreversibleWarning ? no : yes);
    return box.exec() == QMessageBox::Yes;
}

std::optional<QString> QtUserDialogs::Prompt(const QString& caption, const QString& label,
                                             const QString& value)
{
    QInputDialog dialog(parent_);
    dialog.setWindowTitle(caption);
    dialog.setLabelText(label);
    dialog.setTextValue(value);
    // Wide enough for the whole caption beside the title bar's buttons: the dialog takes its
    // size from its contents, so the text field is widened.
    if (auto* field = dialog.findChild<QLineEdit*>())
        field->setMinimumWidth(TitleWidth(dialog, caption) - 40);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // An accepted but empty field gives an empty string, which callers can tell apart from the
    // missing value of a cancelled prompt.
    return dialog.textValue();
}

std::optional<int> QtUserDialogs::ChooseItem(const QString& caption, const QString& label,
                                             const QStringList& items)
{
    bool ok = false;
    // Starts at item 0 and allows no typing, so the text returned is one of the items. Text can
    // come back after a cancel too, so ok decides.
    const QString item = QInputDialog::getItem(parent_, caption, label, items, 0, false, &ok);
    // The position is looked up by text, so the items must differ: with "A", "B", "A", picking the
    // last one gives 0.
    const qsizetype index = items.indexOf(item);
    return ok && index >= 0 ? std::optional<int>(static_cast<int>(index)) : std::nullopt;
}

std::optional<QString> QtUserDialogs::OpenFile(const QString& caption, const QString& folder,
                                               const QString& filters)
{
    QFileDialog dialog(parent_, caption, folder, filters);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    return RunFileDialog(dialog);
}

QStringList QtUserDialogs::OpenFiles(const QString& caption, const QString& folder,
                                     const QString& filters)
{
    QFileDialog dialog(parent_, caption, folder, filters);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The helper's single path serves here just as a yes or no; the dialog still holds the whole
    // selection after it closes.
    if (!RunFileDialog(dialog))
        return {};
    return dialog.selectedFiles();
}

std::optional<QString> QtUserDialogs::SaveFile(const QString& caption, const QString& proposedPath,
                                               const QString& filters, QString* selectedFilter)
{
    QFileDialog dialog(parent_, caption, proposedPath, filters);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The overwrite question is the caller's, in Serbian.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // selectedFilter works both ways: a filter passed in is preselected, and the user's choice is
    // written back on success. It may be null, and a cancelled dialog leaves it unchanged.
    if (selectedFilter && !selectedFilter->isEmpty())
        dialog.selectNameFilter(*selectedFilter);
    const std::optional<QString> path = RunFileDialog(dialog);
    if (path && selectedFilter)
        *selectedFilter = dialog.selectedNameFilter();
    // The path may name an existing file, since the dialog does not ask about overwriting.
    return path;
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
    // A local file with no viewer is refused before the desktop is asked to open it. Other
    // addresses skip this check.
    if (url.isLocalFile() && !HasDefaultViewer(url.toLocalFile()))
        return false;
    return QDesktopServices::openUrl(url);
}
