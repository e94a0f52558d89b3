// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldReport.h"
#include "ScratchFiles.h"
#include "SetUpFile.h"
#include "TestMain.h"

#include <QDataStream>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace {

// status stays -1 for a child that hung, crashed or was killed. out and err are its streams
// decoded as UTF-8.
struct Outcome
{
    int status = -1;
    QString out;
    QString err;
};

// A POSIX locale whatever the caller's, so the system's messages are in English.
// (QProcess hands an empty environment on as the caller's own.)
// The user's settings and engine catalogue are the test's own: none unless a
// test puts one into configFolder.
QProcessEnvironment posixEnvironment(const QString &configFolder = QString())
{
    // Static, so one empty folder is created on first use and shared by every call that gives no
    // folder, for the whole test run.
    static QTemporaryDir noConfiguration;
    const QString config = configFolder.isEmpty() ? noConfiguration.path() : configFolder;
    // Starts empty, so no LANG or LC_ variable from the caller reaches the child. Only the
    // variables inserted below are passed on.
    QProcessEnvironment environment;
    // A fixed PATH, so the child finds only system tools whatever the caller's PATH holds.
    environment.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    // XDG_CONFIG_HOME on Linux and APPDATA on Windows both point at the chosen folder, so every
    // settings lookup lands there.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), config);
    environment.insert(QStringLiteral("APPDATA"), config);
    return environment;
}

// The installed way: a separate process, in a POSIX locale unless told, reading
// its streams as UTF-8. A process that hangs is a failed outcome, not an abort.
Outcome runCli(const QStringList &arguments,
               const QProcessEnvironment &environment = posixEnvironment())
{
    QProcess cli;
    cli.setProcessEnvironment(environment);
    // FIELDCALC_CLI is the path of the program under test.
    cli.start(QStringLiteral(FIELDCALC_CLI), arguments);
    // On a timeout the child is killed and then waited for, so it is reaped before the QProcess is
    // destroyed.
    if (!cli.waitForFinished(processDeadlineMs)) {
        cli.kill();
        cli.waitForFinished();
        return {-1, QString(), QStringLiteral("fieldcalc-cli did not finish")};
    }
    // A crash counts as status -1 whatever exit code QProcess reports.
    return {cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1,
            QString::fromUtf8(cli.readAllStandardOutput()),
            QString::fromUtf8(cli.readAllStandardError())};
}

// The window's text for one calculation, as Ctrl+Shift+C copies it.
QString block(const char *model, const char *lens, const char *distance, const QStringList &shown)
{
    // R91 is recognised by its fixed scan text in the third shown value, which takes no unit.
    const bool r91 = shown.at(2).startsWith(QLatin1String("R91"));
    const QString unit = QStringLiteral(" MM");
    // A depth outside its calibrated 100-1000 mm is said so.
    const double mm = QString::fromLatin1(distance).toDouble();
    const QString beyond = !r91 && (mm < 100.0 || mm > 1000.0)
                               ? QString::fromUtf8("超出景深标定范围 (100–1000 MM): 是\n")
                               : QString();
    // An empty lens gives the caption with nothing after its colon. A lens gives a blank and its
    // text. The depth gets ± and the unit except for R91's fixed text.
    return QString::fromUtf8("光机选择: %1\n镜头大小:%2\n工作距离: %3 MM\n光机幅面长: %4 MM\n"
                             "光机幅面宽: %5 MM\n扫描幅面长: %6\n扫描幅面宽: %7\n景深: %8\n")
               .arg(QLatin1String(model),
                    *lens ? QStringLiteral(" ") + QLatin1String(lens) : QString(),
                    QLatin1String(distance), shown.at(0), shown.at(1),
                    r91 ? shown.at(2) : shown.at(2) + unit, r91 ? shown.at(3) : shown.at(3) + unit,
                    r91 ? shown.at(4) : QString::fromUtf8("±") + shown.at(4) + unit) +
           beyond;
}

// The six columns every CSV starts with. Some requests append more columns to it.
const QString csvHeader = QStringLiteral(
    "distance_mm,proj_length_mm,proj_width_mm,scan_length_mm,scan_width_mm,depth_mm");

} // namespace

class CliTest : public QObject
{
    Q_OBJECT

private slots:
    void sampleResults_data();
    void sampleResults();
    void solveRoundTrip_data();
    void solveRoundTrip();
    void refusals_data();
    void refusals();
    void csvAndJson_data();
    void csvAndJson();
    void fitAsText();
    void everyEngineAsText_data();
    void everyEngineAsText();
    void stlWorkingVolume();
    void stlToStandardOutput();
    void stlWriteFails_data();
    void stlWriteFails();
    void setUpFiles_data();
    void setUpFiles();
    void setUpFileSavedAgainIsTheSame();
    void views_data();
    void views();
    void viewsAsStl();
    void outputsWholeOrNone_data();
    void outputsWholeOrNone();
    void replacedFileKeepsItsPermissions();
    void lensIgnoredWithAWarning();
    void writeErrors_data();
    void writeErrors();
    void userEngines_data();
    void userEngines();
    void userEngineGoesWithItsSetUp();
    void quietUnderPosixLocales_data();
    void quietUnderPosixLocales();
};

void CliTest::sampleResults_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("expected");

    const QString noScan = QString::fromUtf8("R91无扫描幅面");
    const QString noDepth = QString::fromUtf8("无R91景深");
    // Adds one R91 row named after its lens and distance. The arguments put the distance before
    // --lens.
    const auto r91 = [&](const char *lens, const char *mm, const char *l, const char *w) {
        QTest::newRow(
            qPrintable(QStringLiteral("R91 %1 at %2").arg(QLatin1String(lens), QLatin1String(mm))))
            << QStringList{"R91", mm, "--lens", lens}
            << block("R91", lens, mm, {l, w, noScan, noScan, noDepth});
    };
    r91("6", "1000", "1215", "670");
    r91("6", "300", "382", "210");
    r91("12", "500", "292.857", "165.714");
    r91("16", "500", "222.857", "125.714");
    r91("6", "50", "84.5", "45.7143"); // R91 has no minimum

    const auto row = [](const char *tag, const QStringList &arguments, const char *model,
                        const char *mm, const QStringList &shown) {
        QTest::newRow(tag) << arguments << block(model, "", mm, shown);
    };
    // The figures are those the window test expects for the same model and distance.
    row("M61 at 70", {"M61", "70"}, "M61", "70", {"42", "37.7143", "38.75", "31", "0.151515"});
    row("M61 at 500", {"M61", "500"}, "M61", "500", {"300", "172.857", "200", "160", "106.429"});
    row("M61 at 1000", {"M61", "1000"}, "M61", "1000", {"600", "330", "387.5", "310", "285"});
    row("M64 at 80", {"M64", "80"}, "M64", "80",
        {"79.8462", "53.6923", "50", "37.8462", "1.66667"});
    row("M64 at 500", {"M64", "500"}, "M64", "500",
        {"422.308", "234.615", "260", "212.308", "106.429"});
    row("M64 at 1000", {"M64", "1000"}, "M64", "1000", {"830", "450", "510", "420", "285"});
    row("P97 at 500", {"P97", "500"}, "P97", "500", {"422.308", "234.615", "0", "0", "106.429"});
    row("P97 at 350", {"P97", "350"}, "P97", "350", {"300", "170", "0", "0", "52.8571"});
    // The model name is matched without regard to case, and the output names it in capitals.
    row("model in lower case", {"m64", "500"}, "M64", "500",
        {"422.308", "234.615", "260", "212.308", "106.429"});
    // The distance is parsed as the window parses it, and the output shows it without its blanks.
    row("distance parsed as the window does", {"M64", " 500 "}, "M64", "500",
        {"422.308", "234.615", "260", "212.308", "106.429"});
    row("depth at 300 from the lower line", {"M61", "300"}, "M61", "300",
        {"180", "110", "125", "100", "35"});
}

// The window's sample figures, with the window's captions and units.
void CliTest::sampleResults()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, expected);

    // err is compared before status, so a failed row shows the program's message first.
    const Outcome outcome = runCli(arguments);
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.out, expected);
}

void CliTest::solveRoundTrip_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("column"); // of the CSV row that must show the wanted size
    QTest::addColumn<QString>("size");

    // camera marks the models with scan fields, and only those get the --scan rows.
    struct Model
    {
        const char *name;
        const char *lens;
        bool camera;
    };
    for (const Model &m :
         {Model{"R91", "6", false}, Model{"R91", "50", false}, Model{"M61", "", true},
          Model{"M64", "", true}, Model{"P97", "", false}}) {
        // Only a model with a lens gets --lens. Every row asks for CSV, so the solved distance's
        // row can be read by column.
        const QStringList base = *m.lens ? QStringList{m.name, "--lens", m.lens, "--format", "csv"}
                                         : QStringList{m.name, "--format", "csv"};
        // Builds one solve row. The tag joins model, lens, option, --scan and size, which keeps it
        // unique across the loop.
        const auto row = [&](const char *option, bool scan, int column, const char *size) {
            QStringList arguments = base + QStringList{option, size};
            if (scan)
                arguments << "--scan";
            QTest::newRow(qPrintable(QStringLiteral("%1 %2 %3%4 %5")
                                         .arg(QLatin1String(m.name), QLatin1String(m.lens),
                                              QLatin1String(option), scan ? " --scan" : "",
                                              QLatin1String(size))))
                << arguments << column << QString::fromLatin1(size);
        };
        // Columns 1 and 2 of the CSV are the projected length and width, and columns 3 and 4 the
        // scan length and width.
        row("--solve-length", false, 1, "900");
        row("--solve-width", false, 2, "455.5");
        if (m.camera) {
            row("--solve-length", true, 3, "300");
            row("--solve-width", true, 4, "212.308");
        }
    }
}

