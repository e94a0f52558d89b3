// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldSelection.h"
#include "PixelSettings.h"
#include "PlannerDialog.h"
#include "ScratchFiles.h"
#include "SetUpFile.h"
#include "SetUpOpening.h"
#include "TestMain.h"
#include "WindowFixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QFileDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Drives PlannerDialog through its widgets, which it finds by object name. It compares what the
// dialog shows, copies and exports with fieldcalc-cli run as a separate process, with SetUpFile
// and FieldSelection, and with the main window opened through WindowFixture. Modal file dialogs
// and message boxes are answered by timers started before the click that opens them, because the
// click blocks until the dialog closes. initTestCase must run first: it points QSettings and the
// config folders at m_settings, so pixel counts saved by one planner and read by the next stay in
// a temporary folder.
class PlannerTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensBesideTheWindow();
    void csvIsTheCommandLinesCsv_data();
    void csvIsTheCommandLinesCsv();
    void failedExportKeepsTheEarlierFile_data();
    void failedExportKeepsTheEarlierFile();
    void copiesTabSeparated();
    void answers_data();
    void answers();
    void everyControlIsNamed();
    void setUpFollowsTheInputs_data();
    void setUpFollowsTheInputs();
    void exportsThroughTheFileDialog_data();
    void exportsThroughTheFileDialog();
    void sheetAtTheFarthestDistance();
    void adoptsAnEngine_data();
    void adoptsAnEngine();
    void pixelsSurviveARestart();
    void everyAdoptedRowCovers_data();
    void everyAdoptedRowCovers();
    void numbersAsTyped_data();
    void numbersAsTyped();
    void editedPlanAsksBeforeClosing_data();
    void editedPlanAsksBeforeClosing();
    void openingKeepsTheSettings();
    void viewsOfALargePart();
    void onePlanEverywhere_data();
    void onePlanEverywhere();
    void savesAndOpensASetUp_data();
    void savesAndOpensASetUp();
    void opensAGivenSetUp_data();
    void opensAGivenSetUp();

private:
    // Collects only visible top-level PlannerDialogs: the planner opened from the window has no
    // parent widget, and a hidden one awaiting deletion must not count as open.
    static QList<PlannerDialog *> planners();
    // Its folder, and every setting written there, goes away with the test object.
    QTemporaryDir m_settings; // the user's settings stay untouched
};

QList<PlannerDialog *> PlannerTest::planners()
{
    QList<PlannerDialog *> found;
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *planner = qobject_cast<PlannerDialog *>(widget))
            if (planner->isVisible())
                found << planner;
    return found;
}

// The file dialogs are Qt's own, which a test can answer, on every platform.
void PlannerTest::initTestCase()
{
    // Set before any dialog exists, so that a timer can find the open QFileDialog through
    // activeModalWidget and answer it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    // setPath only affects QSettings objects made afterwards, which is why it runs here before any
    // test builds a planner.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settings.path());
    // No engine catalogue of the user's, here or in the command line run beside.
    qputenv("XDG_CONFIG_HOME", m_settings.path().toUtf8());
    // APPDATA serves Windows and XDG_CONFIG_HOME the other platforms. Both go into this process's
    // environment, which QProcess children inherit by default.
    qputenv("APPDATA", m_settings.path().toUtf8());
}

// From the window's shortcut: non-modal, with the window's model and lens, outside
// the window's widget tree, one at a time, and gone with the window.
void PlannerTest::opensBesideTheWindow()
{
    WindowFixture fixture;
    QVERIFY(fixture.open());
    // Index 2 is M64, whose planner sweep starts at 80 mm. The 600 typed in the window must arrive
    // in the planner's workingEdit.
    fixture.child<QComboBox>("comboBox")->setCurrentIndex(2);
    fixture.child<QLineEdit>("lineEdit_2")->setText(QStringLiteral("600"));
    // Counting the window's widgets before and after shows that the planner is not created as one
    // of its children.
    const int widgets = fixture.window()->findChildren<QWidget *>().size();

    QTest::keyClick(fixture.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // QTRY, because the planner appears only once the key event has been handled.
    QTRY_COMPARE(planners().size(), 1);
    PlannerDialog *planner = planners().first();
    QVERIFY(!planner->isModal());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(planner->findChild<QComboBox *>(QStringLiteral("modelBox"))->currentText(),
             QStringLiteral("M64"));
    QCOMPARE(planner->findChild<QLineEdit *>(QStringLiteral("fromEdit"))->text(),
             QStringLiteral("80"));
    QCOMPARE(planner->findChild<QLineEdit *>(QStringLiteral("workingEdit"))->text(),
             QStringLiteral("600"));
    QCOMPARE(fixture.window()->findChildren<QWidget *>().size(), widgets);

    // The planner took the focus, so the window is reactivated first. A second shortcut must then
    // leave exactly one planner open.
    fixture.window()->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(fixture.window()));
    QTest::keyClick(fixture.window(), Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(planners().size(), 1);

    // QPointer turns null only when the planner is deleted, so merely hiding it with the window
    // would fail this check.
    const QPointer<PlannerDialog> watched = planner;
    fixture.close();
    QTRY_VERIFY(watched.isNull());
}

void PlannerTest::csvIsTheCommandLinesCsv_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("lens");
    QTest::addColumn<QStringList>("range"); // from, to, step
    QTest::addColumn<QStringList>("cli");

    // With no range typed, the planner's defaults must match the command line's 80:1000:100 sweep.
    QTest::newRow("M64 by default")
        << 2 << "" << QStringList{} << QStringList{"M64", "--sweep", "80:1000:100"};
    QTest::newRow("R91 in tenths, empty cells")
        << 0 << "12" << QStringList{"300", "300.3", "0.1"}
        << QStringList{"R91", "--lens", "12", "--sweep", "300:300.3:0.1"};
}

