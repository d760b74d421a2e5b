// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/HostIdentity.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

using namespace Qt::Literals::StringLiterals;

namespace HostIdentity {

void apply()
{
    QCoreApplication::setOrganizationName(u"ombrel"_s);
    QCoreApplication::setOrganizationDomain(u"ombrel.io"_s);
    QCoreApplication::setApplicationName(u"ombrel-desk"_s);
}

QString singleInstanceName()
{
    QString user = qEnvironmentVariable("USER");
    if (user.isEmpty()) user = qEnvironmentVariable("USERNAME");
    const QString appData = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(user.toUtf8());
    hash.addData(QByteArrayView("\n", 1));
    hash.addData(QDir::cleanPath(appData).toUtf8());
    const QString name = u"ombrel-desk-"_s + QString::fromLatin1(hash.result().toHex().left(24));
#ifdef Q_OS_UNIX
    // The per-user runtime folder (0700) rather than the shared /tmp.
    // A socket path holds at most 107 bytes, and Qt binds in a folder beside
    // it first; a deep runtime folder falls back to Qt's default place.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QString path = runtime + u'/' + name;
    if (!runtime.isEmpty() && QFile::encodeName(path).size() <= 90) return path;
#endif
    return name;
}

} // namespace HostIdentity
