// SPDX-License-Identifier: GPL-3.0-or-later
// The account screens: the workspace menu's remembered groups, the version row, and the
// password, deletion, profile and avatar flows against an in-process identity server
// (every failure put where the user looks for it).
#include "core/UserStore.h"
#include "host/bridge/HostBridge.h"
#include "profile/ProfileRules.h"
#include "profile/avatar/ChangeAvatarViewModel.h"
#include "profile/deletion/DeleteAccountViewModel.h"
#include "profile/edit/EditProfileViewModel.h"
#include "profile/menu/AccountMenus.h"
#include "profile/password/ChangePasswordViewModel.h"
#include "shell/layout/ConfirmDialogService.h"
#include "support/ServiceHarness.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QTimer>

using namespace Qt::Literals::StringLiterals;
using Answer = FakeService::Answer;

namespace {

// Builds a refusal in the shape {success: false, message, data}. The default argument is a JSON
// null, and a null or undefined value leaves the "data" key out of the body instead of sending it
// as null. An empty message is still sent, as an empty "message" string.
Answer failure(int status, const QString &message, const QJsonValue &data = {})
{
    QJsonObject body { { u"success"_s, false }, { u"message"_s, message } };
    if (!data.isUndefined() && !data.isNull()) body.insert(u"data"_s, data);
    return Answer::json(status, body);
}

/// The identity server answers at once; with a short stall time, "never" is a lost connection.
struct Rig : ServiceHarness {
    // Signs in user-1 with a token whose claims the tests read back: "dana" and "Supervisor"
    // appear in the workspace menu. The organisation acme is added next, because the route and
    // menu tests work inside it.
    Rig()
        : ServiceHarness(400)
    {
        signIn(FakeService::jwt({ { u"sub"_s, u"user-1"_s }, { u"username"_s, u"dana"_s },
            { u"email"_s, u"dana@example.com"_s }, { u"role"_s, u"Supervisor"_s } }));
        addOrganisation(u"acme"_s, u"org-1"_s);
    }
    /// Answers every confirmation with \a yes.
    void answerConfirmations(bool yes)
    {
        // The signal also fires when nothing is open, so isOpen() filters those calls. The answer
        // is posted through a zero timer rather than given on the spot: this slot runs inside the
        // emission, and the code that opened the dialog gets to return first. Calls add up: each
        // one adds another connection with its own yes or no.
        QObject::connect(&confirm, &ConfirmDialogService::changed, &confirm, [this, yes] {
            if (confirm.isOpen())
                QTimer::singleShot(0, &confirm, [this, yes] { yes ? confirm.accept() : confirm.reject(); });
        });
    }
    // Being a member of the rig, it goes away with it, and its connections and pending timers go
    // too, as it is their context object. View models that take it by reference must be declared
    // after the rig, so that they are destroyed first.
    ConfirmDialogService confirm;
};

} // namespace

// Qt Test runs the private slots in the order they are declared and pairs each one with the slot
// of the same name plus "_data", which supplies its rows. The rule tests call ProfileRules
// directly. The flow tests build a fresh Rig for each run, queue the server's answers, drive a
// view model until its task ends, then compare its texts with the requests the server received. No
// state passes from one test or row to the next.
class TestProfile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void openGroupsAreRead_data();
    void openGroupsAreRead();
    void workspaceMenuRemembersItsGroups();
    void versionRow_data();
    void versionRow();
    void versionRowAsksTheHost();
    void passwordChecks_data();
    void passwordChecks();
    void passwordFailuresGoUnderTheirField_data();
    void passwordFailuresGoUnderTheirField();
    void passwordChangeSucceeds();
    void deletionFailures_data();
    void deletionFailures();
    void deletionNamesTheOrganisationsOnlyTheUserOwns();
    void deletionClosesTheAccount();
    void deletionNeedsTheAccountsEmail_data();
    void deletionNeedsTheAccountsEmail();
    void profileSavesTheEmailOnlyWhenChanged();
    void avatarFileChecks_data();
    void avatarFileChecks();
    void avatarUploadUpdatesTheStoredUser();
    void avatarRefusesWhatCannotBeRead_data();
    void avatarRefusesWhatCannotBeRead();
};

// The defaults are reports closed and settings open. Each key falls back on its own, so a stored
// text with one key keeps that one and takes the default for the other.
void TestProfile::openGroupsAreRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("reports");
    QTest::addColumn<bool>("settings");
    QTest::newRow("missing") << QString() << false << true;
    // Both values are the opposite of their defaults, so this row fails if the stored text is
    // ignored.
    QTest::newRow("both stored") << u"{\"reports\":true,\"settings\":false}"_s << true << false;
    QTest::newRow("only reports") << u"{\"reports\":true}"_s << true << true;
    // Here reports is false by default and settings is false because it was stored.
    QTest::newRow("only settings") << u"{\"settings\":false}"_s << false << false;
    QTest::newRow("not json") << u"{reports:"_s << false << true;
    QTest::newRow("an array") << u"[true,false]"_s << false << true;
    // Values of another type are not converted: "yes" does not open reports, and 0 does not close
    // settings, which stays at its default of true.
    QTest::newRow("not booleans") << u"{\"reports\":\"yes\",\"settings\":0}"_s << false << true;
}

