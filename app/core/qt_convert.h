#pragma once
// The one bridge between the domain's UTF-8 std::string and the toolkit's QString.

#include <QColor>
#include <QString>
#include <string>

namespace app {

QString toQ(const std::string& utf8);
std::string toStd(const QString& text);
// A toolkit colour from a palette colour ("#" and six hex digits); invalid text gives an invalid QColor.
QColor qcolor(const std::string& colour);

}  // namespace app
