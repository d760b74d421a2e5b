// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/TrayDBus.h"

#include <QDBusMetaType>
#include <QGuiApplication>
#include <QIcon>
#include <QImage>
#include <QtEndian>

using namespace Qt::Literals::StringLiterals;

// Answers a desktop tray host's questions about one icon and its menu over the session bus. The
// stream operators fix how each structure is laid out on the wire, and registerTypes() has to make
// them known to Qt D-Bus before either object is used there. The item object hands out ready pixel
// data, such as pixmaps() makes from an icon, and turns the host's click calls into one callback
// with the kind of click. The menu object answers from an entry list set at construction and
// passes on the id of a clicked entry.
QDBusArgument &operator<<(QDBusArgument &arg, const TrayPixmap &p)
{
    arg.beginStructure();
    arg << p.width << p.height << p.bytes;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, TrayPixmap &p)
{
    arg.beginStructure();
    arg >> p.width >> p.height >> p.bytes;
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const TrayToolTip &t)
{
    arg.beginStructure();
    arg << t.iconName << t.pixmaps << t.title << t.text;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, TrayToolTip &t)
{
    arg.beginStructure();
    arg >> t.iconName >> t.pixmaps >> t.title >> t.text;
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const TrayMenuLayout &l)
{
    arg.beginStructure();
    arg << l.id << l.properties;
    // The entries below are variants, each holding a layout.
    arg.beginArray(QMetaType::fromType<QDBusVariant>());
    // Each child goes into its variant as a TrayMenuLayout, so Qt D-Bus comes back to this
    // operator for it; that works only after registerTypes() has run.
    for (const TrayMenuLayout &child : l.children)
        arg << QDBusVariant(QVariant::fromValue(child));
    arg.endArray();
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, TrayMenuLayout &l)
{
    arg.beginStructure();
    arg >> l.id >> l.properties;
    // The target may have been filled before; without this the entries read now would be added to
    // the old ones.
    l.children.clear();
    arg.beginArray();
    while (!arg.atEnd()) {
        QDBusVariant v;
        arg >> v;
        TrayMenuLayout child;
        const QVariant inner = v.variant();
        // A layout that came over the bus is still unread: the variant holds a QDBusArgument, and
        // reading it recurses into this operator. A variant filled within the process holds the
        // layout itself.
        if (inner.canConvert<QDBusArgument>())
            inner.value<QDBusArgument>() >> child;
        else
            child = inner.value<TrayMenuLayout>();
        l.children.append(child);
    }
    arg.endArray();
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const TrayMenuProperties &p)
{
    arg.beginStructure();
    arg << p.id << p.properties;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, TrayMenuProperties &p)
{
    arg.beginStructure();
    arg >> p.id >> p.properties;
    arg.endStructure();
    return arg;
}

QDBusArgument &operator<<(QDBusArgument &arg, const TrayMenuEvent &e)
{
    arg.beginStructure();
    arg << e.id << e.eventId << e.data << e.timestamp;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, TrayMenuEvent &e)
{
    arg.beginStructure();
    arg >> e.id >> e.eventId >> e.data >> e.timestamp;
    arg.endStructure();
    return arg;
}

void TrayDBus::registerTypes()
{
    // Qt D-Bus finds a slot's types by the names moc wrote down: the aliases
    // too.
    qRegisterMetaType<TrayPixmaps>("TrayPixmaps");
    qRegisterMetaType<TrayMenuPropertiesList>("TrayMenuPropertiesList");
    qRegisterMetaType<TrayMenuEventList>("TrayMenuEventList");
    qDBusRegisterMetaType<TrayPixmap>();
    qDBusRegisterMetaType<TrayPixmaps>();
    qDBusRegisterMetaType<TrayToolTip>();
    qDBusRegisterMetaType<TrayMenuLayout>();
    qDBusRegisterMetaType<TrayMenuProperties>();
    qDBusRegisterMetaType<TrayMenuPropertiesList>();
    qDBusRegisterMetaType<TrayMenuEvent>();
    qDBusRegisterMetaType<TrayMenuEventList>();
}

TrayPixmaps TrayDBus::pixmaps(const QIcon &icon)
{
    // A panel draws its icons at 16 to 64 px (a host scales the nearest
    // size): larger ones would only sit in memory and travel over the bus.
    constexpr int Largest = 64;
    QList<QSize> sizes;
    for (const QSize &size : icon.availableSizes())
        if (size.width() <= Largest && size.height() <= Largest) sizes.append(size);
    // Also reached when every listed size is too large: an icon with only 128 and 256 px gets
    // these five, scaled down by QIcon.
    if (sizes.isEmpty())
        sizes = { { 16, 16 }, { 22, 22 }, { 32, 32 }, { 48, 48 }, { Largest, Largest } };
    TrayPixmaps out;
    for (const QSize &size : std::as_const(sizes)) {
        // The pixmap can differ in size from what was asked for, so everything after this goes by
        // the image's own width and height. ARGB32 makes each pixel one 32-bit number, as the loop
        // below expects.
        const QImage image = icon.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32);
        if (image.isNull()) continue;
        TrayPixmap p { image.width(), image.height(), {} };
        // Four bytes a pixel with no padding between rows: 22 x 22 px take 1936 bytes.
        p.bytes.resize(qsizetype(image.width()) * image.height() * 4);
        auto *to = reinterpret_cast<quint32 *>(p.bytes.data());
        for (int y = 0; y < image.height(); ++y) {
            const auto *line = reinterpret_cast<const quint32 *>(image.constScanLine(y));
            // The pixel 0x80FF0000 becomes the bytes 80 FF 00 00, alpha first, whatever the byte
            // order of the machine.
            for (int x = 0; x < image.width(); ++x)
                *to++ = qToBigEndian(line[x]);
        }
        out.append(p);
    }
    return out;
}

