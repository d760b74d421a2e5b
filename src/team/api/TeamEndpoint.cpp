// SPDX-License-Identifier: GPL-3.0-or-later
#include "team/api/TeamEndpoint.h"

using namespace Qt::Literals::StringLiterals;

namespace TeamEndpoint {

// Reads answers strictly: a 2xx status is not enough, and a `success` that is missing or not a
// JSON boolean, such as the string "true", counts as false.
bool confirmed(const ApiResponse &answer)
{
    return answer.isOk() && answer.object().value("success"_L1).toBool(false);
}

QString failureText(const ApiResponse &answer, const QString &fallback)
{
    // A network error without a text falls through to message(), so the fallback can still be
    // shown.
    if (answer.isNetworkError() && !answer.errorText().isEmpty()) return answer.errorText();
    return answer.message(fallback);
}

} // namespace TeamEndpoint
