// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "SetUp.h"

#include "FieldModel.h"
#include "FieldReport.h"
#include "FieldRules.h"

#include <algorithm>
#include <cmath>

using FieldReport::figure;

const char *const centredAxisNote = "投影幅面与扫描幅面按同一光轴居中绘制（标定未给出两者的偏移）";

namespace {

void judgePart(const SetUp &s, SetUpResult &r)
{
    // As the fit takes a part: finite sizes, length and width above 0.
    r.partGiven = s.partEntered && s.partLength > 0.0 && s.partWidth > 0.0 && s.partHeight >= 0.0 &&
                  std::isfinite(s.partLength) && std::isfinite(s.partWidth) &&
                  std::isfinite(s.partHeight);
    r.partRefused = s.partEntered && !r.partGiven;
    if (!r.partGiven)
        return;
    r.partTopMm = s.workingMm - s.partHeight / 2.0;
    const FieldGeometry::Frustum &field = r.onScan ? r.scanned : r.projected;
    const FieldGeometry::Extent top = field.at(r.partTopMm);
    r.partCovered = r.partTopMm > 0.0 && top.length >= std::max(s.partLength, s.partWidth) &&
                    top.width >= std::min(s.partLength, s.partWidth);
    r.partInDepth = r.depthValid && s.partHeight / 2.0 <= r.depthMm;
}

QString yesNo(bool value)
{
    return QString::fromUtf8(value ? "是" : "否");
}

// Why a tilted surface has no footprint, in the planner's words.
QString footprintRefusal(const FieldGeometry::Footprint &fp, double workingMm)
{
    using Status = FieldGeometry::Footprint::Status;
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

SetUpResult evaluate(const SetUp &s)
{
    SetUpResult r;
    if (!FieldRules::model(s.model) || FieldRules::distanceNotice(s.model, s.workingMm))
        return r;
    r.projected = FieldGeometry::projected(s.model, s.lens);
    r.scanned = FieldGeometry::scanned(s.model, s.lens);
    r.onScan = FieldGeometry::plansOnScan(s.model);
    if (!r.projected.valid)
        return r;
    r.valid = true;
    r.figures = FieldModel::compute(s.model, s.lens, s.workingMm / 10.0);
    r.depthValid = r.figures.depthValid && r.figures.depth > 0.0;
    r.depthMm = r.depthValid ? r.figures.depth : 0.0;
    judgePart(s, r);
    if (s.tilted)
        r.footprint = FieldGeometry::footprint(s.model, s.lens, s.workingMm, s.tiltDeg, s.along);
    return r;
}

QStringList describe(const SetUp &s, const SetUpResult &r)
{
    if (!r.valid)
        return {};
    QStringList lines{QString::fromUtf8("工作距离: %1 MM").arg(figure(s.workingMm))};
    if (r.depthValid)
        lines << QString::fromUtf8("景深范围: %1 – %2 MM")
                     .arg(figure(s.workingMm - r.depthMm), figure(s.workingMm + r.depthMm));
    const PointSpacing::Columns spacing =
        PointSpacing::columns(r.figures, s.cameraPixels, s.projectorPixels);
    for (int i = 0; i < spacing.values.size(); ++i)
        lines << QString::fromUtf8("%1: %2 MM/像素")
                     .arg(spacing.captions.at(i), figure(spacing.values.at(i)));
    if (r.partRefused)
        lines << QString::fromUtf8("部件: 尺寸须为大于 0 的数（高可不填），未放置部件");
    if (r.partGiven) {
        lines << QString::fromUtf8("部件顶面: %1 MM，%2覆盖部件: %3")
                     .arg(figure(r.partTopMm),
                          QString::fromUtf8(r.onScan ? "扫描幅面" : "光机幅面"),
                          yesNo(r.partCovered));
        if (s.partHeight > 0.0 && r.depthValid)
            lines << QString::fromUtf8("部件高度在景深内: %1").arg(yesNo(r.partInDepth));
    }
    if (s.tilted) {
        using Status = FieldGeometry::Footprint::Status;
        const FieldGeometry::Footprint &fp = r.footprint;
        const QString side =
            QString::fromUtf8(s.along == FieldGeometry::Along::Width ? "短边沿坡" : "长边沿坡");
        if (fp.status != Status::Found) {
            lines << QString::fromUtf8("倾斜 %1°（%2）: ").arg(figure(s.tiltDeg), side) +
                         footprintRefusal(fp, s.workingMm);
        } else {
            lines << QString::fromUtf8("倾斜 %1°（%2）: 表面 %3 – %4 MM，沿坡 %5 MM")
                         .arg(figure(s.tiltDeg), side, figure(fp.nearMm), figure(fp.farMm),
                              figure(fp.slopeMm))
                  << QString::fromUtf8("近边宽度 %1 MM，远边宽度 %2 MM%3")
                         .arg(figure(fp.nearEdgeMm), figure(fp.farEdgeMm),
                              fp.depthKnown
                                  ? QString::fromUtf8("，在景深内: ") + yesNo(fp.withinDepth)
                                  : QString());
        }
    }
    return lines;
}
