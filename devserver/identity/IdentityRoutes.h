// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ombrel::devserver {

class Router;
struct Services;

/// OAuth authorisation code flow with PKCE, tokens, the user's account and organisations,
/// and the reference lists of the identity server.
void registerIdentityRoutes(Router &router, Services &services);

} // namespace ombrel::devserver
