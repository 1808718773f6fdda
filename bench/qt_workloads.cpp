// The peers of our workloads, drawn by Qt's raster engine. Only the pixel work differs from
// ours: the same sources, figures, points and model passes.

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPoint>
#include <QThreadPool>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "bench/bench_document.h"
#include "bench/workloads.h"
#include "kivra/sprites/sprite_pictures.h"
#include "tarvel/clock/display_style.h"

namespace qt {
namespace {

// Only the three colour channels are passed on, so QColor's default full alpha applies.
QColor ToQColor(Color c) {
    return QColor(ColorRed(c), ColorGreen(c), ColorBlue(c));
}

// Our display pixels are Format_RGB32's own words.
QImage ToQImage(const Bitmap& b) {
    QImage image(b.Width(), b.Height(), QImage::Format_RGB32);
    // Copying row by row leaves each class to locate its own rows, so the two need not share a
    // stride or row order.
    for (int y = 0; y < b.Height(); ++y)
        std::memcpy(image.scanLine(y), b.Row32(y), static_cast<std::size_t>(b.Width()) * 4);
    return image;
}

// A sprite as Qt draws one: its opaque pixels at full alpha, the rest fully transparent.
QImage ToQSprite(const TransparentBitmap& sprite) {
    const Bitmap& picture = *sprite.Picture();
    // A white mask pixel marks a transparent spot and becomes 0, the premultiplied form of full
    // transparency. Any other pixel keeps its picture word unchanged, so that word's top byte
    // becomes the alpha. The mask must be at least as large as the picture.
    const Bitmap& mask = *sprite.mask->Picture();
    QImage image(picture.Width(), picture.Height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < picture.Height(); ++y) {
        const Pixel32* p = picture.Row32(y);
        const Pixel32* m = mask.Row32(y);
        auto* d = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.Width(); ++x)
            d[x] = m[x] == kWhitePixel32 ? 0u : p[x];
    }
    return image;
}

struct QtInputs {
    QImage canvas, picture, xga, tile, hd720;
    std::vector<QPoint> longTrace, shortTrace;
    std::map<const TransparentBitmap*, QImage> sprites;  // by shared picture
};

std::vector<QPoint> ToQPoints(const std::vector<PixelPoint>& points) {
    std::vector<QPoint> q;
    for (const PixelPoint& p : points)
        q.emplace_back(p.x, p.y);
    return q;
}

// Converts the shared inputs on the first call and returns the same object from then on; it is
// never deleted, so references into it stay valid until exit. The reference is mutable because
// workloads paint on `canvas` and `hd720`. Those pixels carry over from one workload to the next,
// while `picture`, `xga` and `tile` are only read.
QtInputs& QInputs() {
    static QtInputs* inputs = [] {
        RasterInputs& in = Inputs();
        const SpritePictureSet& set = Pictures();
        auto q = new QtInputs;
        q->canvas = ToQImage(*in.canvas);
        q->picture = ToQImage(*in.picture);
        q->xga = ToQImage(*in.xga);
        q->tile = ToQImage(*in.tile);
        q->hd720 = ToQImage(*in.hd720);
        q->longTrace = ToQPoints(in.longTrace);
        q->shortTrace = ToQPoints(in.shortTrace);
        // The map is keyed by the sprite's address, not its content. A critter's `image` must
        // therefore point to one of these very objects, or `at()` throws std::out_of_range when it
        // is drawn.
        for (const TransparentBitmap* s : {&set.Earth(), &set.Sun(), &set.Face(), &set.Gnarly(),
                                           &set.Spring(), &set.Bum(), &set.Ufo()})
            q->sprites[s] = ToQSprite(*s);
        return q;
    }();
    return *inputs;
}

// Qt's canvas for the raster-layer workloads.
QImage& Canvas() {
    return QInputs().canvas;
}

// A document's picture: the background copied over the world region, then each active
// critter's sprite centred on its screen position, as DrawFrame and DrawAll place them.
void DrawFrame(QPainter& p, BenchDocument& doc, const QImage& background) {
    const QtInputs& q = QInputs();
    // Source mode overwrites the last frame without blending. The sprites then need SourceOver, or
    // their transparent pixels would replace the background too.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QRect(0, 0, doc.Window().pixelWidth, doc.Window().pixelHeight), background,
                background.rect());
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    for (int i = 0; i < doc.Critters().Count(); ++i) {
        Critter& c = *doc.Critters()(i);
        if (!c.active || c.image == nullptr || c.sprite == nullptr)
            continue;
        // Refreshes screenX and screenY, which the placement below reads. The half size is an
        // integer division: a sprite 33 wide at screenX 100 starts at 100 - 16 = 84 and ends at
        // 116.
        c.UpdateScreenPosition(doc.Window());
        const QImage& sprite = q.sprites.at(c.image);
        p.drawImage(QPoint(c.screenX - sprite.width() / 2, c.screenY - sprite.height() / 2),
                    sprite);
    }
}