// The exported bytes are those of fieldcalc-cli --sweep --format csv.
void PlannerTest::csvIsTheCommandLinesCsv()
{
    QFETCH(int, model);
    QFETCH(QString, lens);
    QFETCH(QStringList, range);
    QFETCH(QStringList, cli);

    PlannerDialog planner(model, lens);
    const char *edits[] = {"fromEdit", "toEdit", "stepEdit"};
    // Edits are filled in from, to, step order; an empty range leaves all three at their defaults.
    for (int i = 0; i < range.size(); ++i)
        planner.findChild<QLineEdit *>(QLatin1String(edits[i]))->setText(range.at(i));
    QProcess process;
    process.start(QStringLiteral(FIELDCALC_CLI), cli + QStringList{"--format", "csv"});
    QVERIFY(process.waitForFinished(processDeadlineMs));
    // Compared byte for byte, so separators, number formatting and line endings must match the
    // command line's too.
    QCOMPARE(planner.csv(), process.readAllStandardOutput());
}

void PlannerTest::failedExportKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("title");

    QTest::newRow("table") << "exportButton" << QString::fromUtf8("导出 CSV");
    QTest::newRow("sheet") << "pdfButton" << QString::fromUtf8("导出 PDF");
    QTest::newRow("working volume") << "stlButton" << QString::fromUtf8("导出 STL");
}

// On a full disk each export says in Chinese that it could not write the file,
// naming it, and the earlier file keeps its bytes.
void PlannerTest::failedExportKeepsTheEarlierFile()
{
    QFETCH(QString, button);
    QFETCH(QString, title);

    // Where a full disk cannot be set up, skipReason says why and the test is skipped.
    ScratchFiles::FullDisk disk;
    if (!disk.skipReason().isEmpty())
        FIELDCALC_SKIP(qPrintable(disk.skipReason()));
    // A listing taken first shows later that no temporary or partial file was left beside the old
    // one.
    const QStringList before = disk.entries();
    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    // The file dialog is answered with the earlier file; while it asks whether to
    // replace it, a second timer says yes, and later records the notice.
    QTimer::singleShot(0, &planner, [&] {
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
        dialog->selectFile(disk.oldFile());
        static_cast<QDialog *>(dialog)->accept();
    });
    QString notice;
    QTimer boxes;
    boxes.setInterval(10);
    // The replacement question is the box with a Yes button. Any other box is the notice: it is
    // recorded as title|text and closed with done(0), so the click can return.
    connect(&boxes, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box && box->button(QMessageBox::Yes)) {
            box->button(QMessageBox::Yes)->click();
        } else if (box) {
            notice = box->windowTitle() + QLatin1Char('|') + box->text();
            box->done(0);
        }
    });
    boxes.start();
    // Blocks until the dialogs are answered, which the timers above do.
    QTest::mouseClick(planner.findChild<QPushButton *>(button), Qt::LeftButton);
    QTRY_VERIFY(!notice.isEmpty());
    // The notice names the path with native separators, so on Windows backslashes are expected.
    QVERIFY2(notice.startsWith(title + QString::fromUtf8("|无法写入 ") +
                               QDir::toNativeSeparators(disk.oldFile())),
             qPrintable(notice));
    QVERIFY2(notice.endsWith(QString::fromUtf8("文件未导出。原有的文件保持不变。")),
             qPrintable(notice));
    // The earlier file still holds the three bytes it was made with.
    QCOMPARE(ScratchFiles::read(disk.oldFile()), QByteArray("old"));
    QCOMPARE(disk.entries(), before);
}

void PlannerTest::copiesTabSeparated()
{
    PlannerDialog planner(2, QString());
    QGuiApplication::clipboard()->clear();
    QTest::mouseClick(planner.findChild<QPushButton *>(QStringLiteral("copyButton")),
                      Qt::LeftButton);
    // Splitting on newlines gives an empty last entry, because the text ends with a line break.
    const QStringList lines = QGuiApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 1 + 10 + 1); // captions, 80 to 980, and the final line break
    QCOMPARE(lines.at(0).split(QLatin1Char('\t')).size(), 6);
    // Entry 5 is the fifth distance of the default sweep: 80, 180, 280, 380, 480.
    QCOMPARE(lines.at(5), QStringLiteral("480\t406\t226\t250\t204\t99.2857"));
}

void PlannerTest::answers_data()
{
    QTest::addColumn<int>("model");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("shows");

    QTest::newRow("scan short side") << 2 << "sizeEdit"
                                     << "212.308"
                                     << "targetResult" << QString::fromUtf8("工作距离: 500.001 MM");
    QTest::newRow("no camera, in the window's words")
        << 3 << "sizeEdit"
        << "212"
        << "targetResult" << QString::fromUtf8("P97无扫描幅面");
    QTest::newRow("part at the minimum")
        << 1 << "partLengthEdit"
        << "10"
        << "partResult" << QString::fromUtf8("部件在最小工作距离处即可覆盖");
}

void PlannerTest::answers()
{
    QFETCH(int, model);
    QFETCH(QString, edit);
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(QString, shows);

    PlannerDialog planner(model, QString());
    // Each row sets the same side choice and a 10 mm part width, then types its own value. The
    // label is read at once, so the answer must already be computed when setText returns.
    planner.findChild<QComboBox *>(QStringLiteral("sideBox"))->setCurrentIndex(3);
    planner.findChild<QLineEdit *>(QStringLiteral("partWidthEdit"))->setText(QStringLiteral("10"));
    planner.findChild<QLineEdit *>(edit)->setText(text);
    const QString shown = planner.findChild<QLabel *>(result)->text();
    QVERIFY2(shown.contains(shows), qPrintable(shown));
}

