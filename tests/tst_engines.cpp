// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "EngineCatalogue.h"
#include "FieldPlan.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "PlanRules.h"
#include "TestMain.h"

#include <QtTest>

using FieldModel::Side;
using FieldReport::figure;

namespace {

// An engine worked by hand: every side and the depth run through the origin,
// so that at d mm the projected field is d/2 x 0.3d, the scan field 0.4d x
// 0.25d and the depth d/20.
const char *const handWorked = R"({"name": "X1",
    "projected": [{"distance_mm": 200, "length_mm": 100, "width_mm": 60},
                  {"distance_mm": 600, "length_mm": 300, "width_mm": 180}],
    "scanned": [{"distance_mm": 600, "length_mm": 240, "width_mm": 150},
                {"distance_mm": 200, "length_mm": 80, "width_mm": 50}],
    "depth": [{"distance_mm": 200, "depth_mm": 10}, {"distance_mm": 600, "depth_mm": 30}],
    "minimum_mm": 150})";

// Wraps one or more engine objects, already joined by commas, in the catalogue's format, version 1
// header.
QByteArray catalogueOf(const QByteArray &engines)
{
    return R"({"format": "fieldcalc-engines", "version": 1, "engines": [)" + engines + "]}";
}

// Returns the model index FieldRules gives to the engine, or -1 when the catalogue is refused or
// holds anything but exactly one engine.
int added(const QByteArray &engine)
{
    QVector<Engines::Description> engines;
    StrictJson::Refusal why;
    if (!EngineCatalogue::read(catalogueOf(engine), &engines, &why) || engines.size() != 1) {
        qWarning() << why.english;
        return -1;
    }
    return FieldRules::addEngine(engines.first());
}

// Five figures in a fixed order, projected length and width, scan length and width, and depth,
// with "-" standing for a scan field or a depth that is not valid, so a whole result compares as
// one list.
QStringList shown(const FieldResult &r)
{
    return {figure(r.projLength), figure(r.projWidth), r.scanValid ? figure(r.scanLength) : "-",
            r.scanValid ? figure(r.scanWidth) : "-", r.depthValid ? figure(r.depth) : "-"};
}

} // namespace

// Checks user engines described by two points per field: figures they compute and plan, lenses,
// refusals of malformed catalogues, and that a written catalogue reads back.
class EnginesTest : public QObject
{
    Q_OBJECT

private slots:
    void handWorkedEngine_data();
    void handWorkedEngine();
    void handWorkedPlans();
    void lenses();
    void builtInsAsDescriptions();
    void refusals_data();
    void refusals();
    void catalogueWrittenReadsBack();
};

void EnginesTest::handWorkedEngine_data()
{
    QTest::addColumn<double>("mm");
    QTest::addColumn<QStringList>("figures");

    // Figures follow from the lines through the origin: at 400 mm, 400/2 = 200, 0.3 x 400 = 120,
    // 0.4 x 400 = 160, 0.25 x 400 = 100 and 400/20 = 20. At 1000 mm the same lines go on beyond
    // the second point.
    QTest::newRow("between the points") << 400.0 << QStringList{"200", "120", "160", "100", "20"};
    QTest::newRow("at a point") << 600.0 << QStringList{"300", "180", "240", "150", "30"};
    QTest::newRow("beyond the points") << 1000.0 << QStringList{"500", "300", "400", "250", "50"};
    // At the 150 mm minimum, 0.25 x 150 = 37.5 and 150/20 = 7.5.
    QTest::newRow("at the minimum") << 150.0 << QStringList{"75", "45", "60", "37.5", "7.5"};
}

void EnginesTest::handWorkedEngine()
{
    QFETCH(double, mm);
    QFETCH(QStringList, figures);
    const int model = added(handWorked);
    QVERIFY(model >= FieldRules::firstUserModel);
    // compute is given the distance divided by 10, so the rows' millimetres become its unit.
    QCOMPARE(shown(FieldModel::compute(model, QString(), mm / 10.0)), figures);
}