// QFETCH finds a column by the variable's name and type, so both have to match the addColumn calls
// of the data slot.
void TestProfile::openGroupsAreRead()
{
    QFETCH(QString, stored);
    QFETCH(bool, reports);
    QFETCH(bool, settings);
    const ProfileRules::OpenGroups groups = ProfileRules::readOpenGroups(stored);
    QCOMPARE(groups.reports, reports);
    QCOMPARE(groups.settings, settings);
}

// Follows the groups through storage: unreadable text gives the defaults, a toggle writes the new
// state, and a second menu made from the same store starts with it.
void TestProfile::workspaceMenuRemembersItsGroups()
{
    Rig rig;
    QVERIFY(rig.isReady());
    // Has to be stored before the menu is made, since the first checks expect the defaults in
    // spite of this text.
    rig.persisted->setValue(u"account-open-groups"_s, u"garbage"_s);
    {
        // The inner scope destroys this menu before the second one is made, so what the second
        // shows can only have come from the store.
        WorkspaceMenuViewModel menu(*rig.state, u"acme"_s, {});
        QCOMPARE(menu.displayName(), u"dana"_s);
        QCOMPARE(menu.roleText(), u"Supervisor"_s);
        QVERIFY(!menu.reportsOpen());
        QVERIFY(menu.settingsOpen());
        // Starting from closed and open, one toggle each gives reports true and settings false,
        // both different from the defaults and so visible after a reload.
        menu.toggle(u"reports"_s);
        menu.toggle(u"settings"_s);
    }
    const auto stored = rig.persisted->jsonObject(u"account-open-groups"_s);
    QVERIFY(stored.has_value());
    QCOMPARE(stored->value(u"reports"), QJsonValue(true));
    QCOMPARE(stored->value(u"settings"), QJsonValue(false));
    WorkspaceMenuViewModel again(*rig.state, u"acme"_s, {});
    QVERIFY(again.reportsOpen());
    QVERIFY(!again.settingsOpen());

    // Its entries stay inside the organisation.
    again.open(u"/acme/agents"_s);
    QCOMPARE(rig.router.path(), u"/acme/agents"_s);
    again.open(u"/globex/agents"_s);
    // The path is still the one from the entry before: a route that starts with another
    // organisation's name is dropped without moving the router.
    QCOMPARE(rig.router.path(), u"/acme/agents"_s);
}

// The host may answer with a plain string or with an object. A build, given as text or as a
// number, is added in brackets, so version 0.1.20 with build 12 reads "0.1.20 (12)".
void TestProfile::versionRow_data()
{
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QJsonValue>("answer");
    QTest::addColumn<QString>("shown");
    QTest::newRow("version") << true << QJsonValue(u"0.1.20"_s) << u"0.1.20"_s;
    QTest::newRow("with build")
        << true << QJsonValue(QJsonObject { { u"version"_s, u"0.1.20"_s }, { u"build"_s, u"4711"_s } })
        << u"0.1.20 (4711)"_s;
    QTest::newRow("numeric build")
        << true << QJsonValue(QJsonObject { { u"version"_s, u"0.1.20"_s }, { u"build"_s, 12 } })
        << u"0.1.20 (12)"_s;
    QTest::newRow("without build")
        << true << QJsonValue(QJsonObject { { u"version"_s, u"0.1.20"_s } }) << u"0.1.20"_s;
    // A failure carries no version, so the text expected here is the rule's own fallback and not
    // something the host said.
    QTest::newRow("outside the host") << false << QJsonValue() << u"0.1.16"_s;
}

void TestProfile::versionRow()
{
    QFETCH(bool, ok);
    QFETCH(QJsonValue, answer);
    QFETCH(QString, shown);
    const BridgeResult result
        = ok ? BridgeResult::answer(answer) : BridgeResult::failure(u"no host"_s);
    QCOMPARE(ProfileRules::versionText(result), shown);
}