// A screen reader names every control that the keyboard reaches.
void PlannerTest::everyControlIsNamed()
{
    PlannerDialog planner(0, QStringLiteral("6"));
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    int reached = 0;
    for (QWidget *widget : planner.findChildren<QWidget *>()) {
        // Only controls that Tab reaches and that are shown within the planner are checked;
        // widgets on hidden tab pages are skipped.
        if (!(widget->focusPolicy() & Qt::TabFocus) || !widget->isVisibleTo(&planner))
            continue;
        ++reached;
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(accessible);
        QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), qPrintable(widget->objectName()));
    }
    // A floor on the count keeps the loop from passing with nothing checked.
    QVERIFY(reached >= 14);
}

void PlannerTest::setUpFollowsTheInputs_data()
{
    QTest::addColumn<QStringList>("typed"); // edit, text, ...
    QTest::addColumn<QString>("shows");
    QTest::addColumn<bool>("stl");

    // At 500 mm the depth range is symmetric: 500 − 106.429 and 500 + 106.429.
    QTest::newRow("the calculator's distance")
        << QStringList{} << QString::fromUtf8("景深范围: 393.571 – 606.429 MM") << true;
    // Focused at mid-height, 500 mm leaves the top face outside the scan field.
    QTest::newRow("a part that does not fit at 500")
        << QStringList{"partLengthEdit", "300", "partWidthEdit", "200", "partHeightEdit", "150"}
        << QString::fromUtf8("部件顶面: 425 MM\n扫描幅面覆盖部件: 否") << true;
    // The text "inf" reads as a number, but not a finite one, so the part is refused and no
    // infinity reaches the lines.
    QTest::newRow("a part of no finite size is no part")
        << QStringList{"partLengthEdit", "inf", "partWidthEdit", "200"}
        << QString::fromUtf8("部件: 尺寸须为大于 0 的数") << true;
    QTest::newRow("a tilted surface")
        << QStringList{"tiltEdit", "30"}
        << QString::fromUtf8("表面近点: 434.411 MM\n表面远点: 587.716 MM\n沿坡长度: 306.61 MM")
        << true;
    // At 80° the surface is steeper than the field's edge and has no far point, while 90° is
    // outside the accepted range.
    QTest::newRow("steeper than the field's edge")
        << QStringList{"tiltEdit", "80"} << QString::fromUtf8("没有远边") << true;
    QTest::newRow("a tilt out of range")
        << QStringList{"tiltEdit", "90"} << QString::fromUtf8("倾斜角度须在 0 到 90°") << true;
    // Of these rows, only the distance under M64's 80 mm minimum disables the STL export; refused
    // parts and tilts leave it enabled.
    QTest::newRow("below the minimum")
        << QStringList{"workingEdit", "50"} << QString::fromUtf8("M64输入工作距离不能小于80MM!")
        << false;
}

// The set-up, its text and what can be exported follow every edit.
void PlannerTest::setUpFollowsTheInputs()
{
    QFETCH(QStringList, typed);
    QFETCH(QString, shows);
    QFETCH(bool, stl);

    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    // typed holds edit and text pairs; an odd last entry is ignored.
    for (int i = 0; i + 1 < typed.size(); i += 2)
        planner.findChild<QLineEdit *>(typed.at(i))->setText(typed.at(i + 1));
    const QString shown = planner.findChild<QLabel *>(QStringLiteral("setupResult"))->text();
    QVERIFY2(shown.contains(shows), qPrintable(shown));
    // For every row, the lines must show neither inf nor nan.
    QVERIFY2(!shown.contains(QLatin1String("inf")) && !shown.contains(QLatin1String("nan")),
             qPrintable(shown));
    QCOMPARE(planner.findChild<QPushButton *>(QStringLiteral("stlButton"))->isEnabled(), stl);
    // The set-up view's accessible description repeats the label, with each line break turned into
    // a full-width semicolon.
    QCOMPARE(planner.findChild<QWidget *>(QStringLiteral("setupView"))->accessibleDescription(),
             QString(shown).replace(QLatin1Char('\n'), QString::fromUtf8("；")));
}

void PlannerTest::exportsThroughTheFileDialog_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("name");

    QTest::newRow("sheet") << "pdfButton"
                           << "fieldcalc-M64-655.pdf";
    QTest::newRow("working volume") << "stlButton"
                                    << "fieldcalc-M64-655.stl";
}

