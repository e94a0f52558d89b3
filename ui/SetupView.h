// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef SETUPVIEW_H
#define SETUPVIEW_H

#include "SetUp.h"

#include <QWidget>

class QPainter;

// The set-up drawn to scale: beside, in the plane of the side that runs up the
// slope, the engine, both fields' frusta, the depth band, the working distance,
// the part and the tilted surface; and the field at the working distance as
// seen along the axis. The same drawing goes onto the set-up sheet.
class SetupView : public QWidget
{
    Q_OBJECT

public:
    explicit SetupView(QWidget *parent = nullptr);

    void setSetUp(const SetUp &setUp);
    const SetUp &setUp() const { return m_setUp; }
    const SetUpResult &result() const { return m_result; }

    // Draws into area with the painter's font and the widget's palette.
    void render(QPainter &p, const QRectF &area) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void drawSide(QPainter &p, const QRectF &area) const;
    void drawAlongAxis(QPainter &p, const QRectF &area) const;

    SetUp m_setUp;
    SetUpResult m_result;
};

#endif // SETUPVIEW_H
