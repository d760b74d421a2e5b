// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/HostArguments.h"

HostArguments HostArguments::filter(const QByteArrayList &argv)
{
    HostArguments out;
    // Without a program path Qt still needs a name to show.
    out.qtArguments.append(
        argv.isEmpty() || argv.first().isEmpty() ? QByteArrayLiteral("ombrel-desk") : argv.first());
    for (qsizetype i = 0; i < argv.size(); ++i) {
        const QByteArray &arg = argv.at(i);
        if (i > 0 && arg.size() > MaxArgumentBytes) {
            // Kept as a place holder: the positions of the others stay as they were.
            ++out.dropped;
            out.arguments.append(QString());
            continue;
        }
        out.arguments.append(QString::fromLocal8Bit(arg));
    }
    return out;
}

HostArguments HostArguments::filter(int argc, char **argv)
{
    QByteArrayList list;
    list.reserve(argc);
    for (int i = 0; i < argc && argv[i]; ++i)
        list.append(QByteArray(argv[i]));
    return filter(list);
}

QtArgv::QtArgv(const QByteArrayList &arguments)
    : m_storage(arguments)
{
    for (QByteArray &arg : m_storage)
        m_pointers.append(arg.data());
    m_argc = int(m_pointers.size());
    m_pointers.append(nullptr);
}
