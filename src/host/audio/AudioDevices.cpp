// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/audio/AudioDevices.h"

#include "core/Logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QPluginLoader>

using namespace Qt::Literals::StringLiterals;

namespace {
/// Where the module is: beside the installed program's libraries, and, for
/// programs and tests that run inside the build tree (and only for them),
/// where the build put it.
QStringList moduleCandidates()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    QStringList out { QDir(appDir).absoluteFilePath(QStringLiteral(OMBREL_AUDIO_MODULE_INSTALLED)) };
    const QString buildRoot = QDir::cleanPath(QStringLiteral(OMBREL_BUILD_ROOT));
    if (QDir::cleanPath(appDir).startsWith(buildRoot + u'/'))
        out.append(QStringLiteral(OMBREL_AUDIO_MODULE_BUILT));
    return out;
}

AudioDevices *load()
{
    QString problems;
    for (const QString &path : moduleCandidates()) {
        QPluginLoader loader(path);
        if (QObject *root = loader.instance()) {
            if (auto *devices = qobject_cast<AudioDevices *>(root)) return devices;
            problems += path + u": not the audio module; "_s;
            continue;
        }
        problems += path + u": "_s + loader.errorString() + u"; "_s;
    }
    qCWarning(lcHost).noquote() << "[host] no audio module, sound and microphone are off:" << problems;
    return nullptr;
}
} // namespace

AudioDevices *AudioDevices::instance()
{
    static AudioDevices *const devices = load();
    return devices;
}
