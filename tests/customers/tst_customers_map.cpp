// SPDX-License-Identifier: GPL-3.0-or-later
// The map picker's own map view: Web-Mercator arithmetic, tile addresses,
// tiles fetched from a tile server (grey where one fails), and the pointer:
// a click that is not a drag picks, a drag pans, the wheel zooms about the
// pointer.
#include "customers/map/MapProjection.h"
#include "customers/map/MapTileSource.h"
#include "customers/map/MapView.h"
#include "support/Accessibility.h"
#include "support/FakeService.h"

#include <QBuffer>
#include <QImage>
#include <QLibraryInfo>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <memory>

// Only pickerDialog loads QML and needs these static plugins; the other tests create MapView
// straight from C++.
Q_IMPORT_QML_PLUGIN(Ombrel_CustomersPlugin)
Q_IMPORT_QML_PLUGIN(Ombrel_UiPlugin)

using namespace Qt::Literals::StringLiterals;
using namespace MapProjection;

namespace {
// A tile of one colour, so any pixel sampled inside it gives the same answer. The format is named
// because a buffer has no file name to derive it from.
QByteArray png(const QColor &colour)
{
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}
// A 400 x 300 view in \a window at the picker's start, shown; null when the window did not show.
MapView *showPickerStart(QQuickWindow &window)
{
    window.resize(400, 300);
    // The view gets the window's content item as its parent, so callers keep the window alive and
    // do not delete the view.
    auto *view = new MapView(window.contentItem());
    view->setSize({ 400, 300 });
    view->setZoom(5);
    // The same centre and zoom are written out again in clickPicksDragPans to work out the
    // expected positions, so change them together.
    view->setCenter(20.5937, 78.9629);
    window.show();
    return QTest::qWaitForWindowExposed(&window) ? view : nullptr;
}
} // namespace

