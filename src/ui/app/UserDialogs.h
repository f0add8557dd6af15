#pragma once
// Every message box, question, prompt, file or folder dialog and the date dialog of the program
// goes through this interface. The program uses QtUserDialogs; tests use a scripted one.
#include <QDate>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

class UserDialogs {
public:
    enum class Icon { Plain, Information, Warning, Error };

    virtual ~UserDialogs() = default;

    // A modal box with one OK button. A Plain box is captioned with the application title.
    virtual void Message(Icon icon, const QString& caption, const QString& text) = 0;
    // How a question looks: a question mark with Yes (the default) and No; a warning sign with
    // Yes (the default) and No; a warning sign with No and OK (the default); a warning sign with
    // "Nastavi" and "Odustani" (the default); a warning sign with Yes and No (the default), for a
    // step that cannot be undone.
    enum class QuestionKind { Question, Warning, WarningNoOk, ContinueCancel, IrreversibleWarning };

    // A question; true for Yes (or OK).
    virtual bool Ask(QuestionKind kind, const QString& caption, const QString& text) = 0;
    bool Question(const QString& caption, const QString& text)
    {
        return Ask(QuestionKind::Question, caption, text);
    }
    // A question before a destructive step, in a warning box with Yes and No.
    bool WarningQuestion(const QString& caption, const QString& text)
    {
        return Ask(QuestionKind::Warning, caption, text);
    }
    // A warning before a run that may be unwise; true for "Nastavi".
    bool ContinueQuestion(const QString& caption, const QString& text)
    {
        return Ask(QuestionKind::ContinueCancel, caption, text);
    }
    // A text prompt; no value when cancelled.
    virtual std::optional<QString> Prompt(const QString& caption, const QString& label,
                                          const QString& value) = 0;
    // A choice of one of the items (the first offered); its position, none when cancelled.
    virtual std::optional<int> ChooseItem(const QString& caption, const QString& label,
                                          const QStringList& items) = 0;
    virtual std::optional<QString> OpenFile(const QString& caption, const QString& folder,
                                            const QString& filters) = 0;
    // One or more existing files; empty when cancelled.
    virtual QStringList OpenFiles(const QString& caption, const QString& folder,
                                  const QString& filters) = 0;
    // filters are separated by ";;"; *selectedFilter receives the chosen one.
    virtual std::optional<QString> SaveFile(const QString& caption, const QString& proposedPath,
                                            const QString& filters, QString* selectedFilter) = 0;
    virtual std::optional<QString> ChooseFolder(const QString& caption, const QString& folder) = 0;
    // The date dialog ("Izbor datuma"); no value when cancelled.
    virtual std::optional<QDate> ChooseDate(const QString& caption, const QDate& initial) = 0;
    // Opens a document or web address with the system's default program.
    virtual bool OpenUrl(const QUrl& url) = 0;
};

class QtUserDialogs : public UserDialogs {
public:
    explicit QtUserDialogs(QWidget* parent = nullptr) : parent_(parent) {}
    void SetParent(QWidget* parent) { parent_ = parent; }

    void Message(Icon icon, const QString& caption, const QString& text) override;
    bool Ask(QuestionKind kind, const QString& caption, const QString& text) override;
    std::optional<QString> Prompt(const QString& caption, const QString& label,
                                  const QString& value) override;
    std::optional<int> ChooseItem(const QString& caption, const QString& label,
                                  const QStringList& items) override;
    std::optional<QString> OpenFile(const QString& caption, const QString& folder,
                                    const QString& filters) override;
    QStringList OpenFiles(const QString& caption, const QString& folder,
                          const QString& filters) override;
    std::optional<QString> SaveFile(const QString& caption, const QString& proposedPath,
                                    const QString& filters, QString* selectedFilter) override;
    std::optional<QString> ChooseFolder(const QString& caption, const QString& folder) override;
    std::optional<QDate> ChooseDate(const QString& caption, const QDate& initial) override;
    bool OpenUrl(const QUrl& url) override;

private:
    QWidget* parent_;
};