void TestProfile::versionRowAsksTheHost()
{
    Router router;
    HostBridge bridge;
    // Stands in for the host's side of the command. It has to be registered before loadVersion()
    // runs, as the bridge of this test has no other source for a version.
    bridge.registerCommand(u"app"_s, u"version"_s, [](QJsonObject) -> QCoro::Task<BridgeResult> {
        co_return BridgeResult::answer(u"0.1.20"_s);
    });
    ProfileMenuViewModel::Context context;
    context.nickname = u"acme"_s;
    context.platform = u"Desktop"_s;
    ProfileMenuViewModel menu(router, bridge, context, nullptr);
    // Until loadVersion() has finished, the row shows a dash and not the fallback version.
    QCOMPARE(menu.appVersion(), u"—"_s);
    QCoro::waitFor(menu.loadVersion());
    QCOMPARE(menu.appVersion(), u"0.1.20"_s);
    QCOMPARE(menu.installedAs(), u"Desktop"_s);
    // The last group holds the version in its first row and the platform in its last, so a change
    // in the order of groups or rows shows up here. The groups are read after loading and must
    // carry the loaded version, not the dash.
    const QVariantList about = menu.groups().last().toMap().value(u"rows"_s).toList();
    QCOMPARE(about.first().toMap().value(u"value"_s).toString(), u"0.1.20"_s);
    QCOMPARE(about.last().toMap().value(u"value"_s).toString(), u"Desktop"_s);
}

// Each row gives the three errors in the order current, new, confirm, with an empty string where a
// field has none. The fields are judged separately, so one wrong entry does not hide another, but
// each shows one message at a time.
void TestProfile::passwordChecks_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("next");
    QTest::addColumn<QString>("confirm");
    QTest::addColumn<QStringList>("errors"); // current, new, confirm
    QTest::newRow("all empty") << QString() << QString() << QString()
                               << QStringList { u"Enter your current password."_s,
                                      u"Enter a new password."_s, u"Re-enter your new password."_s };
    QTest::newRow("too short") << u"Old-pass1"_s << u"Ab1"_s << u"Ab1"_s
                               << QStringList { QString(),
                                      u"Password must be between 8 and 100 characters."_s, QString() };
    // 3 characters plus 98 make 101, one more than allowed. The confirmation differs as well, and
    // both messages are expected, so a bad new password does not stop the comparison.
    QTest::newRow("too long") << u"Old-pass1"_s << (u"Ab1"_s + QString(98, u'x')) << u"x"_s
                              << QStringList { QString(),
                                     u"Password must be between 8 and 100 characters."_s,
                                     u"Passwords do not match."_s };
    QTest::newRow("lower case and a digit")
        << u"Old-pass1"_s << u"abcdefgh1"_s << u"abcdefgh1"_s
        << QStringList { QString(), u"Password must contain at least one uppercase letter."_s, QString() };
    QTest::newRow("no lower case")
        << u"Old-pass1"_s << u"ABCDEFGH1"_s << u"ABCDEFGH1"_s
        << QStringList { QString(), u"Password must contain at least one lowercase letter."_s, QString() };
    QTest::newRow("no digit")
        << u"Old-pass1"_s << u"Abcdefghi"_s << u"Abcdefghi"_s
        << QStringList { QString(), u"Password must contain at least one digit."_s, QString() };
    // This password meets the length, letter and digit rules, which leaves the comparison with the
    // current one as the only reason to refuse it.
    QTest::newRow("same as current")
        << u"Same-pass1"_s << u"Same-pass1"_s << u"Same-pass1"_s
        << QStringList { QString(), u"New password must be different from the current one."_s, QString() };
    QTest::newRow("mismatch") << u"Old-pass1"_s << u"New-pass1"_s << u"New-pass2"_s
                              << QStringList { QString(), QString(), u"Passwords do not match."_s };
    QTest::newRow("fine") << u"Old-pass1"_s << u"New-pass1"_s << u"New-pass1"_s
                          << QStringList { QString(), QString(), QString() };
}

void TestProfile::passwordChecks()
{
    QFETCH(QString, current);
    QFETCH(QString, next);
    QFETCH(QString, confirm);
    QFETCH(QStringList, errors);
    const auto e = ProfileRules::checkPasswordChange(current, next, confirm);
    // The inner parentheses are needed: the preprocessor would otherwise split the macro's
    // arguments at the commas inside the braces.
    QCOMPARE((QStringList { e.current, e.next, e.confirm }), errors);
}

