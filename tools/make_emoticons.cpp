// Draws the emoticon pictures img/1.bmp ... img/20.bmp and the hover mask img/InnerButtonMark.bmp.
// Usage: make_emoticons OUTPUT_DIR [PREVIEW.png]
// Each face is drawn at four times its size and scaled down, which gives clean edges at 24 x 24.

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>
#include <functional>

namespace {

constexpr int kSide = 24;
constexpr int kScale = 4;
constexpr int kCanvas = kSide * kScale;  // drawing grid: 96 x 96, face centre (48, 48)

// Rim colour for every face, default face fill, and the colour of eyes, mouths and brows.
const QColor kOutline(90, 60, 20);
const QColor kYellow(255, 214, 64);
const QColor kDark(60, 40, 20);

// Round caps and joins keep line ends soft once the picture is scaled down by four.
QPen Stroke(qreal width, const QColor &color = kDark)
{
    return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The gradient centre sits up and left of the face centre, giving a highlight there; the disc at
// (48, 50) with radius 42 plus half the 4-unit pen spans x 4 to 92 and y 6 to 94, inside the 96
// grid.
void Face(QPainter &p, const QColor &fill = kYellow)
{
    QRadialGradient shade(QPointF(38, 34), 52);
    shade.setColorAt(0, fill.lighter(118));
    shade.setColorAt(1, fill.darker(108));
    p.setPen(Stroke(4, kOutline));
    p.setBrush(shade);
    p.drawEllipse(QPointF(48, 50), 42, 42);
}

// Eyes mirror about x 48 and are 0.8 as wide as tall; the default r 6 gives 4.8 by 6.
void DotEyes(QPainter &p, qreal y = 40, qreal r = 6)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kDark);
    p.drawEllipse(QPointF(34, y), r * 0.8, r);
    p.drawEllipse(QPointF(62, y), r * 0.8, r);
}

// Qt arc angles are in sixteenths of a degree counted anticlockwise from 3 o'clock: start 0 over
// 180 degrees draws the upper half, an arch, and start 180 draws the lower half, a cup.
void ArcEyes(QPainter &p, bool happy, qreal y = 42)
{
    p.setPen(Stroke(5));
    p.setBrush(Qt::NoBrush);
    const int start = happy ? 0 : 180 * 16;
    p.drawArc(QRectF(26, y - 7, 16, 14), start, 180 * 16);
    p.drawArc(QRectF(54, y - 7, 16, 14), start, 180 * 16);
}

// Sweeping 140 degrees from 200 covers the bottom of the ellipse; with the defaults it spans x 30
// to 66 and y 43 to 65.
void Smile(QPainter &p, qreal width = 36, qreal depth = 22, qreal y = 54)
{
    p.setPen(Stroke(5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(48 - width / 2, y - depth / 2, width, depth), 200 * 16, 140 * 16);
}

// The top edge runs straight across the box, then arcTo uses an ellipse stretched up by the box
// height, whose centre lies on the top edge, so the 0 to -180 sweep draws its lower half down to
// the box bottom: a half disc.
void OpenMouth(QPainter &p, const QRectF &box, bool tongue = false)
{
    QPainterPath mouth;
    mouth.moveTo(box.left(), box.top());
    mouth.lineTo(box.right(), box.top());
    mouth.arcTo(box.adjusted(0, -box.height(), 0, 0), 0, -180);
    mouth.closeSubpath();
    p.setPen(Stroke(4));
    p.setBrush(QColor(150, 30, 40));
    p.drawPath(mouth);
    if (tongue) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(240, 110, 120));
        // The tongue is a quarter of the mouth wide and sits 5 units above the mouth's lowest
        // point.
        p.drawEllipse(QPointF(box.center().x(), box.bottom() - 5), box.width() / 4, 6);
    }
}

// Sweeping 140 degrees from 20 covers the top of the ellipse, turning the curve down.
void Frown(QPainter &p, qreal y = 72)
{
    p.setPen(Stroke(5));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(32, y - 8, 32, 20), 20 * 16, 140 * 16);
}

// Alpha 150 lets the face gradient show through the cheeks, placed at x 22 and 74, mirrored about
// 48.
void Blush(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 120, 120, 150));
    p.drawEllipse(QPointF(22, 60), 8, 5);
    p.drawEllipse(QPointF(74, 60), 8, 5);
}

