// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/MessageCatalogue.h"

#include "core/ClientState.h"
#include "core/KeyValueStore.h"

#include <QHash>
#include <QLocale>

using namespace Qt::Literals::StringLiterals;

namespace {
using Table = QHash<QString, QString>;

// Serves the interface labels from two in-memory tables, keyed by locale and then by message key.
// The constructor picks the locale from the stored or system language and setLocale() changes it
// later. Both go through supportedLocale(), so m_locale always names one of the tables. A newly
// set locale is not written back to the store here.
const QHash<QString, Table> &catalogue()
{
    static const QHash<QString, Table> tables {
        { u"en"_s,
            {
                { u"create"_s, u"Create"_s },
                { u"total"_s, u"Total"_s },
                { u"address"_s, u"Address"_s },
                { u"back"_s, u"Back"_s },
                { u"password"_s, u"Password"_s },
                { u"confirmPassword"_s, u"Confirm Password"_s },
                { u"Please enter without country code."_s,
                    u"Please enter without country code."_s },
            } },
        { u"ar"_s,
            {
                { u"create"_s, u"إنشاء"_s },
                { u"total"_s, u"المجموع"_s },
                { u"address"_s, u"العنوان"_s },
                { u"back"_s, u"رجوع"_s },
                { u"password"_s, u"كلمة السر"_s },
                { u"confirmPassword"_s, u"تأكيد كلمة السر"_s },
                { u"Please enter without country code."_s, u"يرجى الإدخال بدون رمز الدولة."_s },
            } },
    };
    return tables;
}
} // namespace

MessageCatalogue::MessageCatalogue(const KeyValueStore &persisted, QObject *parent)
    : QObject(parent)
{
    const QString stored = persisted.text(QString::fromLatin1(StoreKeys::Language));
    // With nothing stored, a system name such as "de_DE" is cut to "de", which has no table, so
    // the catalogue starts in "en".
    m_locale = supportedLocale(!stored.isEmpty() ? stored : QLocale::system().name());
}

QString MessageCatalogue::supportedLocale(const QString &code)
{
    // "AR-eg" gives "ar"; an empty code gives an empty language and so ends as "en".
    const QString language = code.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
    return locales().contains(language) ? language : u"en"_s;
}

void MessageCatalogue::setLocale(const QString &code)
{
    const QString next = supportedLocale(code);
    // Compared after normalising, so going from "ar" to "ar_EG" emits nothing.
    if (next == m_locale) return;
    m_locale = next;
    Q_EMIT localeChanged();
}

QString MessageCatalogue::t(const QString &key) const
{
    const auto &tables = catalogue();
    // value() yields an empty string for an absent key, so an empty translation counts as missing
    // too.
    if (const QString text = tables.value(m_locale).value(key); !text.isEmpty()) return text;
    if (const QString text = tables.value(u"en"_s).value(key); !text.isEmpty()) return text;
    return key;
}
