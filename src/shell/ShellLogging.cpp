// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ShellLogging.h"

// Defines the shell's logging category, which by default drops debug messages.
Q_LOGGING_CATEGORY(lcShell, "ombrel.shell", QtInfoMsg)
