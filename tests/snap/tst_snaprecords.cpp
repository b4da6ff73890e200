// The snap engine's value records and the scene's own snap rules, as plain arithmetic.
#include "snap/core/adsorbconfig.h"
#include "snap/core/scenesnap.h"
#include "snap/core/snapsettings.h"

#include <QJsonDocument>
#include <QtTest>

using Guides = std::array<std::optional<double>, 3>;
// Qt Test carries column values in QVariant, so each custom column type must be declared here
// before addColumn and QFETCH can use it. Guides has to be an alias: the comma inside the
// std::array type would otherwise be read as separating two macro arguments.
Q_DECLARE_METATYPE(SnapSettings)
Q_DECLARE_METATYPE(Guides)
Q_DECLARE_METATYPE(QList<QRectF>)

namespace
{

// Malformed text, or text whose top level is not an object, gives an empty object, which is the
// same input as "{}". A typo in a row's JSON would therefore read as "all defaults", so the
// literals below must stay valid for their rows to test anything.
QJsonObject parse(const char *json)
{
    return QJsonDocument::fromJson(json).object();
}

// Three guides at one coordinate, the shape snapPosition returns for an axis that snapped to an
// object. An axis without a guide is a default Guides, with three empty optionals.
Guides all3(double v)
{
    return {v, v, v};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table first, and the
// slot of the same name then runs once per row, fetching columns by name, so the names in
// addColumn, QFETCH and QTEST must match exactly.
class TstSnapRecords : public QObject
{
    Q_OBJECT

  private slots:
    void presets();
    void settingsFromJson_data();
    void settingsFromJson();
    void settingsRoundTrip();
    void snapPositionRules_data();
    void snapPositionRules();
    void snapLineRules_data();
    void snapLineRules();
};

void TstSnapRecords::presets()
{
    // Balanced is not a separate set of numbers: it has to stay equal to a default-constructed
    // record, so changing a default changes this preset as well.
    QCOMPARE(AdsorbConfig::balancedPreset(), AdsorbConfig());
    const AdsorbConfig d;
    QCOMPARE(d.guideColor, qRgba(66, 133, 244, 255));
    QCOMPARE(d.strategy, qint32(Balanced));

    const AdsorbConfig ind = AdsorbConfig::industrialPrecisionPreset();
    // The fields are compared as one list, so the order on the left must match the order of the
    // numbers. The tolerance is a double and is checked on its own.
    QCOMPARE(QList<int>({ind.gridStep, ind.gridThreshold, ind.edgeThreshold, ind.centerThreshold,
                         ind.connectorThreshold, ind.moveThrottleMs, ind.strategy}),
             QList<int>({4, 2, 2, 3, 5, 16, 2}));
    QCOMPARE(ind.equalSpacingTolerance, 0.5);

    const AdsorbConfig loose = AdsorbConfig::loosePreset();
    QCOMPARE(QList<int>({loose.gridStep, loose.gridThreshold, loose.edgeThreshold, loose.centerThreshold,
                         loose.connectorThreshold, loose.moveThrottleMs, loose.strategy}),
             QList<int>({16, 6, 10, 12, 12, 33, int(GridOnly)}));
    QCOMPARE(loose.equalSpacingTolerance, 2.0);

    // Everything the presets leave alone keeps its default.
    for (AdsorbConfig p : {ind, loose}) {
        // p is a copy, so the presets stay untouched. The eight fields checked above are put back
        // to their defaults; if a preset had also changed the guide colour or a spare field, the
        // comparison after them would fail.
        p.gridStep = d.gridStep;
        p.gridThreshold = d.gridThreshold;
        p.edgeThreshold = d.edgeThreshold;
        p.centerThreshold = d.centerThreshold;
        p.connectorThreshold = d.connectorThreshold;
        p.equalSpacingTolerance = d.equalSpacingTolerance;
        p.moveThrottleMs = d.moveThrottleMs;
        p.strategy = d.strategy;
        QCOMPARE(p, d);
    }

    // Equality sees every field, the colour included.
    AdsorbConfig c;
    // Only the alpha differs, 254 against 255, so an equality that looked at red, green and blue
    // alone would fail here.
    c.guideColor = qRgba(66, 133, 244, 254);
    QVERIFY(c != d);
    c = d;
    // c was reset to d just before, which leaves the spare field as the only difference.
    c.spare2 = 2;
    QVERIFY(c != d);
}

void TstSnapRecords::settingsFromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<SnapSettings>("expected");

    const SnapSettings def;
    // Applies one change to a copy of the defaults, so the expected record also states that the
    // fields not named in the JSON keep their default values.
    auto with = [&](auto change) {
        SnapSettings s = def;
        change(s);
        return s;
    };
    QTest::newRow("empty") << QByteArray("{}") << def;
    // A value of the wrong type is dropped rather than converted: 1 and 0 are not booleans, "12"
    // is not a number and null does not mean false. All seven keys are wrong at once, so none may
    // disturb another.
    QTest::newRow("all wrong types")
        << QByteArray(R"({"enabled":1,"gridSize":"12","snapThreshold":true,"showGrid":"yes","snapToGrid":0,)"
                      R"("snapToObjects":null,"snapProximity":[true]})")
        << def;
    // JSON has a single number type, so whether a number is whole is decided by its value and not
    // by how it is written.
    QTest::newRow("12.0 is whole") << QByteArray(R"({"gridSize":12.0})")
                                   << with([](SnapSettings &s) { s.gridSize = 12; });
    QTest::newRow("12.5 is not") << QByteArray(R"({"gridSize":12.5})") << def;
    QTest::newRow("string 12") << QByteArray(R"({"gridSize":"12"})") << def;
    // Zero and negative sizes fall back to the default; they are not clamped to the smallest legal
    // value.
    QTest::newRow("gridSize 0") << QByteArray(R"({"gridSize":0})") << def;
    QTest::newRow("gridSize negative") << QByteArray(R"({"gridSize":-4})") << def;
    // 1e12 is whole but does not fit a 32-bit int, so it must be refused before any narrowing.
    QTest::newRow("beyond int") << QByteArray(R"({"gridSize":1e12})") << def;
    QTest::newRow("threshold 0") << QByteArray(R"({"snapThreshold":0})") << def;
    // The braces fill SnapSettings in declaration order, which is also the order of the keys in
    // this JSON. Reordering the struct's fields would silently change what these records mean.
    QTest::newRow("all set")
        << QByteArray(R"({"enabled":false,"gridSize":20,"snapThreshold":9,"showGrid":true,"snapToGrid":false,)"
                      R"("snapToObjects":false,"snapProximity":false})")
        << SnapSettings{false, 20, 9, true, false, false, false};
}

void TstSnapRecords::settingsFromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(SnapSettings, expected);
    const SnapSettings s = SnapSettings::fromJson(parse(json.constData()));
    // The record is compared in two ways: through its written form and through operator==. A field
    // that toJson forgot would go unseen by the first, and the second can still catch it.
    QCOMPARE(s.toJson(), expected.toJson());
    QVERIFY(s == expected);
}

