// SPDX-FileCopyrightText: 2026 the fieldcalc developers
// SPDX-License-Identifier: MIT

#include "FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>
#include <QWindow>

namespace {

class FirstFrameWatcher : public QObject
{
public:
    // The window is the watcher's QObject parent, so the watcher goes with the window if no
    // exposed paint ever comes.
    FirstFrameWatcher(QWidget *window, std::function<void()> run)
        : QObject(window), m_window(window), m_run(std::move(run))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject * /*watched*/, QEvent *event) override
    {
        const QWindow *handle = m_window->windowHandle();
        // A paint before the window system has exposed the handle is passed over, and the filter
        // stays in place.
        if (event->type() == QEvent::Paint && handle && handle->isExposed()) {
            m_window->removeEventFilter(this);
            // A zero-delay timer runs the work once the event loop is back from this paint, and
            // then the watcher deletes itself. Returning false still lets the paint through.
            QTimer::singleShot(0, this, [this] {
                m_run();
                deleteLater();
            });
        }
        return false;
    }

private:
    QWidget *m_window;
    std::function<void()> m_run;
};

} // namespace

namespace FirstFrame {

void then(QWidget *window, std::function<void()> run)
{
    new FirstFrameWatcher(window, std::move(run));
}

} // namespace FirstFrame
