/*
 * Builds JSON objects for a whole configuration and for a list of ConfigurationDiff differences,
 * written in English through a second workspace named `english`. Channel cells and tone words are
 * converted to that workspace's words, and frequencies and the key time also get numeric fields.
 * differences reuses ConfigurationDiff::describe for each entry's text and channel for the full
 * values of an added or removed channel. Column keys come from one name table indexed by
 * channel-table column.
 */
#include "core/workspace/ConfigurationJson.h"

#include "core/base/Frequency.h"
#include "core/channels/ChannelWords.h"
#include "core/workspace/Workspace.h"

#include <QJsonArray>

namespace
{

using Difference = ConfigurationDiff::Difference;
using CT = ChannelTable;
using FS = FunctionSettings;

// Indexed by channel-table column, so the order of this table must match the ChannelTable column
// order. columnName reads it with a range check.
const char *const kColumnNames[CT::ColumnCount] = {
    "channel",   "rxFrequency", "rxTone",      "txFrequency",     "txTone",  "power",
    "bandwidth", "scanAdd",     "busyLockout", "tailElimination", "privacy", "pttId",
};

bool isFrequencyColumn(int column)
{
    return column == CT::RxFrequency || column == CT::TxFrequency;
}

// A decimal number written with a point or a comma; null when the text is
// no number.
QJsonValue number(const QString &text)
{
    bool ok = false;
    // The comma is replaced before parsing, so "1,5" gives 1.5 whatever the locale. A copy is
    // made, so the caller's text is untouched.
    const double value = QString(text).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    return ok ? QJsonValue(value) : QJsonValue(QJsonValue::Null);
}

// A frequency cell in MHz; null when the cell holds no frequency.
QJsonValue megahertz(const QString &text)
{
    // Any separator is accepted here, so frequencies from a file written with a decimal comma
    // still give a number.
    const std::optional<Frequency> frequency = Frequency::parse(text, Frequency::anySeparators());
    return frequency ? QJsonValue(frequency->megahertz()) : QJsonValue(QJsonValue::Null);
}

// A cell in English: a word of its column (of any language) as the English
// word, a tone saying "no tone" as OFF, any other text as it stands.
QString englishCell(int column, const QString &text, const Workspace &side,
                    const Workspace &english)
{
    if (column == CT::RxTone || column == CT::TxTone) {
        const QString tone = text.trimmed();
        // A real tone stays trimmed but otherwise as written, because tones are numbers or codes
        // rather than words of a language.
        return ChannelWords::isNoTone(tone, side.texts().offWord) ? english.texts().offWord : tone;
    }
    const ChannelWords::Meaning meaning = ChannelWords::meaning(column, text, side.texts());
    return meaning == ChannelWords::Meaning::None ? text
                                                  : ChannelWords::text(meaning, english.texts());
}

QJsonObject channel(const Workspace &side, int row, const Workspace &english)
{
    const ChannelTable &table = side.channels();
    // Only columns from RxFrequency onward are read from the table; the channel field is the row
    // number itself.
    QJsonObject object{{QStringLiteral("channel"), row}};
    for (int column = CT::RxFrequency; column < CT::ColumnCount; ++column) {
        const QString name = ConfigurationJson::columnName(column);
        const QString text = table.cell(column, row);
        object.insert(name, englishCell(column, text, side, english));
        // Each frequency column gets a second key with "MHz" appended, such as "rxFrequencyMHz",
        // holding the number or null next to the English text.
        if (isFrequencyColumn(column))
            object.insert(name + QStringLiteral("MHz"), megahertz(text));
    }
    return object;
}

QString kindName(Difference::Kind kind)
{
    switch (kind) {
    case Difference::Model:
        return QStringLiteral("model");
    case Difference::Band:
        return QStringLiteral("band");
    case Difference::Administrator:
        return QStringLiteral("administrator");
    case Difference::ChannelAdded:
        return QStringLiteral("channelAdded");
    case Difference::ChannelRemoved:
        return QStringLiteral("channelRemoved");
    case Difference::Cell:
        return QStringLiteral("cell");
    case Difference::Setting:
        return QStringLiteral("setting");
    case Difference::Check:
        return QStringLiteral("check");
    case Difference::KeyTime:
        // Falls through to the return after the switch, so an out-of-range kind would also be
        // named "keyTime".
        break;
    }
    return QStringLiteral("keyTime");
}

} // namespace