// A demo's document together with the Qt images it is painted from and onto. The demo id doubles
// as the random seed, and `doc` is initialised before the constructor body because the images take
// their size from its canvas.
struct QtDocument {
    explicit QtDocument(int demoId) : doc(demoId, static_cast<std::uint32_t>(demoId), Pictures()) {
        background = QImage(doc.Canvas().Width(), doc.Canvas().Height(), QImage::Format_RGB32);
        background.fill(Qt::white);
        canvas = background.copy();
    }
    BenchDocument doc;
    QImage background, canvas;
};

// Makes one document per demo on first use and keeps it. A repeated run therefore continues from
// the model state the previous run left, and the unique_ptr keeps the document's address fixed.
QtDocument& Document(int demoId) {
    static std::map<int, std::unique_ptr<QtDocument>> documents;
    std::unique_ptr<QtDocument>& d = documents[demoId];
    if (!d)
        d = std::make_unique<QtDocument>(demoId);
    return *d;
}

// Scales the whole of `src` onto the whole of `dst`. No smoothing hint is set, so Qt picks nearest
// pixels. The painter is opened before the loop to keep its set-up out of the timing.
void Stretch(benchmark::State& state, QImage& dst, const QImage& src) {
    QPainter p(&dst);
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (auto _ : state) {
        p.drawImage(dst.rect(), src, src.rect());
        // Makes the compiler treat the pixels as read, so the drawing can't be dropped as unused
        // work.
        benchmark::ClobberMemory();
    }
}

void Trace(benchmark::State& state, const std::vector<QPoint>& points) {
    QPainter p(&Canvas());
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    for (auto _ : state) {
        // drawPolygon also joins the last point to the first, and without a brush only that closed
        // outline is drawn.
        p.drawPolygon(points.data(), static_cast<int>(points.size()));
        benchmark::ClobberMemory();
    }
}

// Runs `draw` for each figure with its brush and bounding box already set. Since xor undoes
// itself, a second pass over the same figures restores the colours the first one changed, so the
// canvas alternates between two pictures.
template <class DrawFigure>
void XorFigures(benchmark::State& state, DrawFigure draw) {
    QPainter p(&Canvas());
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // An outline would be xored as well and change the figure's edge.
    p.setPen(Qt::NoPen);
    for (auto _ : state) {
        for (const XorFigure& f : Inputs().figures) {
            p.setBrush(ToQColor(f.color));
            // The box is given as a corner and a size: centre 50 with radius 10 starts at 40, is
            // 20 wide and covers pixels 40 to 59.
            draw(p, f, QRect(f.cx - f.radius, f.cy - f.radius, 2 * f.radius, 2 * f.radius));
        }
        benchmark::ClobberMemory();
    }
}

// Counter-clockwise screen angle of a point around a box centre, in degrees.
double ScreenAngle(double cx, double cy, int x, int y) {
    // Screen y grows downwards, hence `cy - y`: a point straight above the centre gives 90.
    // Results lie between -180 and 180.
    return std::atan2(cy - y, x - cx) * 180.0 / 3.141592653589793;
}

