// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHash>
#include <QString>

namespace ombrel::devserver {

/// The identity server's HTML pages. Every value echoed into them is HTML-escaped.
/// `csrfToken` goes into the form as the hidden field "csrf_token".
QString signInPage(const QHash<QString, QString> &oauthParams, const QString &email,
    const QString &error, const QString &csrfToken);
QString errorPage(const QString &title, const QString &detail);

} // namespace ombrel::devserver
