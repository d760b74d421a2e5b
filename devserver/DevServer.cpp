// SPDX-License-Identifier: GPL-3.0-or-later
#include "DevServer.h"

#include "Auth.h"
#include "Crypto.h"
#include "Database.h"
#include "Envelope.h"
#include "RequestGuard.h"
#include "dev/FaultSwitches.h"
#include "identity/AccountRoutes.h"
#include "identity/IdentityRoutes.h"
#include "identity/LoginThrottle.h"
#include "org/CustomerSimulator.h"
#include "org/Events.h"
#include "org/OrgRoutes.h"
#include "org/SlaMonitor.h"
#include "org/Sockets.h"
#include "seed/DemoSeed.h"
#include "storage/Storage.h"
#include "tiles/MapTiles.h"
#include "updates/UpdateFeed.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace ombrel::devserver {

// Builds and runs the whole server. start() prepares the data folder, listens, loads two secrets,
// opens the database, creates the services, seeds the data and then registers the routes.
// checkHead() judges a request by its head and body size, while dispatch() asks m_faults for a
// decision and otherwise lets handle() run the route and turn exceptions into JSON failures. The
// parts share m_services, whose pointers refer to objects owned by this class and stay null until
// start() fills them in.
DevServer::DevServer(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{ }

// Defined here because the header only forward-declares the classes held by unique_ptr, and
// deleting them needs their full types. Members go in reverse order of declaration, so m_http is
// destroyed before the services its callbacks use, and m_db after them.
DevServer::~DevServer() = default;

// A folder needs the execute bit to be entered; the files below do without it.
constexpr QFile::Permissions kOwnerOnlyFolder
    = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
constexpr QFile::Permissions kOwnerOnlyFile = QFile::ReadOwner | QFile::WriteOwner;

/// A 32-byte secret kept in DIR/secrets/<name>, created on first use, readable by the owner only.
static QByteArray loadOrCreateSecret(const QString &dir, const QString &name, QString *error)
{
    QDir().mkpath(dir);
    // Set on every call, so a folder that already existed with wider permissions is narrowed too.
    QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile file(dir + u'/' + name);
    if (file.exists()) {
        if (!file.open(QIODevice::ReadOnly)) {
            *error = u"cannot read "_s + file.fileName();
            return {};
        }
        // Trimming lets a file that ends in a newline still decode. Text that does not decode, or
        // gives fewer than 32 bytes, is an error and the file is left as it is; a longer key is
        // accepted.
        const auto key = crypto::fromBase64Url(file.readAll().trimmed());
        if (!key || key->size() < 32) {
            *error = file.fileName() + u" is not a valid key"_s;
            return {};
        }
        return *key;
    }
    const QByteArray key = crypto::randomBytes(32);
    // NewOnly makes the open fail if the file has appeared since the check above, so an existing
    // key is not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        *error = u"cannot create "_s + file.fileName();
        return {};
    }
    // Narrowed before the write, so the key is not in the file while others might still read it.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    file.write(crypto::base64Url(key).toLatin1());
    return key;
}

