// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef VIEWSVIEW_H
#define VIEWSVIEW_H

#include "FieldViews.h"

#include <QWidget>

class QPainter;

// The planner's 拼接 seen from above, to scale: the part, every view's field
// (where fields overlap, the shading adds up) and each axis numbered. The sheet
// draws the same picture.
class ViewsView : public QWidget
{
    Q_OBJECT

public:
    explicit ViewsView(QWidget *parent = nullptr);

    void setLayout(const FieldViews::Job &job, const FieldViews::Layout &layout);

    // Draws into area with ink for the lines and texts.
    static void draw(QPainter &p, const QRectF &area, const FieldViews::Job &job,
                     const FieldViews::Layout &layout, const QColor &ink);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FieldViews::Job m_job;
    FieldViews::Layout m_layout;
};

#endif // VIEWSVIEW_H