// Places a server refusal by what its message says. One about the current password goes under
// "current", one about passwords not matching under "confirm", another password rule under "new",
// and the rest under the form as a whole.
void TestProfile::passwordFailuresGoUnderTheirField_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("status");
    QTest::addColumn<QJsonObject>("body");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("message");
    const auto refusal = [](const QString &m) {
        return QJsonObject { { u"success"_s, false }, { u"message"_s, m } };
    };
    QTest::newRow("wrong current") << true << 422 << refusal(u"The Current Password is incorrect"_s)
                                   << u"current"_s << u"The Current Password is incorrect"_s;
    // This message also contains the word "password", yet belongs under "confirm", so the mismatch
    // has to be recognised ahead of the general password case.
    QTest::newRow("mismatch") << true << 422 << refusal(u"Passwords do not match"_s) << u"confirm"_s
                              << u"Passwords do not match"_s;
    QTest::newRow("rule") << true << 422 << refusal(u"Password must contain a symbol"_s) << u"new"_s
                          << u"Password must contain a symbol"_s;
    QTest::newRow("other") << true << 500 << refusal(u"Service unavailable"_s) << u"form"_s
                           << u"Service unavailable"_s;
    // With no "message" in the body, a text in "errors" is shown instead. Only when both are
    // absent does the view model use its own sentence, as the next two rows expect.
    QTest::newRow("errors text") << true << 400
                                 << QJsonObject { { u"success"_s, false }, { u"errors"_s, u"Bad request"_s } }
                                 << u"form"_s << u"Bad request"_s;
    QTest::newRow("nothing said") << true << 400 << QJsonObject {} << u"form"_s
                                  << u"Could not change your password."_s;
    // The HTTP status alone does not decide: a body with success false is a failure even when it
    // arrives with 200.
    QTest::newRow("success false on 200") << true << 200 << QJsonObject { { u"success"_s, false } }
                                          << u"form"_s << u"Could not change your password."_s;
    QTest::newRow("no answer") << false << 0 << QJsonObject {} << u"form"_s
                               << u"Something went wrong. Please try again."_s;
}

// The entries pass the local checks, so the request really goes out and any error shown comes from
// the answer, or from the lack of one.
void TestProfile::passwordFailuresGoUnderTheirField()
{
    QFETCH(bool, answered);
    QFETCH(int, status);
    QFETCH(QJsonObject, body);
    QFETCH(QString, field);
    QFETCH(QString, message);
    Rig rig;
    QVERIFY(rig.isReady());
    const Answer answer = Answer::json(status, body);
    // For the row without an answer, never() leaves the request hanging until the rig's stall time
    // ends it, and the status and body of that row play no part.
    rig.identity.enqueue("PUT", u"/api/auth/change-password"_s, answered ? answer : answer.never());
    ChangePasswordViewModel vm(*rig.api, rig.router, u"acme"_s);
    vm.setFields(u"Old-pass1"_s, u"New-pass1"_s, u"New-pass1"_s);
    QCoro::waitFor(vm.submitTask());
    const QHash<QString, QString> shown { { u"current"_s, vm.currentError() },
        { u"new"_s, vm.nextError() }, { u"confirm"_s, vm.confirmError() },
        { u"form"_s, vm.formError() } };
    // All four places are compared, not just the expected one, so a message shown twice or under a
    // second field fails as well.
    for (auto it = shown.begin(); it != shown.end(); ++it)
        QCOMPARE(it.value(), it.key() == field ? message : QString());
    QVERIFY(vm.success().isEmpty());
    QVERIFY(!vm.saving());
    // The entries stay for another try.
    QCOMPARE(vm.property("current").toString(), u"Old-pass1"_s);
}

void TestProfile::passwordChangeSucceeds()
{
    Rig rig;
    QVERIFY(rig.isReady());
    rig.identity.enqueue("PUT", u"/api/auth/change-password"_s, Answer::ok());
    ChangePasswordViewModel vm(*rig.api, rig.router, u"acme"_s);
    vm.setFields(u"Old-pass1"_s, u"New-pass1"_s, u"New-pass1"_s);
    QCoro::waitFor(vm.submitTask());
    QCOMPARE(vm.success(), u"Password changed successfully."_s);
    // After a success the three entries are cleared, unlike after a failure, where they are kept.
    QVERIFY(vm.property("current").toString().isEmpty());
    QVERIFY(vm.property("next").toString().isEmpty());
    QVERIFY(vm.property("confirm").toString().isEmpty());
    const auto sent = rig.identity.received("PUT", u"/api/auth/change-password"_s);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json().toObject(),
        (QJsonObject { { u"current_password"_s, u"Old-pass1"_s }, { u"new_password"_s, u"New-pass1"_s },
            { u"confirm_password"_s, u"New-pass1"_s } }));
    // The request has to carry the signed-in user's access token.
    QCOMPARE(sent.first().bearer(), rig.state->accessToken());

    // A form that fails its checks sends nothing.
    vm.setFields(u"Old-pass1"_s, u"abcdefgh1"_s, u"abcdefgh1"_s);
    QCoro::waitFor(vm.submitTask());
    // The new password has no uppercase letter, so the form stops at its own checks and the count
    // stays at 1 from the change before.
    QCOMPARE(rig.identity.count("PUT", u"/api/auth/change-password"_s), 1);
}

// Messages are placed as in the password form, with fields for the password and the e-mail. A
// refusal about neither goes to the form, with a general sentence if the server gave no text.
void TestProfile::deletionFailures_data()
{
    QTest::addColumn<bool>("answered");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wrong password") << true << 422 << u"The password is incorrect"_s << u"password"_s
                                    << u"The password is incorrect"_s;
    QTest::newRow("email") << true << 422 << u"That Email is not yours"_s << u"email"_s
                           << u"That Email is not yours"_s;
    QTest::newRow("other") << true << 503 << u"Try later"_s << u"form"_s << u"Try later"_s;
    QTest::newRow("nothing said") << true << 500 << QString() << u"form"_s
                                  << u"Could not delete your account."_s;
    QTest::newRow("no answer") << false << 0 << QString() << u"form"_s
                               << u"Something went wrong. Please try again."_s;
}

