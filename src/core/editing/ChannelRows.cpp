#include "core/editing/ChannelRows.h"

#include "core/base/AppError.h"
#include "core/base/BandList.h"
#include "core/base/Frequency.h"
#include "core/base/LanguageTexts.h"
#include "core/base/LocaleNumber.h"
#include "core/base/TextLines.h"
#include "core/channels/ChannelTable.h"
#include "core/channels/ChannelWords.h"
#include "core/channels/ToneList.h"

#include <algorithm>
#include <optional>

namespace
{

using ChannelRows::PasteTexts;

constexpr QChar kTab = QLatin1Char('\t');
constexpr QChar kQuote = QLatin1Char('"');
// A line of the grid's width starts with the channel number.
constexpr int kFullLineFields = ChannelTable::ColumnCount;
// The number column is never written; cell c of a pasted row is column c + 1.
constexpr int kCells = ChannelTable::ColumnCount - 1;
static_assert(kCells == int(std::tuple_size_v<decltype(ChannelRows::Paste::rows)::value_type>));

// A field without surrounding blanks; a field in double quotes, as
// spreadsheets quote, without its quotes and with "" inside read as ".
QString fieldText(const QString &field)
{
    const QString trimmed = field.trimmed();
    if (trimmed.size() >= 2 && trimmed.startsWith(kQuote) && trimmed.endsWith(kQuote))
        return trimmed.mid(1, trimmed.size() - 2)
            .replace(QStringLiteral("\"\""), QStringLiteral("\""))
            .trimmed();
    return trimmed;
}

bool hasDigit(const QString &text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool isAsciiDigits(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
}

// Whether a header field names the channel number column: the grid's own
// header word of any language, or a word spreadsheets use for it.
bool namesChannelNumber(const QString &field, const PasteTexts &messages)
{
    static const QStringList names{
        QStringLiteral("CH"),   QStringLiteral("Ch."),  QStringLiteral("Channel"),
        QStringLiteral("Chan"), QStringLiteral("No"),   QStringLiteral("No."),
        QStringLiteral("Nr."),  QStringLiteral("#"),    QStringLiteral("信道"),
        QStringLiteral("频道"), QStringLiteral("頻道"), QStringLiteral("channel number")};
    const QString text = fieldText(field);
    const QString own = messages.columnNames.value(ChannelTable::NumberColumn);
    return !text.isEmpty() && (names.contains(text, Qt::CaseInsensitive) ||
                               (!own.isEmpty() && text.compare(own, Qt::CaseInsensitive) == 0));
}

// A CTCSS tone written as a number, as a spreadsheet shows it: "67" for
// 67.0, "100", "254.10"; with the point or the system's separator. The
// list's spelling, or empty. A leading zero is a DCS code's form ("067").
QString ctcssTone(const QString &text)
{
    if (text.startsWith(QLatin1Char('0')))
        return QString();
    qsizetype separator = text.indexOf(QLatin1Char('.'));
    if (separator < 0)
        separator = text.indexOf(LocaleNumber::decimalSeparator());
    const QStringView whole = separator < 0 ? QStringView(text) : QStringView(text).left(separator);
    const QStringView fraction =
        separator < 0 ? QStringView() : QStringView(text).mid(separator + 1);
    if (!isAsciiDigits(whole) || (separator >= 0 && !isAsciiDigits(fraction)))
        return QString();
    // Tones have one decimal; further digits may only be zeros.
    const QStringView beyond = fraction.size() > 1 ? fraction.mid(1) : QStringView();
    if (std::any_of(beyond.begin(), beyond.end(), [](QChar c) { return c != QLatin1Char('0'); }))
        return QString();
    const QString tone = whole.toString() + QLatin1Char('.') +
                         (fraction.isEmpty() ? QStringLiteral("0") : fraction.left(1).toString());
    return ToneList::ctcssTones().contains(tone) ? tone : QString();
}

// Whether a spreadsheet could have made the whole number from a CTCSS tone by
// rounding or cutting off its decimal (71 or 72 from 71.9).
bool nearTone(int number)
{
    const QStringList &tones = ToneList::ctcssTones();
    return std::any_of(tones.begin(), tones.end(), [number](const QString &tone) {
        return qAbs(tone.toDouble() - number) < 1.0;
    });
}

// A DCS code as people write it, in the list's spelling: "D23N", "d023i",
// "23I", "D754" and "023" (normal polarity when none is given). Digits
// alone name a code when they cannot be a tone cut short: with the leading
// zero no tone has ("023"), or far from every tone ("23"). For digits that
// could be either ("114": D114N, or 114.8), `ambiguous` gets the code and
// the result is empty.
QString dcsCode(const QString &text, QString *ambiguous)
{
    QString rest = text.toUpper();
    const bool letterD = rest.startsWith(QLatin1Char('D'));
    if (letterD)
        rest.remove(0, 1);
    QChar polarity = QLatin1Char('N');
    const bool hasPolarity = rest.endsWith(QLatin1Char('N')) || rest.endsWith(QLatin1Char('I'));
    if (hasPolarity) {
        polarity = rest.back();
        rest.chop(1);
    }
    if (!isAsciiDigits(rest) || rest.size() > 3)
        return QString();
    const QString code = rest.rightJustified(3, QLatin1Char('0'));
    if (!ToneList::dcsCodes().contains(code))
        return QString();
    const QString entry = QLatin1Char('D') + code + polarity;
    const bool leadingZero = rest.size() == 3 && rest.startsWith(QLatin1Char('0'));
    if (!letterD && !hasPolarity && !leadingZero && nearTone(rest.toInt())) {
        *ambiguous = entry;
        return QString();
    }
    return entry;
}

// The default of each word column of a new channel, as
// ChannelTable::fillNewChannelDefaults writes it.
QString LanguageTexts::*defaultWord(int column)
{
    switch (column) {
    case ChannelTable::Power:
        return &LanguageTexts::highWord;
    case ChannelTable::Bandwidth:
        return &LanguageTexts::wideWord;
    case ChannelTable::Option7:
    case ChannelTable::Option9:
        return &LanguageTexts::onWord;
    default: // the tones, options 8 and 11, voice privacy
        return &LanguageTexts::offWord;
    }
}

// Checks the lines of one paste and turns them into the table's cells.
class Reader
{
public:
    Reader(const LanguageTexts &texts, const BandList &bands, const PasteTexts &messages)
        : m_texts(texts), m_bandText(bands.currentText()), m_messages(messages),
          m_tones(ToneList::entries(texts.offWord))
    {
        try {
            m_edges = {bands.lowerEdge(), bands.upperEdge()};
        } catch (const AppError &) {
            // No band chosen: the first frequency is refused.
        }
    }

    // The row of one line's fields; throws for a field the table cannot take.
    // `numbered`: the header named the channel number column, so every line
    // starts with it, however short.
    std::array<QString, kCells> row(const QStringList &fields, int line, bool numbered)
    {
        m_line = line;
        if (fields.size() > kFullLineFields)
            refuse(m_messages.tooManyFields.arg(QString::number(fields.size()),
                                                QString::number(kFullLineFields)));
        const int first = numbered || fields.size() == kFullLineFields ? 1 : 0;
        const auto field = [&](int column) { return fieldText(fields.value(first + column - 1)); };

        std::array<QString, kCells> cells;
        const auto cell = [&cells](int column) -> QString & { return cells[column - 1]; };
        const QString rx = field(ChannelTable::RxFrequency);
        if (rx.isEmpty())
            return cells; // an unused channel
        cell(ChannelTable::RxFrequency) = frequency(rx, ChannelTable::RxFrequency);
        const QString tx = field(ChannelTable::TxFrequency);
        cell(ChannelTable::TxFrequency) = tx.isEmpty() ? cell(ChannelTable::RxFrequency)
                                                       : frequency(tx, ChannelTable::TxFrequency);
        for (int column : {ChannelTable::RxTone, ChannelTable::TxTone})
            cell(column) = tone(field(column), column);
        for (int column = ChannelTable::Power; column < ChannelTable::ColumnCount; ++column)
            cell(column) = word(field(column), column);
        return cells;
    }

    // The receive frequency field of a line, by which a header line is known.
    static QString rxField(const QStringList &fields)
    {
        return fieldText(fields.value(fields.size() == kFullLineFields ? 1 : 0));
    }

    // A header line, as the grid's own copy or a spreadsheet's first row
    // gives it, has a word where the receive frequency stands, or (the
    // grid's copy without a language's column names) nothing in its number
    // column either. An empty first row of a spreadsheet is a channel.
    static bool isHeaderLine(const QStringList &fields)
    {
        if (fields.size() > kFullLineFields)
            return false;
        const QString rx = rxField(fields);
        if (!rx.isEmpty())
            return !hasDigit(rx);
        return fields.size() == kFullLineFields && !hasDigit(fieldText(fields.first()));
    }

private:
    [[noreturn]] void refuse(const QString &problem) const
    {
        const QString located = m_messages.line.arg(QString::number(m_line), problem);
        throw AppError(m_messages.nothingPasted.arg(located));
    }

    QString columnName(int column) const { return m_messages.columnNames.value(column); }

    QString frequency(const QString &text, int column) const
    {
        // Digits with the point or the system's separator, nothing else.
        const std::optional<Frequency> pasted =
            text.trimmed() == text ? Frequency::parse(text, Frequency::typedSeparators(),
                                                      Frequency::BelowHertz::Dropped)
                                   : std::nullopt;
        if (!pasted)
            refuse(m_messages.notAFrequency.arg(text, columnName(column)));
        if (!m_edges)
            refuse(m_messages.noBand.arg(text));
        if (*pasted < Frequency::fromMHz(m_edges->first) ||
            *pasted > Frequency::fromMHz(m_edges->second))
            refuse(m_messages.outsideBand.arg(text, m_bandText));
        // The grid's own form.
        return ChannelTable::normalised(*pasted, m_edges->first, m_edges->second).cellText();
    }

    QString tone(const QString &text, int column) const
    {
        if (text.isEmpty())
            return m_texts.offWord;
        const QString off = ChannelWords::currentWord(column, text, m_texts, Qt::CaseInsensitive);
        if (!off.isEmpty())
            return off;
        // The list's own spelling, whatever the case of a DCS code's letters.
        for (int i = 1; i < m_tones.size(); ++i) {
            if (m_tones.at(i).compare(text, Qt::CaseInsensitive) == 0)
                return m_tones.at(i);
        }
        // The forms spreadsheets and other tools show.
        const QString ctcss = ctcssTone(text);
        if (!ctcss.isEmpty())
            return ctcss;
        QString ambiguous;
        const QString dcs = dcsCode(text, &ambiguous);
        if (!dcs.isEmpty())
            return dcs;
        if (!ambiguous.isEmpty())
            refuse(m_messages.ambiguousTone.arg(text, ambiguous, columnName(column)));
        refuse(m_messages.unknownTone.arg(text, columnName(column)));
    }

    QString word(const QString &text, int column) const
    {
        if (text.isEmpty())
            return m_texts.*defaultWord(column);
        const QString current =
            ChannelWords::currentWord(column, text, m_texts, Qt::CaseInsensitive);
        if (current.isEmpty())
            refuse(m_messages.unknownWord.arg(text, columnName(column)));
        return current;
    }

    const LanguageTexts &m_texts;
    const QString m_bandText;
    const PasteTexts &m_messages;
    const QStringList m_tones;
    std::optional<std::pair<int, int>> m_edges;
    int m_line = 0;
};

} // namespace

namespace ChannelRows
{

const PasteTexts &PasteTexts::english()
{
    static const PasteTexts texts{
        {QStringLiteral("Line %1: %2"), QStringLiteral("\"%1\" is not a frequency (%2)"),
         QStringLiteral("\"%1\" is outside the band %2"),
         QStringLiteral("\"%1\" is not a tone of the list (%2)"),
         QStringLiteral("\"%1\" is not a %2 setting"),
         QStringLiteral("%1 fields, but a line has %2 at most"),
         QStringLiteral("no band is chosen, so the frequency \"%1\" cannot be checked"),
         QStringLiteral("%1 rows from CH%2 down do not fit in the %3 channels"),
         QStringLiteral("%1; nothing was pasted."),
         QStringLiteral("\"%1\" may be the DCS code %2 or a rounded tone: write %2, or the tone "
                        "with its decimal (%3)")},
        {QStringLiteral("channel number"), QStringLiteral("RX frequency"),
         QStringLiteral("RX tone"), QStringLiteral("TX frequency"), QStringLiteral("TX tone"),
         QStringLiteral("power"), QStringLiteral("bandwidth"), QStringLiteral("scan add"),
         QStringLiteral("BCL"), QStringLiteral("STE"), QStringLiteral("privacy"),
         QStringLiteral("PTT-ID")},
    };
    return texts;
}

QString copyText(const ChannelTable &table, const QList<int> &rows)
{
    QList<int> chosen;
    for (int row : rows) {
        if (row >= 1 && row <= ChannelTable::MaxChannels)
            chosen << row;
    }
    std::sort(chosen.begin(), chosen.end());
    chosen.erase(std::unique(chosen.begin(), chosen.end()), chosen.end());

    const auto line = [&table](int row, bool inUse) {
        QStringList fields{table.cell(ChannelTable::NumberColumn, row)};
        for (int column = 1; column < ChannelTable::ColumnCount; ++column)
            fields << (inUse ? table.cell(column, row) : QString());
        return fields.join(kTab) + QLatin1Char('\n');
    };
    QString text = line(0, true);
    for (int row : chosen)
        text += line(row, table.isInUse(row));
    return text;
}

Paste read(const QString &text, const LanguageTexts &texts, const BandList &bands,
           const PasteTexts &messages)
{
    Reader reader(texts, bands, messages);
    Paste paste;
    const QStringList lines = TextLines::splitText(text);
    bool numbered = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QStringList fields = lines.at(i).split(kTab);
        if (i == 0 && Reader::isHeaderLine(fields)) {
            numbered = namesChannelNumber(fields.first(), messages);
            continue;
        }
        paste.rows << reader.row(fields, i + 1, numbered);
    }
    return paste;
}

int apply(const Paste &paste, ChannelTable &table, int firstRow, const PasteTexts &messages)
{
    const int count = int(paste.rows.size());
    const int lastRow = firstRow + count - 1;
    if (count == 0)
        return lastRow;
    if (firstRow < 1 || lastRow > table.channelCount()) {
        const QString problem =
            messages.tooManyRows.arg(QString::number(count), QString::asprintf("%.2d", firstRow),
                                     QString::number(table.channelCount()));
        throw AppError(messages.nothingPasted.arg(problem));
    }
    for (int i = 0; i < count; ++i) {
        for (int column = 1; column < ChannelTable::ColumnCount; ++column)
            table.setCell(column, firstRow + i, paste.rows.at(i)[column - 1]);
    }
    return lastRow;
}

} // namespace ChannelRows