void TstSnapRecords::settingsRoundTrip()
{
    // In the second and third records each boolean is false in one and true in the other, and
    // snapToGrid differs from snapToObjects in both, so mixed-up keys show. The sizes and
    // thresholds include 1, which must be accepted.
    const QList<SnapSettings> records = {SnapSettings(), SnapSettings{false, 1, 1, true, false, true, false},
                                         SnapSettings{true, 200, 30, false, true, false, true}};
    for (const SnapSettings &s : records) {
        const QJsonObject obj = s.toJson();
        // QJsonObject returns its keys sorted, so this list is alphabetical and not in field
        // order. Comparing the whole list also fails on an extra key, so a new setting has to be
        // added here.
        QCOMPARE(obj.keys(), QStringList({"enabled", "gridSize", "showGrid", "snapProximity", "snapThreshold",
                                          "snapToGrid", "snapToObjects"}));
        QVERIFY(obj.value("gridSize").isDouble() && obj.value("showGrid").isBool());
        // Through the text form, as the settings file holds it.
        const QJsonObject back = QJsonDocument::fromJson(QJsonDocument(obj).toJson()).object();
        QVERIFY(SnapSettings::fromJson(back) == s);
    }
}

// The rows imply a default grid step of 8 and a default threshold of at least 4. Guides are
// expected only on an axis that snapped to an object; a grid snap sets the snapped flag and leaves
// the guides empty.
void TstSnapRecords::snapPositionRules_data()
{
    QTest::addColumn<SnapSettings>("settings");
    QTest::addColumn<bool>("alt");
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QPointF>("proposed");
    QTest::addColumn<QList<QRectF>>("others");
    QTest::addColumn<QPointF>("expected");
    QTest::addColumn<bool>("snappedX");
    QTest::addColumn<bool>("snappedY");
    QTest::addColumn<Guides>("vertical");
    QTest::addColumn<Guides>("horizontal");

    const SnapSettings def;
    SnapSettings off = def;
    off.enabled = false;
    SnapSettings gridOnly = def;
    // Both flags must go, because either one alone turns object snapping on, as the "proximity
    // alone" row shows.
    gridOnly.snapToObjects = gridOnly.snapProximity = false;
    SnapSettings gridOnlyThr1 = gridOnly;
    gridOnlyThr1.snapThreshold = 1;
    SnapSettings proximityOnly = def;
    proximityOnly.snapToObjects = false;
    proximityOnly.snapToGrid = false;
    SnapSettings objectsOnly = def;
    objectsOnly.snapToGrid = false;
    const QSizeF sz(40, 30);
    const QList<QRectF> neighbour = {QRectF(0, 200, 100, 50)}; // right edge at 100, far on y

    // With snapping on, this same input moves to (100, 16), as the "object x, grid y" row shows.
    // Staying at (103, 13) therefore proves that the switch covers objects and grid alike.
    QTest::newRow("disabled") << off << false << sz << QPointF(103, 13) << neighbour << QPointF(103, 13) << false
                              << false << Guides() << Guides();
    QTest::newRow("alt held") << def << true << sz << QPointF(103, 13) << neighbour << QPointF(103, 13) << false
                              << false << Guides() << Guides();
    // The left edge at 103 is 3 from the neighbour's right edge at 100. On y the item spans 13 to
    // 43 and the neighbour begins at 200, so that axis stays put.
    QTest::newRow("left onto right edge, 3 px") << objectsOnly << false << sz << QPointF(103, 13) << neighbour
                                                << QPointF(100, 13) << true << false << all3(100) << Guides();
    QTest::newRow("proximity alone snaps objects") << proximityOnly << false << sz << QPointF(103, 13) << neighbour
                                                   << QPointF(100, 13) << true << false << all3(100) << Guides();
    // Both candidates lie 2 px off; the one met first in stacking order wins.
    QTest::newRow("tie: first wins") << objectsOnly << false << sz << QPointF(52, 500)
                                     << QList<QRectF>{QRectF(50, 0, 10, 10), QRectF(54, 100, 10, 10)}
                                     << QPointF(50, 500) << true << false << all3(50) << Guides();
    // The first rectangle is 3 away and the second only 1, so the search must not stop at the
    // first candidate within the threshold.
    QTest::newRow("closer later wins") << objectsOnly << false << sz << QPointF(52, 500)
                                       << QList<QRectF>{QRectF(55, 0, 10, 10), QRectF(53, 100, 10, 10)}
                                       << QPointF(53, 500) << true << false << all3(53) << Guides();
    QTest::newRow("grid 13 -> 16") << gridOnly << false << sz << QPointF(13, 13) << QList<QRectF>() << QPointF(16, 16)
                                   << true << true << Guides() << Guides();
    // Both values lie halfway: 12 between 8 and 16, and 4 between 0 and 8. Halves go up here, and
    // a distance of 4 is still within the default threshold.
    QTest::newRow("grid 12 -> 16") << gridOnly << false << sz << QPointF(12, 4) << QList<QRectF>() << QPointF(16, 8)
                                   << true << true << Guides() << Guides();
    // -12 is halfway between -16 and -8 and goes to -16, so halves round away from zero. Rounding
    // by floor(x + 0.5) would give -8.
    QTest::newRow("grid -12 -> -16") << gridOnly << false << sz << QPointF(-12, -13) << QList<QRectF>()
                                     << QPointF(-16, -16) << true << true << Guides() << Guides();
    // On x, 13 is 3 from 16 and stays. On y, 17 is exactly 1 from 16 and snaps, so the threshold
    // is inclusive and each axis is decided on its own.
    QTest::newRow("grid threshold 1") << gridOnlyThr1 << false << sz << QPointF(13, 17) << QList<QRectF>()
                                      << QPointF(13, 16) << false << true << Guides() << Guides();
    QTest::newRow("object x, grid y") << def << false << sz << QPointF(103, 13) << neighbour << QPointF(100, 16) << true
                                      << true << all3(100) << Guides();
    // An edge at a negative coordinate still shows its guide.
    QTest::newRow("negative edge") << objectsOnly << false << sz << QPointF(-47, 500)
                                   << QList<QRectF>{QRectF(-150, 0, 100, 10)} << QPointF(-50, 500) << true << false
                                   << all3(-50) << Guides();
    // The item's centre is 99 + 10 = 109 and the other's is 90 + 20 = 110, so the item moves down
    // by 1. The guide stands at the matched centre, 110, not at the new top, 100.
    QTest::newRow("centre to centre on y")
        << objectsOnly << false << QSizeF(40, 20) << QPointF(500, 99) << QList<QRectF>{QRectF(0, 90, 10, 40)}
        << QPointF(500, 100) << false << true << Guides() << all3(110);
}