// Solving for a side and then computing at that distance gives the side back,
// at the shown precision no smaller than asked.
void CliTest::solveRoundTrip()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, column);
    QFETCH(QString, size);

    const Outcome outcome = runCli(arguments);
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.status, 0);
    // Exactly a header and one data row: a solve yields a single distance.
    const QStringList lines = outcome.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines.at(0).startsWith(csvHeader));
    // The solved row read back at the column of the side that was asked for.
    const double shown = lines.at(1).split(QLatin1Char(',')).at(column).toDouble();
    // The shown side may not fall short of the size asked, and may exceed it by at most a relative
    // 1e-5. For 455.5 mm that allows up to about 455.5046 mm.
    QVERIFY2(shown >= size.toDouble() && shown <= size.toDouble() * (1.0 + 1e-5),
             qPrintable(lines.at(1)));
}

namespace {

// Malformed requests: status 2 and the reason.
void addUsageRows()
{
    // Every usage row expects status 2. message is the start of standard error, so a short prefix
    // is enough.
    const auto usage = [](const char *tag, const QStringList &arguments, const char *message) {
        QTest::newRow(tag) << arguments << 2 << QString::fromUtf8(message);
    };
    usage("unknown model", {"X9", "500"}, "Unknown model \"X9\"");
    // The placeholder model of the window has no meaning on the command line.
    usage("the placeholder", {"待添加", "500"}, "Unknown model");
    usage("nothing", {}, "Give a MODEL");
    usage("no distance", {"M64"}, "Give exactly one of");
    usage("distance and sweep", {"M64", "500", "--sweep", "100:200:10"}, "Give exactly one of");
    usage("two solves", {"M64", "--solve-length", "1", "--solve-width", "1"},
          "Give exactly one of");
    usage("scan without a solve", {"M64", "500", "--scan"}, "--scan goes with");
    usage("unknown format", {"M64", "500", "--format", "xml"}, "--format is");
    usage("unknown option", {"M64", "500", "--frobnicate"}, "Unknown option");
    usage("sweep of two parts", {"M64", "--sweep", "100:200"}, "--sweep takes");
    usage("sweep step 0", {"M64", "--sweep", "100:200:0"}, "--sweep takes");
    usage("sweep step negative", {"M64", "--sweep", "100:200:-5"}, "--sweep takes");
    usage("sweep downwards", {"M64", "--sweep", "200:100:10"}, "--sweep runs upwards");
    // 100 to 50100 by 0.5 would be 100001 rows.
    usage("sweep too long", {"M64", "--sweep", "100:50100:0.5"}, "--sweep would print");
    // At 6 significant digits, steps of 5e-6 near 80 would print many rows with the same distance.
    usage("sweep step too small to show", {"M64", "--sweep", "80:1000:5e-6"},
          "--sweep would print");
    usage("solve without a number", {"M64", "--solve-length", "wide"}, "--solve-length takes");
    // The message is given whole here, to fix its exact wording.
    usage("solve for size 0", {"R91", "--lens", "6", "--solve-length", "0"},
          "--solve-length takes a size in mm, above 0.");
    usage("solve for a negative size", {"M64", "--solve-width", "-1"}, "--solve-width takes");
    usage("unparsable", {"M64", "abc"}, "\"abc\" is not a number");
    usage("a unit after the number", {"M64", "500mm"}, "\"500mm\" is not a number");
    usage("hexadecimal", {"M64", "0x1F4"}, "\"0x1F4\" is not a number");
    usage("decimal comma", {"M64", "1,5"}, "\"1,5\" is not a number");
    usage("all at no number", {"all", "abc"}, "\"abc\" is not a number");
    // Only one distance is taken, and any extra one is named in the message.
    usage("a second distance", {"m64", "500", "600"}, "One distance too many: 600.");
    usage("fit of one size", {"M64", "--fit", "200"}, "--fit takes");
    usage("negative tilt", {"M64", "500", "--tilt", "-5"}, "--tilt takes");
    // A tilt must be a number below 90 degrees, and 90 itself is refused.
    usage("tilt of 90 degrees", {"M64", "500", "--tilt", "90"}, "--tilt takes");
    usage("tilt not a number", {"M64", "500", "--tilt", "nan"}, "--tilt takes");
    usage("tilt along an unknown side", {"M64", "500", "--tilt", "30:up"}, "--tilt takes");
    // An STL needs one distance, not a sweep.
    usage("STL of a sweep", {"M64", "--sweep", "100:200:10", "--stl", "x.stl"},
          "--tilt and --stl go with");
    usage("every model over a sweep", {"all", "--sweep", "100:200:10"},
          "--sweep goes with one model, not all.");
    usage("every model with a lens", {"ALL", "500", "--lens", "6"}, "--lens goes with one model");
    usage("every model with pixels", {"all", "500", "--camera-px", "1280x1024"},
          "--camera-px goes with one model");
    // --max-distance only means something when engines or views are being chosen.
    usage("a room for one model", {"M64", "500", "--max-distance", "700"},
          "--max-distance goes with all or --views.");
    usage("a room of 0", {"all", "500", "--max-distance", "0"}, "--max-distance takes");
    usage("camera pixels without a camera", {"P97", "500", "--camera-px", "1280x1024"},
          "P97 has no camera");
    usage("pixels beyond 100000", {"M64", "500", "--camera-px", "100001x1000"},
          "--camera-px takes WxH");
    usage("pixels not whole", {"M64", "500", "--projector-px", "1.5x2"},
          "--projector-px takes WxH");
    usage("no pixels", {"M64", "500", "--camera-px", "0x1024"}, "--camera-px takes WxH");
    usage("a part with a fit", {"M64", "--fit", "300x200", "--part", "300x200"},
          "--part goes with one DISTANCE_MM");
    usage("a part of no size", {"M64", "500", "--part", "300x0"}, "--part takes");
    usage("a link of a sweep", {"M64", "--sweep", "100:200:10", "--link"},
          "--save-setup and --link go with one distance");
    // A set-up file that does not exist is a usage error, with status 2.
    usage("a set-up file that is not there", {"--setup", "/nonexistent/a.fieldcalc"},
          "/nonexistent/a.fieldcalc is refused: it does not exist.");
}

// Set-ups that have no answer: status 1 and the reason.
void addSetUpRefusals()
{
    // Every row here expects status 1: the request is well formed, but the set-up has no answer.
    const auto refused = [](const char *tag, const QStringList &arguments, const char *message) {
        QTest::newRow(tag) << arguments << 1 << QString::fromUtf8(message);
    };
    // The whole message is fixed, including the steepest tilt that still works.
    refused("surface as steep as the field's edge", {"M64", "500", "--tilt", "76"},
            "A surface tilted 76 degrees is as steep as the edge of M64's field or steeper, so "
            "the field has no far edge on it; the steepest is just below 75.9638 degrees.\n");
    // Less steep than the edge (59.2474 degrees), but 10 mm is too near for 55.
    refused("surface reaching behind the engine", {"R91", "10", "--lens", "6", "--tilt", "55"},
            "A surface tilted 55 degrees through 10 mm would reach back behind the engine; this "
            "tilt works from just beyond 17.8519 mm, and at 10 mm the largest tilt is just below "
            "38.6598 degrees.\n");
    // R91's 50 lens gives a field that comes to a point 20 mm in front of it.
    refused("tilt where the field has no extent", {"R91", "10", "--lens", "50", "--tilt", "10"},
            "幅面从 29.8246 MM 起才有大小");
    // 3e38 is a number but beyond the largest working distance, so no STL is made.
    refused("STL beyond the largest distance", {"M64", "3e38", "--stl", "x.stl"},
            "工作距离不能大于100000MM\n");
    // An STL of the working volume needs a depth, and R91 has none.
    refused("STL without a depth", {"R91", "500", "--lens", "6", "--stl", "x.stl"},
            "R91 gives no depth of field");
}

} // namespace

