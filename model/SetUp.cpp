// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetUp.h"

#include "FieldModel.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "PlanRules.h"

#include <algorithm>
#include <cmath>
#include <tuple>

using FieldReport::figure;

const char *const centredAxisNote = "投影幅面与扫描幅面按同一光轴居中绘制（标定未给出两者的偏移）";

namespace {

// Needs r.onScan, r.depthValid and r.depthMm already set, which is why evaluate() calls it after
// working out the fields and the depth. When nothing was entered, partGiven and partRefused both
// stay false. When something was entered, exactly one of them is true.
void judgePart(const SetUp &s, SetUpResult &r)
{
    r.partCheck = PlanRules::checkPart(s.partLength, s.partWidth, s.partHeight, s.workingMm);
    r.partGiven = s.partEntered && r.partCheck == PlanRules::Part::Ok;
    r.partRefused = s.partEntered && !r.partGiven;
    if (!r.partGiven)
        return;
    // The part's mid-height sits at the working distance, so its top face is nearer by half its
    // height. For example, a working distance of 500 with a height of 100 puts the top at 450 mm.
    // A height of 0 puts the top at the working distance itself.
    r.partTopMm = s.workingMm - s.partHeight / 2.0;
    // The field is computed at the top face, using the same division by 10 that evaluate() uses
    // for the working distance.
    const FieldResult top = FieldModel::compute(s.model, s.lens, r.partTopMm / 10.0);
    r.partCovered = PlanRules::covers(top, r.onScan, s.partLength, s.partWidth);
    // Without a valid depth this stays false, whatever the height.
    r.partInDepth = r.depthValid && PlanRules::heightFits(s.partHeight, r.depthMm);
}

// Why a tilted surface has no footprint, in the planner's words.
QString footprintRefusal(const FieldGeometry::Footprint &fp, double workingMm)
{
    using Status = FieldGeometry::Footprint::Status;
    // Found, NoField and BadTilt all fall through to the closing text, which says the field has no
    // size at the working distance. tilt() only asks for this text when hasFootprint() is false.
    switch (fp.status) {
    case Status::NoFarEdge:
        return QString::fromUtf8("表面与幅面边缘一样陡或更陡，没有远边；最大约 %1°")
            .arg(figure(fp.steepestDeg));
    case Status::NearBehindEngine:
        return QString::fromUtf8("表面近端会落到光机后面；此角度需工作距离大于 %1 MM，"
                                 "在 %2 MM 处最大约 %3°")
            .arg(figure(fp.fromMm), figure(workingMm), figure(fp.largestDeg));
    case Status::Found:
    case Status::NoField:
    case Status::BadTilt:
        break;
    }
    return QString::fromUtf8("幅面在 %1 MM 处没有大小，没有落点").arg(figure(workingMm));
}

} // namespace

FieldViews::Job viewsJob(const SetUp &s)
{
    FieldViews::Job job;
    job.model = s.model;
    job.lens = s.lens;
    job.lengthMm = s.partLength;
    job.widthMm = s.partWidth;
    job.heightMm = s.partHeight;
    // The set-up keeps the overlap as a percentage, while the job takes a fraction: 20 becomes
    // 0.2.
    job.overlap = s.views.overlapPct / 100.0;
    job.distanceMm = s.workingMm;
    job.maxSpacingMm = s.views.maxSpacingMm;
    // The views are counted in pixels of the field the model plans on: the camera's on the scan
    // field, otherwise the projector's.
    job.pixels = PlanRules::plansOnScan(s.model) ? s.cameraPixels : s.projectorPixels;
    return job;
}

