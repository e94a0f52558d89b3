// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

// The web page: Qt for WebAssembly in a browser, which runs no nested event
// loops and offers no fonts, files or window manager of its own.

#include "Platform.h"

#include "EngineCatalogue.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QLoggingCategory>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <emscripten/bind.h>
#include <emscripten/em_js.h>
#include <emscripten/val.h>

#include <string>

namespace {

// As on a Linux desktop, Latin comes from DejaVu Sans (Qt carries it) and the
// Chinese from the CJK font the page carries, cut down to the program's characters.
void useBundledCjkFont()
{
    const int id = QFontDatabase::addApplicationFont(QStringLiteral(":/fonts/fieldcalc-cjk.ttf"));
    const QStringList cjk = QFontDatabase::applicationFontFamilies(id);
    if (cjk.isEmpty())
        return;
    const QString latin = QStringLiteral("DejaVu Sans");
    QFont::insertSubstitutions(QStringLiteral("3ds"), {latin, cjk.first()}); // the form's family
    QFont::insertSubstitution(latin, cjk.first());
    QFont font = QApplication::font();
    font.setFamily(latin);
    // The desktop's size (Qt's default on Linux and Windows); Qt's own default
    // for the web is 12 points, too large for the fixed form.
    font.setPointSize(9);
    // Latin and Chinese need no OpenType shaping: without it they draw the same
    // pixels here, and the page starts sooner (HarfBuzz's first run costs some
    // 50 ms in WebAssembly). Scripts that need shaping still get it.
    font.setStyleStrategy(QFont::PreferNoShaping);
    QApplication::setFont(font);
}

// The page's element that is Qt's screen, made to the calculator's size, and
// the calculator fills it. On a phone the page has Qt draw everything smaller
// (QT_SCALE_FACTOR), and the element shrinks with it.
void resizeScreen(QSize size)
{
    using emscripten::val;
    bool scaled = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&scaled);
    const double factor = scaled && scale > 0 ? scale : 1.0;
    const val screen = val::module_property("qtContainerElements")[0];
    screen["style"].set("width", std::to_string(size.width() * factor) + "px");
    screen["style"].set("height", std::to_string(size.height() * factor) + "px");
    val::module_property("qtResizeContainerElement")(screen);
}

// Qt's web accessibility stays off until a hidden control turns it on, and that
// control is named in English. A screen reader finds the window's controls from
// the start instead: the page is as fast with them (docs/performance.md).
void turnOnScreenReaderSupport()
{
    using emscripten::val;
    const val screen = val::module_property("qtContainerElements")[0];
    const val host = screen["firstElementChild"];
    if (host.isNull() || host["shadowRoot"].isNull())
        return;
    const val enable = host["shadowRoot"].call<val>(
        "querySelector", std::string("button.hidden-visually-read-by-screen-reader"));
    if (enable.isNull())
        return;
    // What the control reads the window from; exec() would set it only later.
    QAccessible::setRootObject(qApp);
    enable.call<void>("click");
    // The elements lie behind each window, in its bounds but in the page's own
    // font; where Qt draws smaller (a phone), their text would show below it.
    val style = val::global("document").call<val>("createElement", std::string("style"));
    style.set("textContent",
              std::string(".qt-window-a11y-container { overflow: hidden; color: transparent; }"));
    host["shadowRoot"].call<void>("appendChild", style);
}

QPointer<QWidget> &windowWithActions()
{
    static QPointer<QWidget> window;
    return window;
}

// Called by the page's buttons, with the object name of one of the window's actions.
void runWindowAction(const std::string &name)
{
    if (!windowWithActions())
        return;
    if (auto *action = windowWithActions()->findChild<QAction *>(QString::fromStdString(name)))
        action->trigger();
}

} // namespace

EMSCRIPTEN_BINDINGS(fieldcalc_page)
{
    emscripten::function("runWindowAction", &runWindowAction);
}

namespace Platform {

void prepareApplication() {}

// There is no title bar or task bar to show an icon.
void setUpApplication()
{
    useBundledCjkFont();
    // Screen reader support is on from the start: Qt warns of each item of a
    // popup list that it has no window until the list first opens.
    QLoggingCategory::setFilterRules(QStringLiteral("qt.qpa.accessibility.warning=false"));
}

void showFixedWindow(QMainWindow &window)
{
    // The page shows the title; the window fills the canvas from its corner.
    // Nothing of the window exists in the browser before show(), which creates it
    // with the flags recorded here; setWindowFlags would also restyle every widget
    // once more, some 30 ms of the page's start-up.
    window.overrideWindowFlags(
        (window.windowFlags() & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)) |
        Qt::FramelessWindowHint);
    window.move(0, 0);
    window.setFixedSize(window.size());
    window.show();
    turnOnScreenReaderSupport();
    // The polish, layout and repaint requests that building and showing the
    // window posted are handled before the browser's first frame, so that frame
    // draws the window once instead of twice.
    QCoreApplication::sendPostedEvents();
}