void CliTest::refusals_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message"); // standard error starts with it

    const auto refused = [](const char *tag, const QStringList &arguments, const char *message) {
        QTest::newRow(tag) << arguments << 1 << QString::fromUtf8(message);
    };
    // The messages end with a newline, so startsWith checks the whole line and not just its start.
    const char *enterDistance = "请输入工作距离，且不能小于0\n";
    refused("negative", {"M64", "-5"}, enterDistance);
    // After "--" the argument is taken as a distance and not an option, so -5 is refused as
    // negative.
    refused("negative after --", {"M64", "--", "-5"}, enterDistance);
    refused("zero", {"M61", "0"}, enterDistance);
    refused("nan", {"M64", "nan"}, enterDistance);
    refused("inf", {"P97", "inf"}, enterDistance);
    refused("beyond the largest distance", {"M64", "1e50"}, "工作距离不能大于100000MM\n");
    refused("sweep beyond the largest distance", {"M64", "--sweep", "100:1e30:1"},
            "工作距离不能大于100000MM\n");
    refused("a part reaching behind the engine", {"M64", "500", "--part", "100x100x2000"},
            "A part 2000 mm high standing at 500 mm would reach to the engine or behind it");
    refused("R91 50 before its field starts", {"R91", "5", "--lens", "50"},
            "幅面从 29.8246 MM 起才有大小，工作距离须大于此值\n");
    refused("R91 negative", {"R91", "-1", "--lens", "6"}, enterDistance);
    refused("M61 at 69", {"M61", "69"}, "m61输入工作距离不能小于70MM!\n");
    refused("M64 at 79", {"M64", "79"}, "M64输入工作距离不能小于80MM!\n");
    refused("P97 at 349", {"P97", "349"}, "P97输入工作距离不能小于350MM!\n");
    refused("sweep starting below the minimum", {"P97", "--sweep", "300:500:50"},
            "P97输入工作距离不能小于350MM!\n");
    refused("sweep starting at 0", {"M61", "--sweep", "0:500:50"}, enterDistance);
    refused("R91 lens not in the list", {"R91", "500", "--lens", "7"}, "镜头大小输入错误\n");
    refused("R91 lens with a blank", {"R91", "500", "--lens", " 6"}, "镜头大小输入错误\n");
    refused("R91 without a lens", {"R91", "500"}, "镜头大小输入错误\n");
    refused("R91 solve without a lens", {"R91", "--solve-width", "300"}, "镜头大小输入错误\n");
    // The distance is judged before the lens, as in the window, so one message is given.
    refused("distance before lens: one message", {"R91", "0", "--lens", "7"}, enterDistance);
    // The solved distance follows M64's projected length line, (50 − 14.616) / 0.815384 ≈ 43.3962
    // mm, which is below the 80 mm minimum. The minimum's notice comes first, then the
    // explanation.
    refused("solve below the minimum", {"M64", "--solve-length", "50"},
            "M64输入工作距离不能小于80MM!\nA projected long side of 50 mm needs a distance of "
            "43.3962 mm. The smallest projected long side of M64 is 79.8462 mm, at its minimum "
            "distance of 80 mm.\n");
    // M61's projected width line, (1 − 15.714) / 0.314286, gives a negative distance, refused like
    // any negative distance.
    refused("solve landing below 0", {"M61", "--solve-width", "1"}, enterDistance);
    refused("scan solve for R91", {"R91", "--lens", "6", "--scan", "--solve-width", "100"},
            "R91 has no camera, so it has no scan field to solve for.\n");
    refused("scan solve for P97", {"P97", "--scan", "--solve-length", "400"},
            "P97 has no camera, so it has no scan field to solve for.\n");

    // The usage and set-up rows join this table, so refusals checks them too.
    addUsageRows();
    addSetUpRefusals();
    // A size of 1e40 is refused like a distance that is not finite.
    refused("solve beyond a float", {"M64", "--solve-length", "1e40"}, enterDistance);
}

// What the window refuses is refused here: a message, no output, a status.
void CliTest::refusals()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, message);

    const Outcome outcome = runCli(arguments);
    // Every refusal prints nothing to standard output.
    QCOMPARE(outcome.status, status);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.startsWith(message), qPrintable(outcome.err));
    // A usage error points to the help instead of printing all of it.
    if (status == 2)
        QVERIFY2(outcome.err.endsWith(QLatin1String("\nTry 'fieldcalc-cli --help'.\n")) &&
                     !outcome.err.contains(QLatin1String("Usage:")),
                 qPrintable(outcome.err));
}

void CliTest::csvAndJson_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("csv");

    // R91 has no scan fields or depth: empty CSV cells, which csvAndJson requires to be null in
    // JSON.
    QTest::newRow("R91: empty cells, null") << QStringList{"R91", "1000", "--lens", "6"}
                                            << csvHeader + QStringLiteral("\n1000,1215,670,,,\n");
    // TO is included: 500, 750 and 1000 each get a row.
    QTest::newRow("M64 sweep, TO inclusive")
        << QStringList{"M64", "--sweep", "500:1000:250"}
        << csvHeader + QStringLiteral("\n500,422.308,234.615,260,212.308,106.429\n"
                                      "750,626.154,342.308,385,316.154,195.714\n"
                                      "1000,830,450,510,420,285\n");
    // 300.3 still gets its row, though 0.1 has no exact binary form.
    QTest::newRow("sweep in tenths reaches TO")
        << QStringList{"R91", "--lens", "6", "--sweep", "300:300.3:0.1"}
        << csvHeader + QStringLiteral("\n300,382,210,,,\n300.1,382.119,210.066,,,\n"
                                      "300.2,382.238,210.131,,,\n300.3,382.357,210.197,,,\n");
    // Models with a depth add beyond_depth_range. At 500 mm, within 100 to 1000, it is false.
    QTest::newRow("P97 scan zero")
        << QStringList{"P97", "500"}
        << csvHeader +
               QStringLiteral(",beyond_depth_range\n500,422.308,234.615,0,0,106.429,false\n");
    // M64 at 500 mm on a surface tilted 30 degrees, the long side up the slope.
    const QString tiltKeys =
        QStringLiteral(",tilt_deg,tilt_along,surface_near_mm,surface_far_mm,surface_slope_mm,"
                       "surface_near_edge_mm,surface_far_edge_mm,within_depth");
    // The tilt columns follow the six standard ones, then the depth-range column.
    QTest::newRow("tilt") << QStringList{"M64", "500", "--tilt", "30"}
                          << csvHeader + tiltKeys +
                                 QStringLiteral(",beyond_depth_range\n500,422.308,234.615,260,"
                                                "212.308,106.429,30,length,434.411,587.716,"
                                                "306.61,185.063,248.744,true,false\n");
    // R91 leaves within_depth empty, and it has no beyond_depth_range column.
    QTest::newRow("tilt on R91: no depth to judge")
        << QStringList{"R91", "500", "--lens", "6", "--tilt", "30:width"}
        << csvHeader + tiltKeys +
               QStringLiteral(
                   "\n500,620,341.429,,,,30,width,417.154,621.636,408.965,521.413,764.747,\n");
    // Each spacing is a side divided by the pixels along it. For example 260 / 1280 = 0.203125 and
    // 422.308 / 1920 = 0.219952.
    QTest::newRow("point spacing of both fields")
        << QStringList{"M64", "500", "--camera-px", "1280x1024", "--projector-px", "1920x1080"}
        << csvHeader +
               QStringLiteral(",scan_mm_per_px_length,scan_mm_per_px_width,proj_mm_per_px_length,"
                              "proj_mm_per_px_width,beyond_depth_range\n500,422.308,234.615,260,"
                              "212.308,106.429,0.203125,0.207332,0.219952,0.217236,false\n");
    // A reason template: %1 is the single-view distance, %2 the number of views, %3 and %4 the
    // views along the length and width, and %5 the turned note or nothing.
    const QString severalViews =
        QString::fromUtf8("拼接 %2 个视野（沿长 %3 × 沿宽 %4%5）；单个视野需要工作距离 %1 MM，"
                          "超出最大工作距离 700 MM");
    const QString turned = QString::fromUtf8("，光机转 90°");
    // The rows that fit in one view within 700 mm come by rising distance, 359.783 up to 682.624,
    // and planned_on names the field each was planned on.
    QTest::newRow("every engine for a part, within 700 mm")
        << QStringList{"all", "--fit", "300x200x150", "--max-distance", "700"}
        << QStringLiteral("model,lens,planned_on,") + csvHeader +
               QStringLiteral(
                   ",part_length_mm,part_width_mm,part_height_mm,height_fits,"
                   "beyond_depth_range,answer,reason\n"
                   "R91,6,projection,359.783,453.142,249.286,,,,300,200,150,,false,true,\n"
                   "R91,8,projection,481.061,420.091,235.357,,,,300,200,150,,false,true,\n"
                   "P97,,projection,494.643,417.94,232.308,0,0,104.515,300,200,150,true,"
                   "false,true,\n"
                   "M64,,scan,655,548.692,301.385,337.5,276.692,161.786,300,200,150,true,"
                   "false,true,\n"
                   "R91,12,projection,682.624,395.909,223.893,,,,300,200,150,,false,"
                   "true,\n") +
               // then several views each, the fewest first
               QStringLiteral("M61,,scan,597.223,358.334,203.413,236.459,189.167,141.151,300,"
                              "200,150,true,false,true,%1\n"
                              "R91,16,projection,531.702,236.308,133.277,,,,300,200,150,,false,"
                              "true,%2\n"
                              "R91,25,projection,666.973,187.131,106.667,,,,300,200,150,,false,"
                              "true,%3\n"
                              "R91,35,projection,697.785,141.262,79.8929,,,,300,200,150,,false,"
                              "true,%4\n"
                              "R91,50,projection,663.039,91.8627,51.5617,,,,300,200,150,,false,"
                              "true,%5\n")
                   .arg(severalViews.arg("841.667").arg(2).arg(2).arg(1).arg(turned),
                        severalViews.arg("886.378").arg(3).arg(3).arg(1).arg(turned),
                        severalViews.arg("1335.91").arg(6).arg(2).arg(3).arg(QString()),
                        severalViews.arg("1837.03").arg(10).arg(5).arg(2).arg(turned),
                        severalViews.arg("2560.97").arg(24).arg(8).arg(3).arg(turned));
    // At 500 mm the top face of a flat part is at 500 mm, where 300 > 260.
    QTest::newRow("a part at a distance: the set-up's verdicts")
        << QStringList{"M64", "500", "--part", "300x200"}
        << csvHeader + QStringLiteral(",part_length_mm,part_width_mm,part_height_mm,part_top_mm,"
                                      "part_covered,height_fits,beyond_depth_range\n500,422.308,"
                                      "234.615,260,212.308,106.429,300,200,,500,false,,false\n");
    // A height of 0 gives the same row as no height: the height cell stays empty.
    QTest::newRow("a height of 0: a flat part, as in a file")
        << QStringList{"M64", "500", "--part", "300x200x0"}
        << csvHeader + QStringLiteral(",part_length_mm,part_width_mm,part_height_mm,part_top_mm,"
                                      "part_covered,height_fits,beyond_depth_range\n500,422.308,"
                                      "234.615,260,212.308,106.429,300,200,,500,false,,false\n");
    // The top face at 380 mm, the working distance 75 mm farther.
    QTest::newRow("fit: the answer, its depth, the height")
        << QStringList{"M64", "--fit", "100x200x150"}
        << csvHeader + QStringLiteral(
                           ",part_length_mm,part_width_mm,part_height_mm,at_minimum,height_fits,"
                           "beyond_depth_range\n455,385.615,215.231,237.5,193.615,90.3571,100,200,"
                           "150,false,true,false\n");
}

