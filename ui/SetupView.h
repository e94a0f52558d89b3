// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUPVIEW_H
#define SETUPVIEW_H

#include "SetUp.h"

#include <QWidget>

// The planner's 安装示意: the set-up's drawing on screen, in the widget's colours.
class SetupView : public QWidget
{
    Q_OBJECT

public:
    explicit SetupView(QWidget *parent = nullptr);

    void setResult(const SetUpResult &result);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SetUpResult m_result;
};

#endif // SETUPVIEW_H
