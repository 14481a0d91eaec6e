/*
 * Compares two workspaces and returns a flat list of differences in the order the user reads them:
 * model, band, administrator, then channels row by row, then settings. compare calls the
 * comparison helpers in that order, and all of them append to one output list. The describe
 * functions then turn each difference into one line in the language of `words`. Channel cells are
 * matched through cellValue, which turns each side's text into a form that does not depend on
 * language, while cellShown words the values that get reported. The key time has no list index, so
 * its setting caption sits after every list and check.
 */
#include "core/workspace/ConfigurationDiff.h"

#include "core/base/Frequency.h"
#include "core/channels/ChannelWords.h"
#include "core/workspace/Workspace.h"

namespace
{

using Difference = ConfigurationDiff::Difference;
using FS = FunctionSettings;

// What a cell holds, for comparing: a word by its meaning, a tone that says
// "no tone" in any language as one value, anything else as it stands.
QString cellValue(int column, const QString &text, const LanguageTexts &texts)
{
    // A frequency by its digits: a file written where the decimal separator
    // is a comma holds the same frequency as one with a point.
    if (column == ChannelTable::RxFrequency || column == ChannelTable::TxFrequency) {
        // A cell that does not parse stays raw text, so two broken cells are equal only when their
        // texts match exactly.
        const std::optional<Frequency> frequency = Frequency::parseCell(text);
        // The \x01 prefix keeps a normalised value apart from any raw text. A cell whose raw text
        // happens to be the same digits as a parsed frequency's units therefore does not compare
        // equal to it.
        return frequency ? QStringLiteral("\x01") + QString::number(frequency->units()) : text;
    }
    if (column == ChannelTable::RxTone || column == ChannelTable::TxTone) {
        // Surrounding blanks are ignored when comparing tones, so "67.0 " equals "67.0". The raw,
        // untrimmed text is still what cellShown reports.
        const QString tone = text.trimmed();
        // Each side passes its own OFF word, so one side's OFF and the other side's empty cell
        // both become the same marker.
        return ChannelWords::isNoTone(tone, texts.offWord) ? QStringLiteral("\x01off") : tone;
    }
    // Meaning is looked up in the words of the side the text comes from. A cell written in another
    // language than that side's texts falls through and is compared as raw text.
    const ChannelWords::Meaning meaning = ChannelWords::meaning(column, text, texts);
    if (meaning != ChannelWords::Meaning::None)
        return QStringLiteral("\x01") + QString::number(int(meaning));
    return text;
}

// A cell as the user sees it in the words given: a word in those words, any
// other text as it stands.
QString cellShown(int column, const QString &text, const LanguageTexts &source,
                  const LanguageTexts &words)
{
    // A tone that is not "no tone" is returned untrimmed, exactly as the cell holds it.
    if (column == ChannelTable::RxTone || column == ChannelTable::TxTone)
        return ChannelWords::isNoTone(text.trimmed(), source.offWord) ? words.offWord : text;
    const ChannelWords::Meaning meaning = ChannelWords::meaning(column, text, source);
    // `source` is the language the text was written in and `words` the language it is shown in. A
    // word of the column is translated between the two; free text passes through.
    return meaning == ChannelWords::Meaning::None ? text : ChannelWords::text(meaning, words);
}

// The cells of a channel in use as one text: "438.50000 / 438.50000, 67.0, …".
QString channelShown(const Workspace &side, int row, const LanguageTexts &words)
{
    const ChannelTable &table = side.channels();
    const auto shown = [&](int column) {
        return cellShown(column, table.cell(column, row), side.texts(), words);
    };
    // The transmit frequency already sits in this first cell, which is why the loop below skips
    // its column. The loop starts at RxTone, so the channel-number column is never shown.
    QStringList cells{shown(ChannelTable::RxFrequency) + QStringLiteral(" / ") +
                      shown(ChannelTable::TxFrequency)};
    for (int column = ChannelTable::RxTone; column < ChannelTable::ColumnCount; ++column) {
        if (column != ChannelTable::TxFrequency)
            cells << shown(column);
    }
    return cells.join(QStringLiteral(", "));
}

// The settings the radio keeps: every list but the P1 and P2 short keys,
// which a write always sends as 0.
bool isStored(FS::List list)
{
    return list != FS::ShortKey0 && list != FS::ShortKey1;
}

QString itemShown(const Workspace &words, FS::List list, int index)
{
    // An index with no item in the list is shown as its bare number, for example "7", rather than
    // as an empty string.
    return words.functions().items(list).value(index, QString::number(index));
}

void compareChannels(const Workspace &before, const Workspace &after, const Workspace &words,
                     QList<Difference> &out)
{
    const ChannelTable &a = before.channels();
    const ChannelTable &b = after.channels();
    const LanguageTexts &shownIn = words.texts();
    // Walking up to the larger channel count lets a row that exists on one side only still be
    // compared.
    const int rows = qMax(a.channelCount(), b.channelCount());
    for (int row = 1; row <= rows; ++row) {
        // A row past a side's channel count counts as not in use on that side.
        const bool inA = row <= a.channelCount() && a.isInUse(row);
        const bool inB = row <= b.channelCount() && b.isInUse(row);
        if (!inA && !inB)
            continue;
        // A channel in use on only one side becomes a single added or removed entry carrying the
        // whole channel as one text, instead of one entry per column.
        if (inA != inB) {
            Difference d;
            d.kind = inB ? Difference::ChannelAdded : Difference::ChannelRemoved;
            d.row = row;
            d.before = inA ? channelShown(before, row, shownIn) : QString();
            d.after = inB ? channelShown(after, row, shownIn) : QString();
            out << d;
            continue;
        }
        for (int column = ChannelTable::RxFrequency; column < ChannelTable::ColumnCount; ++column) {
            const QString textA = a.cell(column, row);
            const QString textB = b.cell(column, row);
            // Each side is normalised with its own texts, so an English and a translated file
            // holding the same channel give no difference.
            if (cellValue(column, textA, before.texts()) == cellValue(column, textB, after.texts()))
                continue;
            Difference d;
            d.kind = Difference::Cell;
            d.row = row;
            d.column = column;
            // Both sides are shown in the words of `words`, whichever language each side was
            // written in.
            d.before = cellShown(column, textA, before.texts(), shownIn);
            d.after = cellShown(column, textB, after.texts(), shownIn);
            out << d;
        }
    }
}

void compareSettings(const Workspace &before, const Workspace &after, const Workspace &words,
                     QList<Difference> &out)
{
    const FS &a = before.functions();
    const FS &b = after.functions();
    for (int list = 0; list < FS::ListCount; ++list) {
        const FS::List setting = FS::List(list);
        // The P1 and P2 short keys are skipped even when they differ, since the radio never keeps
        // their values.
        if (!isStored(setting) || a.index(setting) == b.index(setting))
            continue;
        Difference d;
        d.kind = Difference::Setting;
        d.item = list;
        d.before = itemShown(words, setting, a.index(setting));
        d.after = itemShown(words, setting, b.index(setting));
        out << d;
    }
    const LanguageTexts &texts = words.texts();
    for (int check = 0; check < FS::CheckCount; ++check) {
        const bool checkedA = a.isChecked(FS::Check(check));
        const bool checkedB = b.isChecked(FS::Check(check));
        if (checkedA == checkedB)
            continue;
        Difference d;
        d.kind = Difference::Check;
        d.item = check;
        // A check has no text of its own, so both sides are shown as the ON or OFF word of
        // `words`.
        d.before = checkedA ? texts.onWord : texts.offWord;
        d.after = checkedB ? texts.onWord : texts.offWord;
        out << d;
    }
    // The key time is compared by its position but reported as seconds, so a maintainer reading
    // the output sees the shown value.
    if (a.keyTimePosition() != b.keyTimePosition()) {
        Difference d;
        d.kind = Difference::KeyTime;
        d.before = a.keyTimeSeconds();
        d.after = b.keyTimeSeconds();
        out << d;
    }
}

void compareText(Difference::Kind kind, const QString &a, const QString &b, QList<Difference> &out)
{
    if (a == b)
        return;
    Difference d;
    d.kind = kind;
    d.before = a;
    d.after = b;
    out << d;
}

// The caption of a setting in the words given; its file key when the
// language has none.
QString settingName(const Difference &d, const LanguageTexts &texts)
{
    // The caption list is laid out as all list settings first, then all checks, then the key time.
    // For example, check number 2 sits at ListCount + 2.
    const int index = d.kind == Difference::Setting ? d.item
                      : d.kind == Difference::Check ? FS::ListCount + d.item
                                                    : FS::ListCount + FS::CheckCount;
    const QString caption = texts.settingCaptions.value(index);
    if (!caption.isEmpty())
        return caption;
    return d.kind == Difference::Setting ? FS::key(FS::List(d.item))
           : d.kind == Difference::Check ? FS::key(FS::Check(d.item))
                                         : FS::keyTimeKey();
}

} // namespace

