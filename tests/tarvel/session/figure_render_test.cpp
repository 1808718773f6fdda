// The exported figure read back by real SVG renderers (Qt SVG in this process, librsvg's
// rsvg-convert when it is installed) at the picture's size: the rendered trace lies within a
// pixel of the trace the picture draws for the same clock, and the picture's within a pixel of
// it.

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QSvgRenderer>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>
#include <vector>

#include "platform/qt/bitmap_image.h"
#include "platform/sys/screen_metrics.h"
#include "tarvel/session/tarvel_session.h"

namespace {

// Which pixels are lit, row by row.
struct Coverage {
    int width = 0;
    int height = 0;
    std::vector<bool> lit;

    bool At(int x, int y) const {
        return x >= 0 && y >= 0 && x < width && y < height && lit[y * width + x];
    }
    int Count() const { return static_cast<int>(std::count(lit.begin(), lit.end(), true)); }
};

// The picture's pixels that are not black.
Coverage PictureCoverage(const Bitmap& picture, int width, int height) {
    const QImage image = ImageOfBitmap(picture);
    Coverage c{width, height, std::vector<bool>(width * height)};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            c.lit[y * width + x] = (image.pixel(x, y) & 0xFFFFFF) != 0;
    return c;
}

// A rendering's pixels that are at least half covered.
Coverage RenderedCoverage(const QImage& rendered) {
    const QImage image = rendered.convertToFormat(QImage::Format_ARGB32);
    Coverage c{image.width(), image.height(), std::vector<bool>(image.width() * image.height())};
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            c.lit[y * c.width + x] = qAlpha(image.pixel(x, y)) >= 128;
    return c;
}

// Lit pixels of `of` with no lit pixel of `in` among their eight neighbours or themselves.
int PixelsFartherThanOne(const Coverage& of, const Coverage& in) {
    int far = 0;
    for (int y = 0; y < of.height; ++y) {
        for (int x = 0; x < of.width; ++x) {
            if (!of.At(x, y))
                continue;
            bool near = false;
            for (int dy = -1; dy <= 1 && !near; ++dy)
                for (int dx = -1; dx <= 1 && !near; ++dx)
                    near = in.At(x + dx, y + dy);
            far += near ? 0 : 1;
        }
    }
    return far;
}

// The clock made as tarvel-batch makes it, then run: `preset` (-1: keep the random hands), the
// view fitted, circles kept round or not, a zoom, and `steps` ticks.
struct Clock {
    std::uint32_t seed;
    int width;
    int height;
    int preset;
    bool keepAspect;
    double zoom;  // about the picture's centre; 1: none
    int steps;
};

}  // namespace
Q_DECLARE_METATYPE(Clock)

class FigureRenderTest : public QObject {
    Q_OBJECT

  private slots:
    void init();
    void qtSvgRendersThePicturesTrace_data() { clocks(); }
    void qtSvgRendersThePicturesTrace();
    void rsvgRendersThePicturesTrace_data() { clocks(); }
    void rsvgRendersThePicturesTrace();

  private:
    void clocks();
    // Runs the clock, exports its figure into the folder and returns the picture's trace of the
    // same state: projected and drawn without a step, trace only.
    Coverage exportFigure(const Clock& c, const QString& path);
    static void compare(const Coverage& picture, const Coverage& rendered);

    QTemporaryDir dir_;
};

void FigureRenderTest::init() {
    QVERIFY(dir_.isValid());
}

void FigureRenderTest::clocks() {
    QTest::addColumn<Clock>("clock");
    QTest::newRow("twelve-gon, complete") << Clock{3, 640, 480, 6, true, 1.0, 2000};
    QTest::newRow("twelve-gon, open") << Clock{3, 640, 480, 6, true, 1.0, 300};
    QTest::newRow("pentagon, stretched") << Clock{5, 640, 480, 4, false, 1.0, 600};
    QTest::newRow("random, zoomed past the edges") << Clock{11, 640, 480, -1, true, 0.5, 1500};
    QTest::newRow("random, tall") << Clock{17, 300, 500, -1, true, 1.0, 1500};
}