void EnginesTest::handWorkedPlans()
{
    const int model = added(handWorked);
    QCOMPARE(FieldRules::modelName(model), QStringLiteral("X1"));
    QVERIFY(FieldRules::model(model)->hasCamera);

    // A projected length of 250 is d/2 at d = 500.
    const FieldPlan::Solution s = FieldPlan::solve(model, QString(), Side::ProjLength, 250.0);
    QCOMPARE(s.status, FieldPlan::Solution::Status::Found);
    QCOMPARE(figure(s.distanceMm), QStringLiteral("500"));

    // 200 x 100 x 60: the scan field's 0.4d covers 200 mm at a top face of 500
    // mm, so 530 at mid-height, where the depth, 26.5, is short of the half
    // height, 30; the depth reaches it only from 600 mm.
    const FieldPlan::Fit f = FieldPlan::fit(model, QString(), 200.0, 100.0, 60.0);
    QCOMPARE(f.status, FieldPlan::Fit::Status::Found);
    QCOMPARE(figure(f.distanceMm), QStringLiteral("530"));
    QVERIFY(f.depthKnown && !f.heightFits);
    // Depth d/20 = 30 at d = 600.
    QCOMPARE(figure(FieldModel::distanceForDepth(model, 30.0)), QStringLiteral("600"));

    // Below minimum_mm the refusal names the engine; at exactly 150 there is none.
    QCOMPARE(PlanRules::distanceRefusal(model, QString(), 100.0),
             QString::fromUtf8("X1输入工作距离不能小于150MM!"));
    QVERIFY(PlanRules::distanceRefusal(model, QString(), 150.0).isEmpty());
}

void EnginesTest::lenses()
{
    const int model = added(R"({"name": "Zoom", "lenses": [
        {"lens": "wide", "projected": [{"distance_mm": 100, "length_mm": 100, "width_mm": 50},
                                       {"distance_mm": 200, "length_mm": 200, "width_mm": 100}]},
        {"lens": "tele", "projected": [{"distance_mm": 100, "length_mm": 50, "width_mm": 25},
                                       {"distance_mm": 200, "length_mm": 100, "width_mm": 50}]}]})");
    // Both lenses give fields through the origin; for tele, at 30.0 (300 mm), the length is 300/2
    // = 150 and the width 75. With no scanned field and no depth, both show as "-".
    QVERIFY(FieldRules::model(model)->takesLens);
    QCOMPARE(FieldRules::lenses(model), (QStringList{"wide", "tele"}));
    QCOMPARE(FieldRules::lensNames(model), QStringLiteral("wide or tele"));
    QCOMPARE(shown(FieldModel::compute(model, "tele", 30.0)),
             (QStringList{"150", "75", "-", "-", "-"}));
    // Lens names are matched case for case: "Tele" is not "tele".
    QVERIFY(!FieldRules::knowsLens(model, "Tele"));
    QVERIFY(!FieldModel::compute(model, "Tele", 30.0).lensRecognised);
    // Planning with a lens the engine lacks is refused with its own status, not computed.
    QCOMPARE(FieldPlan::solve(model, "mid", Side::ProjLength, 100.0).status,
             FieldPlan::Solution::Status::UnknownLens);
}

