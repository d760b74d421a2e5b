// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "service/Endpoint.h"

/// The team service objects' name for the shared request plumbing, plus the
/// stricter reading of answers that roles and permissions need.
namespace TeamEndpoint {

using Endpoint::invalidIdText;
using Endpoint::isPathId;
using Endpoint::Scope;
using Endpoint::send;
using Endpoint::url;

/// A 2xx answer whose envelope says `success: true`. The role and
/// permission answers are read only when the flag is there: a missing flag
/// is not taken for success here (ApiResponse::isSuccess() would).
bool confirmed(const ApiResponse &answer);

/// What to show for a failed answer: the transport's text when no answer
/// arrived, else the answer's own message (ApiResponse::message), else
/// \a fallback.
QString failureText(const ApiResponse &answer, const QString &fallback);

} // namespace TeamEndpoint