// Two mirrored cubic curves run from the bottom tip at c.y + s up to the notch at c.y - 0.5 s; s
// scales the whole heart.
void Heart(QPainter &p, const QPointF &c, qreal s, const QColor &color)
{
    QPainterPath heart;
    heart.moveTo(c.x(), c.y() + s);
    heart.cubicTo(c.x() - 2 * s, c.y() - 0.2 * s, c.x() - 0.9 * s, c.y() - 1.5 * s, c.x(), c.y() - 0.5 * s);
    heart.cubicTo(c.x() + 0.9 * s, c.y() - 1.5 * s, c.x() + 2 * s, c.y() - 0.2 * s, c.x(), c.y() + s);
    p.setPen(Stroke(2, color.darker(150)));
    p.setBrush(color);
    p.drawPath(heart);
}

// Two mirrored curves from the pointed top down to a rounded base 22 units lower.
void Tear(QPainter &p, const QPointF &top)
{
    QPainterPath drop;
    drop.moveTo(top);
    drop.cubicTo(top.x() + 9, top.y() + 14, top.x() + 7, top.y() + 22, top.x(), top.y() + 22);
    drop.cubicTo(top.x() - 7, top.y() + 22, top.x() - 9, top.y() + 14, top.x(), top.y());
    p.setPen(Stroke(2, QColor(40, 110, 200)));
    p.setBrush(QColor(110, 180, 255));
    p.drawPath(drop);
}

// Angry brows drop toward the nose (outer end y 26, inner y 34); the others rise inward (outer 32,
// inner 25).
void Brows(QPainter &p, bool angry)
{
    p.setPen(Stroke(5));
    if (angry) {
        p.drawLine(QPointF(24, 26), QPointF(42, 34));
        p.drawLine(QPointF(72, 26), QPointF(54, 34));
    } else {
        p.drawLine(QPointF(24, 32), QPointF(40, 25));
        p.drawLine(QPointF(72, 32), QPointF(56, 25));
    }
}

using Drawing = std::function<void(QPainter &)>;