// The order of the steps matters, as later ones use what earlier ones set. On failure, objects
// already created stay in their members until the server is destroyed.
bool DevServer::start(QString *error)
{
    if (!crypto::init()) {
        *error = u"libsodium failed to initialise"_s;
        return false;
    }
    // Made absolute once, so that all paths derived from it stay the same if the working directory
    // changes.
    const QString dataDir
        = QDir(m_options.dataDir.isEmpty() ? u"ombrel-devserver-data"_s : m_options.dataDir)
              .absolutePath();
    if (!QDir().mkpath(dataDir)) {
        *error = u"cannot create data directory "_s + dataDir;
        return false;
    }
    // Password hashes, e-mail addresses, tickets and uploads: for the owner's eyes only, also
    // in a data folder that an older version left open.
    if (!QFile::setPermissions(dataDir, kOwnerOnlyFolder)) {
        *error = u"cannot restrict the data directory "_s + dataDir + u" to its owner"_s;
        return false;
    }

    m_http = std::make_unique<HttpServer>(
        [this](Request &r, HttpServer::Reply reply) { dispatch(r, std::move(reply)); });
    auto *tcp = new GuardedTcpServer(
        [this](Request &head, qint64 bodyBytes) { return checkHead(head, bodyBytes); },
        m_http.get());
    const QHostAddress address = m_options.host == u"localhost"_s
        ? QHostAddress(QHostAddress::LocalHost)
        : QHostAddress(m_options.host);
    if (!tcp->listen(address, m_options.port)) {
        *error = u"cannot listen on %1:%2: %3"_s.arg(m_options.host)
                     .arg(m_options.port)
                     .arg(tcp->errorString());
        return false;
    }
    m_http->bind(tcp);
    // Read back from the socket because port 0 lets the system choose one. listenUrl() needs the
    // real number, and the public URL built from it goes to Auth and Storage, which is why
    // listening comes before them.
    m_port = tcp->serverPort();

    m_services.options = m_options;
    m_services.publicUrl = m_options.publicUrl.isEmpty() ? listenUrl() : m_options.publicUrl;

    const QByteArray jwtKey = loadOrCreateSecret(dataDir + u"/secrets"_s, u"jwt.key"_s, error);
    // An empty key is the failure signal of loadOrCreateSecret(), which has already set *error.
    if (jwtKey.isEmpty()) return false;
    const QByteArray storageKey
        = loadOrCreateSecret(dataDir + u"/secrets"_s, u"storage.key"_s, error);
    if (storageKey.isEmpty()) return false;

    m_db = std::make_unique<Database>();
    if (!m_db->open(dataDir + u"/devserver.sqlite"_s, error)) return false;
    // SQLite in WAL mode keeps recent writes in the -wal file and its index in -shm. Either may be
    // absent, hence the existence check.
    for (const QString &suffix : { u""_s, u"-wal"_s, u"-shm"_s }) {
        const QString file = dataDir + u"/devserver.sqlite"_s + suffix;
        if (QFile::exists(file)) QFile::setPermissions(file, kOwnerOnlyFile);
    }
    m_auth = std::make_unique<Auth>(*m_db, jwtKey, m_options.accessTtl, m_services.publicUrl);
    m_storage
        = std::make_unique<Storage>(dataDir + u"/storage"_s, storageKey, m_services.publicUrl);
    m_throttle = std::make_unique<LoginThrottle>(m_options.loginDelayMs);
    // These pointers do not own anything. They are set before Sockets is built, and each later
    // service is added before the next one is constructed, so moving a line can hand a constructor
    // a null pointer.
    m_services.db = m_db.get();
    m_services.auth = m_auth.get();
    m_services.throttle = m_throttle.get();
    m_services.csrfKey = crypto::randomBytes(32);
    m_services.storage = m_storage.get();
    m_sockets = std::make_unique<Sockets>(m_services);
    m_services.sockets = m_sockets.get();
    m_events = std::make_unique<Events>(m_services);
    m_services.events = m_events.get();
    m_sla = std::make_unique<SlaMonitor>(m_services);
    m_services.sla = m_sla.get();
    m_faults = std::make_unique<FaultSwitches>(m_services);
    m_updates = std::make_unique<UpdateFeed>(m_services);
    if (!m_updates->prepare(dataDir + u"/secrets"_s, error)) return false;
    m_simulator = std::make_unique<CustomerSimulator>(m_services);

    try {
        seed::ensureReferenceData(*m_db);
        // The && order counts: seedDemo() runs only for the "demo" seed, and tickets are topped up
        // only when it returns true.
        if (m_options.seed == u"demo"_s && seed::seedDemo(m_services)
            && m_options.demoTickets > 0) {
            const QString acme = m_db->scalar(
                u"SELECT id FROM organizations WHERE nick_name = 'acme'"_s).toString();
            // Topped up to the count asked for: the demo's own tickets count too.
            const int existing = m_db->scalar(
                u"SELECT COUNT(*) FROM tickets WHERE org_id = ?"_s, { acme }).toInt();
            // With 500 asked for and 40 present, 460 are added; with 600 present, none are.
            if (m_options.demoTickets > existing)
                seed::addBulkTickets(m_services, acme, m_options.demoTickets - existing);
        }
    } catch (const DatabaseError &e) {
        *error = u"seeding failed: "_s + QString::fromUtf8(e.what());
        return false;
    }

    // Must follow the creation of m_faults, m_updates and m_simulator, which register routes of
    // their own.
    registerRoutes();
    connect(m_http.get(), &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Drains the whole queue, so several waiting connections are taken on one signal.
        // release() gives up the unique_ptr's ownership, so nothing here deletes the socket
        // afterwards.
        while (m_http->hasPendingWebSocketConnections())
            m_sockets->accept(m_http->nextPendingWebSocketConnection().release());
    });
    // The option is in seconds and start() gets it times 1000, so 30 becomes 30000; the simulator
    // below takes its option unconverted.
    m_sla->start(m_options.slaScanSeconds * 1000);
    m_simulator->start(m_options.simulateCustomersSeconds);
    return true;
}

