#pragma once
// The orders tab: the filter (kind, status, date range or orders without a date, search text)
// over the order list.
#include "core/data/LookupTables.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QDateTimeEdit;
class QGroupBox;
class QLineEdit;
class QStatusBar;
class QTableView;
class QToolButton;
struct Options;

class OrdersTab : public QWidget {
    Q_OBJECT
public:
    OrdersTab(Options& options, QWidget* parent = nullptr);

    // The kinds, selecting the remembered index when it is in range.
    void SetKinds(const QList<LookupRow>& kinds, int rememberedIndex);
    // The statuses, left without a selection; the caller selects one with SelectStatus.
    void SetStatuses(const QList<LookupRow>& statuses);
    void SelectStatus(int index);
    int StatusCount() const;
    int KindCount() const;
    // The filter's check box "Prikaz naloga bez datuma"; a change runs its handler.
    void SetBezDatuma(bool on);

    void LoadOrders();
    void UpdateTotals();
    void NalogVrsteChange();
    void BezDatumaChange();

private:
    Options& options_;
    QGroupBox* GroupBox11;
    QLineEdit* FindNalog;
    QComboBox* NalogVrste;
    QComboBox* NalogStatus;
    QDateTimeEdit* DatumOd;
    QDateTimeEdit* DatumDo;
    QCheckBox* BezDatuma;
    QToolButton* SpeedButton4;
    QGroupBox* GroupBox7;
    QTableView* ListaNalogPrenos;
    QStatusBar* StatusNalozi;
};