// The part's answer becomes the working distance, and the export saves what the
// user names in the file dialog: the sheet as a PDF page, the working volume with
// the command line's bytes.
void PlannerTest::exportsThroughTheFileDialog()
{
    QFETCH(QString, button);
    QFETCH(QString, name);

    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    planner.findChild<QLineEdit *>(QStringLiteral("partLengthEdit"))
        ->setText(QStringLiteral("300"));
    planner.findChild<QLineEdit *>(QStringLiteral("partWidthEdit"))->setText(QStringLiteral("200"));
    planner.findChild<QLineEdit *>(QStringLiteral("partHeightEdit"))
        ->setText(QStringLiteral("150"));
    // Part 300 × 200 × 150 on M64 gives 655 mm. partToWorking copies it into workingEdit, and it
    // then appears in the suggested file names.
    QTest::mouseClick(planner.findChild<QPushButton *>(QStringLiteral("partToWorking")),
                      Qt::LeftButton);
    QCOMPARE(planner.findChild<QLineEdit *>(QStringLiteral("workingEdit"))->text(),
             QStringLiteral("655"));

    QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QString suggested;
    QTimer::singleShot(0, &planner, [&] {
        QFileDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
        // The dialog's preselected file is read before it is replaced, so the suggested name can
        // be checked.
        suggested = dialog->selectedFiles().value(0);
        dialog->selectFile(path);
        static_cast<QDialog *>(dialog)->accept();
    });
    QTest::mouseClick(planner.findChild<QPushButton *>(button), Qt::LeftButton);
    QCOMPARE(QFileInfo(suggested).fileName(), name);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // A PDF is only checked for its header and for a size under 300 KiB; its bytes are not
    // compared with anything.
    if (name.endsWith(QLatin1String(".pdf"))) {
        QVERIFY(bytes.startsWith("%PDF-"));
        QVERIFY2(bytes.size() < 300 * 1024, qPrintable(QString::number(bytes.size())));
        return;
    }
    QTemporaryDir cliDir;
    const QString cliPath = cliDir.filePath(QStringLiteral("cli.stl"));
    QProcess process;
    // The STL must equal the command line's for the same model and distance.
    process.start(QStringLiteral(FIELDCALC_CLI), {"M64", "655", "--stl", cliPath});
    QVERIFY(process.waitForFinished(processDeadlineMs));
    QFile cliFile(cliPath);
    QVERIFY(cliFile.open(QIODevice::ReadOnly));
    QCOMPARE(bytes, cliFile.readAll());
}

// A float's largest distance is accepted, and 50 mm more is the same number: the
// sheet's table once counted up to it for ever.
void PlannerTest::sheetAtTheFarthestDistance()
{
    PlannerDialog planner(2, QString(), QStringLiteral("100000"));
    // Returning at all shows that the table ends; the header shows that a PDF was produced.
    QVERIFY(planner.sheet().startsWith("%PDF-"));
}

void PlannerTest::adoptsAnEngine_data()
{
    QTest::addColumn<bool>("byEnter"); // else the button 采用

    QTest::newRow("采用") << false;
    QTest::newRow("Enter") << true;
}

// Within 700 mm the third answer is P97 at 494.643 mm: picking it makes the set-up.
void PlannerTest::adoptsAnEngine()
{
    QFETCH(bool, byEnter);

    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    const auto type = [&](const char *name, const char *text) {
        planner.findChild<QLineEdit *>(QLatin1String(name))->setText(QLatin1String(text));
    };
    type("partLengthEdit", "300");
    type("partWidthEdit", "200");
    type("partHeightEdit", "150");
    // A 700 mm room limits which engines answer.
    type("roomEdit", "700");
    auto *tabs = planner.findChild<QTabWidget *>(QStringLiteral("viewTabs"));
    tabs->setCurrentWidget(planner.findChild<QWidget *>(QStringLiteral("selectionTab")));
    auto *view = planner.findChild<QTableView *>(QStringLiteral("selectionView"));
    // The table has one row per engine in the catalogue, feasible or not. The summary lists the
    // five feasible ones in rising distance.
    QCOMPARE(view->model()->rowCount(), 10);
    QCOMPARE(view->model()->index(2, 0).data().toString(), QStringLiteral("P97"));
    QCOMPARE(planner.findChild<QLabel *>(QStringLiteral("selectionSummary"))->text(),
             QString::fromUtf8("可行 5 种：R91 6 于 359.783 MM、R91 8 于 481.061 MM、P97 于 "
                               "494.643 MM、M64 于 655 MM、R91 12 于 682.624 MM"));
    view->setFocus();
    // Row 2 is P97, the third feasible answer.
    view->setCurrentIndex(view->model()->index(2, 0));
    if (byEnter)
        QTest::keyClick(view, Qt::Key_Return);
    else
        QTest::mouseClick(planner.findChild<QPushButton *>(QStringLiteral("adoptButton")),
                          Qt::LeftButton);
    QCOMPARE(planner.findChild<QComboBox *>(QStringLiteral("modelBox"))->currentText(),
             QStringLiteral("P97"));
    QCOMPARE(planner.findChild<QLineEdit *>(QStringLiteral("workingEdit"))->text(),
             QStringLiteral("494.643"));
    // Adopting a one-view answer switches to the set-up tab.
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("setupTab"));

    // Beyond the room in one view: M61 takes two, and 采用 opens 拼接 on them.
    tabs->setCurrentWidget(planner.findChild<QWidget *>(QStringLiteral("selectionTab")));
    // Row 5, M61, needs more distance than the room allows in one view, so adopting it plans views
    // instead.
    QCOMPARE(view->model()->index(5, 0).data().toString(), QStringLiteral("M61"));
    view->setCurrentIndex(view->model()->index(5, 0));
    QTest::mouseClick(planner.findChild<QPushButton *>(QStringLiteral("adoptButton")),
                      Qt::LeftButton);
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("viewsTab"));
    QVERIFY(planner.findChild<QLabel *>(QStringLiteral("viewsSummary"))
                ->text()
                .startsWith(QString::fromUtf8("2 个视野，沿长 2 × 沿宽 1（光机转 90°），工作距离 "
                                              "597.223 MM")));
    // The document's result follows the adopted views.
    QCOMPARE(planner.document().result().views.count(), 2);
}

