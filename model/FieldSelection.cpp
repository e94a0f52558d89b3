// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldSelection.h"

#include "FieldGeometry.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "FieldViews.h"
#include "Numbers.h"
#include "PlanRules.h"

#include <algorithm>

namespace FieldSelection {

namespace {

using FieldModel::Side;
using FieldReport::figure;

bool positive(double mm)
{
    // NaN fails the comparison and infinity fails isfinite, so only a finite distance above zero
    // passes.
    return mm > 0.0 && std::isfinite(mm);
}

bool isScan(Side side)
{
    return side == Side::ScanLength || side == Side::ScanWidth;
}

// The answer at a working distance that does the job.
void answerAt(Answer &a, double mm, Verdict verdict)
{
    a.verdict = verdict;
    a.distanceMm = mm;
    // FieldModel::compute is given the distance divided by ten, so 350 mm is passed as 35.
    a.figures = FieldModel::compute(a.engine.model, a.engine.lens, mm / 10.0);
    // The depth range is checked only when the figures carry a depth.
    a.beyondDepthRange = a.figures.depthValid && PlanRules::depthBeyondRange(a.engine.model, mm);
}

void refuse(Answer &a, Reason reason, double neededMm = std::nan(""))
{
    a.verdict = Verdict::NoAnswer;
    // A refusal makes no claim about the height; neededMm stays NaN where no distance applies, as
    // for NoCamera.
    a.heightKnown = false;
    a.reason = reason;
    a.neededMm = neededMm;
}

// Where one view would lie beyond the room: the fewest views within it, at the
// nearest distance for them; false where there are none.
bool answerViews(const Job &job, Answer &a, double oneViewMm)
{
    // An infinite room never leads to several views; the caller then refuses with BeyondRoom.
    if (!std::isfinite(job.roomMm))
        return false;
    FieldViews::Job views;
    views.model = a.engine.model;
    views.lens = a.engine.lens;
    views.lengthMm = job.lengthMm;
    views.widthMm = job.widthMm;
    views.heightMm = job.heightMm;
    views.roomMm = job.roomMm;
    const FieldViews::Layout l = FieldViews::plan(views);
    // A layout of one view is not a multi-view answer, so it returns false as well.
    if (l.status != FieldViews::Layout::Status::Found || l.count() < 2)
        return false;
    answerAt(a, l.distanceMm, Verdict::Views);
    a.reason = Reason::SeveralViews;
    // neededMm keeps the single-view distance for the reason text.
    a.neededMm = oneViewMm;
    a.viewsAlongLength = l.alongLength;
    a.viewsAlongWidth = l.alongWidth;
    a.turned = l.turned;
    a.heightFits = l.heightFits;
    return true;
}

// The nearest distance that covers the top face and, with a depth of field,
// holds the height within it.
void answerPart(const Job &job, Answer &a)
{
    const FieldPlan::Fit fit =
        FieldPlan::fit(a.engine.model, a.engine.lens, job.lengthMm, job.widthMm, job.heightMm);
    if (fit.status != FieldPlan::Fit::Status::Found)
        return refuse(a, Reason::BeyondRange, fit.distanceMm);
    // The height constrains the answer only when it is given and the model gives a depth of field.
    a.heightKnown = fit.heightGiven && fit.depthKnown;
    const double covering = fit.distanceMm;
    // whole is the larger of the covering distance and the distance whose depth holds half the
    // height, rounded up at the shown precision: covering 300 and depth needing 340 give 340.
    const double whole =
        a.heightKnown ? std::max(covering, Numbers::shownAtLeast(FieldModel::distanceForDepth(
                                               a.engine.model, job.heightMm / 2.0)))
                      : covering;
    // Tried in order: both within the room, then covering without the height, then several views,
    // else a refusal naming whole.
    if (whole <= job.roomMm) {
        answerAt(a, whole, Verdict::Answers);
        a.heightFits = a.heightKnown;
    } else if (covering <= job.roomMm) {
        answerAt(a, covering, Verdict::CoversNotHeight);
        a.reason = Reason::HeightBeyondRoom;
        a.neededMm = whole;
    } else if (!answerViews(job, a, whole)) {
        refuse(a, Reason::BeyondRoom, whole);
    }
}

void answerSide(const Job &job, Answer &a)
{
    const FieldPlan::Solution s =
        FieldPlan::solve(a.engine.model, a.engine.lens, job.side, job.sizeMm);
    switch (s.status) {
    case FieldPlan::Solution::Status::Found:
        // A found distance beyond the room is refused, carrying that distance so the reason can
        // name it.
        if (s.distanceMm <= job.roomMm)
            return answerAt(a, s.distanceMm, Verdict::Answers);
        return refuse(a, Reason::BeyondRoom, s.distanceMm);
    case FieldPlan::Solution::Status::NoCamera:
        return refuse(a, Reason::NoCamera);
    case FieldPlan::Solution::Status::UnknownLens:
    case FieldPlan::Solution::Status::Refused:
    case FieldPlan::Solution::Status::BadSize:
        break;
    }
    // UnknownLens, Refused and BadSize all come here; beyondRange alone picks the general
    // out-of-range reason.
    refuse(a, s.beyondRange ? Reason::BeyondRange : Reason::Refused, s.distanceMm);
    a.notice = s.notice;
}

void answerDistance(const Job &job, Answer &a)
{
    // The model's own notice is checked first, so a refused distance reports it even when it is
    // also beyond the room.
    if (const char *notice = FieldRules::distanceNotice(a.engine.model, job.distanceMm)) {
        refuse(a, Reason::Refused, job.distanceMm);
        a.notice = notice;
    } else if (job.distanceMm > job.roomMm) {
        refuse(a, Reason::BeyondRoom, job.distanceMm);
    } else {
        answerAt(a, job.distanceMm, Verdict::Answers);
    }
}

Answer answer(const Job &job, const Engine &engine)
{
    Answer a;
    a.engine = engine;
    const bool hasCamera = PlanRules::plansOnScan(engine.model);
    // For Side jobs the chosen side decides; for Part and Distance jobs the model's camera does,
    // so only a Side job can fail the next check.
    a.onScan = job.kind == Job::Kind::Side ? isScan(job.side) : hasCamera;
    if (a.onScan && !hasCamera) {
        refuse(a, Reason::NoCamera);
        return a;
    }
    const double start = PlanRules::fieldStartMm(engine.model, engine.lens, a.onScan);
    const double reach = job.kind == Job::Kind::Distance ? job.distanceMm : job.roomMm;
    // reach is the distance itself for Distance jobs and the room otherwise; with a field start of
    // 120 and a room of 100 this refuses with NoField and 120.
    if (reach <= start) {
        refuse(a, Reason::NoField, start);
        return a;
    }
    switch (job.kind) {
    case Job::Kind::Part:
        answerPart(job, a);
        break;
    case Job::Kind::Side:
        answerSide(job, a);
        break;
    case Job::Kind::Distance:
        answerDistance(job, a);
        break;
    }
    return a;
}

} // namespace

bool valid(const Job &job)
{
    // The room may be infinite but must be above zero; NaN fails both tests.
    const bool room = job.roomMm > 0.0 && !std::isnan(job.roomMm);
    switch (job.kind) {
    case Job::Kind::Part:
        // A height of 0 means none was given.
        return room && positive(job.lengthMm) && positive(job.widthMm) &&
               (job.heightMm == 0.0 || positive(job.heightMm));
    case Job::Kind::Side:
        return room && positive(job.sizeMm);
    case Job::Kind::Distance:
        // Any distance that is not NaN passes; negative, zero or infinite ones are refused later
        // by distanceNotice.
        return room && !std::isnan(job.distanceMm);
    }
    return false;
}

QVector<Engine> engines()
{
    QVector<Engine> all;
    for (const int model : FieldRules::models()) {
        // One Engine per lens text, so R91 gives seven and a model without lenses gives one with
        // an empty lens.
        for (const QString &lens : FieldRules::lenses(model))
            all.append({model, lens});
    }
    return all;
}

QString engineName(const Engine &engine)
{
    const QString name = FieldRules::modelName(engine.model);
    // For example "R91 8", or just "M64" where there is no lens.
    return engine.lens.isEmpty() ? name : name + QLatin1Char(' ') + engine.lens;
}

QVector<Answer> select(const Job &job)
{
    QVector<Answer> answers;
    // Every engine gets an answer, refusals included, in the order of engines().
    for (const Engine &engine : engines())
        answers.append(answer(job, engine));
    return answers;
}

void rank(QVector<Answer> &answers)
{
    // Ordered by verdict first; among Views answers fewer views come first, then the nearer
    // distance; stable, so ties keep the order of engines().
    std::stable_sort(answers.begin(), answers.end(), [](const Answer &a, const Answer &b) {
        if (a.verdict != b.verdict)
            return a.verdict < b.verdict;
        if (a.verdict == Verdict::Views && a.views() != b.views())
            return a.views() < b.views();
        // Two NoAnswer entries compare false both ways, so they keep their order.
        return a.verdict != Verdict::NoAnswer && a.distanceMm < b.distanceMm;
    });
}

int answering(const QVector<Answer> &answers)
{
    return int(std::count_if(answers.begin(), answers.end(),
                             [](const Answer &a) { return a.verdict != Verdict::NoAnswer; }));
}

QString reason(const Job &job, const Answer &a)
{
    const QString room = figure(job.roomMm);
    switch (a.reason) {
    case Reason::None:
        return QString();
    case Reason::HeightBeyondRoom:
        return QString::fromUtf8(
                   "部件高 %1 MM 要到工作距离 %2 MM 才在景深内，超出最大工作距离 %3 MM")
            .arg(figure(job.heightMm), figure(a.neededMm), room);
    case Reason::BeyondRoom:
        return QString::fromUtf8("需要工作距离 %1 MM，超出最大工作距离 %2 MM")
            .arg(figure(a.neededMm), room);
    case Reason::NoField:
        return QString::fromUtf8("幅面从 %1 MM 起才有大小").arg(figure(a.neededMm));
    case Reason::NoCamera:
        return QString::fromUtf8("%1无扫描幅面").arg(FieldRules::modelName(a.engine.model));
    case Reason::Refused:
        // A Side job adds the distance it would need to the model's notice; the other kinds show
        // the notice alone.
        return job.kind == Job::Kind::Side
                   ? QString::fromUtf8(a.notice) +
                         QString::fromUtf8("：需要工作距离 %1 MM").arg(figure(a.neededMm))
                   : QString::fromUtf8(a.notice);
    case Reason::SeveralViews:
        return QString::fromUtf8("拼接 %1 个视野（沿长 %2 × 沿宽 %3%4）；单个视野需要工作距离 "
                                 "%5 MM，超出最大工作距离 %6 MM")
            .arg(a.views())
            .arg(a.viewsAlongLength)
            .arg(a.viewsAlongWidth)
            .arg(QString::fromUtf8(a.turned ? "，光机转 90°" : ""), figure(a.neededMm), room);
    case Reason::BeyondRange:
        break;
    }
    // BeyondRange leaves the switch and gets the general text naming PlanRules::largestDistanceMm.
    return QString::fromUtf8("所需的工作距离超出最大工作距离 %1 MM")
        .arg(figure(PlanRules::largestDistanceMm));
}

} // namespace FieldSelection
