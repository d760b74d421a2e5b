// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <sys/types.h>

/// A dbus-daemon of the test's own, with nothing on it that the bus could
/// start by itself. Start it before the application object exists and put
/// its address in DBUS_SESSION_BUS_ADDRESS, so that Qt never sees another
/// bus. Stopped and its folder removed when it goes. Header-only.
struct PrivateBus {
    QByteArray dir;
    QByteArray address;
    pid_t pid = 0;

    bool start()
    {
        QByteArray pattern = QDir::tempPath().toLocal8Bit() + "/ombrel-bus-XXXXXX";
        if (!mkdtemp(pattern.data())) return false;
        dir = pattern;
        const QByteArray config = dir + "/bus.conf";
        QFile file(QString::fromLocal8Bit(config));
        if (!file.open(QIODevice::WriteOnly)) return false;
        file.write("<busconfig><type>session</type><listen>unix:dir=" + dir
            + "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
              "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
              "<allow own=\"*\"/></policy></busconfig>\n");
        file.close();
        const QByteArray command = "dbus-daemon --fork --config-file=" + config
            + " --print-address=1 --print-pid=1";
        FILE *out = popen(command.constData(), "r");
        if (!out) return false;
        char line[1024];
        if (fgets(line, sizeof line, out)) address = QByteArray(line).trimmed();
        if (fgets(line, sizeof line, out)) pid = pid_t(QByteArray(line).trimmed().toInt());
        pclose(out);
        return !address.isEmpty() && pid > 0;
    }
    /// start(), and the bus made the session bus of this process.
    bool startAsSessionBus()
    {
        if (!start()) return false;
        qputenv("DBUS_SESSION_BUS_ADDRESS", address);
        return true;
    }
    ~PrivateBus()
    {
        if (pid > 0) kill(pid, SIGTERM);
        if (!dir.isEmpty()) QDir(QString::fromLocal8Bit(dir)).removeRecursively();
    }
};