void PlannerTest::everyAdoptedRowCovers_data()
{
    QTest::addColumn<QStringList>("part");

    QTest::newRow("112 x 99 x 10") << QStringList{"112", "99", "10"};
    // Full-width digits, as an input method types them, must parse like plain ones.
    QTest::newRow("full-width 112 x 99 x 10") << QStringList{"１１２", "９９", "１０"};
    QTest::newRow("300 x 200 x 150") << QStringList{"300", "200", "150"};
    QTest::newRow("87.3 x 45.1 x 3.3") << QStringList{"87.3", "45.1", "3.3"};
    // No height: the part is flat.
    QTest::newRow("410 x 333") << QStringList{"410", "333", ""};
    QTest::newRow("123.4 x 123.4 x 77.7") << QStringList{"123.4", "123.4", "77.7"};
}

// Whatever row of 选型 is adopted, 安装示意 says the part is covered.
void PlannerTest::everyAdoptedRowCovers()
{
    QFETCH(QStringList, part);

    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    const char *edits[] = {"partLengthEdit", "partWidthEdit", "partHeightEdit"};
    for (int i = 0; i < 3; ++i)
        planner.findChild<QLineEdit *>(QLatin1String(edits[i]))->setText(part.at(i));
    auto *tabs = planner.findChild<QTabWidget *>(QStringLiteral("viewTabs"));
    auto *view = planner.findChild<QTableView *>(QStringLiteral("selectionView"));
    FieldSelection::Job job;
    // The job is built from the parsed plan, not from the texts, so full-width digits and an empty
    // height are read exactly as the dialog reads them.
    job.lengthMm = planner.document().plan().partLength;
    job.widthMm = planner.document().plan().partWidth;
    job.heightMm = planner.document().plan().partHeight;
    // answering counts the engines that answer. The loop adopts the first that many rows, so those
    // engines are expected at the top of the table.
    const int rows = FieldSelection::answering(FieldSelection::select(job));
    QVERIFY(rows > 0);
    tabs->setCurrentWidget(planner.findChild<QWidget *>(QStringLiteral("selectionTab")));
    QCOMPARE(view->model()->rowCount(), int(FieldSelection::engines().size()));
    for (int row = 0; row < rows; ++row) {
        // Adopting switches tabs, so the selection tab is shown again before each row.
        tabs->setCurrentWidget(planner.findChild<QWidget *>(QStringLiteral("selectionTab")));
        view->setCurrentIndex(view->model()->index(row, 0));
        QTest::mouseClick(planner.findChild<QPushButton *>(QStringLiteral("adoptButton")),
                          Qt::LeftButton);
        const SetUpResult &r = planner.document().result();
        QVERIFY2(r.partCovered, qPrintable(view->model()->index(row, 0).data().toString()));
    }
}

void PlannerTest::numbersAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<double>("distance"); // NaN: refused
    QTest::addColumn<QString>("said");    // in the set-up's lines

    QTest::newRow("as typed, to the last digit") << "655.123456789" << 655.123456789 << "";
    QTest::newRow("full-width digits") << "５００" << 500.0 << "";
    // A unit suffix or a 0x prefix makes the whole text refused, and the plan then holds NaN.
    QTest::newRow("a unit after it") << "500mm" << std::nan("") << "“500mm”不是数字";
    QTest::newRow("hexadecimal") << "0x1F4" << std::nan("") << "“0x1F4”不是数字";
    // 1e9 is kept in the plan as typed, but the lines say it exceeds 100000 mm.
    QTest::newRow("beyond the largest distance") << "1e9" << 1e9 << "工作距离不能大于100000MM";
}

void PlannerTest::numbersAsTyped()
{
    QFETCH(QString, typed);
    QFETCH(double, distance);
    QFETCH(QString, said);

    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.findChild<QLineEdit *>(QStringLiteral("workingEdit"))->setText(typed);
    const double planned = planner.document().plan().workingMm;
    // NaN never equals NaN, hence the separate isnan branch.
    QVERIFY(std::isnan(distance) ? std::isnan(planned) : planned == distance);
    const QString lines = planner.findChild<QLabel *>(QStringLiteral("setupResult"))->text();
    // An empty said is contained in any text, so those rows only check the distance.
    QVERIFY2(lines.contains(said), qPrintable(lines));
}

void PlannerTest::editedPlanAsksBeforeClosing_data()
{
    QTest::addColumn<bool>("edited");
    QTest::addColumn<QString>("answer"); // the button pressed, if asked
    QTest::addColumn<bool>("closed");

    QTest::newRow("unedited: closes without asking") << false << "" << true;
    QTest::newRow("edited, 取消: stays open") << true << "取消" << false;
    QTest::newRow("edited, 不保存: closes") << true << "不保存" << true;
}

void PlannerTest::editedPlanAsksBeforeClosing()
{
    QFETCH(bool, edited);
    QFETCH(QString, answer);
    QFETCH(bool, closed);

    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    QVERIFY(!planner.isWindowModified());
    // Typing a part length marks the window modified; a fresh planner starts unmodified.
    if (edited)
        planner.findChild<QLineEdit *>(QStringLiteral("partLengthEdit"))->setText("300");
    QCOMPARE(planner.isWindowModified(), edited);
    QString asked;
    // Runs once, inside the modal loop of the close question. With no box, as for an unedited
    // plan, it does nothing; otherwise only the button whose text matches answer is clicked.
    QTimer::singleShot(0, &planner, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box)
            return;
        asked = box->text();
        for (QAbstractButton *button : box->buttons())
            if (button->text() == answer)
                button->click();
    });
    planner.close();
    if (edited)
        QTRY_VERIFY(!asked.isEmpty());
    // QTRY, because closing may finish only after the box's loop returns.
    QTRY_COMPARE(planner.isVisible(), !closed);
    QCOMPARE(asked.isEmpty(), !edited);
}