void TestProfile::deletionFailures()
{
    QFETCH(bool, answered);
    QFETCH(int, status);
    QFETCH(QString, message);
    QFETCH(QString, field);
    QFETCH(QString, shown);
    Rig rig;
    QVERIFY(rig.isReady());
    rig.answerConfirmations(true);
    // failure() would put an empty "message" into the body. The row where nothing is said needs a
    // body without that key, so it is built by hand.
    const Answer answer = message.isEmpty() ? Answer::json(status, QJsonObject { { u"success"_s, false } })
                                            : failure(status, message);
    rig.identity.enqueue("DELETE", u"/api/auth/account"_s, answered ? answer : answer.never());
    // Declared ahead of the view model, whose callback refers to it, so it outlives that callback.
    bool signedOut = false;
    DeleteAccountViewModel vm(*rig.api, rig.confirm, u"dana@example.com"_s, u"help@example.com"_s,
        [&] { signedOut = true; });
    vm.setForm(u"dana@example.com"_s, u"Secret-1"_s, true);
    QCoro::waitFor(vm.submitTask());
    const QHash<QString, QString> got { { u"password"_s, vm.passwordError() },
        { u"email"_s, vm.emailError() }, { u"form"_s, vm.formError() } };
    for (auto it = got.begin(); it != got.end(); ++it)
        QCOMPARE(it.value(), it.key() == field ? shown : QString());
    QVERIFY(!vm.closed());
    QVERIFY(!vm.soleOwner());
    QVERIFY(!signedOut);
    QVERIFY(vm.canSubmit()); // the form is kept for another try
}

// A 409 that lists organisations is not shown as a form error. It switches the view model to its
// sole-owner state, with the names, a lead in singular or plural, and the server's message or a
// default one.
void TestProfile::deletionNamesTheOrganisationsOnlyTheUserOwns()
{
    Rig rig;
    QVERIFY(rig.isReady());
    rig.answerConfirmations(true);
    const QJsonObject data { { u"organizations"_s,
        QJsonArray { QJsonObject { { u"id"_s, u"o1"_s }, { u"name"_s, u"Acme"_s } },
            QJsonObject { { u"id"_s, u"o2"_s }, { u"name"_s, u"Globex"_s } } } } };
    // The two answers are used in the order they were queued: the first submission gets two
    // organisations and an empty message, the second one organisation and a message of its own.
    rig.identity.enqueue("DELETE", u"/api/auth/account"_s, failure(409, QString(), data));
    rig.identity.enqueue("DELETE", u"/api/auth/account"_s,
        failure(409, u"Appoint another owner"_s,
            QJsonObject { { u"organizations"_s, QJsonArray { QJsonObject { { u"name"_s, u"Acme"_s } } } } }));
    DeleteAccountViewModel vm(*rig.api, rig.confirm, u"dana@example.com"_s, u"help@example.com"_s, {});
    vm.setForm(u"dana@example.com"_s, u"Secret-1"_s, true);

    QCoro::waitFor(vm.submitTask());
    QVERIFY(vm.soleOwner());
    QCOMPARE(vm.soleOwnerOrganisations(), (QStringList { u"Acme"_s, u"Globex"_s }));
    QCOMPARE(vm.soleOwnerLead(), u"You are the only owner of these organizations"_s);
    QCOMPARE(vm.soleOwnerMessage(), u"Hand over your organizations before deleting your account."_s);
    QVERIFY(vm.soleOwnerExplanation().contains(u"help@example.com"_s));
    QVERIFY(vm.formError().isEmpty());
    QVERIFY(!vm.closed());

    // The second submission has to replace what the first left behind: the list shrinks from two
    // names to one, the lead turns singular, and the server's sentence takes the place of the
    // default.
    QCoro::waitFor(vm.submitTask());
    QCOMPARE(vm.soleOwnerOrganisations(), (QStringList { u"Acme"_s }));
    QCOMPARE(vm.soleOwnerLead(), u"You are the only owner of an organization"_s);
    QCOMPARE(vm.soleOwnerMessage(), u"Appoint another owner"_s);
}