// The same rows as CSV and as JSON: numbers as the same text, nothing as null.
void CliTest::csvAndJson()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, csv);

    // The CSV must match to the byte.
    const Outcome asCsv = runCli(arguments + QStringList{"--format", "csv"});
    QCOMPARE(asCsv.status, 0);
    QCOMPARE(asCsv.out, csv);

    const Outcome asJson = runCli(arguments + QStringList{"--format", "json"});
    QCOMPARE(asJson.status, 0);
    // Value-initialised, so error reads NoError unless parsing sets it.
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(asJson.out.toUtf8(), &error);
    QCOMPARE(error.error, QJsonParseError::NoError);
    QVERIFY(document.isArray());
    // The CSV header gives the JSON keys, and each CSV line gives one array element.
    const QStringList lines = csv.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList keys = lines.at(0).split(QLatin1Char(','));
    const QStringList rows = lines.mid(1);
    QCOMPARE(document.array().size(), rows.size());
    for (int i = 0; i < rows.size(); ++i) {
        const QJsonObject object = document.array().at(i).toObject();
        // Each object has exactly the header's keys, no more.
        QCOMPARE(object.keys().size(), keys.size());
        const QStringList cells = rows.at(i).split(QLatin1Char(','));
        for (int k = 0; k < keys.size(); ++k) {
            const QJsonValue value = object.value(keys.at(k));
            // An empty CSV cell must be JSON null. A string is compared as text, a bool as "true"
            // or "false", and a number after formatting it to 6 significant digits.
            if (cells.at(k).isEmpty())
                QVERIFY2(value.isNull(), qPrintable(keys.at(k)));
            else if (value.isString())
                QCOMPARE(value.toString(), cells.at(k));
            else if (value.isBool())
                QCOMPARE(value.toBool() ? "true" : "false", cells.at(k));
            else
                QCOMPARE(QString::number(value.toDouble(), 'g', 6), cells.at(k));
        }
    }
    // Each number is written as its 6-digit text, not re-rounded by a JSON writer.
    for (const QString &row : rows)
        for (const QString &cell : row.split(QLatin1Char(','))) {
            // Any cell that parses as a number must appear after ": " in the JSON as the same
            // text. Lens names that look numeric are checked as the quoted "lens" value instead.
            bool number = false;
            cell.toDouble(&number);
            if (number) // or a lens, which is text
                QVERIFY2(asJson.out.contains(QStringLiteral(": ") + cell) ||
                             asJson.out.contains(QStringLiteral("\"lens\": \"%1\"").arg(cell)),
                         qPrintable(cell));
        }
}

namespace {

// Corners are compared bit for bit, so two triangles share a corner only if both wrote the same
// floats. operator< orders x, then y, then z, for use as set and map keys.
struct Vertex
{
    float x, y, z;
    bool operator<(const Vertex &o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    bool operator==(const Vertex &o) const { return x == o.x && y == o.y && z == o.z; }
};

struct Solid
{
    std::map<std::pair<Vertex, Vertex>, int> edges; // directed, as each triangle winds
    std::set<Vertex> corners;
    double volume = 0.0;        // by the divergence theorem: positive if the faces look outward
    bool normalsOutward = true; // each stored normal agrees with its triangle's winding
};

// Reads count triangles of a binary STL. Each triangle is a normal, three corners and a 16-bit
// attribute word: 50 bytes.
Solid readTriangles(QDataStream &in, quint32 count)
{
    Solid solid;
    for (quint32 t = 0; t < count; ++t) {
        std::array<Vertex, 4> v{}; // the normal, then the corners
        quint16 attributes = 0;
        for (Vertex &p : v)
            in >> p.x >> p.y >> p.z;
        in >> attributes;
        const auto d = [](const Vertex &a, const Vertex &b) {
            return std::array<double, 3>{double(b.x) - a.x, double(b.y) - a.y, double(b.z) - a.z};
        };
        // The edge vectors from the first corner. Their cross product points out of the face when
        // the corners run counter-clockwise seen from outside.
        const auto u = d(v[1], v[2]);
        const auto w = d(v[1], v[3]);
        const std::array<double, 3> cross{u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                                          u[0] * w[1] - u[1] * w[0]};
        const double length =
            std::sqrt(cross[0] * cross[0] + cross[1] * cross[1] + cross[2] * cross[2]);
        // The stored normal must lie within a cosine of 0.999 of the winding's direction, which
        // assumes it has unit length. A zero-area triangle gives 0/0, fails the check, and once
        // false the flag stays false.
        solid.normalsOutward =
            solid.normalsOutward &&
            (cross[0] * v[0].x + cross[1] * v[0].y + cross[2] * v[0].z) / length > 0.999;
        // Each triangle adds the signed volume of the tetrahedron it forms with the origin. Over a
        // closed surface these sum to the enclosed volume, positive when the faces wind outward.
        solid.volume +=
            (double(v[1].x) * cross[0] + double(v[1].y) * cross[1] + double(v[1].z) * cross[2]) /
            6.0;
        // i % 3 + 1 walks the edges 1→2, 2→3 and 3→1, in the triangle's winding.
        for (int i = 1; i <= 3; ++i) {
            solid.corners.insert(v[i]);
            ++solid.edges[{v[i], v[i % 3 + 1]}];
        }
    }
    return solid;
}

} // namespace

// The working volume read back as CAD reads it: M64 at 500 mm, the scan field
// from 393.571 to 606.429 mm (500 -+ 106.429), 206.786 x 168.099 mm near and
// 313.214 x 256.516 mm far.
void CliTest::stlWorkingVolume()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("volume.stl"));
    const Outcome outcome = runCli({"M64", "500", "--stl", path});
    QCOMPARE(outcome.status, 0);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // 80 header bytes, a 4-byte count and 12 triangles of 50 bytes: 684 bytes.
    QCOMPARE(bytes.size(), 84 + 12 * 50);
    // A binary STL must not begin with "solid", which readers take as the mark of text STL.
    QVERIFY(!bytes.startsWith("solid"));
    // Skips the 80-byte header, so the count is read next.
    QDataStream in(bytes.mid(80));
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    quint32 count = 0;
    in >> count;
    // 12 triangles, two for each of the volume's six faces.
    QCOMPARE(count, 12u);

    const Solid solid = readTriangles(in, count);
    const auto &edges = solid.edges;
    const auto &corners = solid.corners;
    const double volume = solid.volume;
    QVERIFY(solid.normalsOutward);
    // The stream is still Ok only if all 12 records were there to read.
    QCOMPARE(in.status(), QDataStream::Ok);
    QCOMPARE(corners.size(), std::size_t(8));
    std::set<QString> seen;
    // The volume is centred on the axis, so twice a corner's absolute x and y gives the full
    // sides. Each face's four corners therefore collapse into one string, near and far.
    for (const Vertex &c : corners)
        seen.insert(QStringLiteral("%1 %2 %3")
                        .arg(std::fabs(2 * c.x), 0, 'g', 6)
                        .arg(std::fabs(2 * c.y), 0, 'g', 6)
                        .arg(c.z, 0, 'g', 6));
    QCOMPARE(seen, (std::set<QString>{"206.786 168.099 393.571", "313.214 256.516 606.429"}));
    // Closed: every edge is walked once each way.
    for (const auto &edge : edges) {
        QCOMPARE(edge.second, 1);
        QCOMPARE(edges.count({edge.first.second, edge.first.first}), std::size_t(1));
    }
    // Sides linear in the distance: the prismoid's volume is exact.
    const double h = 606.429 - 393.571;
    const double expected = h / 6 * (206.786 * 168.099 + 4 * 260 * 212.308 + 313.214 * 256.516);
    // A relative tolerance of 1e-4 absorbs the rounding of the 6-digit figures used for the
    // expected volume.
    QVERIFY2(std::fabs(volume / expected - 1.0) < 1e-4, qPrintable(QString::number(volume)));
}

