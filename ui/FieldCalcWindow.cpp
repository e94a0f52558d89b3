// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FieldCalcWindow.h"

#include "FieldFigures.h"
#include "FieldModel.h"
#include "FieldReport.h"
#include "FieldRules.h"
#include "Numbers.h"
#include "PlanRules.h"
#include "PlannerDialog.h"
#include "Platform.h"
#include "SetUpFile.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QPushButton>
#include <QStringList>

#include <array>

namespace {

const char *const inputStyle = "background-color: rgb(220,226,241)";

const char *const windowStyle =
    "QPushButton{background-color:rgba(100,225,100,30);border-style:outset;border-width:4px;"
    "border-radius:10px;border-color:rgba(255,255,255,30);font:bold 22px;color:rgba(0,0,0,100);"
    "padding:6px;}"
    "QPushButton:pressed{background-color:rgba(100,255,100,200);border-color:rgba(255,255,255,30);"
    "border-style:inset;color:rgba(0,0,0,100);}"
    "QPushButton:hover{background-color:rgba(100,255,100,100);border-color:rgba(255,255,255,200);"
    "color:rgba(0,0,0,200);}";

constexpr int rejectedDistance = -1;

void notice(const QString &text)
{
    Platform::showNotice(QString::fromUtf8(FieldRules::noticeTitle), text);
}

void notice(const char *text)
{
    notice(QString::fromUtf8(text));
}

using FieldReport::figure;

// In FieldFigures' order.
std::array<QLineEdit *, FieldFigures::all.size()> resultFields(const Ui::FieldCalcWindowClass &ui)
{
    return {ui.lineEdit_3, ui.lineEdit_4, ui.lineEdit_5, ui.lineEdit_6, ui.lineEdit_8};
}

const char *const copyActionName = "copyResults";
const char *const plannerActionName = "openPlanner";
const char *const linkActionName = "copyLink";

// The model, lens and distance as typed.
QStringList inputs(const Ui::FieldCalcWindowClass &ui)
{
    return {ui.comboBox->currentText().trimmed(), ui.lineEdit->text(), ui.lineEdit_2->text()};
}

// What the window shows, as text, beside the inputs that produced it.
QString resultsText(const Ui::FieldCalcWindowClass &ui, const QStringList &calculatedFrom)
{
    const QStringList from = calculatedFrom.size() == 3 ? calculatedFrom : inputs(ui);
    FieldReport::Shown shown;
    shown.model = from.at(0);
    shown.lens = from.at(1);
    shown.distance = from.at(2);
    const auto fields = resultFields(ui);
    for (std::size_t i = 0; i < fields.size(); ++i)
        shown.figures[i] = fields[i]->text();
    return FieldReport::asText(shown);
}

QString lensDescription()
{
    QStringList sizes;
    for (const char *size : FieldRules::lensSizes)
        sizes << QString::fromLatin1(size);
    return QString::fromUtf8("R91 的镜头大小，可选：%1；其他型号不需要镜头大小")
        .arg(sizes.join(QString::fromUtf8("、")));
}

QString distanceDescription()
{
    QStringList minimums;
    for (int index = 0; index < FieldRules::modelCount; ++index) {
        const FieldRules::ModelInfo *model = FieldRules::model(index);
        minimums << (model->minimumMm > 0
                         ? QString::fromUtf8("%1 不小于 %2 MM")
                               .arg(QLatin1String(model->name))
                               .arg(model->minimumMm)
                         : QString::fromUtf8("%1 无最小值").arg(QLatin1String(model->name)));
    }
    return QString::fromUtf8("工作距离，单位 MM，须大于 0；%1")
        .arg(minimums.join(QString::fromUtf8("，")));
}

} // namespace

