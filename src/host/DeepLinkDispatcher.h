// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QStringList>
#include <QVariant>

/// Turns command lines into deep links of the program's own URL schemes.
///
/// A command line is a deep link only when it is exactly the program path and
/// one URL of a configured scheme, at most MaxLinkBytes long. The link of the
/// first launch is kept as current(); a link handed over by a later start
/// becomes current() and is announced as the event "deep-link://new-url" with
/// a list holding that URL.
class DeepLinkDispatcher : public QObject {
    Q_OBJECT
public:
    static constexpr qsizetype MaxLinkBytes = 4096;
    static inline const QString NewUrlEvent = QStringLiteral("deep-link://new-url");

    explicit DeepLinkDispatcher(const QStringList &schemes, QObject *parent = nullptr);

    QStringList schemes() const { return m_schemes; }

    /// The deep links of this launch, or the last announced; empty when none.
    QStringList current() const { return m_current; }

    /// The command line of this process; keeps its link, announces nothing.
    void setLaunchArguments(const QStringList &arguments);

    /// The command line of a later start. Returns true and announces the link
    /// when it is one; any other list announces nothing.
    bool offer(const QStringList &arguments);

    /// The link in \a arguments under the rule above, or an empty string.
    static QString linkIn(const QStringList &arguments, const QStringList &schemes);

Q_SIGNALS:
    /// A host event for the user interface: its name and payload.
    void event(const QString &name, const QVariant &payload);
    void currentChanged();

private:
    QStringList m_schemes;
    QStringList m_current;
};