TrayItemObject::TrayItemObject(const QString &id, const QString &title, const TrayPixmaps &icon,
    const QString &menuPath, std::function<void(Click)> clicked, QObject *parent)
    : QObject(parent)
    , m_id(id)
    , m_title(title)
    , m_icon(icon)
    , m_menuPath(menuPath)
    , m_clicked(std::move(clicked))
{ }

void TrayItemObject::Activate(int, int)
{
    m_clicked(Click::Primary);
}
void TrayItemObject::SecondaryActivate(int, int)
{
    m_clicked(Click::Secondary);
}
void TrayItemObject::ContextMenu(int, int)
{
    m_clicked(Click::Context);
}
void TrayItemObject::Scroll(int, const QString &) { }

// Ids should be unique and not 0, which stands for the root: properties() takes the last entry of
// a duplicate id, and handle() ignores clicks on 0.
TrayMenuObject::TrayMenuObject(
    QList<Entry> entries, std::function<void(int)> clicked, QObject *parent)
    : QObject(parent)
    , m_entries(std::move(entries))
    , m_clicked(std::move(clicked))
{ }

QString TrayMenuObject::textDirection() const
{
    return QGuiApplication::layoutDirection() == Qt::RightToLeft ? u"rtl"_s : u"ltr"_s;
}

bool TrayMenuObject::known(int id) const
{
    if (id == 0) return true;
    return std::any_of(
        m_entries.cbegin(), m_entries.cend(), [id](const Entry &e) { return e.id == id; });
}

// Builds the full set first and then narrows it to the names given; an empty list asks for all.
// Names the entry does not have are left out, and an unknown id gives an empty map.
QVariantMap TrayMenuObject::properties(int id, const QStringList &names) const
{
    QVariantMap all;
    if (id == 0) {
        all.insert(u"children-display"_s, u"submenu"_s);
    } else {
        for (const Entry &e : m_entries) {
            if (e.id != id) continue;
            // An underscore marks the access key: a literal one is doubled.
            all.insert(u"label"_s, QString(e.text).replace(u'_', u"__"_s));
            all.insert(u"enabled"_s, true);
            all.insert(u"visible"_s, true);
        }
    }
    if (names.isEmpty()) return all;
    QVariantMap some;
    for (const QString &name : names)
        if (all.contains(name)) some.insert(name, all.value(name));
    return some;
}

uint TrayMenuObject::GetLayout(
    int parentId, int recursionDepth, const QStringList &propertyNames, TrayMenuLayout &layout)
{
    if (!known(parentId)) {
        // An error reply needs the message of a running bus call; a direct C++ caller just gets 0.
        if (calledFromDBus())
            sendErrorReply(QDBusError::InvalidArgs, u"no menu entry %1"_s.arg(parentId));
        return 0;
    }
    layout = { parentId, properties(parentId, propertyNames), {} };
    // The menu is one level deep, so depths of 1 and -1 give the same list, and 0 gives the root
    // alone. An entry other than the root has no children at any depth.
    if (parentId == 0 && recursionDepth != 0)
        for (const Entry &e : m_entries)
            layout.children.append({ e.id, properties(e.id, propertyNames), {} });
    return 1; // the layout never changes: one revision
}

TrayMenuPropertiesList TrayMenuObject::GetGroupProperties(
    const QList<int> &ids, const QStringList &propertyNames)
{
    QList<int> wanted = ids;
    // No ids means the root and every entry; ids that are unknown are passed over below without an
    // error.
    if (wanted.isEmpty()) {
        wanted.append(0);
        for (const Entry &e : m_entries)
            wanted.append(e.id);
    }
    TrayMenuPropertiesList out;
    for (int id : std::as_const(wanted))
        if (known(id)) out.append({ id, properties(id, propertyNames) });
    return out;
}

QDBusVariant TrayMenuObject::GetProperty(int id, const QString &name)
{
    const QVariantMap props = properties(id, { name });
    if (!known(id) || !props.contains(name)) {
        if (calledFromDBus())
            sendErrorReply(
                QDBusError::InvalidArgs, u"no property %1 on entry %2"_s.arg(name).arg(id));
        return QDBusVariant(QVariant(0));
    }
    return QDBusVariant(props.value(name));
}

// Only a click on an entry has an effect: the root, unknown ids and events such as "hovered" end
// here.
void TrayMenuObject::handle(int id, const QString &eventId)
{
    if (id != 0 && known(id) && eventId == u"clicked"_s) m_clicked(id);
}

void TrayMenuObject::Event(int id, const QString &eventId, const QDBusVariant &, uint)
{
    handle(id, eventId);
}

// With entries 1 and 2, clicks on 1 and 9 run the callback for 1 and return [9]. Id 0 is not
// reported as an error, though handle() ignores it.
QList<int> TrayMenuObject::EventGroup(const TrayMenuEventList &events)
{
    QList<int> errors;
    for (const TrayMenuEvent &e : events) {
        if (!known(e.id))
            errors.append(e.id);
        else
            handle(e.id, e.eventId);
    }
    return errors;
}

// False tells the host that the layout it has is still good, since the entries never change.
bool TrayMenuObject::AboutToShow(int)
{
    return false;
}

QList<int> TrayMenuObject::AboutToShowGroup(const QList<int> &ids, QList<int> &idErrors)
{
    idErrors.clear();
    for (int id : ids)
        if (!known(id)) idErrors.append(id);
    return {};
}