FieldCalcWindow::FieldCalcWindow(QWidget *parent) : QMainWindow(parent)
{
    startTimer(100, Qt::CoarseTimer);
    ui.setupUi(this);

    ui.comboBox->insertItems(ui.comboBox->count(), FieldRules::chooserItems());

    for (QWidget *input :
         {static_cast<QWidget *>(ui.lineEdit), static_cast<QWidget *>(ui.lineEdit_2),
          static_cast<QWidget *>(ui.comboBox), static_cast<QWidget *>(ui.pushButton),
          static_cast<QWidget *>(ui.pushButton_2)})
        input->setStyleSheet(QString::fromLatin1(inputStyle));

    // Only the program writes the results.
    for (QLineEdit *result :
         {ui.lineEdit_4, ui.lineEdit_3, ui.lineEdit_5, ui.lineEdit_6, ui.lineEdit_8})
        result->setEnabled(false);

    // Enter in either input field calculates, exactly as the button does.
    connect(ui.lineEdit_2, SIGNAL(returnPressed()), ui.pushButton, SIGNAL(clicked()),
            Qt::UniqueConnection);
    connect(ui.lineEdit, SIGNAL(returnPressed()), ui.pushButton, SIGNAL(clicked()),
            Qt::UniqueConnection);

    setStyleSheet(QString::fromLatin1(windowStyle));

    makeResultsReadable();
    describeForScreenReaders();
    offerCopyOfResults();
    offerPlanner();
    offerLink();

    // Reading order: the chooser at top left first.
    setTabOrder(ui.comboBox, ui.lineEdit);
    setTabOrder(ui.lineEdit, ui.lineEdit_2);
    setTabOrder(ui.lineEdit_2, ui.pushButton);
    setTabOrder(ui.pushButton, ui.pushButton_2);
}

void FieldCalcWindow::makeResultsReadable()
{
    // Disabled text is drawn grey on grey; the results are what the user came for,
    // so they keep the enabled text colour while staying disabled.
    for (QLineEdit *result : resultFields(ui)) {
        QPalette palette = result->palette();
        palette.setColor(QPalette::Disabled, QPalette::Text,
                         palette.color(QPalette::Active, QPalette::Text));
        result->setPalette(palette);
    }
}

void FieldCalcWindow::describeForScreenReaders()
{
    // Fields inside a group box take its title as their name; the chooser and the
    // depth field sit beside a label instead. A combo box announces its current
    // item as its name, so the chooser is named as well.
    ui.label_2->setBuddy(ui.comboBox);
    ui.label_Time_4->setBuddy(ui.lineEdit_8);
    ui.comboBox->setAccessibleName(QString::fromUtf8("光机选择"));
    ui.lineEdit->setAccessibleDescription(lensDescription());
    ui.lineEdit_2->setAccessibleDescription(distanceDescription());
    // A touch keyboard offers digits and the decimal point.
    ui.lineEdit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    ui.lineEdit_2->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
}

void FieldCalcWindow::offerCopyOfResults()
{
    // The results are disabled and cannot be selected, so the window copies them
    // all at once: Ctrl+Shift+C, or the context menu outside the input fields.
    // The action also keeps the inputs of the last calculation (its data), so the
    // copy never pairs the figures with inputs typed since.
    auto *copy = new QAction(QString::fromUtf8("复制结果"), this);
    copy->setObjectName(QLatin1String(copyActionName));
    copy->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    copy->setShortcutContext(Qt::WindowShortcut);
    connect(copy, &QAction::triggered, this, [this, copy] {
        QGuiApplication::clipboard()->setText(resultsText(ui, copy->data().toStringList()));
    });
    addAction(copy);
    Platform::offerActionsAsContextMenu(this);
    // The chooser swallows the request; let it reach the window.
    ui.comboBox->setContextMenuPolicy(Qt::NoContextMenu);
}

void FieldCalcWindow::offerPlanner()
{
    auto *plan = new QAction(QString::fromUtf8("距离规划…"), this);
    plan->setObjectName(QLatin1String(plannerActionName));
    plan->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
    plan->setShortcutContext(Qt::WindowShortcut);
    connect(plan, &QAction::triggered, this, &FieldCalcWindow::openPlanner);
    addAction(plan);
    // Nothing in the fixed form says where the planner is.
    setToolTip(QString::fromUtf8("距离规划：右键菜单或 Ctrl+Shift+P"));
    Platform::offerActionsOutside(this);
}

// Only a page has an address to share; the link carries the planner's set-up
// where it is open, the window's model, lens and distance where not.
void FieldCalcWindow::offerLink()
{
    if (!Platform::sharesLinks())
        return;
    auto *link = new QAction(QString::fromUtf8("复制链接"), this);
    link->setObjectName(QLatin1String(linkActionName));
    connect(link, &QAction::triggered, this, &FieldCalcWindow::copyLink);
    addAction(link);
}

