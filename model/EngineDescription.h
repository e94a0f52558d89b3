// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef ENGINEDESCRIPTION_H
#define ENGINEDESCRIPTION_H

#include "FieldModel.h"
#include "StrictJson.h"

#include <QJsonObject>
#include <QString>
#include <QVector>

#include <array>

// An engine as a user measures it: its fields' sides at two working distances,
// each side running linearly through its two points, as the built-in tables do;
// optionally the camera's scan field and the depth (±) the same way.
namespace Engines {

struct FieldPoint
{
    double distanceMm = 0.0;
    double lengthMm = 0.0;
    double widthMm = 0.0;
};

struct DepthPoint
{
    double distanceMm = 0.0;
    double depthMm = 0.0;
};

using FieldPoints = std::array<FieldPoint, 2>;

struct Lens
{
    QString lens; // empty for an engine without lenses
    FieldPoints projected{};
    bool scanned = false;
    FieldPoints scan{};
};

struct Description
{
    QString name;
    bool takesLens = false; // "lenses" given rather than "projected"
    QVector<Lens> lenses;   // exactly one, with no lens text, where !takesLens
    bool hasDepth = false;
    std::array<DepthPoint, 2> depth{};
    double minimumMm = 0.0; // 0: no minimum beyond where the field has a size

    bool hasCamera() const { return !lenses.isEmpty() && lenses.first().scanned; }
    // The lens entry for lensText (read verbatim), or nullptr.
    const Lens *lens(const QString &lensText) const;
};

bool operator==(const Lens &a, const Lens &b);
bool operator==(const Description &a, const Description &b);
inline bool operator!=(const Description &a, const Description &b)
{
    return !(a == b);
}

constexpr int maximumName = 32; // characters

// The five figures at a distance in cm, as FieldModel::compute gives them for a
// built-in engine: a lens the engine does not know gives non-finite sides.
FieldResult compute(const Description &engine, const QString &lensText, double distanceCm);
// The distance (cm) at which that side measures sizeMm; NaN where there is none.
double distanceForSize(const Description &engine, const QString &lensText, FieldModel::Side side,
                       double sizeMm);
// The nearest distance (mm) whose depth reaches depthMm; NaN without a depth.
double distanceForDepth(const Description &engine, double depthMm);

// Why the description cannot be an engine, naming the engine and the key; an
// empty refusal where it can. Names are checked against the built-in ones only:
// a catalogue checks that its names are unique.
StrictJson::Refusal refusal(const Description &engine);

// A built-in model (0 to FieldRules::modelCount - 1) as a description, from its
// calibration; its depth is the line the built-in depth follows from 300 mm.
Description builtIn(int model);

// The description as a catalogue or a set-up holds it, and read back strictly
// (unknown keys, wrong types and every refusal above).
QJsonObject toJson(const Description &engine);
bool fromJson(const QJsonObject &o, Description *engine, StrictJson::Refusal *why);

} // namespace Engines

#endif // ENGINEDESCRIPTION_H
