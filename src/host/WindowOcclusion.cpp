// SPDX-License-Identifier: GPL-3.0-or-later
#include "WindowOcclusion.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPlatformSurfaceEvent>
#include <QWindow>

#ifdef OMBREL_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <cstdlib>
#include <xcb/xcb.h>
#endif

using namespace Qt::Literals::StringLiterals;

// Learns from the X server whether one window is wholly covered, and emits coveredChanged only
// when the answer changes. On a platform other than xcb nothing is watched and the window counts
// as uncovered. Each native window that appears leads to watch(), which asks for visibility events
// and puts this object among the native event filters; nativeEventFilter() then passes the state
// on to setCovered(). Both filters return false, so Qt still handles the events itself.
WindowOcclusion::WindowOcclusion(QWindow *window, QObject *parent)
    : QObject(parent)
    , m_window(window)
{
    if (!window || QGuiApplication::platformName() != u"xcb"_s) return;
    // The native window may not exist yet; it is asked for when it does.
    window->installEventFilter(this);
    if (window->handle()) watch();
}

WindowOcclusion::~WindowOcclusion()
{
    if (m_xid) QCoreApplication::instance()->removeNativeEventFilter(this);
}

bool WindowOcclusion::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::PlatformSurface) {
        const auto type = static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType();
        // Queued, so that it runs once the creation of the surface is over; watch() checks the
        // window again because it may be gone by then.
        if (type == QPlatformSurfaceEvent::SurfaceCreated)
            QMetaObject::invokeMethod(this, &WindowOcclusion::watch, Qt::QueuedConnection);
        else if (type == QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            setCovered(false);
    }
    return false;
}

void WindowOcclusion::watch()
{
#ifdef OMBREL_HAVE_XCB
    if (!m_window || !m_window->handle()) return;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t *c = x11->connection();
    const auto xid = xcb_window_t(m_window->winId());
    // Added to the events Qt selected, which it must keep receiving.
    xcb_get_window_attributes_reply_t *attributes
        = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, xid), nullptr);
    if (!attributes) return;
    const uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    std::free(attributes);
    xcb_change_window_attributes(c, xid, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(c);
    // A window created anew gets another id, but the filter goes in just once: a nonzero m_xid
    // marks it as installed, which the destructor relies on.
    if (!m_xid) QCoreApplication::instance()->installNativeEventFilter(this);
    m_xid = xid;
#endif
}

bool WindowOcclusion::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
#ifdef OMBREL_HAVE_XCB
    if (!m_xid || eventType != "xcb_generic_event_t") return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit only marks an event that a client sent with SendEvent, so it is masked off
    // before the comparison.
    if ((event->response_type & 0x7f) != XCB_VISIBILITY_NOTIFY) return false;
    const auto *visibility = reinterpret_cast<const xcb_visibility_notify_event_t *>(event);
    if (visibility->window == m_xid)
        setCovered(visibility->state == XCB_VISIBILITY_FULLY_OBSCURED);
#else
    Q_UNUSED(eventType);
    Q_UNUSED(message);
#endif
    return false;
}

void WindowOcclusion::setCovered(bool covered)
{
    if (m_covered == covered) return;
    m_covered = covered;
    Q_EMIT coveredChanged(covered);
}
