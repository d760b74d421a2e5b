# SPDX-License-Identifier: GPL-3.0-or-later
# The frame: rail, header, breadcrumbs, narrow layout, global search, the
# confirmation dialog, the toast stack and the error page.
list(APPEND shell_sources
    layout/ShellRules.h layout/ShellRules.cpp
    layout/SearchRules.h layout/SearchRules.cpp
    layout/GlobalSearchViewModel.h layout/GlobalSearchViewModel.cpp
    layout/ConfirmDialogService.h layout/ConfirmDialogService.cpp
    layout/ToastService.h layout/ToastService.cpp
    layout/ShellHooks.h layout/ShellHooks.cpp
    layout/ShellViewModel.h layout/ShellViewModel.cpp
    layout/ErrorPageRules.h layout/ErrorPageRules.cpp)
list(APPEND shell_qml
    layout/AppShell.qml
    layout/AccountButton.qml
    layout/AccountMenu.qml
    layout/Avatar.qml
    layout/BellButton.qml
    layout/ConfirmDialog.qml
    layout/ErrorPage.qml
    layout/GlobalSearchDialog.qml
    layout/ToastStack.qml)
