// SPDX-License-Identifier: GPL-3.0-or-later
#include "identity/SignInPage.h"

#include "Http.h"

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Builds the sign-in and error pages as complete HTML strings with one shared stylesheet inlined.
// The sign-in form carries the authorisation parameters as hidden fields, so the POST to
// /oauth/authorize brings them back together with the e-mail, the password and the CSRF token.
// Request values, messages and titles go through esc() before they are put into the markup.
static QString esc(const QString &s)
{
    return QString::fromUtf8(htmlEscape(s));
}

static const char kStyle[] = R"(body{font-family:system-ui,sans-serif;background:#f4f4f8;margin:0}
main{max-width:360px;margin:10vh auto;background:#fff;padding:32px;border-radius:12px;
box-shadow:0 2px 12px rgba(0,0,0,.08)}h1{font-size:1.4em;margin:0 0 16px}
label{display:block;margin:12px 0 4px;font-size:.9em}input[type=email],input[type=password]{
width:100%;box-sizing:border-box;padding:10px;border:1px solid #ccc;border-radius:6px}
button{margin-top:20px;width:100%;padding:10px;border:0;border-radius:6px;background:#5b3fd1;
color:#fff;font-size:1em}.error{color:#b00020;background:#fdecee;padding:8px;border-radius:6px})";

QString signInPage(const QHash<QString, QString> &params, const QString &email,
    const QString &error, const QString &csrfToken)
{
    QString hidden = u"<input type=\"hidden\" name=\"csrf_token\" value=\"%1\">\n"_s.arg(
        esc(csrfToken));
    // Only the parameters named here survive the form post; one that the flow newly needs must be
    // added. A parameter missing from params is sent as an empty value.
    for (const char *name : { "response_type", "client_id", "redirect_uri", "state", "scope",
             "code_challenge", "code_challenge_method" }) {
        const QString key = QString::fromLatin1(name);
        hidden += u"<input type=\"hidden\" name=\"%1\" value=\"%2\">\n"_s.arg(
            key, esc(params.value(key)));
    }
    const QString errorBlock = error.isEmpty()
        ? QString()
        : u"<p class=\"error\" role=\"alert\">%1</p>"_s.arg(esc(error));
    // One arg() call with all the values fills the markers in a single pass. Chained calls would
    // also replace a "%2" that came in with an earlier value, such as the e-mail. The e-mail is
    // filled in again after a failed attempt, the password is not.
    return uR"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Sign in · Ombrel</title>
<meta name="viewport" content="width=device-width, initial-scale=1"><style>%1</style></head>
<body><main><h1>Sign in to Ombrel</h1>%2
<form method="post" action="/oauth/authorize">
%3<label for="email">E-mail</label>
<input id="email" type="email" name="email" autocomplete="username" required value="%4">
<label for="password">Password</label>
<input id="password" type="password" name="password" autocomplete="current-password" required>
<button type="submit">Sign in</button>
</form></main></body></html>
)"_s.arg(QString::fromLatin1(kStyle), errorBlock, hidden, esc(email));
}

QString errorPage(const QString &title, const QString &detail)
{
    // %1 is used twice, so the title appears both in the browser tab and as the heading.
    return uR"(<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>%1 · Ombrel</title><style>%3</style></head>
<body><main><h1>%1</h1><p class="error">%2</p></main></body></html>
)"_s.arg(esc(title), esc(detail), QString::fromLatin1(kStyle));
}

} // namespace ombrel::devserver