Coverage FigureRenderTest::exportFigure(const Clock& c, const QString& path) {
    ScreenMetrics screen = GetScreenMetrics();
    screen.screenWidth = c.width;
    screen.screenHeight = c.height;
    const ScopedScreenMetrics metrics(screen);
    TarvelSession session(c.seed, c.width, c.height);
    if (c.preset >= 0)
        session.clock.ApplyPreset(c.preset);
    session.clock.FitView(session.view);
    session.view.SetKeepAspect(c.keepAspect ? 1 : 0);
    if (c.zoom != 1.0)
        session.view.ZoomAtPixel(c.width / 2, c.height / 2, c.zoom);
    for (int i = 0; i < c.steps; ++i)
        session.Tick();

    if (!session.ExportFigure(path.toStdString()))
        return {};
    session.clock.Project(session.view);
    session.canvas.Clear();
    session.clock.SetDisplayStyle(0);  // the trace alone
    session.clock.Draw(session.canvas.DC(), session.view);
    return PictureCoverage(*session.canvas.Picture(), c.width, c.height);
}

void FigureRenderTest::compare(const Coverage& picture, const Coverage& rendered) {
    QCOMPARE(rendered.width, picture.width);
    QCOMPARE(rendered.height, picture.height);
    // Not vacuous: both show a long curve.
    QVERIFY2(picture.Count() > 500, qPrintable(QString::number(picture.Count())));
    QVERIFY2(rendered.Count() > picture.Count() / 2, qPrintable(QString::number(rendered.Count())));
    QCOMPARE(PixelsFartherThanOne(rendered, picture), 0);
    QCOMPARE(PixelsFartherThanOne(picture, rendered), 0);
}

void FigureRenderTest::qtSvgRendersThePicturesTrace() {
    QFETCH(Clock, clock);
    const QString path = dir_.filePath(QStringLiteral("qt.svg"));
    const Coverage picture = exportFigure(clock, path);
    QVERIFY(picture.width > 0);

    // Well-formed XML whose root is an SVG 1.1 element sized in millimetres.
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QVERIFY(xml.readNextStartElement());
    QCOMPARE(xml.name(), QStringLiteral("svg"));
    QCOMPARE(xml.namespaceUri(), QStringLiteral("http://www.w3.org/2000/svg"));
    QCOMPARE(xml.attributes().value(QStringLiteral("version")), QStringLiteral("1.1"));
    QVERIFY(xml.attributes().value(QStringLiteral("width")).endsWith(QStringLiteral("mm")));
    QVERIFY(xml.attributes().value(QStringLiteral("height")).endsWith(QStringLiteral("mm")));
    while (!xml.atEnd())
        xml.readNext();
    QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));

    QSvgRenderer renderer(path);
    QVERIFY(renderer.isValid());
    QImage rendered(clock.width, clock.height, QImage::Format_ARGB32_Premultiplied);
    rendered.fill(Qt::transparent);
    {
        QPainter painter(&rendered);
        renderer.render(&painter, QRectF(0, 0, clock.width, clock.height));
    }
    compare(picture, RenderedCoverage(rendered));
}

void FigureRenderTest::rsvgRendersThePicturesTrace() {
    QFETCH(Clock, clock);
    const QString rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
    if (rsvg.isEmpty())
        QSKIP("rsvg-convert is not installed (Debian package librsvg2-bin); librsvg not checked");
    const QString path = dir_.filePath(QStringLiteral("rsvg.svg"));
    const QString png = dir_.filePath(QStringLiteral("rsvg.png"));
    const Coverage picture = exportFigure(clock, path);
    QVERIFY(picture.width > 0);

    QProcess process;
    process.start(rsvg, {QStringLiteral("-w"), QString::number(clock.width), QStringLiteral("-h"),
                         QString::number(clock.height), QStringLiteral("-o"), png, path});
    QVERIFY(process.waitForFinished(60000));
    QVERIFY2(process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0,
             process.readAllStandardError().constData());
    QImage rendered;
    QVERIFY(rendered.load(png));
    compare(picture, RenderedCoverage(rendered));
}

QTEST_MAIN(FigureRenderTest)
#include "figure_render_test.moc"
