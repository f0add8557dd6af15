#pragma once
// The date dialog "Izbor datuma": a calendar with "&OK" and "Odustani". The date it gives is the
// one it shows: choosing another month or year moves the chosen day there, and Enter inside the
// year editor only ends that editor instead of closing the dialog.
#include <QDate>
#include <QDialog>

class QCalendarWidget;
class QSpinBox;

class DateDialog : public QDialog {
    Q_OBJECT
public:
    DateDialog(const QString& caption, const QDate& initial, QWidget* parent = nullptr);

    QDate SelectedDate() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FollowShownPage(int year, int month);

    QCalendarWidget* calendar_;
    QSpinBox* yearEditor_;
    bool yearEditorEnded_ = false;
};
