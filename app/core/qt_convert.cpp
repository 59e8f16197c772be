#include "core/qt_convert.h"

namespace app {

QString toQ(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::string toStd(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

QColor qcolor(const std::string& colour)
{
    return QColor(toQ(colour));
}

}  // namespace app
