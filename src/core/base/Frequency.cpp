/*
 * Converts frequencies between whole hertz and the texts the program reads and writes. parse and
 * parseCell build the hertz count digit by digit in integers, so no floating-point rounding enters
 * a typed or stored value. text formats the magnitude as whole MHz and a zero-padded six-digit
 * fraction, which the cell, list, shown and short forms cut to their own decimals and separator.
 * The raster, truncation and clamp checks work on the same hertz count.
 */
#include "core/base/Frequency.h"

#include "core/base/LocaleNumber.h"

#include <cmath>

namespace
{

constexpr int kMaxWholeDigits = 6;
constexpr int kHertzDecimals = 6;
// The cell form: three digits, the separator, five digits.
constexpr int kCellLength = 9;
constexpr int kCellSeparatorAt = 3;
// The two channel rasters, in hertz.
constexpr qint64 kRaster5kHz = 5000;
constexpr qint64 kRaster6k25Hz = 6250;

} // namespace

Frequency Frequency::nearest(double mhz)
{
    return Frequency(std::llround(mhz * HertzPerMHz));
}

std::optional<Frequency> Frequency::parse(QStringView text, QStringView separators,
                                          BelowHertz belowHertz)
{
    const QStringView trimmed = text.trimmed();
    qint64 whole = 0;
    qint64 fraction = 0;
    int wholeDigits = 0;
    int fractionDigits = 0;
    bool separated = false;
    for (const QChar c : trimmed) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            const int digit = c.unicode() - '0';
            if (!separated) {
                if (++wholeDigits > kMaxWholeDigits)
                    return std::nullopt;
                whole = whole * 10 + digit;
            } else if (fractionDigits < kHertzDecimals) {
                fraction = fraction * 10 + digit;
                ++fractionDigits;
            } else if (digit != 0 && belowHertz == BelowHertz::MustBeZero) {
                return std::nullopt;
            }
        } else if (!separated && separators.contains(c)) {
            separated = true;
        } else {
            return std::nullopt;
        }
    }
    // Blanks alone or a lone separator carry no digit and are no frequency.
    if (wholeDigits == 0 && fractionDigits == 0)
        return std::nullopt;
    // Missing decimals are scaled up: "438.5" gives whole 438 and fraction 5 after one digit,
    // which becomes 500000, so 438500000 Hz.
    for (int digits = fractionDigits; digits < kHertzDecimals; ++digits)
        fraction *= 10;
    return Frequency(whole * HertzPerMHz + fraction);
}

QString Frequency::typedSeparators()
{
    return QStringLiteral(".") + LocaleNumber::decimalSeparator();
}

QString Frequency::anySeparators()
{
    return QStringLiteral(".,") + LocaleNumber::decimalSeparator();
}

std::optional<Frequency> Frequency::parseCell(const QString &text)
{
    if (text.size() != kCellLength || !anySeparators().contains(text.at(kCellSeparatorAt)))
        return std::nullopt;
    qint64 units = 0;
    for (int i = 0; i < kCellLength; ++i) {
        if (i == kCellSeparatorAt)
            continue;
        // For "438.50000" the eight digits make 43850000 units, which is 438500000 Hz.
        const int digit = text.at(i).isDigit() ? text.at(i).digitValue() : -1;
        if (digit < 0)
            return std::nullopt;
        units = units * 10 + digit;
    }
    return fromUnits(units);
}

QString Frequency::text(int decimals, int minimum) const
{
    // The remainder and division work on the magnitude so that neither sees a negative value; the
    // sign is put back at the end.
    const qint64 magnitude = qAbs(m_hertz);
    QString digits =
        QString::number(magnitude % HertzPerMHz).rightJustified(kHertzDecimals, QLatin1Char('0'));
    digits.truncate(decimals);
    // shownText of 146520000 Hz truncates to "520000", then chops zeros down to three digits,
    // giving "146.520".
    while (digits.size() > minimum && digits.endsWith(QLatin1Char('0')))
        digits.chop(1);
    QString result = QString::number(magnitude / HertzPerMHz);
    if (!digits.isEmpty())
        result += QLatin1Char('.') + digits;
    return m_hertz < 0 ? QLatin1Char('-') + result : result;
}

namespace
{

QString withSystemSeparator(QString text)
{
    return text.replace(QLatin1Char('.'), LocaleNumber::decimalSeparator());
}

} // namespace

QString Frequency::cellText() const
{
    // Five decimals are whole units of 10 Hz; a finer frequency is rounded
    // to its nearest unit, as printing with five decimals would.
    const qint64 rounded = (qAbs(m_hertz) + HertzPerUnit / 2) / HertzPerUnit * HertzPerUnit;
    return withSystemSeparator(Frequency(m_hertz < 0 ? -rounded : rounded).text(5, 5));
}

QString Frequency::listText() const
{
    return text(kHertzDecimals, kHertzDecimals);
}

QString Frequency::shownText() const
{
    return text(kHertzDecimals, 3);
}

QString Frequency::shortText() const
{
    return withSystemSeparator(text(kHertzDecimals, 0));
}

bool Frequency::isOnRaster() const
{
    return m_hertz % kRaster5kHz == 0 || m_hertz % kRaster6k25Hz == 0;
}

Frequency Frequency::truncatedTo(qint64 hertz) const
{
    // The remainder keeps the sign of the frequency, so a negative frequency is cut toward zero.
    return Frequency(m_hertz - m_hertz % hertz);
}

Frequency Frequency::clamped(int lowerMHz, int upperMHz) const
{
    if (*this < fromMHz(lowerMHz))
        return fromMHz(lowerMHz);
    if (*this > fromMHz(upperMHz))
        return fromMHz(upperMHz);
    return *this;
}
