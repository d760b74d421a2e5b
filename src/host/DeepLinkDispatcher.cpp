// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/DeepLinkDispatcher.h"

#include "core/Logging.h"

#include <QUrl>

// Picks a deep link out of a command line and holds it as a one-entry list that each new link
// replaces. Launch and later starts pass the same check, but only a later start also raises the
// event.
DeepLinkDispatcher::DeepLinkDispatcher(const QStringList &schemes, QObject *parent)
    : QObject(parent)
{
    for (const QString &scheme : schemes)
        m_schemes.append(scheme.toLower());
}

QString DeepLinkDispatcher::linkIn(const QStringList &arguments, const QStringList &schemes)
{
    // A valid link followed by one more argument is refused as well.
    if (arguments.size() != 2) return {};
    const QString &candidate = arguments.at(1);
    // The limit counts UTF-8 bytes, not characters: 2000 characters of three bytes each make 6000
    // and exceed 4096.
    if (candidate.isEmpty() || candidate.toUtf8().size() > MaxLinkBytes) return {};
    const QUrl url(candidate, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty()) return {};
    // QUrl lower-cases the scheme it parsed.
    if (!schemes.contains(url.scheme(), Qt::CaseInsensitive)) return {};
    return candidate;
}

void DeepLinkDispatcher::setLaunchArguments(const QStringList &arguments)
{
    const QString link = linkIn(arguments, m_schemes);
    if (link.isEmpty()) return;
    qCInfo(lcHost) << "[host] launched through a deep link";
    m_current = { link };
    Q_EMIT currentChanged();
}

bool DeepLinkDispatcher::offer(const QStringList &arguments)
{
    const QString link = linkIn(arguments, m_schemes);
    if (link.isEmpty()) return false;
    // The link itself may carry an authorisation code: not logged.
    qCInfo(lcHost) << "[host] deep link received";
    m_current = { link };
    // The link is stored first, so slots of both signals already read it from current().
    Q_EMIT currentChanged();
    Q_EMIT event(NewUrlEvent, QVariant(QVariantList { link }));
    return true;
}