// The built-in engines, as their own tables measure them, written as the user
// would: their projected fields come out to the last bit, the scan fields and
// the depth to the last bits (M61's scan length is 1.25 times its width, which
// two points give in other roundings). The built-in depth runs on a second line up to 300 mm, which
// one pair of points does not describe, so those engines are described and compared beyond it.
void EnginesTest::builtInsAsDescriptions()
{
    QVector<Engines::Description> engines;
    StrictJson::Refusal why;
    QVERIFY2(EngineCatalogue::readFile(QStringLiteral(FIELDCALC_TEST_DATA "/built-in-engines.json"),
                                       &engines, &why),
             qPrintable(why.english));
    // The file must hold the built-ins in the same order as their model indices, since entry i is
    // compared with built-in i.
    QCOMPARE(engines.size(), FieldRules::modelCount);
    for (int builtIn = 0; builtIn < FieldRules::modelCount; ++builtIn) {
        const int described = FieldRules::addEngine(engines.at(builtIn));
        for (const QString &lens : FieldRules::lenses(builtIn)) {
            // Starting past the 300 mm line the depth follows there; 12.5 is exact in binary, so
            // the sum reaches 2000 without drift.
            for (double mm = 312.5; mm <= 2000.0; mm += 12.5) {
                const FieldResult want = FieldModel::compute(builtIn, lens, mm / 10.0);
                const FieldResult got = FieldModel::compute(described, lens, mm / 10.0);
                const QString where = QStringLiteral("%1 %2 at %3").arg(builtIn).arg(lens).arg(mm);
                QVERIFY2(got.projLength == want.projLength && got.projWidth == want.projWidth,
                         qPrintable(where));
                // The description has a scan field only for a built-in with a camera.
                QVERIFY2(got.scanValid == FieldRules::model(builtIn)->hasCamera, qPrintable(where));
                QCOMPARE(got.depthValid, want.depthValid);
                // Relative tolerance of 1e-12 of the built-in's figure, since scan and depth may
                // differ in the last bits.
                const auto close = [](double a, double b) { return qAbs(a - b) <= 1e-12 * b; };
                QVERIFY2(!got.scanValid || (close(got.scanLength, want.scanLength) &&
                                            close(got.scanWidth, want.scanWidth)),
                         qPrintable(where));
                QVERIFY2(!got.depthValid || close(got.depth, want.depth), qPrintable(where));
            }
        }
    }
}

void EnginesTest::refusals_data()
{
    QTest::addColumn<QByteArray>("engine");
    QTest::addColumn<QString>("reason");

    const QByteArray two = R"([{"distance_mm": 200, "length_mm": 100, "width_mm": 60},
                               {"distance_mm": 600, "length_mm": 300, "width_mm": 180}])";
    // Builds an engine whose projected field is the valid pair above, with extra keys appended, so
    // that each case breaks one thing only.
    const auto engine = [&two](const QByteArray &name, const QByteArray &rest = QByteArray()) {
        return R"({"name": )" + name + R"(, "projected": )" + two + rest + "}";
    };
    QTest::newRow("one distance")
        << engine(R"("A")", R"(, "scanned": [{"distance_mm": 300, "length_mm": 1, "width_mm": 1},
                              {"distance_mm": 300, "length_mm": 2, "width_mm": 2}])")
        << R"(engine "A": "scanned" has both points at one distance.)";
    QTest::newRow("a side of 0")
        << QByteArray(
               R"({"name": "A", "projected": [{"distance_mm": 200, "length_mm": 0, "width_mm": 60},
                      {"distance_mm": 600, "length_mm": 300, "width_mm": 180}]})")
        << R"(engine "A": "projected" has a side of 0 mm or less.)";
    QTest::newRow("shrinking")
        << QByteArray(
               R"({"name": "A", "projected": [{"distance_mm": 200, "length_mm": 100, "width_mm": 60},
                      {"distance_mm": 600, "length_mm": 300, "width_mm": 50}]})")
        << R"(engine "A": "projected" must grow with the distance, and it does not.)";
    QTest::newRow("a depth of 0")
        << engine(
               R"("A")",
               R"(, "depth": [{"distance_mm": 200, "depth_mm": 0}, {"distance_mm": 600, "depth_mm": 3}])")
        << R"(engine "A": "depth" has a depth of 0 mm or less)";
    QTest::newRow("no field at the minimum")
        << QByteArray(
               R"({"name": "A", "minimum_mm": 50, "projected": [{"distance_mm": 200, "length_mm": 10, "width_mm": 60},
                      {"distance_mm": 600, "length_mm": 300, "width_mm": 180}]})")
        << R"(engine "A": "minimum_mm" is a distance where a field has no size yet.)";
    QTest::newRow("no depth at the minimum")
        << engine(
               R"("A")",
               R"(, "minimum_mm": 100, "depth": [{"distance_mm": 200, "depth_mm": 1}, {"distance_mm": 600, "depth_mm": 30}])")
        << R"(engine "A": "minimum_mm" leaves no depth where the engine is first used (100 mm).)";
    // Some reasons are matched only by their opening words, as refusals checks containment.
    QTest::newRow("empty name") << engine(R"("")") << R"(engine "": "name" must be 1 to 32)";
    QTest::newRow("long name") << engine('"' + QByteArray(33, 'n') + '"')
                               << "\"name\" must be 1 to 32";
    QTest::newRow("built-in name") << engine(R"("m64")") << R"(engine "m64": "name" is a built-in)";
    QTest::newRow("the command line's word") << engine(R"("All")") << "\"name\" is a built-in";
    // Names are compared regardless of case: "A" and "a" clash, and the second is the one named.
    QTest::newRow("given twice") << engine(R"("A")") + ',' + engine(R"("a")")
                                 << R"(engine "a": "name" is given twice.)";
    QTest::newRow("no projected field")
        << QByteArray(R"({"name": "A"})") << R"(engine "A": it has no projected field)";
    QTest::newRow("unknown key") << engine(R"("A")", R"(, "colour": "red")")
                                 << R"(engine "A": "colour" is not a key of an engine.)";
    QTest::newRow("scanned for some lenses only")
        << QByteArray(R"({"name": "A", "lenses": [{"lens": "1", "projected": )" + two +
                      R"(, "scanned": )" + two + R"(}, {"lens": "2", "projected": )" + two + "}]}")
        << R"(engine "A": "lenses[1].scanned" must be given for every lens or for none.)";
    QTest::newRow("three points") << QByteArray(R"({"name": "A", "projected": [{}, {}, {}]})")
                                  << R"(engine "A": "projected" must be a list of two points.)";
}