// The clock frame of TarvelClock::Draw, from the same window positions.
void DrawClock(QPainter& p, const TarvelClock& clock, const WorldWindow& view,
               std::vector<QPoint>& points) {
    // clear() keeps the capacity, so the caller's reserved vector is refilled without allocating.
    // The window positions read here must already be up to date, which is why ClockTick calls
    // Project first.
    points.clear();
    for (int i = 0; i < clock.markCount(); ++i)
        points.emplace_back(clock.marks[i].windowX, clock.marks[i].windowY);
    p.setPen(QPen(Qt::white, 2));
    p.setBrush(Qt::NoBrush);
    // A trace that has reached its capacity is closed into a loop; a shorter one stays open, with
    // no line from its newest mark back to its first.
    if (clock.markCount() == clock.markCapacity)
        p.drawPolygon(points.data(), static_cast<int>(points.size()));
    else
        p.drawPolyline(points.data(), static_cast<int>(points.size()));

    const QPoint origin(clock.origin.windowX, clock.origin.windowY);
    auto tip = [&](int i) { return QPoint(clock.tips[i].windowX, clock.tips[i].windowY); };
    if (clock.displayStyle == DISPLAY_HANDS) {
        // The hands form a chain, each starting at the tip of the one before it.
        QPoint from = origin;
        for (int i = 0; i < clock.handCount; ++i) {
            p.setPen(QPen(ToQColor(clock.hands[i].color), 3));
            p.drawLine(from, tip(i));
            from = tip(i);
        }
        return;
    }
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::NoPen);
    int box[6] = {0, 0, 0, 0, 0, 0};  // left, top, right, bottom, start x, start y
    for (int i = 0; i < clock.handCount; ++i) {
        const Hand& hand = clock.hands[i];
        const PlotPoint& pivot = i == 0 ? clock.origin : clock.tips[i - 1];
        const double r = hand.length;
        // World y grows upwards, so the top left corner is at pivot.y + r. The third point lies on
        // the circle at the hand's phase and marks where its pie begins.
        view.WorldToPixel(pivot.x - r, pivot.y + r, box[0], box[1]);
        view.WorldToPixel(pivot.x + r, pivot.y - r, box[2], box[3]);
        view.WorldToPixel(pivot.x + r * std::cos(hand.phase), pivot.y + r * std::sin(hand.phase),
                          box[4], box[5]);
        // A QRect built from two points includes both, so the far corner is moved in by one: edges
        // 40 and 60 become pixels 40 to 59, 20 wide.
        const QRect rect =
            QRect(QPoint(box[0], box[1]), QPoint(box[2] - 1, box[3] - 1)).normalized();
        p.setBrush(ToQColor(hand.color));
        if (clock.displayStyle == DISPLAY_DISKS) {
            p.drawEllipse(rect);
            continue;
        }
        const double cx = (box[0] + box[2]) / 2.0;
        const double cy = (box[1] + box[3]) / 2.0;
        double start = ScreenAngle(cx, cy, box[4], box[5]);
        double end = ScreenAngle(cx, cy, tip(i).x(), tip(i).y());
        // drawPie sweeps counter-clockwise for a positive span, so a hand that turns the other
        // way, or not at all, has its ends exchanged.
        if (hand.rate <= 0.0)
            std::swap(start, end);
        // Adding 720 keeps the value positive before fmod brings it below 360. From 170 to -170
        // this is -340 + 720 = 380, giving a span of 20. Equal ends give 0, which is taken as a
        // full turn.
        double span = std::fmod(end - start + 720.0, 360.0);
        if (span == 0.0)
            span = 360.0;
        // Qt counts pie angles in sixteenths of a degree, so a span of 20 is passed as 320.
        p.drawPie(rect, static_cast<int>(std::lround(start * 16)),
                  static_cast<int>(std::lround(span * 16)));
    }
    // Leaves xor mode so that the lines below, and the next frame's trace, are painted plainly.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    if (clock.displayStyle == DISPLAY_DISKS) {
        // Width 0 is Qt's cosmetic pen, one pixel wide. The lines come after all the disks so that
        // no disk is xored over them.
        p.setPen(QPen(Qt::white, 0));
        QPoint from = origin;
        for (int i = 0; i < clock.handCount; ++i) {
            p.drawLine(from, tip(i));
            from = tip(i);
        }
    }
}

}  // namespace

void SetUp() {
    QThreadPool::globalInstance()->setMaxThreadCount(1);
}

// Queues the body and blocks until the pool is idle. It must not be called from a pool thread,
// which would then wait for itself to finish.
void OnPoolThread(const std::function<void()>& body) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->start(body);
    pool->waitForDone();
}