// Opening a plan shows its pixel counts and keeps none of them.
void PlannerTest::openingKeepsTheSettings()
{
    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    // Typing a pixel count stores it for M64 in the settings.
    planner.findChild<QLineEdit *>(QStringLiteral("cameraPixelsEdit"))
        ->setText(QStringLiteral("1280x1024"));
    SetUp plan = planner.setUp();
    // A plan without pixels and then one with 640 × 480 are applied in turn; the second must show
    // its own count.
    plan.cameraPixels = {};
    planner.apply(plan, QStringLiteral("without.fieldcalc"));
    plan.cameraPixels = {640, 480};
    planner.apply(plan, QStringLiteral("with.fieldcalc"));
    QCOMPARE(planner.setUp().cameraPixels.along, 640);
    // Applying a plan leaves the window unmodified.
    QVERIFY(!planner.isWindowModified());
    // The stored count is still the one typed, not either plan's.
    QCOMPARE(PointSpacing::text(PixelSettings::camera(2)), QStringLiteral("1280x1024"));
}

// 拼接: the part of the 部件 group within 选型's room, as fieldcalc-cli --views
// lays it out; its distance taken over to the set-up, its overlap kept in it.
void PlannerTest::viewsOfALargePart()
{
    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    planner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&planner));
    const auto type = [&](const char *name, const char *text) {
        planner.findChild<QLineEdit *>(QLatin1String(name))->setText(QString::fromUtf8(text));
    };
    type("partLengthEdit", "1200");
    type("partWidthEdit", "800");
    type("partHeightEdit", "150");
    type("roomEdit", "700");
    auto *tabs = planner.findChild<QTabWidget *>(QStringLiteral("viewTabs"));
    tabs->setCurrentWidget(planner.findChild<QWidget *>(QStringLiteral("viewsTab")));
    // These are the same numbers as the FieldViews 1200 × 800 × 150 case: 6 × 3, turned, at
    // 670.385, top face 595.385.
    QCOMPARE(planner.findChild<QLabel *>(QStringLiteral("viewsSummary"))->text(),
             QString::fromUtf8("18 个视野，沿长 6 × 沿宽 3（光机转 90°），工作距离 670.385 MM，"
                               "部件顶面 595.385 MM"));
    QCOMPARE(planner.findChild<QTableView *>(QStringLiteral("viewsTable"))->model()->rowCount(),
             18);
    QProcess cli;
    cli.start(QStringLiteral(FIELDCALC_CLI),
              {"M64", "--views", "1200x800x150", "--max-distance", "700", "--format", "csv"});
    QVERIFY(cli.waitForFinished(processDeadlineMs));
    QCOMPARE(planner.viewsCsv(), cli.readAllStandardOutput());
    // Until an overlap is typed, the views are not part of the plan.
    QVERIFY(!planner.document().plan().views.given);

    type("overlapEdit", "２０"); // as an input method types it
    QVERIFY(planner.document().plan().views.given);
    QCOMPARE(planner.document().plan().views.overlapPct, 20.0);
    // Takes the views' distance over to workingEdit and switches to the set-up tab.
    QTest::mouseClick(planner.findChild<QPushButton *>(QStringLiteral("viewsToWorking")),
                      Qt::LeftButton);
    QCOMPARE(planner.findChild<QLineEdit *>(QStringLiteral("workingEdit"))->text(),
             QStringLiteral("670.385"));
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("setupTab"));
    QCOMPARE(planner.document().result().views.count(), 18);
    // The PDF's page tree counts two pages, the second holding the views.
    QVERIFY(planner.sheet().contains("/Count 2")); // the views on a page of their own
    QVERIFY(planner.findChild<QLabel *>(QStringLiteral("setupResult"))
                ->text()
                .contains(QString::fromUtf8("拼接: 18 个视野")));
}

void PlannerTest::onePlanEverywhere_data()
{
    QTest::addColumn<QString>("link");

    QTest::newRow("a found distance, typed back")
        << "#model=M64&distance=232.223&part=112x99x10&sweep=80:1000:100";
    QTest::newRow("numbers to the last digit")
        << "#model=M64&distance=655.123456789&part=300.25x200.125x150.0625&tilt=20.5:width&"
           "sweep=80:1000:100&camera-px=1280x1024";
    QTest::newRow("R91 with a lens, not covered")
        << "#model=R91&lens=12&distance=123.4&part=400x300&sweep=100:900:50&title=cell%203";
    QTest::newRow("P97, height beyond the depth")
        << "#model=P97&distance=400.5&part=300x200x300&sweep=350:1000:50";
    QTest::newRow("several views")
        << "#model=M64&distance=670.385&part=1200x800x150&sweep=80:1000:100&views=25";
}