bool operator==(const SetUp &a, const SetUp &b)
{
    // The tuple compares member by member, in this order.
    const auto values = [](const SetUp &s) {
        return std::make_tuple(s.model, s.lens, s.workingMm, s.partEntered, s.partLength,
                               s.partWidth, s.partHeight, s.tilted, s.tiltDeg, s.along,
                               s.cameraPixels.along, s.cameraPixels.across, s.projectorPixels.along,
                               s.projectorPixels.across, s.table.given, s.table.fromMm,
                               s.table.toMm, s.table.stepMm, s.title, s.views.given,
                               s.views.overlapPct,
                               // no spacing limit (NaN) is the same as no spacing limit
                               std::isnan(s.views.maxSpacingMm) ? -1.0 : s.views.maxSpacingMm);
    };
    return values(a) == values(b);
}

// The copy of s is kept even when the result is invalid. An unknown model or a refused distance
// returns at once with valid false. The remaining steps run in the order their inputs need:
// fields, figures, depth, volume, part, views, footprint.
SetUpResult evaluate(const SetUp &s)
{
    SetUpResult r;
    r.setUp = s;
    if (!FieldRules::model(s.model) ||
        !PlanRules::distanceRefusal(s.model, s.lens, s.workingMm).isEmpty())
        return r;
    const FieldGeometry::Fields fields = FieldGeometry::fields(s.model, s.lens);
    r.projected = fields.projected;
    r.scanned = fields.scanned;
    r.onScan = fields.onScan;
    // Without a projected field nothing further is worked out, and the result stays invalid.
    if (!r.projected.valid)
        return r;
    r.valid = true;
    r.figures = FieldModel::compute(s.model, s.lens, s.workingMm / 10.0);
    // A depth of 0 or less counts as no depth at all.
    r.depthValid = r.figures.depthValid && r.figures.depth > 0.0;
    r.depthMm = r.depthValid ? r.figures.depth : 0.0;
    r.volume = FieldGeometry::workingVolume(r.planned(), s.workingMm, r.figures);
    judgePart(s, r);
    // Views are only laid out for a part that passed checkPart(). A refused part leaves r.views at
    // its default.
    if (s.views.given && r.partGiven)
        r.views = FieldViews::plan(viewsJob(s));
    if (s.tilted)
        r.footprint =
            FieldGeometry::footprint(r.planned(), s.workingMm, r.figures, s.tiltDeg, s.along);
    return r;
}

