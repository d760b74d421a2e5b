// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/live/LiveServices.h"

#include "core/Clock.h"
#include "service/Foundation.h"
#include "session/SessionController.h"
#include "shell/layout/ShellHooks.h"
#include "shell/layout/ToastService.h"

#include <QWindow>

using namespace Qt::Literals::StringLiterals;

// Builds the organisation's live work and wires it to the shell. The constructor makes the
// connections once: the toast stack, bell and availability row take their updates from members of
// this object, and the session gets the sign-out steps. follow() and stop() then switch the work
// per organisation, sharing m_nickname, which is empty while nothing runs. A change of
// organisation passes through stop(), so the store is emptied before the new work starts.
// attachWindow() feeds a real window's visibility and input into sources the other members already
// hold.
LiveServices::LiveServices(Foundation &base, HostBridge &bridge, SessionController &session,
    Outputs outputs, QObject *parent)
    : QObject(parent)
    , m_base(base)
    , m_outputs(outputs)
    , m_store(base.api, base.state, Clock::system(), m_scheduler)
    , m_bellModel(m_store, base.state, base.router)
    , m_agentAvailability(base.api, base.state, Clock::system(), m_scheduler)
    , m_push(base.api, base.state)
{
    LiveNotifications::Deps deps;
    deps.state = &base.state;
    deps.api = &base.api;
    deps.router = &base.router;
    deps.visibility = &m_visibility;
    deps.reachability = &m_reachability;
    deps.store = &m_store;
    deps.bridge = &bridge;
    deps.desktop = &m_desktop;
    deps.scheduler = &m_scheduler;
    deps.random = &RandomSource::system();
    // Looked up at each call, so it gives whoever is signed in at that moment, or an empty id when
    // nobody is.
    deps.ownUserId = [this] { return m_base.users.user() ? m_base.users.user()->id : QString(); };
    m_live = std::make_unique<LiveNotifications>(deps);

    // Live toasts go to the shell's toast stack.
    ToastService *toasts = m_outputs.toasts;
    ToastSink sink;
    sink.show = [this, toasts](const LiveToast &t) {
        // The toast stack gives out its own id; it is kept under the live toast's id so that
        // dismiss can translate back.
        m_liveToasts.insert(t.id, toasts->show(t.title, t.type, t.durationMs, t.body, t.ticketId));
    };
    sink.dismiss = [this, toasts](const QString &id) { toasts->dismiss(m_liveToasts.take(id)); };
    m_store.setToastSink(sink);
    m_store.setSound([this] { m_tone.play(); });

    // The bell in the header shows the store.
    NotificationBell *bell = m_outputs.bell;
    bell->setPanel(QUrl(u"qrc:/Ombrel/Shell/live/NotificationPanel.qml"_s), &m_bellModel);
    connect(&m_bellModel, &NotificationBellViewModel::changed, bell,
        [this, bell] { bell->setUnreadCount(m_bellModel.unreadCount()); });
    connect(bell, &NotificationBell::panelRequested, &m_bellModel, &NotificationBellViewModel::panelOpened);
    connect(&m_bellModel, &NotificationBellViewModel::closeRequested, bell, &NotificationBell::closePanel);

    // The account menu's availability row shows the agent's state.
    AvailabilityHook *hook = m_outputs.availability;
    connect(&m_agentAvailability, &Availability::changed, hook, [this, hook] {
        hook->setShown(m_agentAvailability.isRowVisible());
        hook->setAvailable(m_agentAvailability.isAvailable());
        hook->setDetail(m_agentAvailability.detail());
    });
    connect(hook, &AvailabilityHook::toggleRequested, &m_agentAvailability, &Availability::toggle);
    m_agentAvailability.setToast([toasts](const QString &text, const QString &type) { toasts->show(text, type); });
    connect(&m_activity, &ActivityMonitor::activity, &m_agentAvailability, &Availability::activity);
    // Coming back into view reloads the list after 300 ms. reloadLater() replaces a waiting
    // reload, so quick hiding and showing ends in one request.
    connect(&m_visibility, &VisibilitySource::visibleChanged, this, [this](bool visible) {
        if (visible && !m_nickname.isEmpty())
            m_store.reloadLater(300);
    });

    // Signing out: the push device, then availability and the channel.
    session.addSignOutStep([this] { m_push.unregisterDevice(); });
    session.addSignOutStep([this] {
        m_agentAvailability.signOff();
        stop();
    });
}

// Members go in reverse order of declaration: m_live and the bell model before the store, and the
// store before m_scheduler, on which its destructor still cancels timers. Keep that order in the
// header.
LiveServices::~LiveServices() = default;

void LiveServices::follow(const QString &nickname)
{
    if (nickname == m_nickname)
        return;
    // Must come before m_nickname is set: stop() clears it and needs the old value to know that
    // something runs.
    stop();
    if (nickname.isEmpty())
        return;
    m_nickname = nickname;
    m_live->start(nickname);
    m_live->ensurePermission();
    m_agentAvailability.load(nickname);
    m_agentAvailability.startTracking(&m_visibility);
    m_push.registerDevice(nickname);
}

void LiveServices::stop()
{
    if (m_nickname.isEmpty())
        return;
    // Cleared first, so a visibility change from here on schedules no reload.
    m_nickname.clear();
    // The channel closes before the store is reset, so that its frames do not refill the emptied
    // list.
    m_live->stop();
    m_agentAvailability.stopTracking();
    m_store.reset();
}

void LiveServices::attachWindow(QWindow *window)
{
    m_windowVisibility = std::make_unique<WindowVisibility>(window);
    // The window's present state is copied by hand, since the connection below only passes on
    // later changes.
    m_visibility.setVisible(m_windowVisibility->isVisible());
    connect(m_windowVisibility.get(), &VisibilitySource::visibleChanged, &m_visibility,
        &VisibilitySource::setVisible);
    window->installEventFilter(&m_activity);
}