// "-" is standard output, which then carries the STL's bytes and nothing else.
void CliTest::stlToStandardOutput()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("volume.stl"));
    // The same request written to a file first gives the bytes to compare with.
    QCOMPARE(runCli({"M64", "500", "--tilt", "20", "--stl", path}).status, 0);
    QProcess cli;
    cli.setProcessEnvironment(posixEnvironment());
    cli.start(QStringLiteral(FIELDCALC_CLI), {"M64", "500", "--tilt", "20", "--stl", "-"});
    QVERIFY(cli.waitForFinished(processDeadlineMs));
    QCOMPARE(cli.exitCode(), 0);
    // Standard error stays empty, so the STL bytes are all that standard output carries.
    QCOMPARE(cli.readAllStandardError(), QByteArray());
    QCOMPARE(cli.readAllStandardOutput(), ScratchFiles::read(path));
}

void CliTest::stlWriteFails_data()
{
    // true writes over an existing file on a nearly full disk. false writes into a folder that
    // does not exist.
    QTest::addColumn<bool>("fullDisk"); // else a missing folder

    QTest::newRow("a missing folder") << false;
    QTest::newRow("a full disk, over an earlier file") << true;
}

// A file that cannot be written is an error naming it; nothing is left half
// written and an earlier file keeps its bytes.
void CliTest::stlWriteFails()
{
    QFETCH(bool, fullDisk);

    QTemporaryDir dir;
    // Made for both rows, but its skip reason is heeded only where the full disk is used.
    ScratchFiles::FullDisk disk;
    if (fullDisk && !disk.skipReason().isEmpty())
        FIELDCALC_SKIP(qPrintable(disk.skipReason()));
    const QString path =
        fullDisk ? disk.oldFile() : dir.filePath(QStringLiteral("missing/volume.stl"));
    // A listing of the disk before the run, so any file left behind shows up.
    const QStringList before = disk.entries();
    const Outcome outcome = runCli({"M64", "500", "--stl", path});
    // Status 3 marks a failed write, apart from usage errors (2) and refusals (1).
    QCOMPARE(outcome.status, 3);
    QCOMPARE(outcome.out, QString());
    QVERIFY2(outcome.err.startsWith(QStringLiteral("fieldcalc-cli: cannot write %1: ").arg(path)),
             qPrintable(outcome.err));
    // The scratch folder stays empty: the missing folder is not created and no partial file is
    // left.
    QVERIFY(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).isEmpty());
    QCOMPARE(disk.entries(), before);
    // The earlier file still holds its bytes, "old".
    if (fullDisk)
        QCOMPARE(ScratchFiles::read(path), QByteArray("old"));
}

void CliTest::fitAsText()
{
    // A 10 × 10 part fits at M61's 70 mm minimum, so the block starts with M61's figures at 70 mm.
    // The ±0.151515 mm depth is far below the part's 30 mm height.
    const Outcome outcome = runCli({"M61", "--fit", "10x10x30"});
    QCOMPARE(outcome.status, 0);
    QVERIFY2(outcome.out.startsWith(
                 block("M61", "", "70", {"42", "37.7143", "38.75", "31", "0.151515"})),
             qPrintable(outcome.out));
    QVERIFY(outcome.out.endsWith(
        QString::fromUtf8("部件: 10 × 10 × 30 MM\n最小工作距离: 是\n部件高度在景深内: 否\n")));
}

void CliTest::everyEngineAsText_data()
{
    // Empty prefixes match any block, so a row fixes the first blocks' text and the count of all
    // of them.
    const auto anyBlocks = [](int count) {
        QStringList any;
        for (int i = 0; i < count; ++i)
            any << QString();
        return any;
    };
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("blocks"); // the start of each row's block, in order

    // Solving for a scan width of 300 mm: M64 at (300 − 4.616) / 0.415384 ≈ 711.112 mm and M61 at
    // (300 − 10) / 0.3 ≈ 966.667 mm come first, then the 8 engines without a camera, 10 blocks in
    // all.
    QTest::newRow("a scan side: the cameras first, then why the rest cannot")
        << QStringList{"all", "--solve-width", "300", "--scan"} << 0
        << QStringList{QString::fromUtf8("光机选择: M64\n镜头大小:\n工作距离: 711.112 MM\n"),
                       QString::fromUtf8("光机选择: M61\n镜头大小:\n工作距离: 966.667 MM\n")} +
               anyBlocks(8);
    QTest::newRow("beyond the room in one view, within it in several")
        << QStringList{"all", "--fit", "3000x2000", "--max-distance", "100"} << 0
        << QStringList{QString::fromUtf8("光机选择: R91\n镜头大小: 6\n工作距离: 99.0397 MM\n")} +
               anyBlocks(9);
    // Even several views would be more than anyone mounts.
    QTest::newRow("no engine within the room: status 1, every reason")
        << QStringList{"all", "--fit", "3000x2000", "--max-distance", "5"} << 1
        << QStringList{QString::fromUtf8("光机选择: R91\n镜头大小: 6\n规划幅面: 光机幅面\n"
                                         "无结果: 需要工作距离 3023.92 MM，超出最大工作距离 "
                                         "5 MM")} +
               anyBlocks(9);
}

// MODEL all: a block per engine in the planner's order, a reason where it
// cannot, and status 0 only where at least one can.
void CliTest::everyEngineAsText()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, blocks);

    const Outcome outcome = runCli(arguments);
    QCOMPARE(outcome.status, status);
    // Standard error stays empty even with status 1, since the reasons are part of the output.
    QCOMPARE(outcome.err, QString());
    // The blocks are separated by one blank line.
    const QStringList shown = outcome.out.split(QStringLiteral("\n\n"));
    QCOMPARE(shown.size(), blocks.size());
    for (int i = 0; i < blocks.size(); ++i)
        QVERIFY2(shown.at(i).startsWith(blocks.at(i)), qPrintable(shown.at(i)));
}

