// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#ifndef FIELDPLAN_H
#define FIELDPLAN_H

#include "FieldModel.h"

#include <QString>
#include <QStringList>

// Planning a set-up: the figures over a range of distances, the distance for a
// wanted size of one side, and the distance at which a part fits in the field.
// The window's planner and fieldcalc-cli both answer from here.
namespace FieldPlan {

// More rows than anyone pastes into a spreadsheet: a typing error, not a table.
constexpr int maximumRows = 100000;

// FROM up to TO by STEP (mm). The rows are counted, not accumulated: row n is
// FROM + n STEP, and the last row is TO where the steps meet it up to rounding.
class Sweep
{
public:
    // StepTooSmall: the last rows would show as the same distance.
    enum class Status { Ok, BadRange, RefusedStart, Downwards, TooManyRows, StepTooSmall };

    Sweep(int model, double fromMm, double toMm, double stepMm, const QString &lens = QString());
    // "FROM:TO:STEP", each a number as Numbers::read takes it.
    static Sweep parse(int model, const QString &range, const QString &lens = QString());

    Status status() const { return m_status; }
    // RefusedStart: why FROM (or TO) is refused, in the window's words.
    QString notice() const { return m_notice; }
    int rowCount() const { return m_rows; }
    double distanceAt(int row) const { return row + 1 == m_rows ? m_last : m_from + row * m_step; }

private:
    int count(double toMm) const;

    double m_from = 0.0;
    double m_step = 1.0;
    double m_last = 0.0;
    int m_rows = 0;
    Status m_status = Status::BadRange;
    QString m_notice;
};

// The distance at which one side of the model's field has a wanted size.
struct Solution
{
    enum class Status { Found, NoCamera, UnknownLens, Refused, BadSize };

    Status status = Status::Refused;
    // Found: rounded up at the shown precision, so the side there is no smaller
    // than wanted wherever the distance goes; Refused: the distance it would need.
    double distanceMm = 0.0;
    const char *notice = nullptr; // Refused, UnknownLens: the window's notice
    double smallestMm = 0.0;      // Refused below a minimum: that side at the minimum
    bool beyondRange = false;     // Refused: beyond PlanRules::largestDistanceMm
};

Solution solve(int model, const QString &lens, FieldModel::Side side, double sizeMm);

// The nearest accepted working distance at which the field covers a part of
// length x width x height mm standing on a level surface, long side along long
// side: the scan field where the model has a camera, since it must see the
// whole part, else the projected field. The working distance is at the part's
// mid-height, so the field must cover it at its top face, height / 2 nearer.
struct Fit
{
    enum class Status { Found, BadPart, UnknownLens, Refused };

    Status status = Status::Refused;
    // The working distance, at mid-height; rounded up at the shown precision and
    // checked with the covering rule, so that it covers wherever it goes.
    double distanceMm = 0.0;
    double topMm = 0.0;     // the part's top face
    bool atMinimum = false; // it would fit nearer than the model allows
    bool scanField = false; // covered by the scan field, not the projected one
    const char *notice = nullptr;
    bool heightGiven = false;
    bool depthKnown = false; // the model gives a depth of field
    bool heightFits = false; // height / 2 <= depth, focused at mid-height
};

Fit fit(int model, const QString &lens, double lengthMm, double widthMm, double heightMm = 0.0);

// The lowest distance the model accepts: its minimum, or 1 mm where it has none.
double lowestDistanceMm(int model);

QString sideCaption(FieldModel::Side side); // the window's caption, e.g. "扫描幅面长"
double sideOf(const FieldResult &result, FieldModel::Side side);

// Why a solve or a fit has no answer, in the window's words.
QString reason(int model, FieldModel::Side side, double sizeMm, const Solution &solution);
QString reason(const Fit &fit);

// One row per distance: the columns of a table, CSV or tab-separated, and the
// figures in them. A figure the model does not give is an empty cell.
QStringList columnKeys(); // distance_mm, proj_length_mm, ..., depth_mm
QStringList cells(double distanceMm, const FieldResult &result);
QString csvLine(const QStringList &cells, QChar separator = QLatin1Char(','));

} // namespace FieldPlan

#endif // FIELDPLAN_H
