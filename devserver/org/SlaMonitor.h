// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QObject>
#include <QTimer>

namespace ombrel::devserver {

struct Services;

/// Watches the running SLA clocks and announces each clock once when it comes within its
/// policy's warning time (SLA_NEARING) and once when it runs out (SLA_BREACH).
class SlaMonitor : public QObject {
    Q_OBJECT
public:
    explicit SlaMonitor(Services &services);
    void start(int intervalMs);
    /// Checks every running clock now; returns how many events were sent. With markOnly the
    /// alerts are recorded without sending (used when seeding, so old breaches stay quiet).
    int scan(const QDateTime &now = QDateTime::currentDateTimeUtc(), bool markOnly = false);

private:
    Services &m_s;
    QTimer m_timer;
};

} // namespace ombrel::devserver
