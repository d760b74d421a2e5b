// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/Clock.h"
#include "shell/live/LiveNotifications.h"
#include "shell/live/LiveSources.h"
#include "shell/live/LiveTimers.h"
#include "shell/live/NotificationStore.h"
#include "support/ServiceHarness.h"

#include <memory>

/// The shell's live part on a ServiceHarness (or any client), wired as the application wires
/// it but without window, desktop notifications or sound: a visible window,
/// an online network, real timers. Header-only: for tests and benchmarks that
/// link the shell library.
struct LiveRig {
    VisibilitySource visibility { true };
    ReachabilitySource reachability { true };
    TimerScheduler scheduler;
    NotificationStore store;
    std::unique_ptr<LiveNotifications> live;

    explicit LiveRig(ServiceHarness &h)
        : LiveRig(*h.api, *h.state, h.router)
    { }

    /// On any client: e.g. one wired against the dev server.
    LiveRig(ApiClient &api, ClientState &state, Router &router)
        : store(api, state, Clock::system(), scheduler)
    {
        LiveNotifications::Deps d;
        d.state = &state;
        d.api = &api;
        d.router = &router;
        d.visibility = &visibility;
        d.reachability = &reachability;
        d.store = &store;
        d.scheduler = &scheduler;
        d.random = &RandomSource::system();
        live = std::make_unique<LiveNotifications>(d);
    }

    /// Live toasts go to \a show.
    void onToast(std::function<void(const LiveToast &)> show)
    {
        ToastSink sink;
        sink.show = std::move(show);
        store.setToastSink(sink);
    }
};
