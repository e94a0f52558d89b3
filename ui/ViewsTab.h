// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef VIEWSTAB_H
#define VIEWSTAB_H

#include "SetUp.h"

#include <QObject>
#include <QStandardItemModel>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QWidget;
class ViewsView;

// The planner's 拼接 tab: the plan's part seen from above, covered by the fewest
// views within the room (shared with 选型) and the point spacing, at the nearest
// distance that gives them; their positions as a table.
class ViewsTab : public QObject
{
    Q_OBJECT

public:
    struct Widgets
    {
        QLineEdit *overlap;
        QLineEdit *spacing;
        QLineEdit *room;
        QLabel *summary;
        ViewsView *view;
        QTableView *table;
        QPushButton *toWorking;
        QPushButton *copy;
        QPushButton *exportCsv;
    };

    ViewsTab(const Widgets &widgets, QWidget *dialog);

    // The plan whose part is laid out: its model, lens, part and pixels.
    void setPlan(const SetUp &plan);
    // What the plan keeps of the tab: views where an overlap or a spacing is
    // typed; a text that is no number is told in problems.
    SetUp::Views settings(QStringList *problems) const;
    void showSettings(const SetUp::Views &views);

    const FieldViews::Layout &layout() const { return m_layout; }
    // The views as fieldcalc-cli --views --format csv writes them.
    QByteArray csv() const;

signals:
    void edited();                   // the overlap or the spacing
    void adopted(double distanceMm); // 设为工作距离

private:
    void update();
    FieldViews::Job job() const;

    Widgets m_ui;
    QWidget *m_dialog;
    QStandardItemModel m_table;
    SetUp m_plan;
    FieldViews::Layout m_layout;
};

#endif // VIEWSTAB_H
