// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "Numbers.h"

#include "FieldReport.h"

#include <QLocale>

#include <cmath>

namespace Numbers {

QString exact(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

namespace {

// Full-width digits, point and signs as their ASCII forms; other text unchanged.
QString halfWidth(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19)
            c = QChar(u'0' + (u - 0xFF10));
        else if (u == 0xFF0E)
            c = QLatin1Char('.');
        else if (u == 0xFF0D || u == 0x2212)
            c = QLatin1Char('-');
        else if (u == 0xFF0B)
            c = QLatin1Char('+');
        else if (u == 0xFF45 || u == 0xFF25)
            c = QLatin1Char('e');
        else if (u == 0x3000)
            c = QLatin1Char(' ');
    }
    return out;
}

// The next shown value up (or down) from a shown one, in the sixth digit of the
// value it was shown for: 999.9995 shows as 1000, and the next down is 999.999.
double shownStep(double value, double shown, double direction)
{
    const double unit = std::pow(10.0, std::floor(std::log10(std::fabs(value))) - 5.0);
    return FieldReport::figure(shown + direction * unit).toDouble();
}

double shownToward(double value, double direction)
{
    if (!std::isfinite(value) || value == 0.0)
        return value;
    const double shown = FieldReport::figure(value).toDouble();
    if (direction > 0 ? shown >= value : shown <= value)
        return shown;
    return shownStep(value, shown, direction);
}

} // namespace

bool read(const QString &text, double *value)
{
    bool ok = false;
    const double read = halfWidth(text).trimmed().toDouble(&ok);
    if (ok)
        *value = read;
    return ok;
}

double shownAtLeast(double value)
{
    return shownToward(value, 1.0);
}

double shownAtMost(double value)
{
    return shownToward(value, -1.0);
}

QString notANumber(const QString &text)
{
    return QString::fromUtf8("“%1”不是数字").arg(text);
}

QString notANumberEnglish(const QString &text)
{
    return QStringLiteral("\"%1\" is not a number").arg(text);
}

} // namespace Numbers