// One plan through the link, the file, the planner and the command line: the same
// bytes and the same verdicts everywhere.
void PlannerTest::onePlanEverywhere()
{
    QFETCH(QString, link);

    SetUp plan;
    SetUpFile::Refusal why;
    // Each link must parse; on failure, the English refusal is printed.
    QVERIFY2(SetUpFile::fromFragment(link, &plan, &why), qPrintable(why.english));
    const QByteArray bytes = SetUpFile::write(plan);
    // Writing the parsed plan back gives the link unchanged, so each row is already in the
    // canonical key order and number form.
    QCOMPARE(SetUpFile::fragment(plan), link);
    // evaluate gives the verdicts that the planner and the command line are compared with.
    const SetUpResult expected = evaluate(plan);

    // The planner starts on model 0 with no lens, so the applied plan must replace all of that.
    PlannerDialog planner(0, QString());
    planner.apply(plan, QStringLiteral("link"));
    QCOMPARE(SetUpFile::write(planner.setUp()), bytes);
    QCOMPARE(planner.document().result().partCovered, expected.partCovered);
    QCOMPARE(planner.document().result().partInDepth, expected.partInDepth);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("plan.fieldcalc"));
    QVERIFY(ScratchFiles::write(file, bytes));
    // The command line gets the plan once as a file and once as the link.
    for (const QString &given : {file, link}) {
        QProcess cli;
        // With "-", --save-setup writes the set-up to standard output, where it is compared with
        // SetUpFile's bytes.
        cli.start(QStringLiteral(FIELDCALC_CLI), {"--setup", given, "--save-setup", "-"});
        QVERIFY(cli.waitForFinished(processDeadlineMs));
        QCOMPARE(cli.readAllStandardOutput(), bytes);
        // The same QProcess is started again once its first run has finished.
        cli.start(QStringLiteral(FIELDCALC_CLI), {"--setup", given, "--format", "json"});
        QVERIFY(cli.waitForFinished(processDeadlineMs));
        // The JSON output is an array, and its first row holds the verdicts.
        const QJsonObject row =
            QJsonDocument::fromJson(cli.readAllStandardOutput()).array().at(0).toObject();
        QCOMPARE(row.value(QStringLiteral("part_covered")).toBool(), expected.partCovered);
        QCOMPARE(row.value(QStringLiteral("height_fits")).toBool(), expected.partInDepth);
    }
}

// Pixel counts are kept per model, and told as point spacing.
void PlannerTest::pixelsSurviveARestart()
{
    {
        PlannerDialog planner(2, QString(), QStringLiteral("500"));
        planner.findChild<QLineEdit *>(QStringLiteral("cameraPixelsEdit"))
            ->setText(QStringLiteral("1280x1024"));
    }
    PlannerDialog planner(2, QString(), QStringLiteral("500"));
    auto *camera = planner.findChild<QLineEdit *>(QStringLiteral("cameraPixelsEdit"));
    QCOMPARE(camera->text(), QStringLiteral("1280x1024"));
    QVERIFY(planner.findChild<QLabel *>(QStringLiteral("setupResult"))
                ->text()
                .contains(QString::fromUtf8("扫描幅面点距长: 0.203125 MM/像素")));
    // With a camera count set, the CSV gains two point-spacing columns.
    QVERIFY(planner.csv().startsWith(
        "distance_mm,proj_length_mm,proj_width_mm,scan_length_mm,scan_width_mm,depth_mm,"
        "scan_mm_per_px_length,scan_mm_per_px_width\n"));
    // P97 has no camera; M64's count stays M64's.
    planner.findChild<QComboBox *>(QStringLiteral("modelBox"))->setCurrentIndex(3);
    QVERIFY(!camera->isEnabled());
    QCOMPARE(camera->text(), QString());
    planner.findChild<QComboBox *>(QStringLiteral("modelBox"))->setCurrentIndex(2);
    // Clearing the field removes M64's stored count, as a fresh planner then shows.
    camera->setText(QString());
    QCOMPARE(PlannerDialog(2, QString())
                 .findChild<QLineEdit *>(QStringLiteral("cameraPixelsEdit"))
                 ->text(),
             QString());
}

void PlannerTest::savesAndOpensASetUp_data()
{
    QTest::addColumn<QByteArray>("file"); // empty: the one the first planner saves
    QTest::addColumn<QString>("notice");  // the start of the refusal, if refused

    QTest::newRow("saved, then opened in another planner") << QByteArray() << QString();
    // A version 2 file is refused as one written by a newer fieldcalc.
    QTest::newRow("a newer file, refused")
        << QByteArray(R"({"format": "fieldcalc-setup", "version": 2, "model": "R91"})")
        << QString::fromUtf8("它由较新的 fieldcalc 保存");
}

// 保存… and 打开… through the file dialogs: the set-up comes back whole, or a
// refused file leaves the planner as it was.
void PlannerTest::savesAndOpensASetUp()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, notice);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cell3.fieldcalc"));
    // The timer has no context object, and answerWith returns before the dialog opens, so chosen
    // is copied into the inner lambda.
    const auto answerWith = [](const QString &chosen) {
        QTimer::singleShot(0, [chosen] {
            QFileDialog *dialog = nullptr;
            QTRY_VERIFY((dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget())));
            dialog->selectFile(chosen);
            static_cast<QDialog *>(dialog)->accept();
        });
    };
    const QStringList fields{"partLengthEdit", "partWidthEdit", "partHeightEdit", "tiltEdit",
                             "workingEdit"};
    const QStringList typed{"300", "200", "150", "20", "655"};
    if (file.isEmpty()) {
        PlannerDialog first(2, QString(), QStringLiteral("500"));
        for (int i = 0; i < fields.size(); ++i)
            first.findChild<QLineEdit *>(fields.at(i))->setText(typed.at(i));
        auto *save = first.findChild<QPushButton *>(QStringLiteral("saveButton"));
        // Save and Open carry the platform's standard shortcuts.
        QCOMPARE(save->shortcut(), QKeySequence(QKeySequence::Save));
        answerWith(path);
        save->click();
        // The file may appear only after the dialog's loop returns, hence QTRY.
        QTRY_VERIFY(QFile::exists(path));
    } else {
        QVERIFY(ScratchFiles::write(path, file));
    }

    // The second planner starts as R91 with lens 6 at 300 mm, so every value that comes back from
    // the file differs from its own.
    PlannerDialog second(0, QStringLiteral("6"), QStringLiteral("300"));
    second.show();
    QVERIFY(QTest::qWaitForWindowExposed(&second));
    QString shown;
    QTimer closer;
    // Any message box, here the refusal, is recorded and closed so that the open click can return.
    connect(&closer, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->done(0);
        }
    });
    closer.start(10);
    auto *open = second.findChild<QPushButton *>(QStringLiteral("openButton"));
    QCOMPARE(open->shortcut(), QKeySequence(QKeySequence::Open));
    answerWith(path);
    open->click();
    const auto text = [&](const QString &name) {
        return second.findChild<QLineEdit *>(name)->text();
    };
    if (!notice.isEmpty()) {
        QTRY_VERIFY2(shown.startsWith(QString::fromUtf8("无法打开 ")) && shown.contains(notice),
                     qPrintable(shown));
        // A refused file leaves workingEdit at the second planner's own 300.
        QCOMPARE(text(QStringLiteral("workingEdit")), QStringLiteral("300"));
        return;
    }
    QTRY_COMPARE(text(QStringLiteral("workingEdit")), QStringLiteral("655"));
    QCOMPARE(second.findChild<QComboBox *>(QStringLiteral("modelBox"))->currentText(),
             QStringLiteral("M64"));
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(text(fields.at(i)), typed.at(i));
    // The title must end with the file's name once Qt's [*] modified marker is removed.
    QVERIFY(second.windowTitle()
                .remove(QStringLiteral("[*]"))
                .endsWith(QStringLiteral("cell3.fieldcalc")));
}

