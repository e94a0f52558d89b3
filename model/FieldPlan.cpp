// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldPlan.h"

#include "FieldFigures.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "Numbers.h"
#include "PlanRules.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace FieldPlan {

using FieldModel::Side;
using FieldReport::figure;

namespace {

bool beyondLargest(double mm)
{
    // Written as a negated <= so that NaN counts as beyond the largest distance, as does any
    // magnitude above PlanRules::largestDistanceMm.
    return !(std::fabs(mm) <= PlanRules::largestDistanceMm);
}

bool isScan(Side side)
{
    return side == Side::ScanLength || side == Side::ScanWidth;
}

// Marks a solve or a fit as refused for a lens the model does not know; true if so.
template <typename Answer> bool refusesLens(int model, const QString &lens, Answer &answer)
{
    if (FieldRules::knowsLens(model, lens))
        return false;
    // Answer is a Solution or a Fit here; the template needs a Status::UnknownLens and a notice
    // member on it.
    answer.status = Answer::Status::UnknownLens;
    answer.notice = FieldRules::wrongLensNotice;
    return true;
}

} // namespace

Sweep::Sweep(int model, double fromMm, double toMm, double stepMm, const QString &lens)
    : m_from(fromMm), m_step(stepMm), m_last(toMm)
{
    // A step that is zero, negative or not finite, or a bound that is not finite, returns before
    // any status is set. parse builds a zero-step sweep for a malformed range so that it lands
    // here.
    if (!(stepMm > 0.0) || !std::isfinite(stepMm) || !std::isfinite(toMm) || !std::isfinite(fromMm))
        return;
    // The start is checked first, and the end only when the range runs upward. A downward range
    // with an accepted start is therefore reported as Downwards rather than refused.
    m_notice = PlanRules::distanceRefusal(model, lens, fromMm);
    if (m_notice.isEmpty() && toMm >= fromMm)
        m_notice = PlanRules::distanceRefusal(model, lens, toMm);
    if (!m_notice.isEmpty()) {
        m_status = Status::RefusedStart;
        return;
    }
    if (toMm < fromMm) {
        m_status = Status::Downwards;
        return;
    }
    // count caps its answer at maximumRows + 1, so even a huge range ends at this comparison.
    const int rows = count(toMm);
    if (rows > maximumRows) {
        m_status = Status::TooManyRows;
        return;
    }
    m_rows = rows;
    // The last step meets TO up to rounding (0.1 + 2 x 0.1 is 0.30000000000000004).
    const double last = fromMm + (rows - 1) * stepMm;
    m_last = std::fabs(toMm - last) <= stepMm * 1e-9 ? toMm : last;
    // If the last two distances print the same through FieldReport::figure, the step is finer than
    // the shown precision, and the sweep is left with no rows.
    m_status = rows > 1 && FieldReport::figure(distanceAt(rows - 1)) ==
                               FieldReport::figure(distanceAt(rows - 2))
                   ? Status::StepTooSmall
                   : Status::Ok;
    if (m_status != Status::Ok)
        m_rows = 0;
}

// The rows from FROM to TO, or maximumRows + 1 for more than a table holds.
int Sweep::count(double toMm) const
{
    // The factor 1 + 1e-12 and the added 1e-9 lift a quotient that rounding left just under a
    // whole number. For 0.1 to 0.3 by 0.1 the quotient is 1.9999999999999998; lifted, it floors to
    // 2, giving 3 rows.
    const double steps = std::floor((toMm - m_from) / m_step * (1.0 + 1e-12) + 1e-9);
    // Negated so that NaN, and anything at or past maximumRows, reports one row too many before
    // the int conversion is reached.
    if (!(steps < maximumRows))
        return maximumRows + 1;
    return int(steps) + 1;
}

Sweep Sweep::parse(int model, const QString &range, const QString &lens)
{
    // The range must be exactly three numbers, FROM:TO:STEP, split on colons. Any other count, or
    // a part Numbers::read rejects, yields a sweep with a zero step, which the constructor
    // refuses.
    const QStringList parts = range.split(QLatin1Char(':'));
    double numbers[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < 3; ++i) {
        if (parts.size() != 3 || !Numbers::read(parts.at(i), &numbers[i]))
            return Sweep(model, 0.0, 0.0, 0.0); // BadRange
    }
    return Sweep(model, numbers[0], numbers[1], numbers[2], lens);
}

double lowestDistanceMm(int model)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    // A model with no information, or with no positive minimum, falls back to 1 mm.
    return info && info->minimumMm > 0.0 ? info->minimumMm : 1.0;
}

