/*
 * Answers dialogs from a queue instead of showing them. The calls that need an answer record some
 * of what they were given and pass their caption to Next, which takes the oldest queued answer;
 * since they return at once, a test queues its answers before it triggers the action. An invalid
 * answer reads as a cancelled dialog. Message and OpenUrl only record and take nothing from the
 * queue.
 */
#include "support/ScriptedDialogs.h"

#include <QTest>

QVariant ScriptedDialogs::Next(const QString& caption)
{
    dialogCaptions.append(caption);
    // QFAIL would return without a value, which does not compile here, so qFail is called
    // directly. It marks the failure and comes back; the invalid answer then lets the caller go on
    // as after a cancel or a No.
    if (answers_.isEmpty()) {
        QTest::qFail(qPrintable(QStringLiteral("unexpected dialog: ") + caption), __FILE__,
                     __LINE__);
        return {};
    }
    return answers_.takeFirst();
}

void ScriptedDialogs::Message(Icon icon, const QString& caption, const QString& text)
{
    messages.append({icon, caption, text});
}

bool ScriptedDialogs::Ask(QuestionKind kind, const QString& caption, const QString& text)
{
    questions.append(text);
    questionKinds.append(kind);
    return Next(caption).toBool();
}

std::optional<QString> ScriptedDialogs::Prompt(const QString& caption, const QString&,
                                               const QString&)
{
    const QVariant answer = Next(caption);
    // A valid but empty text is an answer, not a cancel.
    return answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt;
}

std::optional<int> ScriptedDialogs::ChooseItem(const QString& caption, const QString& label,
                                               const QStringList& items)
{
    choiceLabels.append(label);
    choices.append(items);
    const QVariant answer = Next(caption);
    return answer.isValid() ? std::optional<int>(answer.toInt()) : std::nullopt;
}

std::optional<QString> ScriptedDialogs::OpenFile(const QString& caption, const QString& folder,
                                                 const QString& filters)
{
    lastProposedPath = folder;
    lastFilters = filters;
    const QVariant answer = Next(caption);
    return answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt;
}

QStringList ScriptedDialogs::OpenFiles(const QString& caption, const QString& folder,
                                       const QString& filters)
{
    lastProposedPath = folder;
    lastFilters = filters;
    const QVariant answer = Next(caption);
    return answer.isValid() ? answer.toStringList() : QStringList();
}

std::optional<QString> ScriptedDialogs::SaveFile(const QString& caption,
                                                 const QString& proposedPath,
                                                 const QString& filters, QString* selectedFilter)
{
    lastProposedPath = proposedPath;
    lastFilters = filters;
    const QVariant answer = Next(caption);
    // Fills in only an empty filter, with the first of the list: "A (*.a);;B (*.b)" gives "A
    // (*.a)". A cancelled dialog sets it too.
    if (selectedFilter && selectedFilter->isEmpty())
        *selectedFilter = filters.section(QStringLiteral(";;"), 0, 0);
    return answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt;
}

std::optional<QString> ScriptedDialogs::ChooseFolder(const QString& caption, const QString& folder)
{
    lastProposedPath = folder;
    const QVariant answer = Next(caption);
    return answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt;
}

std::optional<QDate> ScriptedDialogs::ChooseDate(const QString& caption, const QDate&)
{
    const QVariant answer = Next(caption);
    return answer.isValid() ? std::optional<QDate>(answer.toDate()) : std::nullopt;
}

bool ScriptedDialogs::OpenUrl(const QUrl& url)
{
    openedUrls.append(url);
    return openUrlSucceeds;
}
