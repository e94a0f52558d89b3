// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldReport.h"

#include "FieldRules.h"

#include <QStringList>

namespace FieldReport {

QString figure(double value)
{
    return QString::number(value, 'g', 6);
}

Shown shown(int model, const QString &lens, double distanceMm, const FieldResult &result)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    Shown s;
    s.model = info ? QString::fromLatin1(info->name) : QString();
    s.lens = lens;
    s.distance = figure(distanceMm);
    for (const FieldFigures::Description &d : FieldFigures::all) {
        const char *missing = d.figure == FieldFigures::Figure::Depth ? FieldRules::r91NoDepthText
                                                                      : FieldRules::r91NoScanText;
        s.figures[static_cast<std::size_t>(d.figure)] =
            FieldFigures::given(result, d.figure) ? figure(FieldFigures::value(result, d.figure))
                                                  : QString::fromUtf8(missing);
    }
    return s;
}

QString asText(const Shown &shown)
{
    // A figure carries the unit; a fixed text or an empty field does not.
    const auto line = [](const QString &caption, const QString &text, bool hasUnit = true,
                         const char *sign = "") {
        QString result = caption + QLatin1Char(':');
        if (text.isEmpty())
            return result;
        bool isFigure = false;
        text.toDouble(&isFigure); // also true for "inf" and "nan"
        if (!hasUnit || !isFigure)
            return result + QLatin1Char(' ') + text;
        return result + QLatin1Char(' ') + QString::fromUtf8(sign) + text + QStringLiteral(" MM");
    };
    QStringList lines{
        line(QString::fromUtf8("光机选择"), shown.model, false),
        line(QString::fromUtf8("镜头大小"), shown.lens, false),
        line(QString::fromUtf8(FieldFigures::distanceCaption), shown.distance),
    };
    for (const FieldFigures::Description &d : FieldFigures::all)
        lines << line(QString::fromUtf8(d.caption),
                      shown.figures[static_cast<std::size_t>(d.figure)], true, d.sign);
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

} // namespace FieldReport