double sideOf(const FieldResult &result, Side side)
{
    return FieldFigures::value(result, FieldFigures::of(side));
}

QString sideCaption(Side side)
{
    return FieldFigures::caption(FieldFigures::of(side));
}

Solution solve(int model, const QString &lens, Side side, double sizeMm)
{
    Solution s;
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    if (!info) {
        s.notice = FieldRules::enterDistanceNotice;
        return s;
    }
    if (isScan(side) && !info->hasCamera) {
        s.status = Solution::Status::NoCamera;
        return s;
    }
    if (refusesLens(model, lens, s))
        return s;
    if (!(sizeMm > 0.0) || !std::isfinite(sizeMm)) {
        s.status = Solution::Status::BadSize;
        return s;
    }
    // distanceForSize works in centimetres, hence the factor 10. Its NaN for a side the model
    // lacks is caught by beyondLargest.
    const double exact = FieldModel::distanceForSize(model, lens, side, sizeMm) * 10.0;
    s.beyondRange = beyondLargest(exact);
    // Within range, the distance is rounded up to a shown value before the model's distance rule
    // checks it, so the rule judges the figure the user will see.
    s.distanceMm = s.beyondRange ? exact : Numbers::shownAtLeast(exact);
    s.notice = s.beyondRange ? FieldRules::enterDistanceNotice
                             : FieldRules::distanceNotice(model, s.distanceMm);
    // A null notice means the distance is accepted. Otherwise the unrounded distance is kept for
    // the message.
    if (!s.notice) {
        s.status = Solution::Status::Found;
        return s;
    }
    s.distanceMm = exact;
    // Below the model's minimum, the side's size at that minimum is stored so that reason can name
    // it.
    if (info->minimumMm > 0.0 && s.distanceMm < info->minimumMm)
        s.smallestMm = sideOf(FieldModel::compute(model, lens, info->minimumMm / 10.0), side);
    return s;
}

namespace {

// Whether the field covers the part's top face with the working distance at mm.
bool coversAt(int model, const QString &lens, double mm, const double part[3])
{
    // The top face lies half the part's height nearer than the working distance; compute takes
    // centimetres.
    const FieldResult top = FieldModel::compute(model, lens, (mm - part[2] / 2.0) / 10.0);
    return PlanRules::covers(top, PlanRules::plansOnScan(model), part[0], part[1]);
}

// The nearest shown distance from needed on that covers the part by the same
// rule the set-up judges it with: the inverse and the forward calculation may
// differ in the last bit.
double coveringShown(int model, const QString &lens, double needed, const double part[3])
{
    double mm = Numbers::shownAtLeast(needed);
    // Each try steps one ulp past the shown value and rounds up again. After four tries the loop
    // stops and returns the value reached.
    for (int tries = 0; tries < 4 && !coversAt(model, lens, mm, part); ++tries)
        mm = Numbers::shownAtLeast(std::nextafter(mm, std::numeric_limits<double>::infinity()));
    return mm;
}

} // namespace

Fit fit(int model, const QString &lens, double lengthMm, double widthMm, double heightMm)
{
    Fit f;
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    if (!info || !PlanRules::partSizesValid(lengthMm, widthMm, heightMm)) {
        f.status = Fit::Status::BadPart;
        return f;
    }
    if (refusesLens(model, lens, f))
        return f;
    f.scanField = PlanRules::plansOnScan(model);
    // The part's longer side is matched to the field's long side and its shorter side to the short
    // side, whatever order they were given in.
    const Side longSide = f.scanField ? Side::ScanLength : Side::ProjLength;
    const Side shortSide = f.scanField ? Side::ScanWidth : Side::ProjWidth;
    // Every side grows with the distance, so the top face fits from where both
    // sides cover it; the working distance is half the height farther.
    const double topNeeded =
        10.0 *
        std::max(FieldModel::distanceForSize(model, lens, longSide, std::max(lengthMm, widthMm)),
                 FieldModel::distanceForSize(model, lens, shortSide, std::min(lengthMm, widthMm)));
    // Example: if both sides cover the top face from 300 mm, a part 40 mm high needs a working
    // distance of 320 mm.
    const double needed = topNeeded + heightMm / 2.0;
    // NaN from a side the model lacks also takes this path, since beyondLargest counts NaN as
    // beyond.
    if (beyondLargest(needed)) {
        f.notice = FieldRules::enterDistanceNotice;
        f.distanceMm = needed;
        return f;
    }
    // The top face must stay in front of the engine, however small the part.
    const double lowest = std::max(lowestDistanceMm(model), heightMm / 2.0 + 1.0);
    f.atMinimum = needed < lowest;
    const double part[3] = {lengthMm, widthMm, heightMm};
    // lowest lies beyond needed, where the growing field already covers the part, so it is used
    // without nudging.
    f.distanceMm = f.atMinimum ? lowest : coveringShown(model, lens, needed, part);
    f.topMm = f.distanceMm - heightMm / 2.0;
    f.status = Fit::Status::Found;

    const FieldResult there = FieldModel::compute(model, lens, f.distanceMm / 10.0);
    f.heightGiven = heightMm > 0.0;
    f.depthKnown = there.depthValid;
    // heightFits needs a depth from the model; without one it is false, whatever the height.
    f.heightFits = f.depthKnown && PlanRules::heightFits(heightMm, there.depth);
    return f;
}

