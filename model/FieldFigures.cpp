// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldFigures.h"

namespace FieldFigures {

namespace {

// Appends the unit, " (MM)" after a space, to any caption; both header functions end with it.
QString withUnit(const QString &caption)
{
    return caption + QStringLiteral(" (MM)");
}

} // namespace

const Description &describe(Figure figure)
{
    // Indexes the table by the enum's underlying value, so the entries of all must stay in the
    // enum's order: ProjLength is entry 0 and Depth entry 4.
    return all[static_cast<std::size_t>(figure)];
}

Figure of(FieldModel::Side side)
{
    // ScanWidth, and any value outside the first three cases, leaves the switch and maps to
    // ScanWidth.
    switch (side) {
    case FieldModel::Side::ProjLength:
        return Figure::ProjLength;
    case FieldModel::Side::ProjWidth:
        return Figure::ProjWidth;
    case FieldModel::Side::ScanLength:
        return Figure::ScanLength;
    case FieldModel::Side::ScanWidth:
        break;
    }
    return Figure::ScanWidth;
}

bool given(const FieldResult &result, Figure figure)
{
    // The projected sides are always given. The depth, like any value that leaves the switch,
    // follows depthValid.
    switch (figure) {
    case Figure::ProjLength:
    case Figure::ProjWidth:
        return true;
    case Figure::ScanLength:
    case Figure::ScanWidth:
        return result.scanValid;
    case Figure::Depth:
        break;
    }
    return result.depthValid;
}

double value(const FieldResult &result, Figure figure)
{
    switch (figure) {
    case Figure::ProjLength:
        return result.projLength;
    case Figure::ProjWidth:
        return result.projWidth;
    case Figure::ScanLength:
        return result.scanLength;
    case Figure::ScanWidth:
        return result.scanWidth;
    case Figure::Depth:
        break;
    }
    return result.depth;
}

QString caption(Figure figure)
{
    return QString::fromUtf8(describe(figure).caption);
}

QString label(Figure figure)
{
    const Description &d = describe(figure);
    // An entry whose sign is an empty string has no sign. Only those with one get a space and the
    // sign after the caption.
    return *d.sign ? caption(figure) + QLatin1Char(' ') + QString::fromUtf8(d.sign)
                   : caption(figure);
}

QString header(Figure figure)
{
    return withUnit(label(figure));
}

QString distanceHeader()
{
    return withUnit(QString::fromUtf8(distanceCaption));
}

} // namespace FieldFigures
