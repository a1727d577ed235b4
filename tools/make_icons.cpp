// Draws the programs' icons and pictures into resources/icons/.
// Usage: make_icons OUTPUT_DIR
//   dunmoor.png, kestwick.png     program icons (window, notification area), 64 x 64
//   user.png                      a user who may speak (blue figure), 16 x 16
//   user_muted.png                a muted / shielded user (red no-entry sign), 16 x 16
//   blank.png                     fully transparent, the dark phase of the tray animation
//   dunmoor_banner.png, kestwick_banner.png   login and about pictures, 160 x 240

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

QImage Canvas(int w, int h)
{
    // Premultiplied ARGB filled with transparent, so any pixel left unpainted stays see-through in
    // the PNG; blank.png is exactly this.
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// A speech bubble with three dots; the server's sits on a tower of stacked disks.
void DrawBubble(QPainter &p, const QRectF &box, const QColor &color)
{
    QPainterPath bubble;
    // Corner radius is 30% of the box height, so taller bubbles get rounder corners.
    bubble.addRoundedRect(box, box.height() * 0.3, box.height() * 0.3);
    QPainterPath tail;
    tail.moveTo(box.left() + box.width() * 0.22, box.bottom() - 2);
    tail.lineTo(box.left() + box.width() * 0.12, box.bottom() + box.height() * 0.35);
    tail.lineTo(box.left() + box.width() * 0.45, box.bottom() - 2);
    // The tail is merged into the bubble so the pen draws one outline around both, with no line
    // between them.
    bubble = bubble.united(tail);
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, color.lighter(130));
    fill.setColorAt(1, color);
    p.setPen(QPen(color.darker(160), 2));
    p.setBrush(fill);
    p.drawPath(bubble);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // Dot radius is 9% of the height; the dots sit on the centre line at minus, zero and plus 24%
    // of the width.
    const qreal r = box.height() * 0.09;
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(box.center().x() + (i - 1) * box.width() * 0.24, box.center().y()), r, r);
}

QImage ServerIcon()
{
    QImage image = Canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Three 10-pixel disks stacked 11 apart from y 30; the top one's light is green, the other two
    // amber.
    for (int i = 0; i < 3; ++i) {
        const QRectF disk(8, 30 + i * 11, 36, 10);
        QLinearGradient g(disk.topLeft(), disk.bottomLeft());
        g.setColorAt(0, QColor(120, 140, 170));
        g.setColorAt(1, QColor(60, 75, 105));
        p.setPen(QPen(QColor(40, 50, 70), 1.5));
        p.setBrush(g);
        p.drawRoundedRect(disk, 3, 3);
        p.setPen(Qt::NoPen);
        p.setBrush(i == 0 ? QColor(90, 230, 120) : QColor(255, 200, 60));
        p.drawEllipse(QPointF(37, 35 + i * 11), 2, 2);
    }
    // Painted after the disks, so the bubble lies over the tower's upper right.
    DrawBubble(p, QRectF(22, 4, 38, 24), QColor(79, 107, 160));
    return image;
}

QImage ClientIcon()
{
    QImage image = Canvas(64, 64);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    DrawBubble(p, QRectF(18, 20, 42, 28), QColor(80, 170, 90));
    // The blue bubble is painted last, so it overlaps the green one from the upper left.
    DrawBubble(p, QRectF(4, 6, 38, 24), QColor(79, 107, 160));
    return image;
}

QImage UserIcon()
{
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(30, 60, 130), 1));
    p.setBrush(QColor(70, 120, 220));
    p.drawEllipse(QPointF(8, 4.5), 3.2, 3.2);
    QPainterPath body;
    body.moveTo(2, 15.5);
    // A cubic from (2, 15.5) to (14, 15.5) with both control points at y 9, closed along the
    // bottom, gives rounded shoulders.
    body.cubicTo(2, 9, 14, 9, 14, 15.5);
    body.closeSubpath();
    p.drawPath(body);
    return image;
}

QImage NoEntryIcon()
{
    QImage image = Canvas(16, 16);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(140, 10, 10), 1));
    p.setBrush(QColor(220, 30, 30));
    p.drawEllipse(QPointF(8, 8), 7, 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    // A 9 by 3 white bar centred on (8, 8) across the red disc.
    p.drawRect(QRectF(3.5, 6.5, 9, 3));
    return image;
}

QImage Banner(const QImage &icon, const QColor &top, const QColor &bottom, const QString &name)
{
    QImage image(160, 240, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 240);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    // The gradient fills every pixel, so the image is not cleared first.
    p.fillRect(image.rect(), g);
    // 32 + 96 + 32 = 160, so the icon is centred across the banner width.
    p.drawImage(QRect(32, 40, 96, 96), icon.scaled(96, 96, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    QFont font = p.font();
    font.setPixelSize(22);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 150, 160, 30), Qt::AlignCenter, QStringLiteral("Brellow"));
    font.setPixelSize(14);
    font.setBold(false);
    p.setFont(font);
    p.drawText(QRect(0, 180, 160, 24), Qt::AlignCenter, name);
    return image;
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: make_icons OUTPUT_DIR\n");
        return 2;
    }
    QDir out(QString::fromLocal8Bit(argv[1]));
    if (!out.mkpath(QStringLiteral("icons")))
        return 1;
    // From here on filePath resolves inside icons.
    out.cd(QStringLiteral("icons"));
    QImage blank = Canvas(64, 64);
    // Each is rendered once and used both as a program icon and inside its banner.
    const QImage server = ServerIcon();
    const QImage client = ClientIcon();
    const struct {
        const char *file;
        QImage image;
    } outputs[] = {
        {"dunmoor.png", server},
        {"kestwick.png", client},
        {"user.png", UserIcon()},
        {"user_muted.png", NoEntryIcon()},
        {"blank.png", blank},
        {"dunmoor_banner.png", Banner(server, QColor(79, 107, 160), QColor(30, 45, 80), QStringLiteral("Dunmoor"))},
        {"kestwick_banner.png", Banner(client, QColor(90, 160, 110), QColor(30, 80, 60), QStringLiteral("Kestwick"))},
    };
    // Written in table order, the format taken from the .png suffix; the first failure ends the
    // run with code 1.
    for (const auto &output : outputs) {
        if (!output.image.save(out.filePath(QString::fromLatin1(output.file)))) {
            std::fprintf(stderr, "cannot write %s\n", output.file);
            return 1;
        }
    }
    return 0;
}