QString reason(int model, Side side, double sizeMm, const Solution &solution)
{
    const FieldRules::ModelInfo *info = FieldRules::model(model);
    const QString name = info ? QString::fromUtf8(info->name) : QString();
    // Refused leaves the switch and gets the notice with the needed distance appended.
    switch (solution.status) {
    case Solution::Status::Found:
        return QString();
    case Solution::Status::NoCamera:
        return QString::fromUtf8("%1无扫描幅面").arg(name);
    case Solution::Status::UnknownLens:
        return QString::fromUtf8(solution.notice);
    case Solution::Status::BadSize:
        return QString::fromUtf8("%1须大于0").arg(sideCaption(side));
    case Solution::Status::Refused:
        break;
    }
    QString text = QString::fromUtf8(solution.notice);
    // Beyond range the needed distance may be huge or NaN, so the largest working distance is
    // named instead.
    if (solution.beyondRange)
        return text +
               QString::fromUtf8("：%1 %2 MM 所需的工作距离超出最大工作距离 %3 MM")
                   .arg(sideCaption(side), figure(sizeMm), figure(PlanRules::largestDistanceMm));
    text += QString::fromUtf8("：%1 %2 MM 需要工作距离 %3 MM")
                .arg(sideCaption(side), figure(sizeMm), figure(solution.distanceMm));
    // Only a refused distance under the model's minimum adds the side's size at that minimum,
    // which solve filled in for this case.
    if (info && info->minimumMm > 0.0 && solution.distanceMm < info->minimumMm)
        text +=
            QString::fromUtf8("；%1最小工作距离 %2 MM 处的%3为 %4 MM")
                .arg(name, figure(info->minimumMm), sideCaption(side), figure(solution.smallestMm));
    return text;
}

QString reason(const Fit &fit)
{
    switch (fit.status) {
    case Fit::Status::Found:
        return QString();
    case Fit::Status::BadPart:
        return QString::fromUtf8("请输入部件的长和宽（高可不填），单位 MM，须大于0");
    case Fit::Status::UnknownLens:
    case Fit::Status::Refused:
        break;
    }
    // UnknownLens gives the notice alone. Refused adds that the part's working distance exceeds
    // the largest one.
    if (fit.status == Fit::Status::Refused)
        return QString::fromUtf8(fit.notice) +
               QString::fromUtf8("：部件所需的工作距离超出最大工作距离 %1 MM")
                   .arg(figure(PlanRules::largestDistanceMm));
    return QString::fromUtf8(fit.notice);
}

QStringList columnKeys()
{
    // The distance key comes first, then one key per figure in the order of FieldFigures::all,
    // matching the columns that cells produces.
    QStringList keys{QLatin1String(FieldFigures::distanceKey)};
    for (const FieldFigures::Description &d : FieldFigures::all)
        keys << QLatin1String(d.key);
    return keys;
}

QStringList cells(double distanceMm, const FieldResult &r)
{
    QStringList cells{figure(distanceMm)};
    // A figure the result does not give becomes an empty cell rather than its stored 0, so every
    // row keeps six columns.
    for (const FieldFigures::Description &d : FieldFigures::all)
        cells << (FieldFigures::given(r, d.figure) ? figure(FieldFigures::value(r, d.figure))
                                                   : QString());
    return cells;
}

QString csvLine(const QStringList &cells, QChar separator)
{
    // Cells are joined as they stand, with no quoting, and each line ends with a newline.
    return cells.join(separator) + QLatin1Char('\n');
}

} // namespace FieldPlan
