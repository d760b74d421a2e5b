// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAbstractNativeEventFilter>
#include <QObject>
#include <QPointer>

class QWindow;

/// Whether a window is wholly covered by other windows. Qt has no word for
/// it; the X window system tells through VisibilityNotify events, as long as
/// no compositor redirects the windows (with one, windows never count as
/// covered, as on every other window system).
class WindowOcclusion : public QObject, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit WindowOcclusion(QWindow *window, QObject *parent = nullptr);
    ~WindowOcclusion() override;

    bool isCovered() const { return m_covered; }
    /// True once the window system has been asked to report coverage.
    bool isWatching() const { return m_xid != 0; }

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

Q_SIGNALS:
    void coveredChanged(bool covered);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch();
    void setCovered(bool covered);

    QPointer<QWindow> m_window;
    quint32 m_xid = 0;
    bool m_covered = false;
};