// Joins the host as configured with the port actually bound, so the port reads 0 until start() has
// listened.
QString DevServer::listenUrl() const
{
    return u"http://%1:%2"_s.arg(m_options.host).arg(m_port);
}

void DevServer::registerRoutes()
{
    registerIdentityRoutes(m_router, m_services);
    registerAccountRoutes(m_router, m_services);
    registerOrgRoutes(m_router, m_services);
    registerStorageRoutes(m_router, m_services);
    m_faults->registerRoutes(m_router);
    m_updates->registerRoutes(m_router);
    m_simulator->registerRoutes(m_router);
    m_tiles = std::make_unique<MapTiles>();
    m_tiles->registerRoutes(m_router);
}

// An ApiError's own message goes to the client. Other exceptions are logged to stderr and answered
// with a fixed text, so SQL or internal details do not leave the server. DatabaseError derives
// from std::exception and must be caught before it.
Response DevServer::handle(Request &request)
{
    try {
        Handler handler = m_router.match(request);
        return handler(request);
    } catch (const ApiError &e) {
        return failure(e);
    } catch (const DatabaseError &e) {
        std::fprintf(stderr, "ombrel-devserver: database error on %s %s: %s\n",
            request.method.constData(), qPrintable(request.path), e.what());
        return failure(500, u"Internal server error"_s);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrel-devserver: error on %s %s: %s\n", request.method.constData(),
            qPrintable(request.path), e.what());
        return failure(500, u"Internal server error"_s);
    }
}

// Returns an answer to refuse the request, or nullopt to let it go on. A body of exactly maxBytes
// passes and one byte more gives 413. Bodies up to kCheckFirstBytes skip the early check.
std::optional<Response> DevServer::checkHead(Request &head, qint64 bodyBytes) const
{
    const BodyRule rule = m_router.bodyRule(head);
    if (bodyBytes > rule.maxBytes)
        return failure(413, u"The request body is larger than %1 bytes"_s.arg(rule.maxBytes));
    if (bodyBytes <= BodyRule::kCheckFirstBytes || !rule.checkFirst) return std::nullopt;
    try {
        // The check refuses by throwing; its normal return means the request may continue.
        rule.checkFirst(head);
    } catch (const ApiError &e) {
        return failure(e);
    } catch (const std::exception &e) {
        std::fprintf(stderr, "ombrel-devserver: error checking %s %s: %s\n",
            head.method.constData(), qPrintable(head.path), e.what());
        return failure(500, u"Internal server error"_s);
    }
    return std::nullopt;
}

void DevServer::dispatch(Request &request, HttpServer::Reply reply)
{
    const FaultSwitches::Decision decision = m_faults->decide(request);
    // A forced status replaces the handler call, so an injected failure has none of the route's
    // side effects.
    Response response = decision.forcedStatus
        ? failure(*decision.forcedStatus, u"Injected failure"_s)
        : handle(request);
    // Set after the handler, so it replaces a Cache-Control value the route chose.
    response.setHeader("Cache-Control", "no-store");
    if (decision.delayMs > 0) {
        // The handler has already run; only its answer waits. The response is captured by value
        // and the request not at all, because the request ends with the caller. With this as
        // context, the timer does not fire once the server is destroyed.
        QTimer::singleShot(
            decision.delayMs, this, [reply = std::move(reply), response] { reply(response); });
        return;
    }
    reply(response);
}

} // namespace ombrel::devserver