void TstSnapRecords::snapPositionRules()
{
    QFETCH(SnapSettings, settings);
    QFETCH(bool, alt);
    QFETCH(QSizeF, size);
    QFETCH(QPointF, proposed);
    QFETCH(QList<QRectF>, others);
    const SnapResult r = snapPosition(settings, size, proposed, others, alt);
    QTEST(r.pos, "expected");
    QTEST(r.snappedX, "snappedX");
    QTEST(r.snappedY, "snappedY");
    QFETCH(Guides, vertical);
    QFETCH(Guides, horizontal);
    // An empty optional never equals one holding 0.0, so a missing guide is not mistaken for a
    // guide at coordinate zero.
    QVERIFY(r.verticalGuides == vertical);
    QVERIFY(r.horizontalGuides == horizontal);
}

// The runner uses a 40x40 item and a threshold of 5. Unlike snapPosition, only the slot of the
// edge that met the line is filled: the first for left or top, the second for right or bottom.
void TstSnapRecords::snapLineRules_data()
{
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<QPointF>("proposed");
    QTest::addColumn<QPointF>("expected");
    QTest::addColumn<Guides>("vertical");
    QTest::addColumn<Guides>("horizontal");

    const QLineF band(0, 700, 1024, 700);
    // The bottom edge is 657 + 40 = 697, 3 short of the line at 700, so the top moves to 660.
    QTest::newRow("bottom onto line") << band << QPointF(30, 657) << QPointF(30, 660) << Guides()
                                      << Guides{std::nullopt, 700.0, std::nullopt};
    QTest::newRow("top onto line") << band << QPointF(30, 703) << QPointF(30, 700) << Guides()
                                   << Guides{700.0, std::nullopt, std::nullopt};
    // The bottom edge at 690 is 10 away and the top edge 50, both beyond the threshold of 5.
    QTest::newRow("too far") << band << QPointF(30, 650) << QPointF(30, 650) << Guides() << Guides();
    // Same position as the first row, where the bottom edge snaps; a line of zero length has no
    // direction and must leave the item alone.
    QTest::newRow("null line") << QLineF(5, 700, 5, 700) << QPointF(30, 657) << QPointF(30, 657) << Guides()
                               << Guides();
    QTest::newRow("vertical, right edge") << QLineF(200, 0, 200, 600) << QPointF(157, 40) << QPointF(160, 40)
                                          << Guides{std::nullopt, 200.0, std::nullopt} << Guides();
    // A line that is not horizontal is taken as x = 200, the x of its first point. At y 40 the
    // real slanted line is near x 206.7, more than 5 from 198, so following the slope would not
    // snap.
    QTest::newRow("slanted counts as vertical at p1")
        << QLineF(200, 0, 300, 600) << QPointF(198, 40) << QPointF(200, 40) << Guides{200.0, std::nullopt, std::nullopt}
        << Guides();
}

void TstSnapRecords::snapLineRules()
{
    QFETCH(QLineF, line);
    QFETCH(QPointF, proposed);
    const SnapResult r = snapToSnapLine(line, 5, QSizeF(40, 40), proposed);
    QTEST(r.pos, "expected");
    QFETCH(Guides, vertical);
    QFETCH(Guides, horizontal);
    QVERIFY(r.verticalGuides == vertical);
    QVERIFY(r.horizontalGuides == horizontal);
    // For a snap line the flag and the guides go together, so the flags need no columns of their
    // own.
    QCOMPARE(r.snappedX, vertical != Guides());
    QCOMPARE(r.snappedY, horizontal != Guides());
}

// Starts a QCoreApplication, so the test needs no display. The moc include below is required
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TstSnapRecords)
#include "tst_snaprecords.moc"
