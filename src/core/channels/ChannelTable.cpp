/*
 * Holds the channel grid as a fixed table of strings, with row 0 above the channel rows, and shows
 * it to Qt views as a flat table model. Text recorded by typeCell becomes a channel only when
 * sendallcell commits the current cell. The commit normalises frequencies into the band from
 * BandList and fills the defaults of a new row. The auto-add, move and toggle actions all write
 * through setCell, so each change reaches the views as a dataChanged signal. The current cell set
 * by setCurrentCell decides which row the commit, add and move actions work on.
 */
#include "core/channels/ChannelTable.h"

#include "core/base/AppError.h"
#include "core/base/BandList.h"
#include "core/base/Frequency.h"
#include "core/base/LanguageTexts.h"
#include "core/base/LocaleNumber.h"
#include "core/channels/ChannelWords.h"

#include <cmath>
#include <iterator>

ChannelTable::ChannelTable(const LanguageTexts &texts, const BandList &bands, QObject *parent)
    : QAbstractTableModel(parent), m_texts(texts), m_bands(bands)
{
}

bool ChannelTable::isCell(int column, int row)
{
    return column >= 0 && column < ColumnCount && row >= 0 && row < RowCount;
}

QString ChannelTable::cell(int column, int row) const
{
    return isCell(column, row) ? m_cells[row][column] : QString();
}

void ChannelTable::setCell(int column, int row, const QString &text)
{
    // Writing the text a cell already holds emits nothing, so views redraw only real changes.
    if (!isCell(column, row) || m_cells[row][column] == text)
        return;
    m_cells[row][column] = text;
    const QModelIndex changed = index(row, column);
    Q_EMIT dataChanged(changed, changed, {Qt::DisplayRole});
}

void ChannelTable::setChannelCount(int count)
{
    // A negative count becomes 0 and one above MaxChannels becomes MaxChannels.
    m_channelCount = qBound(0, count, MaxChannels);
}

void ChannelTable::setCurrentCell(int column, int row)
{
    // Only a real move emits currentCellChanged.
    if (column == m_currentColumn && row == m_currentRow)
        return;
    m_currentColumn = column;
    m_currentRow = row;
    Q_EMIT currentCellChanged();
}

void ChannelTable::labelRows()
{
    // Zero-padded to two digits: row 5 reads "05", row 12 reads "12".
    for (int row = 1; row <= MaxChannels; ++row)
        setCell(NumberColumn, row, QString::asprintf("%.2d", row));
}

void ChannelTable::clearChannel(int row)
{
    // Column 0 is left as it is.
    for (int column = 1; column < ColumnCount; ++column)
        setCell(column, row, QString());
}

void ChannelTable::clearAllChannels()
{
    // Only rows up to the channel count are cleared; rows past it keep their text.
    for (int row = 1; row <= m_channelCount; ++row)
        clearChannel(row);
}

void ChannelTable::swapChannels(int rowA, int rowB)
{
    // Row 0 and rows outside the table are refused, and column 0 is not swapped.
    if (rowA < 1 || rowB < 1 || rowA >= RowCount || rowB >= RowCount)
        return;
    for (int column = 1; column < ColumnCount; ++column) {
        const QString a = cell(column, rowA);
        setCell(column, rowA, cell(column, rowB));
        setCell(column, rowB, a);
    }
}

void ChannelTable::fillNewChannelDefaults(int row)
{
    // Transmit starts as a copy of receive, and the loop below skips it so that the copy stays.
    setCell(TxFrequency, row, cell(RxFrequency, row));
    for (int column = RxTone; column < ColumnCount; ++column) {
        if (column != TxFrequency)
            setCell(column, row, newChannelDefault(column));
    }
}

QString ChannelTable::newChannelDefault(int column) const
{
    // Columns without a default, such as the two frequencies, get empty text.
    switch (column) {
    case Power:
        return m_texts.highWord;
    case Bandwidth:
        return m_texts.wideWord;
    case Option7:
    case Option9:
        return m_texts.onWord;
    case RxTone:
    case TxTone:
    case Option8:
    case Privacy:
    case Option11:
        return m_texts.offWord;
    default:
        return QString();
    }
}

