// SPDX-License-Identifier: GPL-3.0-or-later
// The import of customer organisations from the maker's ERP products ("Ombrel ERP" and
// "Ombrel Books"). Each product holds a fixed set of companies here; importing adds those the
// organisation does not have yet (an imported company keeps its id, so a second import adds
// nothing) and answers how many were added. Needs `contact`/create.
#include "Database.h"
#include "DevServer.h"
#include "Envelope.h"
#include "Time.h"
#include "org/OrgRoutes.h"

#include <QUuid>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

namespace {

struct ErpCompany {
    const char *ref, *name, *email, *phone;
};

const ErpCompany kErpCompanies[] = {
    { "ERP-1001", "Blue Harbor Shipping", "office@blueharbor.example", "+49 301 555 0101" },
    { "ERP-1002", "Greenfield Dairy", "hello@greenfield.example", "+49 301 555 0102" },
    { "ERP-1003", "Quarry Stone Works", "info@quarrystone.example", "+49 301 555 0103" },
};
const ErpCompany kBooksCompanies[] = {
    { "OB-2001", "Lighthouse Books", "accounts@lighthouse.example", "+44 207 555 0201" },
    { "OB-2002", "Maple Street Bakery", "orders@maplestreet.example", "+44 207 555 0202" },
};

template <size_t N>
Response import(Services &s, const OrgContext &ctx, const QString &source, const ErpCompany (&companies)[N])
{
    s.auth->requirePermission(ctx, u"contact"_s, u"create"_s);
    static const QUuid ns = QUuid::fromString(u"{5d0c7e2a-9b41-4f7e-8a2c-3e61d0b4f9a7}"_s);
    int added = 0;
    Transaction tx(*s.db);
    for (const ErpCompany &c : companies) {
        const QString id = QUuid::createUuidV5(ns, ctx.orgId + u'/' + source + u'/' + QLatin1String(c.ref))
                               .toString(QUuid::WithoutBraces);
        if (s.db->one(u"SELECT id FROM contacts WHERE id = ?"_s, { id })) continue;
        const QString name = QString::fromLatin1(c.name);
        s.db->exec(u"INSERT INTO contacts(id, org_id, type, display_name, company_name, email, phone, "
                   u"code, created_at, created_by) VALUES(?,?,1,?,?,?,?,?,?,?)"_s,
            { id, ctx.orgId, name, name, QString::fromLatin1(c.email), QString::fromLatin1(c.phone),
                nextContactCode(*s.db, ctx.orgId, 1), isoNow(),
                source == u"ob-contacts"_s ? u"Ombrel Books"_s : u"Ombrel ERP"_s });
        s.db->exec(u"INSERT INTO contact_emails(id, contact_id, attribute_id, email, is_primary, position) "
                   u"VALUES(?,?,'',?,1,0)"_s,
            { newId(), id, QString::fromLatin1(c.email) });
        ++added;
    }
    tx.commit();
    return ok(QJsonObject { { u"imported"_s, added } }, u"Contacts synchronised"_s);
}

} // namespace

void registerErpRoutes(Router &router, Services &s)
{
    addOrgRoute(router, s, "POST", u"/erp/sync/contacts"_s, [&s](Request &, const OrgContext &ctx) {
        return import(s, ctx, u"contacts"_s, kErpCompanies);
    });
    addOrgRoute(router, s, "POST", u"/erp/sync/ob-contacts"_s, [&s](Request &, const OrgContext &ctx) {
        return import(s, ctx, u"ob-contacts"_s, kBooksCompanies);
    });
}

} // namespace ombrel::devserver
