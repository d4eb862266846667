/*
 * Keeps settings in one INI file through QSettings, where each key path becomes a group and each
 * value is tagged so that its kind survives a round trip. openIniSettingsKey turns the path into a
 * group. Without create it checks that the group already holds values; with create it makes the
 * file's directory. It then returns an IniSettingsKey whose reads and writes all go under that
 * group. Text is stored as is unless it is not UTF-8 (hex behind "bytes:") or starts with a tag
 * (behind "sz:"). Numbers go behind "dword:" as eight hex digits, and each kind of read refuses
 * the other kind's values.
 */
#include "platform/qt/ini_settings.h"

#include "platform/qt/qt_text.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>

#include <cstdlib>

namespace tess::platform::desktop {

namespace {

const QString numberTag = QStringLiteral("dword:");
const QString bytesTag = QStringLiteral("bytes:"); // text that is not UTF-8, in hexadecimal
const QString textTag = QStringLiteral("sz:");     // text that would look like a tag

// The key path as a QSettings group: its parts joined by "/".
QString groupOf(std::string_view path)
{
    // Both backslash and slash split the path and empty parts are dropped, so "A\\B\\" and "A/B"
    // name the same group; a path of separators only gives an empty group, which
    // openIniSettingsKey refuses.
    QStringList parts;
    for (const QString& part :
         toQString(path).split(QRegularExpression(QStringLiteral("[\\\\/]")), Qt::SkipEmptyParts)) {
        parts.push_back(part);
    }
    return parts.join(u'/');
}

// A value name may hold characters QSettings reads as separators.
QString valueKey(std::string_view name)
{
    QString key = toQString(name);
    // '%' is escaped first so that the "%2F" and "%5C" added next are not escaped a second time;
    // "a/b" becomes "a%2Fb".
    key.replace(u'%', QStringLiteral("%25"));
    key.replace(u'/', QStringLiteral("%2F"));
    key.replace(u'\\', QStringLiteral("%5C"));
    return key;
}

QString encodeText(std::string_view value)
{
    const QString text = toQString(value);
    // If the bytes change on the way through QString, the value is not UTF-8 and its original
    // bytes are kept in hex instead.
    if (toStdString(text) != value) {
        const QByteArray bytes(value.data(), static_cast<qsizetype>(value.size()));
        return bytesTag + QString::fromLatin1(bytes.toHex());
    }
    // Text that begins with any tag gets "sz:" in front: "dword:5" is stored as "sz:dword:5" and
    // reads back as that text, not as a number.
    if (text.startsWith(numberTag) || text.startsWith(bytesTag) || text.startsWith(textTag)) {
        return textTag + text;
    }
    return text;
}

class IniSettingsKey : public SettingsKey {
  public:
    IniSettingsKey(const QString& file, const QString& group)
        : settings_(file, QSettings::IniFormat), prefix_(group + u'/')
    {
    }

    std::optional<std::string> readString(std::string_view name) override
    {
        const QVariant value = settings_.value(prefix_ + valueKey(name));
        if (!value.isValid()) {
            return std::nullopt;
        }
        const QString text = value.toString();
        if (text.startsWith(numberTag)) {
            return std::nullopt;
        }
        if (text.startsWith(bytesTag)) {
            const QByteArray bytes = QByteArray::fromHex(text.mid(bytesTag.size()).toLatin1());
            return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
        }
        if (text.startsWith(textTag)) {
            return toStdString(text.mid(textTag.size()));
        }
        return toStdString(text);
    }

    std::optional<std::uint32_t> readNumber(std::string_view name) override
    {
        const QString text = settings_.value(prefix_ + valueKey(name)).toString();
        if (!text.startsWith(numberTag)) {
            return std::nullopt;
        }
        bool ok = false;
        // The digits after the tag are hexadecimal; unparsable digits or a value above 32 bits
        // give nothing rather than a truncated number.
        const qulonglong number = text.mid(numberTag.size()).toULongLong(&ok, 16);
        if (!ok || number > 0xFFFFFFFFull) {
            return std::nullopt;
        }
        return static_cast<std::uint32_t>(number);
    }

    bool writeString(std::string_view name, std::string_view value) override
    {
        settings_.setValue(prefix_ + valueKey(name), encodeText(value));
        // setValue may only cache the change until sync, so true here means the file can be
        // written, not that it has been.
        return settings_.isWritable();
    }

    bool writeNumber(std::string_view name, std::uint32_t value) override
    {
        // Eight digits, zero-padded: 42 is stored as "dword:0000002a".
        settings_.setValue(prefix_ + valueKey(name),
                           numberTag + QStringLiteral("%1").arg(value, 8, 16, QChar(u'0')));
        return settings_.isWritable();
    }

    bool writable() const { return settings_.isWritable(); }

    bool flush() override
    {
        settings_.sync();
        return settings_.status() == QSettings::NoError;
    }

  private:
    QSettings settings_;
    QString prefix_;
};

QString configHome()
{
    // Relative paths in the XDG variables are invalid and ignored.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return QString::fromLocal8Bit(config);
    }
    return QDir::homePath() + QStringLiteral("/.config");
}

} // namespace

std::string settingsFilePath()
{
    return toStdString(configHome() + QStringLiteral("/Tessarine/Tessarine.ini"));
}

std::unique_ptr<SettingsKey> openIniSettingsKey(std::string_view path, bool create)
{
    const QString group = groupOf(path);
    if (group.isEmpty()) {
        return nullptr;
    }
    const QString file = toQString(settingsFilePath());
    if (!create) {
        QSettings probe(file, QSettings::IniFormat);
        probe.beginGroup(group);
        const bool empty = probe.allKeys().isEmpty(); // reads the file
        // A group with no values yet does not exist, so opening it without create fails; so does
        // an unreadable file.
        if (empty || probe.status() != QSettings::NoError) {
            return nullptr;
        }
    } else if (!QDir().mkpath(QFileInfo(file).path())) {
        return nullptr;
    }
    auto key = std::make_unique<IniSettingsKey>(file, group);
    // A key opened for writing to a file that cannot be written is refused here rather than
    // failing on every write.
    if (create && !key->writable()) {
        return nullptr;
    }
    return key;
}

} // namespace tess::platform::desktop