// The arithmetic comes first, as data tables without a window. The later tests each build their
// own window and view, so a pan or zoom in one does not reach another.
class TestCustomerMap : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void worldPixelOfCoordinate_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QPointF>("pixel");
        // The world is 256 px wide at zoom 0 and doubles with each step, and its origin is the top
        // left. At zoom 3 it is 2048 px, which puts the centre at 1024.
        QTest::newRow("centre of the world") << 0.0 << 0.0 << 0 << QPointF(128, 128);
        QTest::newRow("centre, zoom 3") << 0.0 << 0.0 << 3 << QPointF(1024, 1024);
        QTest::newRow("top edge") << kMaxLatitude << 0.0 << 1 << QPointF(256, 0);
        QTest::newRow("north pole clamps to the top") << 90.0 << -180.0 << 2 << QPointF(0, 0);
        QTest::newRow("south pole clamps to the bottom") << -90.0 << 0.0 << 2 << QPointF(512, 1024);
        QTest::newRow("antimeridian east is the left edge") << 0.0 << 180.0 << 1 << QPointF(0, 256);
        // 190 degrees east is 170 west, 10 degrees in from the left edge: 256 * 10 / 360, about
        // 7.11 px.
        QTest::newRow("past the antimeridian wraps") << 0.0 << 190.0 << 0 << QPointF(256.0 * 10 / 360, 128);
        QTest::newRow("a quarter west") << 0.0 << -90.0 << 0 << QPointF(64, 128);
        // The world is 256 * 2^19 px wide here, so its middle is 256 * 2^18, or 67108864. An int
        // just holds that, and the points are doubles.
        QTest::newRow("deepest zoom") << 0.0 << 0.0 << 19 << QPointF(256.0 * (1 << 18), 256.0 * (1 << 18));
    }
    void worldPixelOfCoordinate()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, zoom);
        QFETCH(QPointF, pixel);
        const QPointF at = worldPixel(latitude, longitude, zoom);
        // An absolute tolerance, because several rows expect 0, where a relative comparison would
        // reject the smallest rounding error.
        QVERIFY2(std::abs(at.x() - pixel.x()) < 1e-6 && std::abs(at.y() - pixel.y()) < 1e-6,
            qPrintable(u"(%1, %2)"_s.arg(at.x(), 0, 'f', 6).arg(at.y(), 0, 'f', 6)));
    }

    void coordinateOfWorldPixel_data()
    {
        QTest::addColumn<QPointF>("pixel");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<QString>("latitude");
        QTest::addColumn<QString>("longitude");
        QTest::newRow("centre") << QPointF(128, 128) << 0 << u"0.000000"_s << u"0.000000"_s;
        QTest::newRow("left edge is the antimeridian") << QPointF(0, 128) << 0 << u"0.000000"_s << u"-180.000000"_s;
        QTest::newRow("right edge wraps to the left") << QPointF(256, 128) << 0 << u"0.000000"_s << u"-180.000000"_s;
        // x wraps and y clamps. Here -64 becomes 192, and 192 / 256 * 360 - 180 gives 90 degrees
        // east.
        QTest::newRow("west of the world wraps east") << QPointF(-64, 128) << 0 << u"0.000000"_s << u"90.000000"_s;
        QTest::newRow("a world further east wraps") << QPointF(256 + 64, 128) << 0 << u"0.000000"_s << u"-90.000000"_s;
        QTest::newRow("above the top clamps") << QPointF(128, -50) << 0 << u"85.051129"_s << u"0.000000"_s;
        QTest::newRow("below the bottom clamps") << QPointF(256, 900) << 1 << u"-85.051129"_s << u"0.000000"_s;
        // The world is 512 px wide at zoom 1, so y = 128 is half way from the equator to the top
        // edge. The latitude is 66.5 and not 42.5, since Mercator stretches towards the poles.
        QTest::newRow("half way up, zoom 1") << QPointF(384, 128) << 1 << u"66.513260"_s << u"90.000000"_s;
    }
    void coordinateOfWorldPixel()
    {
        QFETCH(QPointF, pixel);
        QFETCH(int, zoom);
        QFETCH(QString, latitude);
        QFETCH(QString, longitude);
        const Coordinate c = coordinateAt(pixel, zoom);
        // Compared as six-decimal text, which absorbs rounding noise in the last digits of the
        // doubles.
        QCOMPARE(coordinateText(c.latitude), latitude);
        QCOMPARE(coordinateText(c.longitude), longitude);
    }

    void roundTrip_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<int>("zoom");
        QTest::newRow("the picker's start") << 20.5937 << 78.9629 << 5;
        QTest::newRow("south-west") << -33.8688 << -70.6693 << 12;
        // About 373 px from the left edge of a world 134217728 px wide, so a slip in the wrapping
        // would throw it to the other side.
        QTest::newRow("near the antimeridian") << 64.8378 << -179.999 << 19;
    }
    void roundTrip()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(int, zoom);
        const Coordinate c = coordinateAt(worldPixel(latitude, longitude, zoom), zoom);
        QCOMPARE(coordinateText(c.latitude), coordinateText(latitude));
        QCOMPARE(coordinateText(c.longitude), coordinateText(longitude));
    }

    void sixDecimalText_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("six decimals") << 78.9629 << u"78.962900"_s;
        QTest::newRow("rounded") << 12.34567891 << u"12.345679"_s;
        QTest::newRow("negative") << -0.1234564 << u"-0.123456"_s;
        // This rounds to zero, and the minus sign must go with it, or the same place could read as
        // "-0.000000".
        QTest::newRow("no negative zero") << -0.0000001 << u"0.000000"_s;
        QTest::newRow("whole") << 180.0 << u"180.000000"_s;
    }
    void sixDecimalText()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(coordinateText(value), text);
    }

    void tileAddress_data()
    {
        QTest::addColumn<QString>("urlTemplate");
        QTest::addColumn<int>("zoom");
        QTest::addColumn<qint64>("x");
        QTest::addColumn<qint64>("y");
        QTest::addColumn<QString>("url");
        // An address that cannot be made is expected as an empty URL, whose text equals the null
        // QString in those rows.
        const QString osm = u"https://tile.openstreetmap.org/{z}/{x}/{y}.png"_s;
        QTest::newRow("filled in") << osm << 5 << qint64(22) << qint64(14)
                                   << u"https://tile.openstreetmap.org/5/22/14.png"_s;
        // Zoom 2 has four columns, 0 to 3. Column -1 wraps to 3, and in the next row 9 wraps to 1.
        QTest::newRow("x west of the world wraps") << osm << 2 << qint64(-1) << qint64(0)
                                                   << u"https://tile.openstreetmap.org/2/3/0.png"_s;
        QTest::newRow("x east of the world wraps") << osm << 2 << qint64(9) << qint64(3)
                                                   << u"https://tile.openstreetmap.org/2/1/3.png"_s;
        // Rows do not wrap, as there is no map beyond the poles. At zoom 2 both -1 and 4 fall
        // outside 0 to 3.
        QTest::newRow("y above the world") << osm << 2 << qint64(0) << qint64(-1) << QString();
        QTest::newRow("y below the world") << osm << 2 << qint64(0) << qint64(4) << QString();
        QTest::newRow("zoom past 19") << osm << 20 << qint64(0) << qint64(0) << QString();
        // The placeholders may stand in any order, the port is kept, and {s} is filled with "a".
        QTest::newRow("sub-domain and order") << u"http://{s}.tiles.test:8080/x{x}/y{y}/z{z}"_s << 1
                                              << qint64(1) << qint64(0) << u"http://a.tiles.test:8080/x1/y0/z1"_s;
        QTest::newRow("not a web address") << u"file:///tmp/{z}/{x}/{y}.png"_s << 0 << qint64(0)
                                           << qint64(0) << QString();
        QTest::newRow("no host") << u"https:///{z}/{x}/{y}.png"_s << 0 << qint64(0) << qint64(0)
                                 << QString();
    }
    void tileAddress()
    {
        QFETCH(QString, urlTemplate);
        QFETCH(int, zoom);
        QFETCH(qint64, x);
        QFETCH(qint64, y);
        QFETCH(QString, url);
        QCOMPARE(tileUrl(urlTemplate, zoom, x, y).toString(), url);
    }

    // Tiles come from the server once, and a failed one is drawn grey.
    void tilesDrawnAndFailedGrey()
    {
        FakeService tiles;
        QVERIFY(tiles.start());
        const QByteArray red = png(Qt::red);
        // Zoom 1 is two tiles by two, which fill the 512 px window exactly. Two are good, and the
        // other two fail in different ways: 0/1 arrives with status 200 but does not decode, and
        // 1/1 has no answer queued and gets the 404.
        tiles.enqueue("GET", u"/t/1/0/0.png"_s, { 200, red, { { "Content-Type", "image/png" } } });
        tiles.enqueue("GET", u"/t/1/1/0.png"_s, { 200, red, { { "Content-Type", "image/png" } } });
        tiles.enqueue("GET", u"/t/1/0/1.png"_s, { 200, "not a picture", { { "Content-Type", "image/png" } } });
        tiles.setFallback(FakeService::Answer::empty(404));
        QNetworkAccessManager network;
        MapTileSource source(network, tiles.baseUrl() + u"/t/{z}/{x}/{y}.png"_s, u"OmbrelDesk/test"_s,
            u"\u00a9 OpenStreetMap contributors"_s);

        // Declared after the source, so the window and its view are destroyed first and the view's
        // pointer to the source stays valid until then.
        QQuickWindow window;
        window.resize(512, 512);
        auto *view = new MapView(window.contentItem());
        view->setSize({ 512, 512 });
        view->setZoom(1);
        view->setCenter(0, 0);
        view->setTiles(&source);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // One request for each tile in view.
        QTRY_COMPARE(tiles.received().size(), 4);

        MapTileSource::State state {};
        QTRY_VERIFY(source.lookup(1, 0, 0, &state) && source.lookup(1, 1, 0));
        source.lookup(1, 0, 1, &state);
        // The comma expression repeats the lookup on every retry, so state is fresh each time; the
        // lookup's own result is dropped. Testing state alone would spin on an old value.
        QTRY_VERIFY((source.lookup(1, 0, 1, &state), state == MapTileSource::State::Failed));
        QTRY_VERIFY((source.lookup(1, 1, 1, &state), state == MapTileSource::State::Failed));

        const QImage shot = window.grabWindow();
        // One sample in each quarter of the window, well away from the tile borders at 256.
        QCOMPARE(shot.pixelColor(100, 100), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(400, 100), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(100, 400), QColor(0xc4, 0xc4, 0xc4));
        QCOMPARE(shot.pixelColor(400, 400), QColor(0xc4, 0xc4, 0xc4));

        // Panning back and forth asks for nothing again: cached or failed.
        view->panBy(10, 0);
        view->panBy(-10, 0);
        // A wrong request would arrive a little later, so it gets time to show up before the
        // count.
        QTest::qWait(50);
        QCOMPARE(tiles.received().size(), 4);
        // A map opened afresh tries the failed ones again.
        source.retryFailed();
        // retryFailed only clears the way; it is the pan that makes the view ask again. Only the
        // two failed tiles are fetched, so 4 becomes 6. The column that a pan uncovers wraps to
        // one already known.
        view->panBy(1, 0);
        QTRY_COMPARE(tiles.received().size(), 6);
    }

    void clickPicksDragPans()
    {
        QQuickWindow window;
        MapView *view = showPickerStart(window);
        QVERIFY(view);
        QSignalSpy picked(view, &MapView::picked);

        // A click 40 px right and 30 px below the centre.
        const QPointF world = worldPixel(20.5937, 78.9629, 5) + QPointF(40, 30);
        // Worked out with the projection functions alone, so the view's own mapping is checked
        // against them.
        const Coordinate expected = coordinateAt(world, 5);
        // The view is 400 x 300 with its centre at (200, 150), so this point is 40 right and 30
        // down.
        QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(240, 180));
        QCOMPARE(picked.size(), 1);
        // The signal carries the coordinates as six-decimal text, not as numbers.
        QCOMPARE(picked.at(0).at(0).toString(), MapProjection::coordinateText(expected.latitude));
        QCOMPARE(picked.at(0).at(1).toString(), MapProjection::coordinateText(expected.longitude));
        QVERIFY(view->hasMarker());
        QCOMPARE(view->markerLatitude(), expected.latitude);

        // A drag moves the map under the pointer and picks nothing.
        const double lonBefore = view->centerLongitude();
        QTest::mousePress(&window, Qt::LeftButton, {}, QPoint(200, 150));
        // Twenty moves of 5 px, as a hand would make them, 100 px in all. One long jump would not
        // show whether small steps add up.
        for (int x = 195; x >= 100; x -= 5)
            QTest::mouseMove(&window, QPoint(x, 150));
        QTest::mouseRelease(&window, Qt::LeftButton, {}, QPoint(100, 150));
        // Still the one pick from the click: the release that ends a drag must not count as a
        // second.
        QCOMPARE(picked.size(), 1);
        QVERIFY(view->centerLongitude() > lonBefore);
        // The centre moves by the full 100 px, so the distance covered before the press is
        // recognised as a drag must not be lost.
        QCOMPARE(coordinateText(view->centerLongitude()),
            coordinateText(coordinateAt(worldPixel(20.5937, 78.9629, 5) + QPointF(100, 0), 5).longitude));
        // The marker stays where it was set.
        QCOMPARE(view->markerLatitude(), expected.latitude);
    }

    void wheelZoomsAboutThePointer()
    {
        QQuickWindow window;
        MapView *view = showPickerStart(window);
        QVERIFY(view);

        // Off the centre on purpose. At (200, 150) a zoom about the centre would pass as well.
        const QPointF pointer(300, 80);
        const QPointF before = view->coordinateAt(pointer);
        auto wheel = [&](int delta) {
            // The angle delta of one wheel notch is 120. sendEvent delivers at once, so the zoom
            // can be read right after the call.
            QWheelEvent event(pointer, window.mapToGlobal(pointer), {}, QPoint(0, delta), Qt::NoButton,
                {}, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(&window, &event);
        };
        wheel(120);
        QCOMPARE(view->zoom(), 6);
        // The zoom has changed, yet the place under the pointer is the same to six decimals.
        QCOMPARE(coordinateText(view->coordinateAt(pointer).y()), coordinateText(before.y()));
        QCOMPARE(coordinateText(view->coordinateAt(pointer).x()), coordinateText(before.x()));
        // Half notches add up to a step.
        wheel(-60);
        // Half a notch is kept but does not zoom yet. The second half completes -120 and takes the
        // zoom from 6 to 5.
        QCOMPARE(view->zoom(), 6);
        wheel(-60);
        QCOMPARE(view->zoom(), 5);
        // Zoom stays within 0..19.
        view->setZoom(19);
        // A notch past either end is ignored; the zoom neither wraps nor goes out of range.
        wheel(120);
        QCOMPARE(view->zoom(), 19);
        view->setZoom(0);
        wheel(-120);
        QCOMPARE(view->zoom(), 0);
    }

    // The dialog makes its map a moment after it opens, reports picks and stays open, and
    // drops the map when it closes.
    void pickerDialog()
    {
        QNetworkAccessManager network;
        MapTileSource source(network, QString(), QString(), u"\u00a9 OpenStreetMap contributors"_s);
        QQmlApplicationEngine engine;
        engine.setImportPathList({ u"qrc:/"_s, u"qrc:/qt-project.org/imports"_s,
            QLibraryInfo::path(QLibraryInfo::QmlImportsPath) });
        // Has to come before loadData, since initial properties apply only to objects created
        // afterwards. The window's alias passes the source on to the dialog.
        engine.setInitialProperties({ { u"tiles"_s, QVariant::fromValue(&source) } });
        engine.loadData(R"(
            import QtQuick
            import Ombrel.Customers
            Window {
                property alias tiles: dialog.tiles
                property alias dialog: dialog
                property var got: []
                width: 900; height: 700; visible: true
                MapPickerDialog {
                    id: dialog
                    hint: "Click on the map to select latitude & longitude."
                    onPicked: (latitude, longitude) => got = got.concat([latitude, longitude])
                }
            })");
        // Guards the first() below, which must not be called on an empty list when the QML fails
        // to load.
        QCOMPARE(engine.rootObjects().size(), 1);
        auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QObject *dialog = window->property("dialog").value<QObject *>();
        QVERIFY(QMetaObject::invokeMethod(dialog, "open"));
        // Checked before the event loop runs again. Any wait between open and this line could let
        // the map appear and break the check.
        QVERIFY(!dialog->property("map").value<QObject *>());
        QTRY_VERIFY(dialog->property("map").value<QObject *>());

        QQuickItem *map = Accessibility::find(window->contentItem(), u"Location map"_s);
        QVERIFY(map);
        // A press through accessibility has no pointer position, so the result is the dialog's
        // starting centre.
        QVERIFY(Accessibility::press(map)); // picks the centre
        QCOMPARE(window->property("got").toStringList(), QStringList({ u"20.593700"_s, u"78.962900"_s }));
        QVERIFY(Accessibility::press(Accessibility::find(window->contentItem(), u"Zoom in"_s)));
        // The dialog starts at zoom 5, so one step gives 6.
        QCOMPARE(map->property("zoom").toInt(), 6);
        // Neither the pick nor the zoom button has closed the dialog.
        QVERIFY(dialog->property("visible").toBool());
        QVERIFY(Accessibility::find(window->contentItem(), u"\u00a9 OpenStreetMap contributors"_s));

        QVERIFY(Accessibility::press(Accessibility::find(window->contentItem(), u"Close"_s)));
        // The map goes some time after the close, hence the retry. The map pointer found above
        // must not be used from here on.
        QTRY_VERIFY(!dialog->property("map").value<QObject *>());
    }
};

// As the class is declared in a .cpp, the moc output is included below it.
QTEST_MAIN(TestCustomerMap)
#include "tst_customers_map.moc"
