// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

namespace ombrel::devserver::seed {

/// A small PNG picture, different per variant.
QByteArray makePng(int variant);
/// A square PNG logo (a coloured disc with a ring), different per variant.
QByteArray makeLogoPng(int variant);
/// A short mono 8 kHz 16-bit WAV tone.
QByteArray makeWav(int variant);

} // namespace ombrel::devserver::seed
