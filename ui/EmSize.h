// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef EMSIZE_H
#define EMSIZE_H

#include <QFontMetrics>
#include <QSize>
#include <QWidget>

// A size in lines of the widget's font, so drawings grow with the text at any
// display scale and font size.
inline QSize inEms(const QWidget &widget, int across, int down)
{
    const int em = widget.fontMetrics().height();
    return {across * em, down * em};
}

#endif // EMSIZE_H
