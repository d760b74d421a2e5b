// SPDX-License-Identifier: GPL-3.0-or-later
#include "customers/customfields/settings/CustomerSettingsRules.h"

#include "customers/customfields/records/CustomFieldRecords.h"

#include <QStringList>
#include <QVariantMap>

using namespace Qt::Literals::StringLiterals;

namespace {

// The segments after /<nick>/settings; none when the route is not in settings.
QStringList settingsPart(const QString &path)
{
    // Empty parts are skipped, so leading and trailing slashes do not shift the positions:
    // "/acme/settings/contact/" gives acme, settings, contact, and the result is just contact. A
    // bare "/acme/settings" gives an empty list, the same as a route outside settings.
    const QStringList s = path.split(u'/', Qt::SkipEmptyParts);
    if (s.size() < 2 || s.at(1) != u"settings") return {};
    return s.mid(2);
}

} // namespace

namespace CustomerSettingsRules {

QString screenOf(const QString &path)
{
    const QStringList s = settingsPart(path);
    // The whole list is compared, so a deeper route such as "/acme/settings/attribute/5" does not
    // match.
    if (s == QStringList { u"attribute"_s }) return u"attributes"_s;
    // entityTypeOf accepts only a known entity followed by custom-fields, so one screen serves
    // contacts, organizations and tickets.
    if (!entityTypeOf(path).isEmpty()) return u"customFields"_s;
    if (s == QStringList { u"organization"_s, u"profile"_s }) return u"organizationProfile"_s;
    return {};
}

QString entityTypeOf(const QString &path)
{
    const QStringList s = settingsPart(path);
    if (s.size() == 2 && s.at(1) == u"custom-fields" && CustomFieldEntity::isKnown(s.at(0)))
        return s.at(0);
    return {};
}

QString frameOf(const QString &path)
{
    const QStringList s = settingsPart(path);
    // Must come before at(0), which may not be called on an empty list.
    if (s.isEmpty()) return {};
    // Tickets have no frame: their custom fields screen gets an empty text here, and so no heading
    // or tabs.
    if (s.at(0) == u"contact" || s.at(0) == u"organization") return s.at(0);
    return {};
}

QString frameHeading(const QString &frame)
{
    if (frame == u"contact") return u"Contact Settings"_s;
    if (frame == u"organization") return u"Organization Settings"_s;
    return {};
}

QVariantList frameTabs(const QString &frame, const QString &path)
{
    // Stays empty for an unknown or empty frame, which then gives no tabs. Each key doubles as the
    // last segment of the tab's link, so it has to match what screenOf recognises.
    QList<std::pair<QString, QString>> tabs;
    if (frame == u"contact")
        tabs = { { u"custom-fields"_s, u"Custom Fields"_s } };
    else if (frame == u"organization")
        tabs = { { u"profile"_s, u"Profile"_s }, { u"custom-fields"_s, u"Custom Fields"_s } };
    const QString nick = path.split(u'/', Qt::SkipEmptyParts).value(0);
    QVariantList out;
    for (const auto &[key, label] : tabs)
        out.append(QVariantMap { { u"key"_s, key }, { u"label"_s, label },
            { u"href"_s, u'/' + nick + u"/settings/"_s + frame + u'/' + key },
            { u"current"_s, path.contains(key) } });
    return out;
}

QString redirectOf(const QString &path)
{
    const QStringList s = settingsPart(path);
    // Only a bare section is redirected. "/acme/settings/contact" leads to
    // "/acme/settings/contact/custom-fields", which has two segments and is not redirected again.
    if (s.size() != 1) return {};
    const QString nick = path.split(u'/', Qt::SkipEmptyParts).value(0);
    if (s.at(0) == u"contact") return u'/' + nick + u"/settings/contact/custom-fields"_s;
    if (s.at(0) == u"organization") return u'/' + nick + u"/settings/organization/profile"_s;
    return {};
}

QVariantList settingsLinks(const QString &nickname)
{
    const QString base = u'/' + nickname + u"/settings/"_s;
    QVariantList out;
    // The contact and organization links stop at the bare section and depend on redirectOf to
    // reach a screen. Tickets have no redirect, so their link carries the full route.
    for (const auto &[label, href] : { std::pair { u"Attributes"_s, u"attribute"_s },
             std::pair { u"Contact Settings"_s, u"contact"_s },
             std::pair { u"Organization Settings"_s, u"organization"_s },
             std::pair { u"Ticket Custom Fields"_s, u"ticket/custom-fields"_s } })
        out.append(QVariantMap { { u"label"_s, label }, { u"href"_s, base + href } });
    return out;
}

} // namespace CustomerSettingsRules
