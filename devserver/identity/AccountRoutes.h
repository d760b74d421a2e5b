// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace ombrel::devserver {

class Router;
struct Services;

/// The signed-in user's own account: profile, e-mail, password, avatar and deletion.
void registerAccountRoutes(Router &router, Services &services);

} // namespace ombrel::devserver
