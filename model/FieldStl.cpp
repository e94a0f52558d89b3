// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldStl.h"

#include "FieldReport.h"
#include "FieldRules.h"

#include <QDataStream>
#include <QIODevice>
#include <QString>

#include <array>
#include <cmath>
#include <limits>

namespace FieldStl {

namespace {

struct Point
{
    double x, y, z;
};

Point minus(const Point &a, const Point &b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

// The unit normal is (b − a) × (c − a), so corners given counter-clockwise as seen from outside
// give a normal that points outward. The calls in solids order their corners to match.
Point normalOf(const Point &a, const Point &b, const Point &c)
{
    const Point u = minus(b, a);
    const Point v = minus(c, a);
    const Point n{u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
    const double length = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
    return {n.x / length, n.y / length, n.z / length};
}

// The corners of a field at z, counter-clockwise seen from +Z.
std::array<Point, 4> corners(const FieldGeometry::Extent &field, double z)
{
    // The field is centred on the engine's axis, so its corners lie at plus and minus half its
    // length and half its width.
    const double x = field.length / 2.0;
    const double y = field.width / 2.0;
    return {{{x, y, z}, {-x, y, z}, {-x, -y, z}, {x, -y, z}}};
}

// Each coordinate is narrowed to a single-precision float, which is the limit that fits() checks
// against.
void write(QDataStream &out, const Point &p)
{
    out << float(p.x) << float(p.y) << float(p.z);
}

// A binary STL facet is 50 bytes: the normal, the three corners (twelve 4-byte floats in all),
// then a 2-byte attribute count, which is always written as 0.
void triangle(QDataStream &out, const Point &a, const Point &b, const Point &c)
{
    write(out, normalOf(a, b, c));
    write(out, a);
    write(out, b);
    write(out, c);
    out << quint16(0);
}

} // namespace

// Compares the far distance and half of each far-field side with the largest float. An invalid
// volume never fits.
bool fits(const FieldGeometry::Volume &volume)
{
    constexpr double largest = std::numeric_limits<float>::max();
    return volume.valid && volume.farMm <= largest && volume.farField.length / 2 <= largest &&
           volume.farField.width / 2 <= largest;
}

QByteArray description(int model, double workingMm)
{
    // An unknown model is named "?" in the header instead of failing.
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    return QStringLiteral("fieldcalc %1 working volume at %2 mm, mm from the engine")
        .arg(QString::fromUtf8(info ? info->name : "?"), FieldReport::figure(workingMm))
        .toUtf8();
}

QByteArray solid(const FieldGeometry::Volume &volume, const QByteArray &description)
{
    return solids(volume, {QPointF(0.0, 0.0)}, false, description);
}

QByteArray solids(const FieldGeometry::Volume &volume, const QVector<QPointF> &axes, bool turned,
                  const QByteArray &description)
{
    // A header that started with "solid" would pass for a text STL.
    QByteArray header = description.left(80);
    // The header is padded with spaces to exactly 80 bytes, after left() has cut it to at most 80.
    header.append(80 - header.size(), ' ');
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    // Binary STL is little-endian with 32-bit floats. SinglePrecision makes << float write 4
    // bytes.
    out.setFloatingPointPrecision(QDataStream::SinglePrecision);
    out.writeRawData(header.constData(), header.size());
    // Each view has 12 triangles: 2 for the far face, 2 for the near face and 8 for the sides, so
    // 3 views give 36.
    out << quint32(12 * axes.size());
    for (const QPointF &axis : axes) {
        // Turned by 90 degrees about Z, then moved onto the axis.
        const auto place = [&axis, turned](const std::array<Point, 4> &c) {
            std::array<Point, 4> placed = c;
            for (Point &p : placed)
                p = turned ? Point{-p.y + axis.x(), p.x + axis.y(), p.z}
                           : Point{p.x + axis.x(), p.y + axis.y(), p.z};
            return placed;
        };
        const auto n = place(corners(volume.nearField, volume.nearMm));
        const auto f = place(corners(volume.farField, volume.farMm));
        triangle(out, f[0], f[1], f[2]); // the far face, toward +Z
        triangle(out, f[0], f[2], f[3]);
        // The winding is the reverse of the far face's, so this normal points toward −Z.
        triangle(out, n[0], n[2], n[1]); // the near face, toward the engine
        triangle(out, n[0], n[3], n[2]);
        // Each side is the quad from near edge i→j to the matching far edge, split into two
        // triangles. When i is 3, j wraps to 0.
        for (std::size_t i = 0; i < 4; ++i) {
            const std::size_t j = (i + 1) % 4;
            triangle(out, n[i], n[j], f[j]);
            triangle(out, n[i], f[j], f[i]);
        }
    }
    return bytes;
}

} // namespace FieldStl