int leave(int code)
{
    return code;
}

// A browser page cannot wait inside an event handler, so the notice is modal
// without a loop of its own; the calculation goes on meanwhile and leaves the
// fields as the desktop does once the notice is closed.
void showNotice(const QString &title, const QString &text)
{
    auto *box = new QMessageBox(QMessageBox::Information, title, text, QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::ApplicationModal);
    // The page hands the keyboard back to the calculator, as a desktop would.
    QObject::connect(box, &QMessageBox::finished,
                     [calculator = QPointer<QWidget>(QApplication::activeWindow())] {
                         if (calculator)
                             calculator->activateWindow();
                     });
    box->show();
}

// The same menu as on the desktop, opened without waiting in a loop of its own.
void offerActionsAsContextMenu(QWidget *window)
{
    window->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(window, &QWidget::customContextMenuRequested, window,
                     [window](const QPoint &pos) {
                         auto *menu = new QMenu(window);
                         menu->setAttribute(Qt::WA_DeleteOnClose);
                         menu->addActions(window->actions());
                         menu->popup(window->mapToGlobal(pos));
                     });
}

void offerActionsOutside(QWidget *window)
{
    windowWithActions() = window;
}

// The planner is larger than the calculator, so while it is open the screen grows
// to show it below the calculator, and shrinks back after.
void placeBeside(QWidget *calculator, QWidget *planner)
{
    constexpr int gap = 8;
    const QSize calculatorSize = calculator->size();
    const QSize size = planner->minimumSizeHint();
    const QSize framed = size.grownBy(planner->windowHandle()->frameMargins());
    resizeScreen({qMax(calculatorSize.width(), framed.width()),
                  calculatorSize.height() + gap + framed.height()});
    planner->resize(size);
    planner->move(calculator->screen()->geometry().topLeft() +
                  QPoint(0, calculatorSize.height() + gap));
    QObject::connect(planner, &QObject::destroyed, calculator,
                     [calculatorSize] { resizeScreen(calculatorSize); });
}

// The browser saves it as a download, where the user chooses.
bool saveFile(QWidget * /*parent*/, const QString & /*title*/, const QString &suggestedName,
              const QString & /*filter*/, const QByteArray &bytes)
{
    // The browser's download: once handed over, it is the browser's to finish.
    QFileDialog::saveFileContent(bytes, suggestedName);
    return true;
}

void openFile(QWidget *parent, const QString & /*title*/, const QString &filter, int maximumBytes,
              const std::function<void(const QString &name, const QByteArray &bytes)> &opened)
{
    QFileDialog::getOpenFileContent(
        filter,
        [opened, maximumBytes](const QString &name, const QByteArray &bytes) {
            if (!name.isEmpty())
                opened(name, bytes.left(maximumBytes + 1));
        },
        parent);
}

bool sharesLinks()
{
    return true;
}

QString openedLink()
{
    using emscripten::val;
    return QString::fromStdString(val::global("location")["hash"].as<std::string>());
}

// Replaced rather than pushed: the back button leaves the page as before.
QString linkTo(const QString &fragment)
{
    using emscripten::val;
    val::global("history").call<void>("replaceState", val::null(), std::string(),
                                      fragment.toStdString());
    return QString::fromStdString(val::global("location")["href"].as<std::string>());
}

namespace {

const char *const catalogueKey = "fieldcalc-engines";

} // namespace

bool readCatalogue(QVector<Engines::Description> *engines, StrictJson::Refusal *why)
{
    using emscripten::val;
    const val kept = val::global("localStorage").call<val>("getItem", std::string(catalogueKey));
    if (kept.isNull() || kept.isUndefined()) {
        engines->clear();
        return true;
    }
    return EngineCatalogue::read(QByteArray::fromStdString(kept.as<std::string>()), engines, why);
}

// The page's storage may be full or switched off, which the browser says by
// throwing; that is told, not left to end the program.
EM_JS(int, keepInStorage, (const char *key, const char *value), {
    try {
        localStorage.setItem(UTF8ToString(key), UTF8ToString(value));
        return 1;
    } catch (e) {
        return 0;
    }
});

bool writeCatalogue(const QByteArray &bytes, QString *failure)
{
    if (keepInStorage(catalogueKey, bytes.constData()))
        return true;
    *failure = QString::fromUtf8("浏览器没有让本页保存（存储已满或被关闭）。");
    return false;
}

QString catalogueLocation()
{
    return QString::fromUtf8("本页在浏览器中的存储");
}

} // namespace Platform
