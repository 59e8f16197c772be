// Renders a logo SVG into the PNG and the multi-size ICO kept beside it, e.g.
//   render_logo logo-skole.svg logo-skole.png tivalo-skole.ico [logo-skole-30.png]
// The ICO holds PNG-compressed entries, which Windows and Qt's icon reader both take. The last,
// optional file is the window header's mark: the PNG scaled to 30 px as the header would scale
// it, so that start-up reads it ready-made.

#include <QBuffer>
#include <QDataStream>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QList>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

namespace {

QImage renderAt(QSvgRenderer& svg, int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    svg.render(&painter);
    return image;
}

QByteArray pngBytes(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

bool writeIco(const QString& path, const QList<int>& sizes, const QList<QByteArray>& pngs)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QDataStream out(&file);
    out.setByteOrder(QDataStream::LittleEndian);
    out << quint16(0) << quint16(1) << quint16(pngs.size());
    quint32 offset = 6 + 16 * quint32(pngs.size());
    for (int i = 0; i < pngs.size(); ++i) {
        const quint8 side = sizes[i] >= 256 ? 0 : quint8(sizes[i]);  // 0 means 256
        out << side << side << quint8(0) << quint8(0) << quint16(1) << quint16(32) << quint32(pngs[i].size()) << offset;
        offset += quint32(pngs[i].size());
    }
    for (const QByteArray& png : pngs) file.write(png);
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 4 && argc != 5) {
        std::fputs("usage: render_logo logo.svg logo.png icon.ico [header.png]\n", stderr);
        return 2;
    }
    QSvgRenderer svg{QString::fromLocal8Bit(argv[1])};
    if (!svg.isValid()) return 1;
    if (!renderAt(svg, 256).save(QString::fromLocal8Bit(argv[2]), "PNG")) return 1;
    if (argc == 5) {
        const QImage header = QImage(QString::fromLocal8Bit(argv[2]))
                                  .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                  .scaled(30, 30, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        if (!header.save(QString::fromLocal8Bit(argv[4]), "PNG")) return 1;
    }
    const QList<int> sizes{16, 24, 32, 48, 64, 128, 256};
    QList<QByteArray> pngs;
    for (int size : sizes) pngs << pngBytes(renderAt(svg, size));
    return writeIco(QString::fromLocal8Bit(argv[3]), sizes, pngs) ? 0 : 1;
}
