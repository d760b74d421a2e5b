// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>

/// HOME and the XDG_* folders of a test's own, under \a root: nothing the
/// program writes (state, the single-instance socket, the keychain's file)
/// meets the user's or another test's. Header-only.
namespace PrivateHome {

inline constexpr const char *Variables[] = { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME",
    "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR" };

/// The system environment with the folders moved under \a root (made here;
/// the runtime folder user-only, as the desktop makes it).
inline QProcessEnvironment environment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString home = root + QStringLiteral("/home");
    const QString runtime = root + QStringLiteral("/run");
    QDir().mkpath(home);
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), home + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
    return env;
}

/// Moves this process's folders to those of \a env.
inline void apply(const QProcessEnvironment &env)
{
    for (const char *name : Variables)
        qputenv(name, env.value(QString::fromLatin1(name)).toLocal8Bit());
}

/// Both: this process and the returned environment for its children.
inline QProcessEnvironment enter(const QString &root)
{
    const QProcessEnvironment env = environment(root);
    apply(env);
    return env;
}

} // namespace PrivateHome
