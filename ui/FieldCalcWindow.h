// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDCALCWINDOW_H
#define FIELDCALCWINDOW_H

#include "SetUp.h"
#include "ui_FieldCalcWindow.h"

#include <QMainWindow>
#include <QPointer>

class PlannerDialog;

class QTimerEvent;

// The calculator's only window: the form, a clock that ticks every 100 ms, and
// the calculate and exit actions.
class FieldCalcWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit FieldCalcWindow(QWidget *parent = nullptr);

    // The planner beside the window, with the window's model, lens and distance;
    // a second call brings the open one forward.
    void openPlanner();
    // A set-up opened from outside: its model, lens and distance calculated
    // here, and the planner beside the window showing it on 安装示意.
    void openSetUp(const SetUp &setUp, const QString &name);

protected:
    void timerEvent(QTimerEvent *event) override;

private slots:
    void JiSuanFuMian();   // calculate the fields
    void TuiChuRuanJian(); // leave the program

private:
    void makeResultsReadable();
    void describeForScreenReaders();
    void offerCopyOfResults();
    void offerPlanner();
    void offerLink();
    void copyLink();

    Ui::FieldCalcWindowClass ui;
    QPointer<PlannerDialog> m_planner;
};

#endif // FIELDCALCWINDOW_H
