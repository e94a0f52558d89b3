// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldViews.h"

#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "Numbers.h"
#include "PlanRules.h"

#include <algorithm>

namespace FieldViews {

namespace {

using FieldModel::Side;
using FieldReport::figure;

// More views than anyone mounts: a typing error, not a plan.
constexpr int maximumViews = 10000;

struct Sides
{
    double longMm = 0.0;
    double shortMm = 0.0;
};

// The planned field's long and short side with the working distance at mm,
// measured at the top face.
Sides plannedAtTop(const Job &job, double mm)
{
    // The model takes the distance divided by ten. The top face stands half the height nearer than
    // the working distance, which is focused at mid-height. For example, 500 mm with a height of
    // 100 puts the top at 450 mm, giving compute(…, 45).
    const FieldResult r =
        FieldModel::compute(job.model, job.lens, (mm - job.heightMm / 2.0) / 10.0);
    return PlanRules::plansOnScan(job.model) ? Sides{r.scanLength, r.scanWidth}
                                             : Sides{r.projLength, r.projWidth};
}

struct Grid
{
    int alongLength = 0;
    int alongWidth = 0;
    bool turned = false;
    double count() const { return double(alongLength) * alongWidth; }
};

// The fewer views of the two ways the engine can stand; unturned on a tie.
Grid gridAt(const Job &job, const Sides &top)
{
    // Straight puts the field's long side along the part's length, and turned puts its short side
    // there. The comparison is strict, so a tie keeps straight.
    const Grid straight{viewsAlong(job.lengthMm, top.longMm, job.overlap),
                        viewsAlong(job.widthMm, top.shortMm, job.overlap), false};
    const Grid turned{viewsAlong(job.lengthMm, top.shortMm, job.overlap),
                      viewsAlong(job.widthMm, top.longMm, job.overlap), true};
    return turned.count() < straight.count() ? turned : straight;
}

// The nearest working distance at which n views along a side of S mm suffice,
// for both sides of a grid.
double distanceFor(const Job &job, int alongLength, int alongWidth, bool turned)
{
    // n fields of F with overlap o span F + (n − 1)·F·(1 − o), so the field needed is S / (1 + (n
    // − 1)(1 − o)). For example, S = 1000, n = 3 and o = 0.2 give 1000 / 2.6 ≈ 384.6 mm.
    const auto needed = [&job](double sideMm, int views) {
        return sideMm / (1.0 + (views - 1) * (1.0 - job.overlap));
    };
    const double onLength = needed(job.lengthMm, alongLength);
    const double onWidth = needed(job.widthMm, alongWidth);
    const bool scan = PlanRules::plansOnScan(job.model);
    const double longMm = turned ? onWidth : onLength;
    const double shortMm = turned ? onLength : onWidth;
    // The farther of the two distances makes both sides large enough. Adding half the height turns
    // the top-face distance back into the mid-height working distance.
    const double topCm =
        std::max(FieldModel::distanceForSize(job.model, job.lens,
                                             scan ? Side::ScanLength : Side::ProjLength, longMm),
                 FieldModel::distanceForSize(job.model, job.lens,
                                             scan ? Side::ScanWidth : Side::ProjWidth, shortMm));
    return topCm * 10.0 + job.heightMm / 2.0;
}

// The nearest working distance that gives no more than fewest views.
double nearestFor(const Job &job, int fewest)
{
    double nearest = std::numeric_limits<double>::infinity();
    // Tries every split alongLength × (fewest / alongLength) with integer division, both unturned
    // and turned. For 6 views these are 1×6, 2×3, 3×2, 4×1, 5×1 and 6×1. Splits whose product
    // falls below fewest still give no more views, and the nearest of them all wins.
    for (const bool turned : {false, true}) {
        for (int alongLength = 1; alongLength <= fewest; ++alongLength)
            nearest =
                std::min(nearest, distanceFor(job, alongLength, fewest / alongLength, turned));
    }
    return nearest;
}

// Centres spread evenly, the first and last flush with the part's edges.
QVector<double> centres(double sideMm, double fieldMm, int views)
{
    QVector<double> at;
    for (int i = 0; i < views; ++i)
        at << (views == 1 ? 0.0 : -(sideMm - fieldMm) / 2.0 + i * (sideMm - fieldMm) / (views - 1));
    return at;
}

double overlapReached(double sideMm, double fieldMm, int views)
{
    // Inverts the spacing: n fields of F over S overlap by (nF − S) / ((n − 1)F). For example, 3 ×
    // 400 over 1000 gives 200 / 800 = 0.25.
    return views > 1 ? (views * fieldMm - sideMm) / ((views - 1) * fieldMm) : 0.0;
}

Layout refused(Layout::Status status, const QString &reason)
{
    // Only the status and reason are set, so counts, positions and figures keep their defaults.
    Layout l;
    l.status = status;
    l.reason = reason;
    return l;
}

// The views with the working distance at mm, which the limits allow.
Layout layoutAt(const Job &job, double mm)
{
    const Sides top = plannedAtTop(job, mm);
    // The negated test also catches NaN sides.
    if (!(top.shortMm > 0.0 && top.longMm > 0.0))
        return refused(Layout::Status::NoField, QString::fromUtf8("幅面在部件顶面 %1 MM 处没有大小")
                                                    .arg(figure(mm - job.heightMm / 2.0)));
    const Grid grid = gridAt(job, top);
    // viewsAlong caps each side at maximumViews + 1, so a product above the limit means a side or
    // the grid is past it.
    if (grid.count() > maximumViews)
        return refused(Layout::Status::BadJob,
                       QString::fromUtf8("需要超过 %1 个视野").arg(maximumViews));
    Layout l;
    l.status = Layout::Status::Found;
    l.alongLength = grid.alongLength;
    l.alongWidth = grid.alongWidth;
    l.turned = grid.turned;
    l.distanceMm = mm;
    l.topMm = mm - job.heightMm / 2.0;
    // A turned grid lays the field's short side along the part's length.
    l.fieldAlongLengthMm = grid.turned ? top.shortMm : top.longMm;
    l.fieldAlongWidthMm = grid.turned ? top.longMm : top.shortMm;
    l.overlapLength = overlapReached(job.lengthMm, l.fieldAlongLengthMm, l.alongLength);
    l.overlapWidth = overlapReached(job.widthMm, l.fieldAlongWidthMm, l.alongWidth);
    // The outer loop runs over y and the inner loop over x, so positions run row by row along the
    // length, and the CSV view numbers follow this order.
    for (const double y : centres(job.widthMm, l.fieldAlongWidthMm, l.alongWidth))
        for (const double x : centres(job.lengthMm, l.fieldAlongLengthMm, l.alongLength))
            l.positions << QPointF(x, y);
    // The figures are taken at the working distance, not at the top face like the grid.
    l.figures = FieldModel::compute(job.model, job.lens, mm / 10.0);
    l.onScan = PlanRules::plansOnScan(job.model);
    if (job.pixels.known()) {
        const PointSpacing::Spacing s =
            l.onScan ? PointSpacing::of(l.figures.scanLength, l.figures.scanWidth, job.pixels)
                     : PointSpacing::of(l.figures.projLength, l.figures.projWidth, job.pixels);
        // The coarser of the two spacings is the one compared with maxSpacingMm.
        l.spacingMm = std::max(s.lengthMm, s.widthMm);
    }
    l.depthKnown = l.figures.depthValid;
    // The height is judged only where the model gives a depth.
    l.heightFits = l.depthKnown && PlanRules::heightFits(job.heightMm, l.figures.depth);
    return l;
}

// The farthest working distance at which the planned field's spacing is no
// coarser than allowed.
double spacingLimitMm(const Job &job)
{
    const bool scan = PlanRules::plansOnScan(job.model);
    // The field side allowed is the spacing times that side's pixels, for example 0.2 mm × 1280 =
    // 256 mm. The nearer of the two distances keeps both sides fine enough, and rounding down
    // keeps the value shown from exceeding the limit.
    const auto at = [&job](Side side, int pixels) {
        return FieldModel::distanceForSize(job.model, job.lens, side, job.maxSpacingMm * pixels) *
               10.0;
    };
    return Numbers::shownAtMost(
        std::min(at(scan ? Side::ScanLength : Side::ProjLength, job.pixels.along),
                 at(scan ? Side::ScanWidth : Side::ProjWidth, job.pixels.across)));
}

Layout chosen(const Job &job)
{
    const double start =
        PlanRules::fieldStartMm(job.model, job.lens, PlanRules::plansOnScan(job.model));
    // The lowest distance lies 1 mm past where the field starts plus half the height, so the top
    // face has a field, and is no nearer than FieldPlan's lowest. depthFrom is where half the
    // height fits the depth, rounded up; it is 0 without a height or a depth.
    double lowest = std::max(FieldPlan::lowestDistanceMm(job.model),
                             std::max(start, 0.0) + job.heightMm / 2.0 + 1.0);
    const double depthFrom =
        job.heightMm > 0.0 && PlanRules::givesDepth(job.model)
            ? Numbers::shownAtLeast(FieldModel::distanceForDepth(job.model, job.heightMm / 2.0))
            : 0.0;
    // The room is capped at largestDistanceMm, and without a spacing limit it is also the finest
    // distance.
    const double room = std::min(job.roomMm, PlanRules::largestDistanceMm);
    const double finest = std::isnan(job.maxSpacingMm) ? room : spacingLimitMm(job);
    // The spacing is refused only where it, and not the room, is what makes the window empty.
    if (finest < std::max(lowest, depthFrom) && finest < room)
        return refused(
            Layout::Status::SpacingUnmet,
            QString::fromUtf8("点距不大于 %1 MM 须工作距离不超过 %2 MM，近于可用的 %3 MM")
                .arg(figure(job.maxSpacingMm), figure(finest),
                     figure(std::max(lowest, depthFrom))));
    if (depthFrom > room)
        return refused(Layout::Status::RoomTooLowForHeight,
                       QString::fromUtf8("部件高 %1 MM 要到工作距离 %2 MM 才在景深内，"
                                         "超出最大工作距离 %3 MM")
                           .arg(figure(job.heightMm), figure(depthFrom), figure(job.roomMm)));
    lowest = std::max(lowest, depthFrom);
    const double farthest = std::min(room, finest);
    // Only the plain room limit is left here to empty the window.
    if (farthest < lowest)
        return refused(Layout::Status::Refused,
                       QString::fromUtf8("需要工作距离至少 %1 MM，超出最大工作距离 %2 MM")
                           .arg(figure(lowest), figure(job.roomMm)));
    // The farthest distance gives the largest fields and so the fewest views. That count is the
    // target, and the nearest distance giving no more views is then laid out, kept within the
    // window in case of rounding.
    Layout far = layoutAt(job, farthest);
    if (far.status != Layout::Status::Found)
        return far;
    const double nearest = std::max(lowest, Numbers::shownAtLeast(nearestFor(job, far.count())));
    return layoutAt(job, std::min(nearest, farthest));
}

} // namespace

const char *const csvHeader = "view,x_mm,y_mm,distance_mm\n";

QString csvRows(const Layout &l, const QString &prefix)
{
    QString csv;
    // Views are numbered from 1, and prefix goes before each row.
    for (int i = 0; i < l.positions.size(); ++i)
        csv += prefix + QStringLiteral("%1,%2,%3,%4\n")
                            .arg(i + 1)
                            .arg(figure(l.positions.at(i).x()), figure(l.positions.at(i).y()),
                                 figure(l.distanceMm));
    return csv;
}

int viewsAlong(double sideMm, double fieldMm, double overlap)
{
    // One view covers the side whatever the overlap.
    if (fieldMm >= sideMm)
        return 1;
    // An overlap met to the last bits counts as met: 1 - 0.9 is not 0.1 in binary.
    const double views =
        std::ceil((sideMm - fieldMm) / (fieldMm * (1.0 - overlap)) * (1.0 - 1e-12)) + 1.0;
    // The count is capped at maximumViews + 1, so layoutAt can see a grid past the limit.
    return views < maximumViews + 1 ? int(views) : maximumViews + 1;
}

Layout plan(const Job &job)
{
    const FieldRules::ModelInfo *info = FieldRules::model(job.model);
    // The checks run in order: model, part sizes and overlap, then lens, then either the chosen
    // distance or the given one.
    if (!info || !PlanRules::partSizesValid(job.lengthMm, job.widthMm, job.heightMm) ||
        !(job.overlap >= 0.0 && job.overlap <= largestOverlap))
        return refused(Layout::Status::BadJob,
                       QString::fromUtf8("请输入部件的长和宽（高可不填），单位 MM，须大于0；"
                                         "重叠须在 0 到 90% 之间"));
    if (info->takesLens && !FieldRules::knowsLens(job.model, job.lens))
        return refused(Layout::Status::UnknownLens, QString::fromUtf8(FieldRules::wrongLensNotice));
    if (std::isnan(job.distanceMm))
        return chosen(job);
    // The distance refusal comes first, and the part check replaces it only where the distance
    // passes.
    QString refusal = PlanRules::distanceRefusal(job.model, job.lens, job.distanceMm);
    const PlanRules::Part part =
        PlanRules::checkPart(job.lengthMm, job.widthMm, job.heightMm, job.distanceMm);
    if (refusal.isEmpty() && part != PlanRules::Part::Ok)
        refusal = PlanRules::partRefusal(part, job.heightMm, job.distanceMm);
    if (!refusal.isEmpty())
        return refused(Layout::Status::Refused, refusal);
    return layoutAt(job, job.distanceMm);
}

} // namespace FieldViews