QString ChannelTable::normalisedFrequency(const QString &text, int lowerEdgeMHz, int upperEdgeMHz)
{
    std::optional<Frequency> typed =
        Frequency::parse(text, Frequency::typedSeparators(), Frequency::BelowHertz::Dropped);
    if (!typed) {
        // Another number form the system reads (a sign, an exponent, many
        // digits): it only has to land inside the band.
        const double mhz = LocaleNumber::parseDecimal(text);
        // Infinity or NaN throws as well, since no band can hold it.
        if (!std::isfinite(mhz))
            throw AppError::invalidFloat(text);
        // Out-of-band values snap to an edge: in a 400 to 470 MHz band, 1e3 becomes 470 and -5
        // becomes 400, and exactly 470 also maps to the upper edge.
        typed = mhz < lowerEdgeMHz    ? Frequency::fromMHz(lowerEdgeMHz)
                : mhz >= upperEdgeMHz ? Frequency::fromMHz(upperEdgeMHz)
                                      : Frequency::nearest(mhz);
    }
    return normalised(*typed, lowerEdgeMHz, upperEdgeMHz).cellText();
}

Frequency ChannelTable::normalised(Frequency frequency, int lowerEdgeMHz, int upperEdgeMHz)
{
    // Held inside the band, the digits below 100 Hz dropped, then rounded up
    // in steps of 50 Hz to the next multiple of 5 kHz or 6.25 kHz.
    constexpr qint64 kRoundingLimit = 550 * Frequency::HertzPerMHz;
    constexpr Frequency kRoundingStep = Frequency::fromHertz(50);
    // For example, 438.52347 MHz truncates to 438.5234, and thirty-two 50 Hz steps then reach
    // 438.525, a multiple of 5 kHz.
    Frequency result = frequency.clamped(lowerEdgeMHz, upperEdgeMHz).truncatedTo(100);
    // At and above 550 MHz nothing is rounded. Below it the loop ends, because a value on the 100
    // Hz grid reaches every multiple of 50 Hz, and every multiple of 5 kHz or 6.25 kHz is one.
    while (result.hertz() < kRoundingLimit && !result.isOnRaster())
        result = result + kRoundingStep;
    return result;
}

void ChannelTable::sendcell(int column, int row)
{
    const QString text = cell(column, row);
    LocaleNumber::parseDecimal(text); // the text is checked before the band
    const int lower = m_bands.lowerEdge();
    const int upper = m_bands.upperEdge();
    // A throw leaves the cell as typed. Otherwise the cell gets the normalised text, so
    // "438.52347" becomes the text of 438.525 MHz.
    setCell(column, row, normalisedFrequency(text, lower, upper));
}

void ChannelTable::sendallcell()
{
    const int column = m_currentColumn;
    const int row = m_currentRow;
    // An Rx frequency with an empty Rx tone marks a row that is not yet a channel, so it is
    // normalised and given its defaults whatever column is current. Otherwise a filled frequency
    // cell is normalised alone, and a row whose Rx is empty loses its other settings.
    if (!cell(RxFrequency, row).isEmpty() && row > 0 && cell(RxTone, row).isEmpty()) {
        sendcell(RxFrequency, row);
        fillNewChannelDefaults(row);
    } else if (!cell(column, row).isEmpty() && row > 0 &&
               (column == RxFrequency || column == TxFrequency)) {
        sendcell(column, row);
    } else if (row > 0 && cell(RxFrequency, row).isEmpty()) {
        for (int c = RxTone; c < ColumnCount; ++c)
            setCell(c, row, QString());
    }
    // Clears the typed-cell record. A throw from sendcell above skips this line, so hasTypedCell
    // still reports the cell.
    m_typedRow = 0;
}

void ChannelTable::typeCell(int column, int row, const QString &text)
{
    // Row 0 and unchanged text are ignored and leave the previous record as it was.
    if (!isCell(column, row) || row == 0 || cell(column, row) == text)
        return;
    setCell(column, row, text);
    m_typedColumn = column;
    m_typedRow = row;
    m_typedText = text;
}

bool ChannelTable::hasTypedCell() const
{
    // True only while the current cell is the typed one and still holds the typed text, so a
    // commit or toggle that changes it ends this.
    return m_typedRow > 0 && m_typedColumn == m_currentColumn && m_typedRow == m_currentRow &&
           cell(m_typedColumn, m_typedRow) == m_typedText;
}

bool ChannelTable::isTwoStateColumn(int column)
{
    // Privacy and the two tone columns are not toggled here.
    switch (column) {
    case Power:
    case Bandwidth:
    case Option7:
    case Option8:
    case Option9:
    case Option11:
        return true;
    default:
        return false;
    }
}

void ChannelTable::toggleCell(int column, int row)
{
    if (!isTwoStateColumn(column))
        return;
    using Meaning = ChannelWords::Meaning;
    // Text that matches neither word counts as the second state, so Power becomes high, Bandwidth
    // becomes wide and an option becomes off.
    const Meaning meaning = ChannelWords::meaning(column, cell(column, row), m_texts);
    if (column == Power)
        setCell(column, row, meaning == Meaning::High ? m_texts.lowWord : m_texts.highWord);
    else if (column == Bandwidth)
        setCell(column, row, meaning == Meaning::Wide ? m_texts.narrowWord : m_texts.wideWord);
    else
        setCell(column, row, meaning == Meaning::Off ? m_texts.onWord : m_texts.offWord);
}