void FieldCalcWindow::copyLink()
{
    SetUp s;
    if (m_planner) {
        s = m_planner->setUp();
    } else {
        s.model = ui.comboBox->currentIndex();
        s.lens = ui.lineEdit->text().trimmed();
        // The link carries the distance as typed; the window's own reading is
        // single precision.
        if (!Numbers::read(ui.lineEdit_2->text(), &s.workingMm))
            s.workingMm = FieldRules::parseDistanceMm(ui.lineEdit_2->text());
        // The placeholder " 待添加" is no model: acceptable() below says so.
        const FieldRules::ModelInfo *info = FieldRules::model(s.model);
        if (info && !info->takesLens)
            s.lens.clear();
    }
    SetUpFile::Refusal why;
    if (!SetUpFile::acceptable(s, &why)) {
        Platform::showNotice(
            QString::fromUtf8("复制链接"),
            QString::fromUtf8("当前的设置不完整，链接未复制：%1").arg(why.chinese));
        return;
    }
    QGuiApplication::clipboard()->setText(Platform::linkTo(SetUpFile::fragment(s)));
}

void FieldCalcWindow::openSetUp(const SetUp &setUp, const QString &name)
{
    // The chooser holds the built-in models only; a user's engine is planned in
    // the planner alone, and the window keeps what it shows.
    if (!FieldRules::engine(setUp.model)) {
        ui.comboBox->setCurrentIndex(setUp.model);
        ui.lineEdit->setText(setUp.lens);
        ui.lineEdit_2->setText(Numbers::exact(setUp.workingMm));
        JiSuanFuMian();
    }
    openPlanner();
    m_planner->apply(setUp, name);
}

// One planner at a time.
void FieldCalcWindow::openPlanner()
{
    if (!m_planner)
        m_planner = PlannerDialog::openFor(this, ui.comboBox->currentIndex(), ui.lineEdit->text(),
                                           ui.lineEdit_2->text());
    m_planner->raise();
    m_planner->activateWindow();
}

void FieldCalcWindow::timerEvent(QTimerEvent * /*event*/)
{
    // The only timer of the window is the clock.
    ui.label_Time->setText(
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss:zzz")));
}

void FieldCalcWindow::JiSuanFuMian()
{
    if (auto *copy = findChild<QAction *>(QLatin1String(copyActionName)))
        copy->setData(inputs(ui));
    int model = ui.comboBox->currentIndex();
    const QString lensText = ui.lineEdit->text();
    // Single precision, as the distance has always been read; empty or unparsable is 0.
    const double mm = FieldRules::parseDistanceMm(ui.lineEdit_2->text());

    if (const char *problem = FieldRules::distanceNotice(model, mm)) {
        notice(problem);
        model = rejectedDistance;
    } else if (const QString before = PlanRules::fieldStartRefusal(model, lensText, mm);
               !before.isEmpty()) {
        // A lens whose field starts in front of the engine: nearer, its sides
        // would come out negative.
        notice(before);
        model = rejectedDistance;
    }

    const FieldResult r = FieldModel::compute(model, lensText, mm / 10.0);
    if (!FieldRules::model(model)) {
        // No data, or a rejected distance: the depth field keeps its text.
        ui.lineEdit_3->setText(figure(r.projLength));
        ui.lineEdit_4->setText(figure(r.projWidth));
        ui.lineEdit_5->setText(figure(r.projLength));
        ui.lineEdit_6->setText(figure(r.projWidth));
    } else {
        if (!r.lensRecognised)
            notice(FieldRules::wrongLensNotice);
        const FieldReport::Shown shown = FieldReport::shown(model, lensText, mm, r);
        const auto fields = resultFields(ui);
        for (std::size_t i = 0; i < fields.size(); ++i)
            fields[i]->setText(shown.figures[i]);
    }
    // A figure wider than its field shows its leading digits, not its tail.
    for (QLineEdit *result : resultFields(ui))
        result->setCursorPosition(0);
}

void FieldCalcWindow::TuiChuRuanJian()
{
    QCoreApplication::exit(0);
}
