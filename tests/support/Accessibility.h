// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessible>
#include <QQuickItem>
#include <QTest>

/// Finding and pressing controls as a screen reader does: by accessible name.
namespace Accessibility {

/// The visible item whose accessible name is \a name, or null.
inline QQuickItem *find(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item))
        if (a->text(QAccessible::Name) == name)
            return item;
    for (QQuickItem *child : item->childItems())
        if (QQuickItem *found = find(child, name))
            return found;
    return nullptr;
}

/// How many visible items are named \a name.
inline int count(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return 0;
    int n = 0;
    if (QAccessibleInterface *a = QAccessible::queryAccessibleInterface(item))
        n += a->text(QAccessible::Name) == name ? 1 : 0;
    for (QQuickItem *child : item->childItems())
        n += count(child, name);
    return n;
}

/// The item named \a name under \a root once it shows, waiting up to \a ms;
/// null when it never does.
inline QQuickItem *waitFor(QQuickItem *root, const QString &name, int ms = 10000)
{
    QQuickItem *item = nullptr;
    if (!QTest::qWaitFor([&] { return (item = find(root, name)) != nullptr; }, ms))
        return nullptr;
    return item;
}

/// Sends the accessible Press action; false when \a item has none.
inline bool press(QQuickItem *item)
{
    QAccessibleInterface *a = item ? QAccessible::queryAccessibleInterface(item) : nullptr;
    if (!a || !a->actionInterface())
        return false;
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

} // namespace Accessibility