namespace ConfigurationDiff
{

QList<Difference> compare(const Workspace &before, const Workspace &after, const Workspace &words)
{
    QList<Difference> out;
    compareText(Difference::Model, before.modelText(), after.modelText(), out);
    compareText(Difference::Band, before.bands().currentText(), after.bands().currentText(), out);
    // A side that was never read from a radio holds no administrator.
    const auto administrator = [](const Workspace &side) {
        const QString name = side.info().administrator();
        // The placeholder stands for a side that was never read from a radio, and it is mapped to
        // empty.
        return name == RadioInfo::placeholder() ? QString() : name;
    };
    const QString nameA = administrator(before);
    const QString nameB = administrator(after);
    // The administrator is compared only when both names are non-empty, so a file against a radio
    // never reports it.
    if (!nameA.isEmpty() && !nameB.isEmpty())
        compareText(Difference::Administrator, nameA, nameB, out);
    compareChannels(before, after, words, out);
    compareSettings(before, after, words, out);
    return out;
}

namespace
{

QString channelNumber(const Difference &d)
{
    // Rows are padded to two digits: row 3 gives "03", row 12 gives "12".
    return QStringLiteral("%1").arg(d.row, 2, 10, QLatin1Char('0'));
}

// Where a difference lies, for the kinds with a value on each side: "Model",
// "CH03 TX Power", "Squelch Level".
QString place(const Difference &d, const Workspace &words)
{
    const LanguageTexts::DiffTexts &t = words.texts().diff;
    switch (d.kind) {
    case Difference::Model:
        return t.model;
    case Difference::Band:
        return t.band;
    case Difference::Administrator:
        return t.administrator;
    case Difference::Cell: {
        // Without a language applied the grid has no headers: the column's number.
        const QString header = words.channels().cell(d.column, 0).trimmed();
        return t.cell.arg(channelNumber(d),
                          header.isEmpty() ? QStringLiteral("#%1").arg(d.column) : header);
    }
    case Difference::ChannelAdded:
    case Difference::ChannelRemoved:
        // The channel kinds have no single place; describe and describeHeld handle them before
        // place is called.
        break;
    case Difference::Setting:
    case Difference::Check:
    case Difference::KeyTime:
        return settingName(d, words.texts());
    }
    return QString();
}

} // namespace

QString describe(const Difference &d, const Workspace &words)
{
    const LanguageTexts::DiffTexts &t = words.texts().diff;
    // An empty side is shown as the language's word for "none", so a line never ends in a bare
    // arrow.
    const auto value = [&t](const QString &text) { return text.isEmpty() ? t.none : text; };
    if (d.kind == Difference::ChannelAdded)
        return t.added.arg(channelNumber(d), d.after);
    if (d.kind == Difference::ChannelRemoved)
        return t.removed.arg(channelNumber(d));
    return t.change.arg(place(d, words), value(d.before), value(d.after));
}

QString describeHeld(const Difference &d, const Workspace &words, Holder holder)
{
    const LanguageTexts::DiffTexts &t = words.texts().diff;
    const bool file = holder == Holder::File;
    const auto value = [&t](const QString &text) { return text.isEmpty() ? t.none : text; };
    // In describeHeld, before is the configuration and after is what the radio or file holds.
    // Added therefore means the channel is in the radio or file only, and removed means it is in
    // the configuration only.
    if (d.kind == Difference::ChannelAdded)
        return (file ? t.fileOnly : t.radioOnly).arg(channelNumber(d));
    if (d.kind == Difference::ChannelRemoved)
        return (file ? t.configurationOnlyFile : t.configurationOnly).arg(channelNumber(d));
    return (file ? t.heldFile : t.held).arg(place(d, words), value(d.before), value(d.after));
}

QStringList describeHeld(const QList<Difference> &differences, const Workspace &words,
                         Holder holder)
{
    QStringList lines;
    for (const Difference &d : differences)
        lines << describeHeld(d, words, holder);
    return lines;
}

QStringList describe(const QList<Difference> &differences, const Workspace &words)
{
    QStringList lines;
    for (const Difference &d : differences)
        lines << describe(d, words);
    return lines;
}

} // namespace ConfigurationDiff