namespace SetUpText {

const char *const heightFits = "部件高度在景深内";

QString yesNo(bool value)
{
    return QString::fromUtf8(value ? "是" : "否");
}

// A refused part yields its single refusal line and nothing else. A set-up without a part yields
// no lines.
FieldReport::Lines part(const SetUpResult &r)
{
    const SetUp &s = r.setUp;
    if (r.partRefused)
        return {{QString::fromUtf8("部件"),
                 PlanRules::partRefusal(r.partCheck, s.partHeight, s.workingMm)}};
    if (!r.partGiven)
        return {};
    // A height of 0 is left out of the size: "300 × 200 MM" against "300 × 200 × 50 MM".
    const QString height =
        s.partHeight > 0.0 ? QString::fromUtf8(" × ") + figure(s.partHeight) : QString();
    FieldReport::Lines lines{
        {QString::fromUtf8("部件"),
         QString::fromUtf8("%1 × %2%3 MM").arg(figure(s.partLength), figure(s.partWidth), height)},
        {QString::fromUtf8("部件顶面"), figure(r.partTopMm) + QStringLiteral(" MM")},
        {QString::fromUtf8(r.onScan ? "扫描幅面覆盖部件" : "光机幅面覆盖部件"),
         yesNo(r.partCovered)}};
    // The depth verdict is told only when both a height and a depth are known.
    if (s.partHeight > 0.0 && r.depthValid)
        lines.append({QString::fromUtf8(heightFits), yesNo(r.partInDepth)});
    return lines;
}

QString viewsSummary(const FieldViews::Layout &l)
{
    return QString::fromUtf8("%1 个视野，沿长 %2 × 沿宽 %3%4")
        .arg(l.count())
        .arg(l.alongLength)
        .arg(l.alongWidth)
        .arg(QString::fromUtf8(l.turned ? "（光机转 90°）" : ""));
}

// Uses the same condition as evaluate(), so nothing is told where no layout was made. A layout
// that was not found shows its own reason.
FieldReport::Lines views(const SetUpResult &r)
{
    if (!r.setUp.views.given || !r.partGiven)
        return {};
    const FieldViews::Layout &l = r.views;
    if (l.status != FieldViews::Layout::Status::Found)
        return {{QString::fromUtf8("拼接"), l.reason}};
    // The overlaps are fractions and are shown as percentages: 0.25 is told as 25%.
    return {{QString::fromUtf8("拼接"), viewsSummary(l)},
            {QString::fromUtf8("重叠"), QString::fromUtf8("沿长 %1%，沿宽 %2%")
                                            .arg(figure(l.overlapLength * 100.0),
                                                 figure(l.overlapWidth * 100.0))}};
}

FieldReport::Lines tilt(const SetUpResult &r)
{
    const SetUp &s = r.setUp;
    if (!s.tilted)
        return {};
    const FieldGeometry::Footprint &fp = r.footprint;
    const QString angle =
        QString::fromUtf8("%1°（%2）")
            .arg(figure(s.tiltDeg),
                 QString::fromUtf8(s.along == FieldGeometry::Along::Width ? "短边沿坡"
                                                                          : "长边沿坡"));
    // Without a footprint, the angle and the reason share the single tilt line.
    if (!r.hasFootprint())
        return {{QString::fromUtf8("倾斜"),
                 angle + QString::fromUtf8("，") + footprintRefusal(fp, s.workingMm)}};
    const auto mm = [](double value) { return figure(value) + QStringLiteral(" MM"); };
    FieldReport::Lines lines{{QString::fromUtf8("倾斜"), angle},
                             {QString::fromUtf8("表面近点"), mm(fp.nearMm)},
                             {QString::fromUtf8("表面远点"), mm(fp.farMm)},
                             {QString::fromUtf8("沿坡长度"), mm(fp.slopeMm)},
                             {QString::fromUtf8("近边宽度"), mm(fp.nearEdgeMm)},
                             {QString::fromUtf8("远边宽度"), mm(fp.farEdgeMm)}};
    if (fp.depthKnown)
        lines.append({QString::fromUtf8("表面在景深内"), yesNo(fp.withinDepth)});
    return lines;
}

// One line per column. It relies on columns() keeping the captions and the values the same length
// and in the same order.
FieldReport::Lines spacing(const FieldResult &figures, const PointSpacing::Pixels &camera,
                           const PointSpacing::Pixels &projector)
{
    FieldReport::Lines lines;
    const PointSpacing::Columns columns = PointSpacing::columns(figures, camera, projector);
    for (int i = 0; i < columns.values.size(); ++i)
        lines.append(
            {columns.captions.at(i), figure(columns.values.at(i)) + QString::fromUtf8(" MM/像素")});
    return lines;
}

} // namespace SetUpText

// An invalid result tells nothing. The lines come in this order: the distance, the depth's range,
// the spacing, the part, the views, the tilt.
FieldReport::Lines describe(const SetUpResult &r)
{
    if (!r.valid)
        return {};
    const SetUp &s = r.setUp;
    FieldReport::Lines lines{
        {QString::fromUtf8("工作距离"), figure(s.workingMm) + QStringLiteral(" MM")}};
    // The depth is taken on each side of the working distance. For example, 500 with a depth of 50
    // gives "450 – 550 MM".
    if (r.depthValid)
        lines.append({QString::fromUtf8("景深范围"),
                      QString::fromUtf8("%1 – %2 MM")
                          .arg(figure(s.workingMm - r.depthMm), figure(s.workingMm + r.depthMm))});
    return lines + SetUpText::spacing(r.figures, s.cameraPixels, s.projectorPixels) +
           SetUpText::part(r) + SetUpText::views(r) + SetUpText::tilt(r);
}
