// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

/// Inputs from outside, fed to the code that reads them. Each target runs one
/// input and answers the rule it saw broken, or an empty string when every
/// rule held. The same targets run under libFuzzer (OMBREL_FUZZ) and, in
/// every test build, over the inputs kept in corpus/<target>/.
namespace FuzzTargets {

/// Any JSON document through every tolerant reader, on the root and on each
/// object and array item below it.
QString jsonReaders(QByteArrayView data);
/// Message content through the markup renderer: only the renderer's own tags
/// come out, never an image, and links only to web addresses.
QString markup(QByteArrayView data);
/// The second argument of a command line as a deep link and sign-in
/// callback: only links of our scheme, never longer than allowed.
QString deepLinks(QByteArrayView data);
/// NUL-separated arguments through the command-line filter: positions kept,
/// over-long ones emptied in place, Qt sees the program path only.
QString arguments(QByteArrayView data);

struct Target {
    const char *name;
    QString (*run)(QByteArrayView data);
};
inline constexpr Target All[] = {
    { "json", jsonReaders },
    { "markup", markup },
    { "deeplink", deepLinks },
    { "arguments", arguments },
};

} // namespace FuzzTargets
