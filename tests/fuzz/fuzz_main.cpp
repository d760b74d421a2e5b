// SPDX-License-Identifier: GPL-3.0-or-later
// The libFuzzer entry of one target, chosen by OMBREL_FUZZ_TARGET at build
// time. A broken rule aborts, so that libFuzzer keeps the input.

#include "fuzz/FuzzTargets.h"

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString broken = FuzzTargets::OMBREL_FUZZ_TARGET(
        QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(size)));
    if (!broken.isEmpty()) qFatal("%s", qPrintable(broken));
    return 0;
}