// The position in this list is the file number, entry i being saved as i + 1, so reordering
// renames the pictures; each lambda draws on the 96 by 96 grid.
QList<Drawing> Faces()
{
    return {
        // 1 smile
        [](QPainter &p) { Face(p); DotEyes(p); Smile(p); },
        // 2 big grin
        [](QPainter &p) { Face(p); DotEyes(p); OpenMouth(p, QRectF(28, 56, 40, 20)); },
        // 3 wink
        [](QPainter &p) {
            Face(p);
            // The left eye is a dot and the right one an upper arc, shut.
            p.setPen(Qt::NoPen); p.setBrush(kDark); p.drawEllipse(QPointF(34, 40), 5, 6);
            p.setPen(Stroke(5)); p.drawArc(QRectF(54, 34, 16, 12), 0, 180 * 16);
            Smile(p);
        },
        // 4 laughing, eyes shut
        [](QPainter &p) { Face(p); ArcEyes(p, true); OpenMouth(p, QRectF(26, 54, 44, 24), true); },
        // 5 sad
        [](QPainter &p) { Face(p); Brows(p, false); DotEyes(p, 44, 5); Frown(p); },
        // 6 crying
        [](QPainter &p) { Face(p); ArcEyes(p, false, 40); Frown(p, 74); Tear(p, QPointF(30, 48)); Tear(p, QPointF(68, 48)); },
        // 7 angry (red)
        [](QPainter &p) { Face(p, QColor(250, 110, 80)); Brows(p, true); DotEyes(p, 44, 5); Frown(p, 74); },
        // 8 surprised
        [](QPainter &p) {
            Face(p);
            // White eyeballs come first so the pupils, one unit lower, are painted on top of them.
            p.setPen(Stroke(3)); p.setBrush(Qt::white);
            p.drawEllipse(QPointF(34, 38), 9, 10); p.drawEllipse(QPointF(62, 38), 9, 10);
            p.setPen(Qt::NoPen); p.setBrush(kDark);
            p.drawEllipse(QPointF(34, 39), 4, 5); p.drawEllipse(QPointF(62, 39), 4, 5);
            p.setPen(Stroke(4)); p.setBrush(QColor(150, 30, 40)); p.drawEllipse(QPointF(48, 70), 8, 10);
        },
        // 9 cool, sunglasses
        [](QPainter &p) {
            Face(p);
            // Two dark lenses joined by a bridge from x 44 to 52, then translucent white glints
            // across each lens.
            p.setPen(Stroke(3, QColor(20, 20, 30))); p.setBrush(QColor(30, 30, 45));
            p.drawRoundedRect(QRectF(18, 30, 26, 17), 6, 6); p.drawRoundedRect(QRectF(52, 30, 26, 17), 6, 6);
            p.drawLine(QPointF(44, 36), QPointF(52, 36));
            p.setPen(Stroke(3, QColor(255, 255, 255, 180))); p.drawLine(QPointF(23, 35), QPointF(29, 35));
            p.drawLine(QPointF(57, 35), QPointF(63, 35));
            Smile(p, 30, 18, 58);
        },
        // 10 tongue out
        [](QPainter &p) {
            Face(p); DotEyes(p);
            // The mouth line is drawn first; the chord's lower half hangs below it as the tongue.
            p.setPen(Stroke(5)); p.drawLine(QPointF(30, 62), QPointF(66, 62));
            p.setPen(Stroke(3, QColor(180, 50, 70))); p.setBrush(QColor(240, 100, 120));
            p.drawChord(QRectF(38, 50, 22, 28), 180 * 16, 180 * 16);
        },
        // 11 in love
        [](QPainter &p) { Face(p); Heart(p, QPointF(33, 40), 9, QColor(235, 40, 70)); Heart(p, QPointF(63, 40), 9, QColor(235, 40, 70)); Smile(p); },
        // 12 sleepy
        [](QPainter &p) {
            Face(p);
            p.setPen(Stroke(5)); p.drawLine(QPointF(26, 44), QPointF(42, 44)); p.drawLine(QPointF(54, 44), QPointF(70, 44));
            p.setPen(Stroke(4)); p.setBrush(Qt::NoBrush); p.drawEllipse(QPointF(48, 68), 6, 5);
            p.setPen(Stroke(4, QColor(60, 90, 200)));
            // Top left, top right, bottom left, bottom right: the polyline forms a Z above the
            // face.
            const QPointF z[] = {{66, 6}, {80, 6}, {66, 20}, {80, 20}};
            p.drawPolyline(z, 4);
        },
        // 13 kiss
        [](QPainter &p) {
            Face(p); ArcEyes(p, true);
            p.setPen(Stroke(4)); p.setBrush(Qt::NoBrush);
            // Two right-hand half arcs stacked one above the other form the puckered lips.
            p.drawArc(QRectF(42, 56, 12, 10), -90 * 16, 180 * 16); p.drawArc(QRectF(42, 64, 12, 10), -90 * 16, 180 * 16);
            Heart(p, QPointF(72, 66), 7, QColor(235, 40, 70));
        },
        // 14 shy, blushing
        [](QPainter &p) { Face(p); Blush(p); ArcEyes(p, true, 44); Smile(p, 22, 14, 62); },
        // 15 confused
        [](QPainter &p) {
            Face(p); DotEyes(p, 40, 5);
            p.setPen(Stroke(5)); p.setBrush(Qt::NoBrush);
            QPainterPath wave; wave.moveTo(28, 68);
            // Two cubic segments, each dipping and rising, make a wavy mouth from x 28 to 68; the
            // single tilted line is a raised brow.
            wave.cubicTo(36, 60, 42, 76, 48, 68); wave.cubicTo(54, 60, 60, 76, 68, 68);
            p.drawPath(wave);
            p.drawLine(QPointF(56, 26), QPointF(70, 22));
        },
        // 16 neutral
        [](QPainter &p) { Face(p); DotEyes(p); p.setPen(Stroke(5)); p.drawLine(QPointF(32, 66), QPointF(64, 66)); },
        // 17 sick (green)
        [](QPainter &p) {
            Face(p, QColor(160, 210, 110)); ArcEyes(p, false, 40);
            p.setPen(Stroke(4)); p.setBrush(Qt::NoBrush);
            QPainterPath wave; wave.moveTo(30, 68);
            // Four 9-unit segments from x 30 to 66, control points alternating between y 62 and
            // 74, make a zigzag: i = 0 runs to (39, 68) through (34, 62), i = 3 ends at (66, 68).
            for (int i = 0; i < 4; ++i) wave.quadTo(34 + i * 9, i % 2 ? 74 : 62, 39 + i * 9, 68);
            p.drawPath(wave);
        },
        // 18 devil (purple, horns)
        [](QPainter &p) {
            // The horns are drawn before the face so the face covers their bases.
            p.setPen(Stroke(3, QColor(90, 20, 90))); p.setBrush(QColor(170, 60, 170));
            const QPointF left[] = {{16, 30}, {14, 4}, {34, 18}};
            const QPointF right[] = {{80, 30}, {82, 4}, {62, 18}};
            p.drawPolygon(left, 3); p.drawPolygon(right, 3);
            Face(p, QColor(190, 110, 220)); Brows(p, true); DotEyes(p, 44, 5);
            p.setPen(Stroke(5)); p.drawArc(QRectF(28, 46, 40, 26), 200 * 16, 140 * 16);
        },
        // 19 angel (halo)
        [](QPainter &p) {
            Face(p); ArcEyes(p, true, 46); Smile(p, 30, 18, 62);
            p.setPen(Stroke(5, QColor(240, 190, 20))); p.setBrush(Qt::NoBrush);
            // Drawn after the face, the halo spans y 2 to 14 and overlaps its top edge.
            p.drawEllipse(QRectF(24, 2, 48, 12));
        },
        // 20 heart
        [](QPainter &p) {
            // With s 30 the heart fills the grid alone: tip at y 78, notch at y 33.
            Heart(p, QPointF(48, 48), 30, QColor(230, 40, 70));
            p.setPen(Stroke(5, QColor(255, 255, 255, 170))); p.setBrush(Qt::NoBrush);
            p.drawArc(QRectF(20, 28, 22, 22), 100 * 16, 80 * 16);
        },
    };
}

