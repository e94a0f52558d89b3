// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "PointSpacing.h"

#include <QRegularExpression>

namespace PointSpacing {

bool parse(const QString &text, Pixels *pixels)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d{1,6})\\s*[xX×*]\\s*(\\d{1,6})\\s*$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
        return false;
    const int along = match.captured(1).toInt();
    const int across = match.captured(2).toInt();
    if (along < 1 || across < 1 || along > maximumPixels || across > maximumPixels)
        return false;
    *pixels = {along, across};
    return true;
}

QString text(const Pixels &pixels)
{
    return pixels.known() ? QStringLiteral("%1x%2").arg(pixels.along).arg(pixels.across)
                          : QString();
}

Spacing of(double fieldLengthMm, double fieldWidthMm, const Pixels &pixels)
{
    return {fieldLengthMm / pixels.along, fieldWidthMm / pixels.across};
}

} // namespace PointSpacing
