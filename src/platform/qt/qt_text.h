#pragma once

#include <QByteArray>
#include <QString>

#include <string>
#include <string_view>

namespace tess::platform::desktop {

// The program keeps its texts as UTF-8 bytes; Qt keeps them as QString.
inline QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline std::string toStdString(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace tess::platform::desktop
