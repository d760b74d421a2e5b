// SPDX-License-Identifier: GPL-3.0-or-later
// ombrel-devserver: the local identity server and organisation service.
#include "DevServer.h"
#include "Options.h"

#include <QCoreApplication>

#include <cstdio>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using namespace ombrel::devserver;

int main(int argc, char *argv[])
{
    // Everything the server writes (database, its journal, uploads, keys) is the owner's only.
    umask(077);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(u"ombrel-devserver"_s);
    QCoreApplication::setApplicationVersion(u"0.1"_s);

    Options options;
    int exitCode = 0;
    if (!Options::parse(QCoreApplication::arguments(), &options, &exitCode)) return exitCode;

    DevServer server(options);
    QString error;
    if (!server.start(&error)) {
        std::fprintf(stderr, "ombrel-devserver: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("ombrel-devserver listening on %s\n", qPrintable(server.listenUrl()));
    std::fflush(stdout);
    return app.exec();
}