void CliTest::setUpFiles_data()
{
    QTest::addColumn<QStringList>("arguments"); // FILE: a file written first, KEPT: the kept one
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // or the start of standard error

    // The link of the kept file: every setting in the fragment, the title percent-encoded.
    const QString kept =
        QStringLiteral("#model=M64&distance=655&part=300x200x150&tilt=20:length&"
                       "sweep=80:1000:100&camera-px=1280x1024&title=%E8%BE%93%E9%80%81%E7%BA%BF%20"
                       "3%20%E5%8F%B7%E5%B7%A5%E4%BD%8D\n");
    QTest::newRow("the kept file's link") << QStringList{"--setup", "KEPT", "--link"} << 0 << kept;
    // The command line replaces the file's model, lens and tilt. The expected link no longer
    // carries the file's sweep or camera pixels.
    QTest::newRow("the command line overrides the file")
        << QStringList{"--setup", "KEPT", "--tilt", "5:width", "--link", "R91", "--lens", "12"} << 0
        << QStringLiteral("#model=R91&lens=12&distance=655&part=300x200x150&tilt=5:width&"
                          "title=%E8%BE%93%E9%80%81%E7%BA%BF%203%20%E5%8F%B7%E5%B7%A5%E4%BD%8D\n");
    // FILE is written at the start of setUpFiles: R91 lens 6 fitted to 300 × 200 × 150, the same
    // 359.783 mm as the CSV fit row.
    QTest::newRow("saved, then read back")
        << QStringList{"--setup", "FILE", "--link"} << 0
        << QStringLiteral("#model=R91&lens=6&distance=359.783&part=300x200x150\n");
    QTest::newRow("a newer file is refused")
        << QStringList{"--setup", "NEWER"} << 2
        << QStringLiteral("NEWER is refused: it was made by a newer fieldcalc");
    // A link fragment can stand in place of a file. It gives 18 positions on a 6 × 3 grid with x
    // at ±94.8071, ±284.421 and ±474.035.
    QTest::newRow("views kept in a link, read back")
        << QStringList{"--setup", "#model=M64&distance=670.385&part=1200x800x150&views=20",
                       "--format", "csv"}
        << 0
        << QString::fromLatin1(
               "view,x_mm,y_mm,distance_mm\n1,-474.035,-246.154,670.385\n2,-284.421,-246.154,"
               "670.385\n3,-94.8071,-246.154,670.385\n4,94.8071,-246.154,670.385\n5,284.421,"
               "-246.154,670.385\n6,474.035,-246.154,670.385\n7,-474.035,0,670.385\n8,-284.421,"
               "0,670.385\n9,-94.8071,0,670.385\n10,94.8071,0,670.385\n11,284.421,0,670.385\n12,"
               "474.035,0,670.385\n13,-474.035,246.154,670.385\n14,-284.421,246.154,670.385\n15,"
               "-94.8071,246.154,670.385\n16,94.8071,246.154,670.385\n17,284.421,246.154,670.385"
               "\n18,474.035,246.154,670.385\n");
    // Choosing the views and linking gives the very fragment read back in the row above.
    QTest::newRow("views chosen, then linked")
        << QStringList{"M64", "--views", "1200x800x150", "--max-distance", "700", "--link"} << 0
        << QStringLiteral("#model=M64&distance=670.385&part=1200x800x150&views=20\n");
    QTest::newRow("a folder is refused")
        << QStringList{"--setup", "DIR"} << 2 << QStringLiteral("DIR is refused: it is a folder");
    // A pipe is refused before it is read, so the test cannot block on it.
    QTest::newRow("a pipe is refused at once")
        << QStringList{"--setup", "FIFO"} << 2
        << QStringLiteral("FIFO is refused: it is not a regular file");
    // Only the fragment of a whole address is used.
    QTest::newRow("a link's whole address")
        << QStringList{"--setup", "https://example.org/fieldcalc/#model=M64&distance=655.5",
                       "--link"}
        << 0 << QStringLiteral("#model=M64&distance=655.5\n");
    // The number comes back as written, not rounded to the 6 digits of the output.
    QTest::newRow("a link's fragment, a number kept to the last digit")
        << QStringList{"--setup", "#model=M64&distance=655.123456789", "--link"} << 0
        << QStringLiteral("#model=M64&distance=655.123456789\n");
}

// A set-up kept as a file is the request; --link says it as the page's fragment.
void CliTest::setUpFiles()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("r91.fieldcalc"));
    const QString newer = dir.filePath(QStringLiteral("newer.fieldcalc"));
    // A set-up file that claims a version above the one read.
    QVERIFY(ScratchFiles::write(newer, R"({"format": "fieldcalc-setup", "version": 2})"));
    // FILE is written for every row, whether or not the row uses it.
    QCOMPARE(runCli({"R91", "--lens", "6", "--fit", "300x200x150", "--save-setup", file}).status,
             0);
    // The placeholders become real paths in both the arguments and the expected text.
    arguments.replaceInStrings(QStringLiteral("KEPT"),
                               QStringLiteral(FIELDCALC_TEST_DATA "/m64-tilted-v1.fieldcalc"));
    arguments.replaceInStrings(QStringLiteral("FILE"), file);
    arguments.replaceInStrings(QStringLiteral("NEWER"), newer);
    out.replace(QStringLiteral("NEWER"), newer);
    arguments.replaceInStrings(QStringLiteral("DIR"), dir.path());
    out.replace(QStringLiteral("DIR"), dir.path());
    const QString fifo = dir.filePath(QStringLiteral("fifo.fieldcalc"));
    if (arguments.contains(QStringLiteral("FIFO"))) {
        // The pipe is made with mkfifo, and the row is skipped with its reason where that cannot
        // be done.
        if (const QString why = ScratchFiles::run(QStringLiteral("mkfifo"), {fifo}); !why.isEmpty())
            FIELDCALC_SKIP(qPrintable(why));
        arguments.replaceInStrings(QStringLiteral("FIFO"), fifo);
        out.replace(QStringLiteral("FIFO"), fifo);
    }

    const Outcome outcome = runCli(arguments);
    QCOMPARE(outcome.status, status);
    // A success compares standard output whole. A failure checks only the start of standard error.
    if (status == 0)
        QCOMPARE(outcome.out, out);
    else
        QVERIFY2(outcome.err.startsWith(out), qPrintable(outcome.err));
}

// Nothing of a set-up is lost on its way through the command line.
void CliTest::setUpFileSavedAgainIsTheSame()
{
    QTemporaryDir dir;
    const QString kept = QStringLiteral(FIELDCALC_TEST_DATA "/m64-tilted-v1.fieldcalc");
    const QString again = dir.filePath(QStringLiteral("again.fieldcalc"));
    // Reading a kept file and saving it again must give the same bytes.
    QCOMPARE(runCli({"--setup", kept, "--save-setup", again}).status, 0);
    QCOMPARE(ScratchFiles::read(again), ScratchFiles::read(kept));
}

void CliTest::views_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // the start of standard output, or of the error

    // The worked example that --views plans over a 1200 × 800 × 150 part within 700 mm.
    const QStringList example{"M64", "--views", "1200x800x150", "--max-distance", "700"};
    QTest::newRow("the worked example as CSV")
        << example + QStringList{"--format", "csv"} << 0
        << "view,x_mm,y_mm,distance_mm\n1,-474.035,-246.154,670.385\n2,-284.421,-246.154,";
    // The plan as JSON: 18 views, 6 along and 3 across, with the engine turned.
    QTest::newRow("the worked example as JSON")
        << example + QStringList{"--format", "json"} << 0
        << "[\n  {\"model\": \"M64\", \"lens\": null, \"views\": 18, \"views_length\": 6, "
           "\"views_width\": 3, \"turned\": true, \"distance_mm\": 670.385, \"part_top_mm\": "
           "595.385, \"overlap_length_pct\": 24.7351, \"overlap_width_pct\": 20.0001, "
           "\"positions\": [[-474.035, -246.154], [-284.421, -246.154],";
    QTest::newRow("at a given distance, no overlap")
        << QStringList{"P97", "500", "--views", "1000x500", "--overlap", "0", "--format", "csv"}
        << 0 << "view,x_mm,y_mm,distance_mm\n1,-288.846,-132.692,500\n2,0,-132.692,500\n";
    QTest::newRow("every engine, fewest views first")
        << QStringList{"all", "--views", "1200x800x150", "--max-distance", "700", "--format", "csv"}
        << 0 << "model,lens,view,x_mm,y_mm,distance_mm\nR91,6,1,";
    // Status 1: the part's 300 mm height needs 622 mm, beyond the 600 mm room.
    QTest::newRow("a room too low for the height")
        << QStringList{"M64", "--views", "200x150x300", "--max-distance", "600"} << 1
        << QString::fromUtf8("部件高 300 MM 要到工作距离 622 MM 才在景深内");
    // The rows from here on are usage errors, with status 2.
    QTest::newRow("an overlap beyond 90") << example + QStringList{"--overlap", "95"} << 2
                                          << "--overlap takes a percentage from 0 to 90.";
    QTest::newRow("an overlap of no number")
        << example + QStringList{"--overlap", "20%"} << 2 << "--overlap takes";
    QTest::newRow("a spacing without pixels")
        << example + QStringList{"--max-spacing", "0.2"} << 2 << "--max-spacing needs the pixels";
    QTest::newRow("a spacing of 0")
        << example + QStringList{"--max-spacing", "0", "--camera-px", "1280x1024"} << 2
        << "--max-spacing takes mm per pixel, above 0.";
    QTest::newRow("M64's spacing from the projector")
        << example + QStringList{"--max-spacing", "0.2", "--projector-px", "1920x1080"} << 2
        << "--max-spacing for M64 needs --camera-px.";
    QTest::newRow("views and a fit")
        << example + QStringList{"--fit", "100x100"} << 2 << "--fit does not go with --views.";
    QTest::newRow("a part of no size")
        << QStringList{"M64", "--views", "0x100"} << 2 << "--views takes";
    QTest::newRow("an overlap without views")
        << QStringList{"M64", "500", "--overlap", "20"} << 2 << "--overlap goes with --views.";
}

// --views: where to mount one engine several times over a large part.
void CliTest::views()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);

    const Outcome outcome = runCli(arguments);
    QCOMPARE(outcome.status, status);
    // On success the start of standard output is checked, otherwise the start of standard error.
    QVERIFY2((status == 0 ? outcome.out : outcome.err).startsWith(out),
             qPrintable(outcome.out + outcome.err));
}