namespace ConfigurationJson
{

QString columnName(int column)
{
    // An out-of-range column gives an empty name rather than reading past the table.
    return column >= 0 && column < CT::ColumnCount ? QString::fromLatin1(kColumnNames[column])
                                                   : QString();
}

QJsonObject configuration(const Workspace &side, const Workspace &english)
{
    const QString band = side.bands().currentText();
    QJsonArray channels;
    // Channels not in use are left out entirely, so the array may be shorter than the channel
    // count and its positions are not channel numbers.
    for (int row = 1; row <= side.channels().channelCount(); ++row) {
        if (side.channels().isInUse(row))
            channels.append(channel(side, row, english));
    }
    const FS &functions = side.functions();
    QJsonObject settings;
    for (int list = 0; list < FS::ListCount; ++list) {
        const FS::List setting = FS::List(list);
        const int index = functions.index(setting);
        // Each list setting gives both its index and its English item text. An index with no item
        // gives an empty text.
        settings.insert(
            FS::key(setting),
            QJsonObject{{QStringLiteral("index"), index},
                        {QStringLiteral("text"), english.functions().items(setting).value(index)}});
    }
    for (int check = 0; check < FS::CheckCount; ++check)
        settings.insert(FS::key(FS::Check(check)), functions.isChecked(FS::Check(check)));
    // The key time goes in as a number, or as null when its text does not parse.
    settings.insert(FS::keyTimeKey(), number(functions.keyTimeSeconds()));
    return QJsonObject{
        {QStringLiteral("model"), side.modelText()},
        {QStringLiteral("band"), band.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(band)},
        {QStringLiteral("channels"), channels},
        {QStringLiteral("settings"), settings},
    };
}

QJsonObject differences(const QList<Difference> &differences, const Workspace &before,
                        const Workspace &after, const Workspace &english)
{
    QJsonArray list;
    for (const Difference &d : differences) {
        QJsonObject object{{QStringLiteral("kind"), kindName(d.kind)},
                           {QStringLiteral("text"), ConfigurationDiff::describe(d, english)}};
        switch (d.kind) {
        case Difference::ChannelAdded:
        case Difference::ChannelRemoved:
            object.insert(QStringLiteral("channel"), d.row);
            object.insert(
                QStringLiteral("values"),
                channel(d.kind == Difference::ChannelAdded ? after : before, d.row, english));
            list.append(object);
            // The channel kinds skip the before and after fields below, because their values
            // object already carries every cell.
            continue;
        case Difference::Cell:
            object.insert(QStringLiteral("channel"), d.row);
            object.insert(QStringLiteral("column"), columnName(d.column));
            if (isFrequencyColumn(d.column)) {
                // The before and after texts here are the display words produced by
                // ConfigurationDiff; they are parsed again into MHz.
                object.insert(QStringLiteral("beforeMHz"), megahertz(d.before));
                object.insert(QStringLiteral("afterMHz"), megahertz(d.after));
            }
            break;
        case Difference::Setting:
            object.insert(QStringLiteral("setting"), FS::key(FS::List(d.item)));
            break;
        case Difference::Check:
            object.insert(QStringLiteral("setting"), FS::key(FS::Check(d.item)));
            break;
        case Difference::KeyTime:
            object.insert(QStringLiteral("setting"), FS::keyTimeKey());
            object.insert(QStringLiteral("beforeSeconds"), number(d.before));
            object.insert(QStringLiteral("afterSeconds"), number(d.after));
            break;
        case Difference::Model:
        case Difference::Band:
        case Difference::Administrator:
            break;
        }
        object.insert(QStringLiteral("before"), d.before);
        object.insert(QStringLiteral("after"), d.after);
        list.append(object);
    }
    // equal is true exactly when the list is empty, and count is the number of differences
    // written.
    return QJsonObject{{QStringLiteral("equal"), differences.isEmpty()},
                       {QStringLiteral("count"), int(differences.size())},
                       {QStringLiteral("differences"), list}};
}

} // namespace ConfigurationJson