// QApplication rather than QCoreApplication, since these tests build widgets.
FIELDCALC_TEST_MAIN(QApplication, PlannerTest)
#include "tst_planner.moc"

void PlannerTest::opensAGivenSetUp_data()
{
    QTest::addColumn<QString>("file"); // empty: the link is given
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("shown"); // "" where nothing opens, "!notice" where refused
    QTest::addColumn<QString>("lens");
    QTest::addColumn<QString>("title");

    const QString kept = QStringLiteral(FIELDCALC_TEST_DATA "/m64-tilted-v1.fieldcalc");
    QTest::newRow("the kept file") << kept << QString() << QStringLiteral("548.692") << QString()
                                   << QString::fromUtf8("距离规划 — 输送线 3 号工位");
    // A lowercase model name in the link is accepted, and lens 8 reaches the window.
    QTest::newRow("a link") << QString()
                            << QStringLiteral("#part=300x200&lens=8&model=r91&distance=481")
                            << QStringLiteral("420.04") << QStringLiteral("8")
                            << QString::fromUtf8("距离规划 — 链接");
    // A bare # carries no plan, so nothing opens.
    QTest::newRow("no link") << QString() << QStringLiteral("#") << QString() << QString()
                             << QString();
    QTest::newRow("a missing file")
        << QStringLiteral("no/such.fieldcalc") << QString()
        << QString::fromUtf8("!无法打开 no/such.fieldcalc：") << QString() << QString();
    // %2C decodes to a comma, which the notice quotes as distance=5,5.
    QTest::newRow("a link with a bad value")
        << QString() << QStringLiteral("#model=M64&distance=5%2C5")
        << QStringLiteral("!distance=5,5") << QString() << QString();
    QTest::newRow("a folder") << QStringLiteral(FIELDCALC_TEST_DATA) << QString()
                              << QString::fromUtf8("!这是文件夹，不是文件。") << QString()
                              << QString();
    QTest::newRow("a pipe, refused at once")
        << QStringLiteral("FIFO") << QString()
        << QString::fromUtf8("!这不是普通文件（可能是管道或设备）。") << QString() << QString();
}

// fieldcalc FILE, and the web page opened with a link: the window calculated
// and the planner on 安装示意, or a notice and the window as it starts.
void PlannerTest::opensAGivenSetUp()
{
    QFETCH(QString, file);
    QFETCH(QString, link);
    QFETCH(QString, shown);
    QFETCH(QString, lens);
    QFETCH(QString, title);

    QTemporaryDir dir;
    // The FIFO row makes a real named pipe with mkfifo in the temporary folder; where that fails,
    // the row is skipped.
    if (file == QLatin1String("FIFO")) {
        file = dir.filePath(QStringLiteral("pipe.fieldcalc"));
        if (const QString why = ScratchFiles::run(QStringLiteral("mkfifo"), {file}); !why.isEmpty())
            FIELDCALC_SKIP(qPrintable(why));
    }
    // An empty file column means the link is opened instead.
    const SetUpOpening::Given given =
        file.isEmpty() ? SetUpOpening::fromLink(link) : SetUpOpening::fromFile(file);
    // A leading ! marks a refusal, and the rest must appear in the notice.
    if (shown.startsWith(QLatin1Char('!'))) {
        QCOMPARE(given.state, SetUpOpening::Given::State::Refused);
        QVERIFY2(given.notice.contains(shown.mid(1)), qPrintable(given.notice));
        return;
    }
    QCOMPARE(given.state, shown.isEmpty() ? SetUpOpening::Given::State::None
                                          : SetUpOpening::Given::State::Opened);
    // Nothing opened, so no window is needed.
    if (shown.isEmpty())
        return;
    WindowFixture fixture;
    QVERIFY(fixture.open());
    // Opening a set-up fills the window's fields and also opens one planner, on the set-up tab,
    // titled from the given name.
    fixture.window()->openSetUp(given.setUp, given.name);
    QCOMPARE(fixture.child<QLineEdit>("lineEdit")->text(), lens);
    QCOMPARE(fixture.child<QLineEdit>("lineEdit_3")->text(), shown);
    QTRY_COMPARE(planners().size(), 1);
    QCOMPARE(planners().first()->windowTitle().remove(QStringLiteral("[*]")), title);
    QCOMPARE(planners().first()->findChild<QTabWidget *>()->currentWidget()->objectName(),
             QStringLiteral("setupTab"));
}
