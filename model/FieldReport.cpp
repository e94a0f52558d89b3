// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldReport.h"

#include "FieldRules.h"

#include <QStringList>

namespace FieldReport {

QString figure(double value)
{
    // Six significant digits, so 422.30812 becomes "422.308", with an exponent where the value
    // needs one; QString::number always writes a point, whatever the locale.
    return QString::number(value, 'g', 6);
}

Shown shown(int model, const QString &lens, double distanceMm, const FieldResult &result)
{
    // An unknown model leaves the model text empty, but the distance and figures are still filled.
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    Shown s;
    s.model = info ? QString::fromUtf8(info->name) : QString();
    s.lens = lens;
    s.distance = figure(distanceMm);
    // A user's engine is named in the built-in texts' own pattern.
    const bool user = FieldRules::engine(model) != nullptr;
    const QString noScan = user ? QString::fromUtf8("%1无扫描幅面").arg(s.model)
                                : QString::fromUtf8(FieldRules::r91NoScanText);
    const QString noDepth = user ? QString::fromUtf8("无%1景深").arg(s.model)
                                 : QString::fromUtf8(FieldRules::r91NoDepthText);
    // Every figure slot gets a text: the number where the result gives that figure, else the
    // no-depth text for the depth and the no-scan text for any other figure.
    for (const FieldFigures::Description &d : FieldFigures::all) {
        s.figures[static_cast<std::size_t>(d.figure)] =
            FieldFigures::given(result, d.figure) ? figure(FieldFigures::value(result, d.figure))
            : d.figure == FieldFigures::Figure::Depth ? noDepth
                                                      : noScan;
    }
    return s;
}

namespace {

// A figure carries the unit; a fixed text or an empty field does not.
Line line(const char *caption, const QString &text, bool hasUnit = true, const char *sign = "")
{
    bool isFigure = false;
    // A fixed text such as the no-scan one fails to parse, so it gets no unit; an "inf" figure
    // parses and does get " MM".
    text.toDouble(&isFigure); // also true for "inf" and "nan"
    if (text.isEmpty() || !hasUnit || !isFigure)
        return {QString::fromUtf8(caption), text};
    return {QString::fromUtf8(caption), QString::fromUtf8(sign) + text + QStringLiteral(" MM")};
}

} // namespace

QString asText(const Lines &lines)
{
    QStringList text;
    for (const Line &l : lines)
        text << (l.value.isEmpty() ? l.caption + QLatin1Char(':')
                                   : l.caption + QStringLiteral(": ") + l.value);
    // Each line ends with a break, the last one included; an empty list gives an empty string, not
    // a lone break.
    return text.join(QLatin1Char('\n')) + (lines.isEmpty() ? QString() : QStringLiteral("\n"));
}

Line distanceLine(const Shown &shown)
{
    return line(FieldFigures::distanceCaption, shown.distance);
}

Lines inputLines(const Shown &shown)
{
    // The model and lens are passed with hasUnit false, so they never get " MM" even when the text
    // is a number such as lens "8".
    return {line("光机选择", shown.model, false), line("镜头大小", shown.lens, false),
            distanceLine(shown)};
}

Lines figureLines(const Shown &shown)
{
    Lines lines;
    for (const FieldFigures::Description &d : FieldFigures::all)
        lines << line(d.caption, shown.figures[static_cast<std::size_t>(d.figure)], true, d.sign);
    return lines;
}

QString asText(const Shown &shown)
{
    return asText(inputLines(shown) + figureLines(shown));
}

} // namespace FieldReport
