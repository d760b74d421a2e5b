# SPDX-License-Identifier: GPL-3.0-or-later
# The one model behind every "page of rows from the service" screen.
list(APPEND shell_sources
    list/PagedListModel.h list/PagedListModel.cpp)
