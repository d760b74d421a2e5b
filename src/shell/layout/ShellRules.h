// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

/// The frame's rules, kept pure: which rail item is lit, which crumbs a
/// route has, when the back control shows, when the layout turns narrow.
/// The QML only lays these out.
namespace ShellRules {

struct NavItem {
    NavItem() = default;
    NavItem(QString k, QString l, QString t) : key(std::move(k)), label(std::move(l)), target(std::move(t)) { }
    QString key;
    QString label;
    QString target;
};

struct Crumb {
    Crumb() = default;
    Crumb(QString l, QString h) : label(std::move(l)), href(std::move(h)) { }
    QString label;
    QString href;
    bool operator==(const Crumb &o) const { return label == o.label && href == o.href; }
};

/// Windows narrower than this get the compact header and the bottom bar.
inline constexpr int NarrowBelow = 768;
bool isNarrow(qreal width);

QStringList segments(const QString &path);
/// The second segment, "dashboard" when there is none.
QString section(const QString &path);

/// The rail's six items for \a nickname, in order.
QList<NavItem> railItems(const QString &nickname);
/// The key of the rail item lit for \a path; empty when none is.
QString highlightedRailKey(const QString &path);

/// The bottom bar's five items for \a nickname, in order.
QList<NavItem> bottomBarItems(const QString &nickname);
/// A bottom bar item is lit when any segment of the path equals its key.
bool bottomBarItemLit(const QString &path, const QString &key);
/// Hidden on a ticket's conversation (/<nick>/tickets/<anything but create>).
bool showBottomBar(const QString &path);

/// Exactly two segments with a top-level section: no back control.
bool showBack(const QString &path);

bool isUuid(const QString &segment);
/// One crumb per segment after the nickname, UUIDs skipped; each links to the
/// path up to its own segment.
QList<Crumb> breadcrumbs(const QString &path, const QUrlQuery &query = {});
/// The label of one segment: the table, else "number · title" from the
/// query, else the segment's words capitalised.
QString crumbLabel(const QString &segment, const QUrlQuery &query = {});

/// The narrow header's "Create" target for \a path; empty when it has none.
QString createTarget(const QString &path);
/// The narrow header's extra search icon: everywhere but the account section.
bool showNarrowSearch(const QString &path);

/// "9+" above 9, empty at 0.
QString badgeText(int count, int cap = 9);

} // namespace ShellRules