// One working volume per view, each on its axis, the engine turned as planned.
void CliTest::viewsAsStl()
{
    QTemporaryDir dir;
    const QString stl = dir.filePath(QStringLiteral("views.stl"));
    QCOMPARE(
        runCli({"M64", "--views", "1200x800x150", "--max-distance", "700", "--stl", stl}).status,
        0);
    const QByteArray bytes = ScratchFiles::read(stl);
    // 18 views, each a closed volume of 12 triangles.
    QCOMPARE(bytes.size(), 84 + 50 * 12 * 18);
    // Skips the 84 bytes of header and count and the first triangle's 12-byte normal, to land on
    // its first corner.
    QDataStream in(bytes.mid(84 + 12)); // the first triangle's first corner
    in.setByteOrder(QDataStream::LittleEndian);
    in.setFloatingPointPrecision(QDataStream::SinglePrecision);
    float x = 0;
    float y = 0;
    float z = 0;
    in >> x >> y >> z;
    // The far face of view 1 (-474.035, -246.154), turned: its long side along Y.
    QCOMPARE(FieldReport::figure(z), QStringLiteral("837.665"));
    // The turned field puts half its short side, 176.3 mm, along X and half its long side, 214.4
    // mm, along Y, about view 1's centre. Either sign is accepted, since the corner may be on
    // either side.
    QVERIFY(std::fabs(x - (-474.035f - 176.3f)) < 1.0f ||
            std::fabs(x - (-474.035f + 176.3f)) < 1.0f);
    QVERIFY(std::fabs(y - (-246.154f - 214.4f)) < 1.0f ||
            std::fabs(y - (-246.154f + 214.4f)) < 1.0f);
    // R91 has no depth, so its views have no volume to write: status 1.
    QCOMPARE(
        runCli({"R91", "--lens", "6", "--views", "1200x800", "--max-distance", "700", "--stl", stl})
            .status,
        1);
    // An STL cannot be made for every engine at once: status 2.
    QCOMPARE(runCli({"all", "--views", "1200x800", "--max-distance", "700", "--stl", stl}).status,
             2);
}

void CliTest::outputsWholeOrNone_data()
{
    QTest::addColumn<QStringList>("arguments"); // in DIR, a scratch folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("written"); // the files in DIR afterwards
    QTest::addColumn<QString>("out");         // the start of standard output, or error

    const QStringList fit{"M64", "--fit", "300x200x150"};
    // The set-up could be written, but is not, since the STL fails.
    QTest::newRow("an STL that cannot be written: no set-up either")
        << fit + QStringList{"--stl", "DIR/no/dir/a.stl", "--save-setup", "DIR/z.fieldcalc"} << 3
        << QStringList{} << "fieldcalc-cli: cannot write DIR/no/dir/a.stl";
    QTest::newRow("both files") << fit + QStringList{"--stl", "DIR/a.stl", "--save-setup",
                                                     "DIR/z.fieldcalc"}
                                << 0 << QStringList{"a.stl", "z.fieldcalc"}
                                << QString::fromUtf8("光机选择: M64");
    QTest::newRow("a link and an STL") << fit + QStringList{"--link", "--stl", "DIR/a.stl"} << 0
                                       << QStringList{"a.stl"} << "#model=M64&distance=";
    // With "-" the set-up goes to standard output as JSON, and no file appears.
    QTest::newRow("the set-up to standard output")
        << fit + QStringList{"--save-setup", "-"} << 0 << QStringList{}
        << "{\n  \"format\": \"fieldcalc-setup\",";
    // At most one output may take standard output.
    QTest::newRow("two outputs to standard output")
        << fit + QStringList{"--save-setup", "-", "--stl", "-"} << 2 << QStringList{}
        << "Only one of --link, --stl - and --save-setup - can go to standard output.";
    QTest::newRow("a link and a set-up to standard output")
        << fit + QStringList{"--save-setup", "-", "--link"} << 2 << QStringList{} << "Only one of";
    QTest::newRow("an empty file name")
        << fit + QStringList{"--save-setup", ""} << 2 << QStringList{}
        << "--save-setup takes a file name, or - for standard output.";
}

// A command checks everything, then writes all its outputs or none.
void CliTest::outputsWholeOrNone()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QStringList, written);
    QFETCH(QString, out);

    QTemporaryDir dir;
    // DIR becomes the scratch folder in both the arguments and the expected text.
    arguments.replaceInStrings(QStringLiteral("DIR"), dir.path());
    out.replace(QStringLiteral("DIR"), dir.path());
    const Outcome outcome = runCli(arguments);
    QCOMPARE(outcome.status, status);
    QVERIFY2((status == 0 ? outcome.out : outcome.err).startsWith(out),
             qPrintable(outcome.out + outcome.err));
    // Folders count too, so a folder made on the way would show. The names are compared in QDir's
    // default order.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot), written);
    // Only the set-up row succeeds with "-" last, and its standard output must read back as a
    // set-up.
    if (arguments.endsWith(QStringLiteral("-")) && status == 0) { // the set-up reads back
        SetUp s;
        SetUpFile::Refusal why;
        QVERIFY2(SetUpFile::read(outcome.out.toUtf8(), &s, &why), qPrintable(why.english));
    }
}

void CliTest::replacedFileKeepsItsPermissions()
{
#ifdef Q_OS_WIN
    FIELDCALC_SKIP("Windows keeps no POSIX permissions");
#endif
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("kept.fieldcalc"));
    QVERIFY(ScratchFiles::write(file, "old"));
    // Read and write for the owner, read for group and others.
    const auto shared = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther;
    QVERIFY(QFile::setPermissions(file, shared));
    QCOMPARE(runCli({"M64", "500", "--save-setup", file}).status, 0);
    // The file now holds a set-up in place of "old".
    QVERIFY(ScratchFiles::read(file).startsWith("{"));
    // The User bits reflect the running user and not the file's mode, so they are masked out
    // before comparing.
    QCOMPARE(QFile::permissions(file) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), shared);
}

void CliTest::lensIgnoredWithAWarning()
{
    const Outcome outcome = runCli({"M64", "500", "--lens", "7"});
    QCOMPARE(outcome.status, 0);
    // The ignored lens is a warning on standard error, and the status stays 0.
    QCOMPARE(outcome.err, QStringLiteral("fieldcalc-cli: warning: M64 has no lens choice: --lens 7 "
                                         "is ignored.\n"));
    // The output shows the lens caption empty, as for M64 in the window.
    QVERIFY(outcome.out.startsWith(QString::fromUtf8("光机选择: M64\n镜头大小:\n")));
}

void CliTest::writeErrors_data()
{
    // Shell text appended after the program's arguments: a redirection or a pipe.
    QTest::addColumn<QString>("redirect");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    // A small tmpfs of its own, never the machine's /dev/full.
    QTest::newRow("full disk") << ">FULL/out" << 3
                               << "fieldcalc-cli: cannot write: No space left on device\n";
    // ">&-" closes standard output, so the first write fails with a bad descriptor.
    QTest::newRow("closed") << ">&-" << 3 << "fieldcalc-cli: cannot write: Bad file descriptor\n";
    // A reader that has seen enough ends the writer quietly, as for any filter.
    QTest::newRow("closed pipe") << "| head -c1 >/dev/null" << 141 << "";
}

// A failed write is a failure, never a quiet success.
void CliTest::writeErrors()
{
#ifdef Q_OS_WIN
    FIELDCALC_SKIP("needs a POSIX shell");
#endif
    QFETCH(QString, redirect);
    QFETCH(int, status);
    QFETCH(QString, err);
    // Created only for the full-disk row.
    std::unique_ptr<ScratchFiles::FullDisk> disk;
    if (redirect.contains(QStringLiteral("FULL"))) {
        disk = std::make_unique<ScratchFiles::FullDisk>();
        if (!disk->skipReason().isEmpty())
            FIELDCALC_SKIP(qPrintable(disk->skipReason()));
        // FULL becomes the folder of the small disk's earlier file.
        redirect.replace(QStringLiteral("FULL"), QFileInfo(disk->oldFile()).path());
    }

    QProcess shell;
    shell.setProcessEnvironment(posixEnvironment());
    // The program's path is passed as $0, so the command needs no quoting. The sweep prints 90001
    // rows, enough to fill the small disk or the pipe. PIPESTATUS[0] gives the program's status
    // even through the pipe to head.
    shell.start(
        QStringLiteral("/bin/bash"),
        {QStringLiteral("-c"),
         QStringLiteral("\"$0\" M64 --sweep 100:1000:0.01 %1; echo status=${PIPESTATUS[0]} >&2")
             .arg(redirect),
         QStringLiteral(FIELDCALC_CLI)});
    QVERIFY(shell.waitForFinished(processDeadlineMs));
    // Standard error must hold exactly the expected message, then the status line.
    QCOMPARE(QString::fromUtf8(shell.readAllStandardError()),
             err + QStringLiteral("status=%1\n").arg(status));
}

