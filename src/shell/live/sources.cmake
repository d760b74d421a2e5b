# SPDX-License-Identifier: GPL-3.0-or-later
# The organisation's live work: ticket hub, notifications, push devices, availability.
list(APPEND shell_sources
    live/LiveLogging.h live/LiveLogging.cpp
    live/LiveTimers.h live/LiveTimers.cpp
    live/LiveSources.h live/LiveSources.cpp
    live/TicketHubChannel.h live/TicketHubChannel.cpp
    live/HubEvents.h live/HubEvents.cpp
    live/NotificationStore.h live/NotificationStore.cpp
    live/AlertOutputs.h live/AlertOutputs.cpp
    live/LiveNotifications.h live/LiveNotifications.cpp)
list(APPEND shell_sources
    live/NotificationBellViewModel.h live/NotificationBellViewModel.cpp)
list(APPEND shell_qml live/NotificationPanel.qml)
list(APPEND shell_sources
    live/Availability.h live/Availability.cpp
    live/PushDevices.h live/PushDevices.cpp)
list(APPEND shell_sources
    live/LiveServices.h live/LiveServices.cpp)