void TestProfile::deletionClosesTheAccount()
{
    Rig rig;
    QVERIFY(rig.isReady());
    bool signedOut = false;
    DeleteAccountViewModel vm(*rig.api, rig.confirm, u"dana@example.com"_s, u"help@example.com"_s,
        [&] { signedOut = true; });
    // The blanks and capitals are there on purpose: they must not block the form, and the request
    // further down shows what becomes of them.
    vm.setForm(u"  Dana@Example.COM "_s, u"Secret-1"_s, true);

    // Declining the question sends nothing.
    rig.answerConfirmations(false);
    QCoro::waitFor(vm.submitTask());
    QCOMPARE(rig.identity.count("DELETE", u"/api/auth/account"_s), 0);
    QVERIFY(!vm.closed());

    // Drops the handler that says no. Otherwise both handlers would answer the next question, with
    // the refusal queued first.
    rig.confirm.disconnect();
    rig.answerConfirmations(true);
    rig.identity.enqueue("DELETE", u"/api/auth/account"_s,
        Answer::ok(QJsonObject { { u"purge_after"_s, u"2027-01-30T12:00:00.000Z"_s } }));
    QCoro::waitFor(vm.submitTask());
    QVERIFY(vm.closed());
    QVERIFY(vm.property("password").toString().isEmpty());
    QVERIFY(vm.purgeText().startsWith(u"You have until "_s));
    // Only the year is compared, which leaves the format of the date open. Noon at the end of
    // January falls in 2027 in every time zone.
    QVERIFY(vm.purgeText().contains(u"2027"_s));
    const auto sent = rig.identity.received("DELETE", u"/api/auth/account"_s);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().json().toObject(),
        (QJsonObject { { u"confirm_email"_s, u"Dana@Example.COM"_s }, { u"password"_s, u"Secret-1"_s },
            { u"acknowledged"_s, true } }));
    // A closed account does not sign the user out by itself. The callback waits for done(), so the
    // purge date can still be read.
    QVERIFY(!signedOut);
    vm.done();
    QVERIFY(signedOut);
}

// Submitting takes a matching address, a password and the tick together. The address is compared
// without regard to case or outer blanks.
void TestProfile::deletionNeedsTheAccountsEmail_data()
{
    QTest::addColumn<QString>("account");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("ticked");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("same") << u"dana@example.com"_s << u"dana@example.com"_s << u"p"_s << true << true;
    QTest::newRow("case and blanks") << u"dana@example.com"_s << u" DANA@example.com "_s << u"p"_s << true << true;
    QTest::newRow("other address") << u"dana@example.com"_s << u"dan@example.com"_s << u"p"_s << true << false;
    QTest::newRow("no password") << u"dana@example.com"_s << u"dana@example.com"_s << QString() << true << false;
    QTest::newRow("not ticked") << u"dana@example.com"_s << u"dana@example.com"_s << u"p"_s << false << false;
    // The account's address and the typed one are both empty and therefore equal, but an unknown
    // address must not count as confirmed, so the form stays disabled.
    QTest::newRow("no e-mail in the token") << QString() << QString() << u"p"_s << true << false;
}

void TestProfile::deletionNeedsTheAccountsEmail()
{
    QFETCH(QString, account);
    QFETCH(QString, typed);
    QFETCH(QString, password);
    QFETCH(bool, ticked);
    QFETCH(bool, enabled);
    Rig rig;
    DeleteAccountViewModel vm(*rig.api, rig.confirm, account, u"help@example.com"_s, {});
    vm.setForm(typed, password, ticked);
    QCOMPARE(vm.canSubmit(), enabled);
    QCOMPARE(vm.emailPrompt(),
        account.isEmpty() ? u"Type your email address to confirm"_s : u"Type "_s + account + u" to confirm"_s);
}