void CliTest::quietUnderPosixLocales_data()
{
    QTest::addColumn<QStringList>("variables");

    // LANG=C alone gives a POSIX locale.
    QTest::newRow("LANG=C") << QStringList{"LANG=C"};
    // LC_ALL outranks the UTF-8 character type asked for.
    QTest::newRow("LC_ALL=C over LANG") << QStringList{"LC_ALL=C", "LANG=C.UTF-8"};
}

// A script under a POSIX locale gets the figures and not a word about locales.
void CliTest::quietUnderPosixLocales()
{
    QFETCH(QStringList, variables);

    // Built without PATH. Only the two config paths are taken from posixEnvironment, so no user
    // catalogue is found.
    QProcessEnvironment environment;
    for (const char *config : {"XDG_CONFIG_HOME", "APPDATA"})
        environment.insert(QLatin1String(config), posixEnvironment().value(QLatin1String(config)));
    // Each variable is split at its first '=' into name and value.
    for (const QString &variable : variables)
        environment.insert(variable.section(QLatin1Char('='), 0, 0),
                           variable.section(QLatin1Char('='), 1));
    const Outcome outcome = runCli({"M64", "500"}, environment);
    // Nothing about the locale may appear on standard error.
    QCOMPARE(outcome.err, QString());
    QCOMPARE(outcome.status, 0);
    QVERIFY(outcome.out.startsWith(QString::fromUtf8("光机选择: M64\n")));
}

void CliTest::userEngines_data()
{
    // CAT: a catalogue of X1 (tests/tst_engines.cpp works it by hand) and "My
    // Zoom", with two lenses; BAD: one engine out of place; USER: CAT as the
    // user's own catalogue too.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out"); // a part of standard output, or of standard error

    // X1's figures, shown with the same captions and units as the built-in engines.
    QTest::newRow("figures") << QStringList{"X1", "400", "--engines", "CAT"} << 0
                             << QString::fromUtf8(
                                    "工作距离: 400 MM\n光机幅面长: 200 MM\n光机幅面宽: "
                                    "120 MM\n扫描幅面长: 160 MM\n扫描幅面宽: 100 "
                                    "MM\n景深: ±20 MM\n");
    // The name is matched without regard to case, blank included. "tele" is one of the engine's
    // own lenses.
    QTest::newRow("a name with a blank, and a lens")
        << QStringList{"my zoom", "300", "--lens", "tele", "--engines", "CAT", "--format", "csv"}
        << 0 << QStringLiteral("\n300,150,75,,,\n");
    QTest::newRow("a lens the engine does not have")
        << QStringList{"My Zoom", "300", "--lens", "6", "--engines", "CAT"} << 1
        << QString::fromUtf8("镜头大小输入错误");
    // A user engine's minimum is refused with the same message as a built-in one.
    QTest::newRow("below its minimum") << QStringList{"X1", "100", "--engines", "CAT"} << 1
                                       << QString::fromUtf8("X1输入工作距离不能小于150MM!");
    QTest::newRow("every engine, the user's among them")
        << QStringList{"all", "--fit", "200x100x60", "--engines", "CAT", "--format", "csv"} << 0
        << QStringLiteral("\nX1,,scan,600,300,180,240,150,30,");
    // The list includes the built-in engines, M64 among them.
    QTest::newRow("the list") << QStringList{"engines", "--engines", "CAT", "--format", "csv"} << 0
                              << QStringLiteral("\nM64,true,,scanned,350,185,150,,80\n");
    QTest::newRow("the list as JSON, in the catalogue's form")
        << QStringList{"engines", "--engines", "CAT", "--format", "json"} << 0
        << QStringLiteral("\"built_in\": false,\n            \"lenses\": [");
    QTest::newRow("the list, the user's catalogue")
        << QStringList{"engines", "USER"} << 0 << QStringLiteral("My Zoom\n  lens wide: ");
    // CAT given on the command line and again as the user's catalogue defines X1 twice: a usage
    // error.
    QTest::newRow("a name in both catalogues")
        << QStringList{"M64", "500", "--engines", "CAT", "USER"} << 2
        << QStringLiteral("engine \"X1\": \"name\" is given twice.");
    QTest::newRow("a bad catalogue")
        << QStringList{"M64", "500", "--engines", "BAD"} << 2
        << QStringLiteral("engine \"A\": \"projected\" has a side of 0 mm or less.");
    // A bad user catalogue stops even a request for a built-in engine.
    QTest::newRow("a bad catalogue of the user's")
        << QStringList{"M64", "500", "USER=BAD"} << 2
        << QStringLiteral("engines.json cannot be used: engine \"A\"");
}

// The user's engines are engines like the others, from either catalogue.
void CliTest::userEngines()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);

    QTemporaryDir dir;
    const QString catalogue = QStringLiteral(FIELDCALC_TEST_DATA "/user-engines.json");
    const QString bad = dir.filePath(QStringLiteral("bad.json"));
    QVERIFY(ScratchFiles::write(bad, R"({"format": "fieldcalc-engines", "version": 1, "engines": [
        {"name": "A", "projected": [{"distance_mm": 200, "length_mm": 0, "width_mm": 60},
                                    {"distance_mm": 600, "length_mm": 300, "width_mm": 180}]}]})"));
    QString config;
    // A USER token is removed from the arguments and installs a catalogue as the user's
    // engines.json: CAT for USER, the bad one for USER=BAD.
    for (const QString &user : {QStringLiteral("USER"), QStringLiteral("USER=BAD")}) {
        // removeAll returns how many it removed, so a row without the token skips it.
        if (arguments.removeAll(user) == 0)
            continue;
        config = dir.filePath(QStringLiteral("config"));
        QVERIFY(QDir().mkpath(config + QStringLiteral("/fieldcalc")));
        QVERIFY(QFile::copy(user == QLatin1String("USER") ? catalogue : bad,
                            config + QStringLiteral("/fieldcalc/engines.json")));
    }
    arguments.replaceInStrings(QStringLiteral("CAT"), catalogue);
    arguments.replaceInStrings(QStringLiteral("BAD"), bad);

    // With config still empty, posixEnvironment uses its shared empty folder, so there is no user
    // catalogue.
    const Outcome outcome = runCli(arguments, posixEnvironment(config));
    QCOMPARE(outcome.status, status);
    // contains rather than startsWith, since out is a part from anywhere in the stream.
    QVERIFY2((status == 0 ? outcome.out : outcome.err).contains(out),
             qPrintable(outcome.out + outcome.err));
}

// A set-up of a user's engine, saved or linked, opens where no catalogue has it,
// and says the same again.
void CliTest::userEngineGoesWithItsSetUp()
{
    QTemporaryDir dir;
    const QString catalogue = QStringLiteral(FIELDCALC_TEST_DATA "/user-engines.json");
    const QString file = dir.filePath(QStringLiteral("x1.fieldcalc"));
    const QString again = dir.filePath(QStringLiteral("again.fieldcalc"));
    // One job planned twice, once as a link and once as a saved file.
    const QStringList job{"X1", "--views", "1200x800x150", "--max-distance", "1600"};
    const Outcome link = runCli(job + QStringList{"--engines", catalogue, "--link"});
    QCOMPARE(link.status, 0);
    // The link carries the engine's own definition, so it needs no catalogue to open.
    QVERIFY2(link.out.contains(QStringLiteral("&engine=%7B")), qPrintable(link.out));
    QCOMPARE(runCli(job + QStringList{"--engines", catalogue, "--save-setup", file}).status, 0);

    // Opened with no catalogue, the file gives the same link.
    const Outcome fromFile = runCli({"--setup", file, "--link"});
    QCOMPARE(fromFile.status, 0);
    QCOMPARE(fromFile.out, link.out);
    // The link, read back and saved, gives the same bytes as the file.
    QCOMPARE(runCli({"--setup", link.out.trimmed(), "--save-setup", again}).status, 0);
    QCOMPARE(ScratchFiles::read(again), ScratchFiles::read(file));
    // Where the catalogue has another X1, the plan keeps its own, and says so.
    const QString config = dir.filePath(QStringLiteral("config"));
    // A user catalogue whose X1 has a minimum of 160 in place of 150.
    QByteArray other = ScratchFiles::read(catalogue);
    other.replace("\"minimum_mm\": 150", "\"minimum_mm\": 160");
    QVERIFY(QDir().mkpath(config + QStringLiteral("/fieldcalc")));
    QVERIFY(ScratchFiles::write(config + QStringLiteral("/fieldcalc/engines.json"), other));
    // The file's own X1 is used: the same link, and a warning on standard error.
    const Outcome kept = runCli({"--setup", file, "--link"}, posixEnvironment(config));
    QCOMPARE(kept.status, 0);
    QCOMPARE(kept.out, link.out);
    QVERIFY2(kept.err.contains(QStringLiteral("the set-up's own is used")), qPrintable(kept.err));
}

// A QCoreApplication is enough, since the program under test runs in separate processes and no
// widget is made.
FIELDCALC_TEST_MAIN(QCoreApplication, CliTest)
#include "tst_cli.moc"