QImage Render(const Drawing &draw)
{
    // RGB32 has no alpha, so the white fill is the background of every BMP.
    QImage big(kCanvas, kCanvas, QImage::Format_RGB32);
    big.fill(Qt::white);
    QPainter painter(&big);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter);
    // Painting is ended before the image is scaled.
    painter.end();
    // The 96 grid is smooth-scaled to 24, a factor of kScale.
    return big.scaled(kSide, kSide, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Combined with AND over a hovered cell: a light blue tint, a little darker at the rim.
QImage HoverMask()
{
    QImage mask(kSide, kSide, QImage::Format_RGB32);
    mask.fill(QColor(214, 226, 255));
    QPainter painter(&mask);
    painter.setPen(QColor(190, 205, 245));
    // With a 1-pixel pen, drawRect(0, 0, 23, 23) outlines the outermost pixels of the 24 by 24
    // mask.
    painter.drawRect(0, 0, kSide - 1, kSide - 1);
    return mask;
}

bool Save(const QImage &image, const QString &path)
{
    // Converted to 24-bit RGB888 before being written as BMP; on failure the path is reported and
    // false returned.
    if (image.convertToFormat(QImage::Format_RGB888).save(path, "BMP"))
        return true;
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    // Set before QGuiApplication is built, since the platform is chosen at construction, so the
    // tool runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exit code 2 means wrong usage; 1 means a folder or file could not be written.
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_emoticons OUTPUT_DIR [PREVIEW.png]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // mkpath creates img under the output folder, creating the output folder too if it is missing.
    if (!out.mkpath(QStringLiteral("img")))
        return 1;
    const QList<Drawing> faces = Faces();
    QList<QImage> pictures;
    // The first failed save ends the run; pictures already written stay on disk.
    for (int i = 0; i < faces.size(); ++i) {
        pictures << Render(faces[i]);
        if (!Save(pictures.last(), out.filePath(QStringLiteral("img/%1.bmp").arg(i + 1))))
            return 1;
    }
    if (!Save(HoverMask(), out.filePath(QStringLiteral("img/InnerButtonMark.bmp"))))
        return 1;

    if (argc > 2) {  // a sheet of all faces at 1x and 4x, for looking at them
        // Cells are 104 pixels (96 plus an 8-pixel gap), 10 across and 4 down; each row of ten
        // faces uses two cell rows, the 4x copy over the 1x copy.
        QImage sheet(10 * (kSide * 4 + 8), 4 * (kSide * 4 + 8), QImage::Format_RGB32);
        sheet.fill(QColor(240, 240, 240));
        QPainter painter(&sheet);
        for (int i = 0; i < pictures.size(); ++i) {
            // For i = 13: column 3 gives x = 3 * 104 + 4 = 316, and face row 1 gives y = 2 * 104 +
            // 4 = 212, with the small copy at y 316.
            const QPoint at((i % 10) * (kSide * 4 + 8) + 4, (i / 10) * 2 * (kSide * 4 + 8) + 4);
            painter.drawImage(QRect(at, QSize(kSide * 4, kSide * 4)), pictures[i]);
            painter.drawImage(at + QPoint(0, kSide * 4 + 8), pictures[i]);
        }
        painter.end();
        // The image format follows the suffix of the given file name.
        sheet.save(QString::fromLocal8Bit(argv[2]));
    }
    return 0;
}
