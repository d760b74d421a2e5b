// SPDX-License-Identifier: GPL-3.0-or-later
// The floor the program's start-up is measured against: the same Qt, one
// Window with one Text from compiled QML, nothing else. Logs its first frame
// as the program does, so bench/app/startup.sh reads both the same way.

#include <QDateTime>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreated, &app,
        [](QObject *object, const QUrl &) {
            auto *window = qobject_cast<QQuickWindow *>(object);
            if (!window) {
                std::fprintf(stderr, "the bare window did not load\n");
                QCoreApplication::exit(1);
                return;
            }
            QObject::connect(window, &QQuickWindow::frameSwapped, window,
                [] {
                    std::fprintf(stderr, "first frame: bare window at %lld ms since epoch\n",
                        QDateTime::currentMSecsSinceEpoch());
                    std::fflush(stderr);
                },
                Qt::SingleShotConnection);
        });
    engine.load(QUrl(QStringLiteral("qrc:/OmbrelBench/Bare/bare/BareWindow.qml")));
    return app.exec();
}