void EnginesTest::refusals()
{
    QFETCH(QByteArray, engine);
    QFETCH(QString, reason);
    // Starts with one default entry so a refused read can be seen to leave the vector as it was.
    QVector<Engines::Description> engines{Engines::Description{}};
    StrictJson::Refusal why;
    QVERIFY(!EngineCatalogue::read(catalogueOf(engine), &engines, &why));
    QVERIFY2(why.english.contains(reason), qPrintable(why.english));
    // Every refusal also carries a Chinese reason.
    QVERIFY(!why.chinese.isEmpty());
    QCOMPARE(engines.size(), 1); // untouched
}

void EnginesTest::catalogueWrittenReadsBack()
{
    QVector<Engines::Description> engines;
    StrictJson::Refusal why;
    QVERIFY(EngineCatalogue::read(catalogueOf(handWorked), &engines, &why));
    const QByteArray written = EngineCatalogue::write(engines);
    QVector<Engines::Description> again;
    QVERIFY(EngineCatalogue::read(written, &again, &why));
    // The written bytes read back as equal engines, and writing those again gives the same bytes,
    // so the form is stable.
    QVERIFY(again == engines);
    QCOMPARE(EngineCatalogue::write(again), written);

    // A version other than 1 is refused, and engines keeps the X1 entry read above.
    QVERIFY(!EngineCatalogue::read(
        R"({"format": "fieldcalc-engines", "version": 2, "engines": []})", &engines, &why));
    QVERIFY2(why.english.startsWith("\"version\" must be 1"), qPrintable(why.english));
    // Joining a list with itself gives every name twice, so the join is refused.
    QVERIFY(!EngineCatalogue::join(engines, engines, &again, &why));
    QVERIFY2(why.english.contains("given twice"), qPrintable(why.english));
}

// No widgets are used here, so a QCoreApplication suffices.
FIELDCALC_TEST_MAIN(QCoreApplication, EnginesTest)
#include "tst_engines.moc"