// Runs four saves on one view model, each building on the state the last one left: a plain change,
// a phone number that breaks the rule, a refused e-mail and a refused username. The request counts
// are totals over the whole test.
void TestProfile::profileSavesTheEmailOnlyWhenChanged()
{
    Rig rig;
    QVERIFY(rig.isReady());
    rig.identity.setDefault("GET", u"/api/auth/user"_s,
        Answer::ok(QJsonObject { { u"first_name"_s, u"Dana"_s }, { u"last_name"_s, u"Scully"_s },
            { u"username"_s, u"dana"_s },
            { u"Emails"_s, QJsonArray { QJsonObject { { u"email"_s, u"old@example.com"_s } },
                               QJsonObject { { u"email"_s, u"dana@example.com"_s }, { u"IsPrimary"_s, true } } } },
            { u"phone_numbers"_s,
                QJsonArray { QJsonObject { { u"number"_s, u"+445550001234"_s }, { u"country_id"_s, 44 } } } } }));
    rig.identity.setDefault("GET", u"/api/country/validate_phone"_s,
        Answer::ok(QJsonArray { QJsonObject { { u"id"_s, 1 }, { u"name"_s, u"Atlantis"_s },
                                    { u"phone_number_code"_s, u"+1"_s }, { u"phone_digit_count"_s, 10 } },
            QJsonObject { { u"id"_s, 44 }, { u"name"_s, u"United Kingdom"_s },
                { u"phone_number_code"_s, u"+44"_s }, { u"phone_digit_count"_s, 10 } } }));
    rig.identity.setDefault("PUT", u"/api/auth/profile"_s, Answer::ok());
    rig.identity.setDefault("PUT", u"/api/auth/update-email"_s, Answer::ok());

    EditProfileViewModel vm(*rig.api);
    QCoro::waitFor(vm.load());
    QCOMPARE(vm.property("email").toString(), u"dana@example.com"_s);
    // Country id 44 is the second entry of the list, hence index 1. Taking its dial code "+44" off
    // "+445550001234" leaves the ten digits expected in the phone field.
    QCOMPARE(vm.countryIndex(), 1);
    QCOMPARE(vm.dialCode(), u"+44"_s);
    QCOMPARE(vm.property("phone").toString(), u"5550001234"_s);

    vm.setProperty("firstName", u"  Dana K "_s);
    QCoro::waitFor(vm.saveTask());
    QCOMPARE(vm.success(), u"Changes saved."_s);
    // Only the first name changed, so the separate e-mail request is left out.
    QCOMPARE(rig.identity.count("PUT", u"/api/auth/update-email"_s), 0);
    const QJsonObject body = rig.identity.received("PUT", u"/api/auth/profile"_s).last().json().toObject();
    QCOMPARE(body.value(u"first_name"), QJsonValue(u"Dana K"_s));
    // The id was loaded as the number 44 but is sent as text, and the phone number goes without
    // its dial code.
    QCOMPARE(body.value(u"country_id"), QJsonValue(u"44"_s));
    QCOMPARE(body.value(u"phone"), QJsonValue(u"5550001234"_s));

    // A nine-digit number breaks the country's rule and is not sent.
    vm.setProperty("phone", u"555000123"_s);
    QCoro::waitFor(vm.saveTask());
    QCOMPARE(vm.phoneError(), u"Phone number must be 10 digits."_s);
    QCOMPARE(rig.identity.count("PUT", u"/api/auth/profile"_s), 1);

    // A changed address is sent after the profile; its refusal goes under "Email".
    vm.setProperty("phone", u"5550001234"_s);
    vm.setProperty("email", u"new@example.com"_s);
    // The queued refusal is used ahead of the default success set above, and for one request only.
    rig.identity.enqueue("PUT", u"/api/auth/update-email"_s, failure(422, u"This address is in use"_s));
    QCoro::waitFor(vm.saveTask());
    QCOMPARE(vm.emailError(), u"This address is in use"_s);
    QVERIFY(vm.success().isEmpty());
    QCOMPARE(rig.identity.received("PUT", u"/api/auth/update-email"_s).last().json().toObject(),
        (QJsonObject { { u"email"_s, u"new@example.com"_s } }));

    // A username refusal goes under "Username" and stops before the e-mail.
    rig.identity.enqueue("PUT", u"/api/auth/profile"_s, failure(422, u"This username is already taken"_s));
    QCoro::waitFor(vm.saveTask());
    QCOMPARE(vm.usernameError(), u"This username is already taken"_s);
    QVERIFY(vm.emailError().isEmpty());
    QCOMPARE(rig.identity.count("PUT", u"/api/auth/update-email"_s), 1);
}

// The type must be an image type, whatever the name says. After that, either a JPG or PNG name or
// such a type is enough, and the size limit includes its last byte.
void TestProfile::avatarFileChecks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("mime");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("problem");
    QTest::newRow("jpeg") << u"me.JPG"_s << u"image/jpeg"_s << qint64(1000) << QString();
    // The type is not the usual one for PNG, so the ending of the name decides. The next row is
    // the reverse, with no ending and a usual type.
    QTest::newRow("png by name") << u"me.png"_s << u"image/x-png"_s << qint64(1000) << QString();
    QTest::newRow("png by type") << u"me"_s << u"image/png"_s << qint64(1000) << QString();
    QTest::newRow("not an image") << u"me.png"_s << u"application/pdf"_s << qint64(1000)
                                  << u"Please choose an image file."_s;
    QTest::newRow("gif") << u"me.gif"_s << u"image/gif"_s << qint64(1000)
                         << u"Only JPG and PNG images are supported."_s;
    // 25 * 1024 * 1024 is 26,214,400 bytes, which still passes. The next row has one byte more and
    // is refused.
    QTest::newRow("25 MB exactly") << u"me.jpg"_s << u"image/jpeg"_s << qint64(25 * 1024 * 1024) << QString();
    QTest::newRow("over 25 MB") << u"me.jpg"_s << u"image/jpeg"_s << qint64(25 * 1024 * 1024 + 1)
                                << u"Image must be 25MB or smaller."_s;
}

void TestProfile::avatarFileChecks()
{
    QFETCH(QString, name);
    QFETCH(QString, mime);
    QFETCH(qint64, size);
    QFETCH(QString, problem);
    QCOMPARE(ProfileRules::avatarFileProblem(name, mime, size), problem);
}

