// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetupView.h"

#include "EmSize.h"
#include "SetupDrawing.h"

#include <QPainter>

SetupView::SetupView(QWidget *parent) : QWidget(parent)
{
    // Together with auto-fill, the widget is cleared to the palette's base colour before each
    // paint.
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

void SetupView::setResult(const SetUpResult &result)
{
    // The drawing holds only a reference, so the result is copied here to outlive every paint.
    m_result = result;
    update();
}

QSize SetupView::sizeHint() const
{
    return inEms(*this, 44, 20);
}

QSize SetupView::minimumSizeHint() const
{
    return inEms(*this, 30, 16);
}

void SetupView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter p(this);
    // The drawing is rebuilt on each paint with the palette's text colour.
    SetupDrawing(m_result, palette().color(QPalette::Text)).draw(p, rect());
}