void BlockCopy(benchmark::State& state) {
    QPainter p(&Canvas());
    p.setCompositionMode(QPainter::CompositionMode_Source);
    for (auto _ : state) {
        p.drawImage(0, 0, QInputs().picture);
        benchmark::ClobberMemory();
    }
}

void StretchXgaToCanvas(benchmark::State& state) {
    Stretch(state, Canvas(), QInputs().xga);
}

void StretchCanvasTo720(benchmark::State& state) {
    Stretch(state, QInputs().hd720, QInputs().picture);
}

void StretchTileToCanvas(benchmark::State& state) {
    Stretch(state, Canvas(), QInputs().tile);
}

void ChaseSprites(benchmark::State& state) {
    BenchDocument& doc = FrozenChase();
    const QtInputs& q = QInputs();
    QPainter p(&Canvas());
    for (auto _ : state) {
        // Unlike DrawFrame, this skips no critter, so each one needs an `image` found in the
        // sprite map. The background isn't restored between passes.
        for (int i = 0; i < doc.Critters().Count(); ++i) {
            Critter& c = *doc.Critters()(i);
            c.UpdateScreenPosition(doc.Window());
            const QImage& sprite = q.sprites.at(c.image);
            p.drawImage(QPoint(c.screenX - sprite.width() / 2, c.screenY - sprite.height() / 2),
                        sprite);
        }
        benchmark::ClobberMemory();
    }
}

void XorDisks(benchmark::State& state) {
    XorFigures(state, [](QPainter& p, const XorFigure&, const QRect& box) { p.drawEllipse(box); });
}

void XorPies(benchmark::State& state) {
    XorFigures(state, [](QPainter& p, const XorFigure& f, const QRect& box) {
        // `spanDegrees` is scaled to Qt's sixteenths, so 90 becomes 1440, swept counter-clockwise
        // from three o'clock.
        p.drawPie(box, 0, f.spanDegrees * 16);
    });
}

void LongTrace(benchmark::State& state) {
    Trace(state, QInputs().longTrace);
}

void ShortTrace(benchmark::State& state) {
    Trace(state, QInputs().shortTrace);
}

void HandSegments(benchmark::State& state) {
    QPainter p(&Canvas());
    for (auto _ : state) {
        for (const Segment& s : Inputs().hands) {
            p.setPen(QPen(ToQColor(s.color), 3));
            p.drawLine(s.from.x, s.from.y, s.to.x, s.to.y);
        }
        benchmark::ClobberMemory();
    }
}

void ChaseFramePixels(benchmark::State& state) {
    static QImage canvas(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
    static QImage background = [] {
        QImage b(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
        b.fill(Qt::white);
        return b;
    }();
    BenchDocument& doc = FrozenChase();
    QPainter p(&canvas);
    for (auto _ : state) {
        // The model isn't stepped here, so the loop times painting alone.
        DrawFrame(p, doc, background);
        benchmark::ClobberMemory();
    }
}

void DemoStep(benchmark::State& state, int demoId) {
    QtDocument& d = Document(demoId);
    QPainter p(&d.canvas);
    for (auto _ : state) {
        // The model moves first, so the frame shows the positions of this step.
        d.doc.StepModel();
        DrawFrame(p, d.doc, d.background);
        benchmark::ClobberMemory();
    }
}

void ClockTick(benchmark::State& state, ClockKind kind) {
    static QImage canvas = [] {
        QImage c(kCanvasWidth, kCanvasHeight, QImage::Format_RGB32);
        c.fill(Qt::black);
        return c;
    }();
    BenchClock c(kind);
    TarvelClock& clock = *c.clock;
    std::vector<QPoint> points;
    // Room for a complete trace up front keeps allocations out of the timed loop.
    points.reserve(static_cast<std::size_t>(clock.markCapacity));
    QPainter p(&canvas);
    for (auto _ : state) {
        clock.Project(c.view);
        // SourceOver is restored after the fill because DrawClock paints its trace in whatever
        // mode it finds. With erasing off, each frame is drawn over the earlier ones.
        if (clock.eraseOldImages) {
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(canvas.rect(), Qt::black);
            p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        DrawClock(p, clock, c.view, points);
        // Stepping comes last, so the frame drawn matches the positions projected above.
        clock.Step();
        benchmark::ClobberMemory();
    }
}

}  // namespace qt