// Takes one avatar through loading, choosing, uploading and removing, and checks after the last
// two steps that the view model and the stored user agree.
void TestProfile::avatarUploadUpdatesTheStoredUser()
{
    Rig rig;
    QVERIFY(rig.isReady());
    UserStore users(*rig.persisted);
    // The stored user begins with the old picture, so the later checks can tell a real update from
    // a value that was already there. The username is there to show that the upload changes the
    // avatar and leaves the rest.
    users.setUser(QJsonObject { { u"id"_s, u"user-1"_s }, { u"username"_s, u"dana"_s },
        { u"avatar_url"_s, u"http://old/a.png"_s } });
    rig.identity.setDefault("GET", u"/api/auth/user"_s,
        Answer::ok(QJsonObject { { u"AvatarURL"_s, u"http://old/a.png"_s } }));
    rig.identity.enqueue("POST", u"/api/auth/profile/avatar"_s,
        Answer::ok(QJsonObject { { u"avatar_url"_s, u"http://new/b.jpg"_s } }));
    rig.identity.enqueue("DELETE", u"/api/auth/profile/avatar"_s, Answer::ok());

    ChangeAvatarViewModel vm(*rig.api, users, u"D"_s);
    QCoro::waitFor(vm.load());
    QCOMPARE(vm.currentAvatar(), u"http://old/a.png"_s);
    // Loading the current picture does not count as a choice, so there is nothing to save yet.
    QVERIFY(!vm.canSave());

    // A photo larger than the limits: shrunk before it is kept.
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "PNG");
    vm.choose(ImageFile(png, u"holiday.png"_s, u"image/png"_s));
    QVERIFY2(vm.error().isEmpty(), qPrintable(vm.error()));
    // The picture went in as PNG and is kept as JPEG, so the ending of its name and the type in
    // the preview change with it.
    QCOMPARE(vm.pendingName(), u"holiday.jpg"_s);
    QVERIFY(vm.previewSource().startsWith(u"data:image/jpeg;base64,"_s));

    QCoro::waitFor(vm.saveTask());
    QCOMPARE(vm.success(), u"Avatar updated."_s);
    QCOMPARE(vm.currentAvatar(), u"http://new/b.jpg"_s);
    QCOMPARE(users.avatarUrl(), u"http://new/b.jpg"_s);
    QCOMPARE(users.user()->username, u"dana"_s);
    QVERIFY(!vm.hasPending());
    const auto sent = rig.identity.received("POST", u"/api/auth/profile/avatar"_s);
    QCOMPARE(sent.size(), 1);
    QVERIFY(sent.first().header("content-type").startsWith("multipart/form-data"));
    QVERIFY(sent.first().body.contains("name=\"avatar\"; filename=\"holiday.jpg\""));
    // 409'600 bytes is 400 * 1024, and the extra 1024 leaves room for the multipart headers and
    // boundaries around the picture, as the size measured is that of the whole body.
    QVERIFY(sent.first().body.size() < 409'600 + 1024);

    QCoro::waitFor(vm.removeTask());
    QCOMPARE(vm.success(), u"Avatar removed."_s);
    QVERIFY(vm.currentAvatar().isEmpty());
    QVERIFY(users.avatarUrl().isEmpty());
}

// The name and type are the same acceptable ones for each row, so only the bytes decide. The
// sample picture is encoded here at run time, and the buffer writes straight into the array used
// by the rows.
void TestProfile::avatarRefusesWhatCannotBeRead_data()
{
    QImage small(64, 64, QImage::Format_RGB32);
    small.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    small.save(&buffer, "PNG");

    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("error"); // empty: kept for saving
    QTest::newRow("a small picture is kept as it is") << png << QString();
    QTest::newRow("text with a picture's name")
        << QByteArray("not a picture at all") << u"Could not read that image. Please try another."_s;
    // A PNG opens with an 8-byte signature and a 25-byte header chunk, 33 bytes in all. Cutting at
    // 40 keeps a valid header with the picture's size but loses the pixels, so recognising the
    // format is not enough to accept it.
    QTest::newRow("a picture cut short")
        << png.left(40) << u"Could not read that image. Please try another."_s;
}

void TestProfile::avatarRefusesWhatCannotBeRead()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, error);
    Rig rig;
    QVERIFY(rig.isReady());
    UserStore users(*rig.persisted);
    ChangeAvatarViewModel vm(*rig.api, users, u"D"_s);
    vm.choose(ImageFile(data, u"me.png"_s, u"image/png"_s));
    QCOMPARE(vm.error(), error);
    // A refused picture is not held as pending, and so cannot be saved. A readable one is both
    // pending and ready to save, with no error.
    QCOMPARE(vm.hasPending(), error.isEmpty());
    QCOMPARE(vm.canSave(), error.isEmpty());
}

// Supplies main() with an application object, which the event loop behind QCoro::waitFor and the
// zero timers of answerConfirmations need.
QTEST_MAIN(TestProfile)
#include "tst_profile.moc"