bool ChannelTable::autoAddPress(int stepIndex)
{
    // With no channel row current, the add starts at row 1.
    if (m_currentRow < 1)
        setCurrentRow(1);
    const int row = m_currentRow;
    // The current cell is committed first, whatever the add does next, so
    // that a frequency retyped there is not left as typed.
    const bool justTyped = isInUse(row) && cell(RxTone, row).isEmpty();
    // justTyped is read before this commit because the commit fills the Rx tone of a new channel,
    // which would hide that the frequency was just typed.
    sendallcell();
    if (!isInUse(row)) {
        // An unused row becomes a channel at the band's lower edge, and the current row does not
        // move.
        setCell(RxFrequency, row, m_bands.lowerEdgeText());
        sendcell(RxFrequency, row);
        fillNewChannelDefaults(row);
        return true;
    }
    // A receive frequency just typed only becomes its channel.
    if (justTyped)
        return false;
    // A row that was already a channel gets a new channel below it.
    return autoAddTick(stepIndex);
}

bool ChannelTable::autoAddTick(int stepIndex)
{
    // Stops at the last channel: with 16 channels, a tick on row 16 returns false.
    if (m_currentRow >= m_channelCount)
        return false;
    if (m_currentRow < 1)
        setCurrentRow(1);
    addChannelBelow(stepIndex);
    return true;
}

void ChannelTable::addChannelBelow(int stepIndex)
{
    // Computed from the current row before the current row moves down to the new one.
    const QString next = followingFrequency(cell(RxFrequency, m_currentRow), stepIndex,
                                            m_bands.lowerEdge(), m_bands.upperEdge());
    const int row = m_currentRow + 1;
    setCurrentRow(row);
    setCell(RxFrequency, row, next);
    sendcell(RxFrequency, row);
    fillNewChannelDefaults(row);
}

QString ChannelTable::followingFrequency(const QString &frequency, int stepIndex, int lowerEdgeMHz,
                                         int upperEdgeMHz)
{
    // Whole hertz, so that a sum such as 469.975 + 0.025 lands on the upper
    // edge exactly instead of a hair above it.
    constexpr qint64 kStepHertz[] = {5000, 6250, 10000, 12500, 25000};
    // Index 0 to 4 picks 5, 6.25, 10, 12.5 or 25 kHz; any other index falls back to 5 kHz.
    const qint64 step = stepIndex >= 0 && stepIndex < qint64(std::size(kStepHertz))
                            ? kStepHertz[stepIndex]
                            : kStepHertz[0];
    std::optional<Frequency> current =
        Frequency::parse(frequency, Frequency::typedSeparators(), Frequency::BelowHertz::Dropped);
    if (!current)
        current = Frequency::nearest(LocaleNumber::parseDecimal(frequency));
    Frequency next = *current + Frequency::fromHertz(step);
    // Going past the upper edge wraps to the lower edge: in a 400 to 470 MHz band, 469.975 plus 25
    // kHz gives 470.000 and is kept, while 470.000 plus 25 kHz gives 400.
    if (next > Frequency::fromMHz(upperEdgeMHz))
        next = Frequency::fromMHz(lowerEdgeMHz);
    return next.shortText();
}

bool ChannelTable::moveCurrentChannel(int offset)
{
    // The current cell is committed first, so the swap moves committed text.
    sendallcell();
    const int row = m_currentRow;
    const int target = row + offset;
    const auto isChannel = [this](int r) { return r >= 1 && r <= m_channelCount; };
    // Refused when the current cell is empty or either row lies outside 1 to the channel count, so
    // moving row 1 by -1 targets row 0 and fails.
    if (cell(m_currentColumn, row).isEmpty() || !isChannel(row) || !isChannel(target))
        return false;
    swapChannels(row, target);
    // The current row follows the channel to its new row.
    setCurrentRow(target);
    return true;
}

int ChannelTable::rowCount(const QModelIndex &parent) const
{
    // A flat table, so a valid parent has no children.
    return parent.isValid() ? 0 : RowCount;
}

int ChannelTable::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ChannelTable::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return cell(index.column(), index.row());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    default:
        return {};
    }
}

Qt::ItemFlags ChannelTable::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Row 0 and the number column cannot be selected, and no cell gets Qt::ItemIsEditable, so
    // views open no editor on any cell.
    if (index.row() == 0 || index.column() == NumberColumn)
        return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
