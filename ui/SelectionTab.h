// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SELECTIONTAB_H
#define SELECTIONTAB_H

#include "SelectionTableModel.h"

#include <QObject>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The planner's 选型 tab: the job the planner hands over, the room typed here,
// every engine's answer in its table, and the one the user adopts.
class SelectionTab : public QObject
{
    Q_OBJECT

public:
    struct Widgets
    {
        QLineEdit *room;
        QLabel *job;
        QTableView *view;
        QLabel *summary; // the answers in a line, which screen readers read too
        QPushButton *adopt;
    };

    explicit SelectionTab(const Widgets &widgets, QObject *parent = nullptr);

    // The job without its room; described says it in a few words. An invalid job
    // lists nothing.
    void setJob(const FieldSelection::Job &job, const QString &described);
    void setPixels(int model, const PointSpacing::Pixels &camera,
                   const PointSpacing::Pixels &projector);

signals:
    // severalViews: the answer takes several views, which 拼接 lays out.
    void adopted(int model, const QString &lens, double distanceMm, bool severalViews);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void update();
    void adoptCurrent();
    const FieldSelection::Answer *current() const;
    QString summary() const;

    Widgets m_ui;
    SelectionTableModel m_table;
    FieldSelection::Job m_job;
    QString m_described;
    bool m_stale = false; // asked while hidden: answered once the table shows
};

#endif // SELECTIONTAB_H
