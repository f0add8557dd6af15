#pragma once
// UserDialogs for window tests: records every message and answers from a queue the test fills.
// An unexpected dialog (nothing queued) fails the test.
#include "ui/app/UserDialogs.h"

#include <QList>
#include <QVariant>

class ScriptedDialogs : public UserDialogs {
public:
    struct Shown {
        Icon icon;
        QString caption;
        QString text;
    };

    // Answers, taken in order by the next dialogs: bool for a question, QString for a prompt,
    // file or folder (an invalid QVariant cancels), QDate for the date dialog, int (a position)
    // for a choice of items.
    void Answer(const QVariant& answer) { answers_.append(answer); }
    QList<Shown> messages;
    QList<QString> questions;
    QList<QuestionKind> questionKinds;
    QList<QUrl> openedUrls;
    bool openUrlSucceeds = true; // what OpenUrl answers
    QStringList dialogCaptions;
    QStringList choiceLabels;   // the label of every choice offered
    QList<QStringList> choices; // and its items

    void Message(Icon icon, const QString& caption, const QString& text) override;
    bool Ask(QuestionKind kind, const QString& caption, const QString& text) override;
    std::optional<QString> Prompt(const QString& caption, const QString& label,
                                  const QString& value) override;
    std::optional<int> ChooseItem(const QString& caption, const QString& label,
                                  const QStringList& items) override;
    std::optional<QString> OpenFile(const QString& caption, const QString& folder,
                                    const QString& filters) override;
    // A QStringList answer, or a QString for one file.
    QStringList OpenFiles(const QString& caption, const QString& folder,
                          const QString& filters) override;
    std::optional<QString> SaveFile(const QString& caption, const QString& proposedPath,
                                    const QString& filters, QString* selectedFilter) override;
    std::optional<QString> ChooseFolder(const QString& caption, const QString& folder) override;
    std::optional<QDate> ChooseDate(const QString& caption, const QDate& initial) override;
    bool OpenUrl(const QUrl& url) override;

    // What the last file or folder dialog proposed (path, filters).
    QString lastProposedPath;
    QString lastFilters;

private:
    QVariant Next(const QString& caption);
    QList<QVariant> answers_;
};
