// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayList>
#include <QStringList>

/// The command line, split before the application object exists.
///
/// A deep link is text a web page chose; handing it to Qt's own option parser
/// would let a link such as "-platformpluginpath /tmp/x" load code. So Qt only
/// ever sees the program path, and the host keeps the full list for the
/// deep-link rules and the second-instance hand-over.
struct HostArguments {
    /// Longest argument kept; longer ones (no deep link is that long) are
    /// ignored in place: they become empty, so that no later argument moves
    /// up into the position where a deep link is read.
    static constexpr qsizetype MaxArgumentBytes = 4096;

    /// What Qt's parser gets: the program path only.
    QByteArrayList qtArguments;
    /// The original list (program path first), with every argument longer
    /// than MaxArgumentBytes replaced by an empty string.
    QStringList arguments;
    /// How many arguments were ignored for their length.
    int dropped = 0;

    static HostArguments filter(const QByteArrayList &argv);
    static HostArguments filter(int argc, char **argv);
};

/// Keeps the C-style argc/argv that the application object holds on to for its whole life.
class QtArgv {
public:
    explicit QtArgv(const QByteArrayList &arguments);
    QtArgv(const QtArgv &) = delete;
    QtArgv &operator=(const QtArgv &) = delete;

    int &argc() { return m_argc; }
    char **argv() { return m_pointers.data(); }

private:
    QByteArrayList m_storage;
    QList<char *> m_pointers;
    int m_argc = 0;
};
