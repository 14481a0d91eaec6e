#pragma once

#include <QString>
#include <QStringView>
#include <QtGlobal>
#include <optional>

// A radio frequency held as whole hertz, so that sums, band edges and the
// channel rasters are exact; the radio's frequency fields count units of
// 10 Hz (`units()`). Every place that reads or writes a frequency text goes
// through here: the grid's normalisation and automatic add, the paste of
// rows, the channel list exchange, the memory map's encoder and the band
// check.
class Frequency
{
public:
    static constexpr qint64 HertzPerMHz = 1000000;
    static constexpr qint64 HertzPerUnit = 10;
    static constexpr qint64 UnitsPerMHz = HertzPerMHz / HertzPerUnit;

    // What a parse does with digits below one hertz (past the sixth decimal).
    enum class BelowHertz {
        MustBeZero, // a text with such digits other than zero is no frequency
        Dropped,    // they are cut off
    };

    constexpr Frequency() = default;
    static constexpr Frequency fromHertz(qint64 hertz) { return Frequency(hertz); }
    static constexpr Frequency fromUnits(qint64 units) { return Frequency(units * HertzPerUnit); }
    static constexpr Frequency fromMHz(qint64 mhz) { return Frequency(mhz * HertzPerMHz); }
    // The nearest whole hertz of a number of MHz; for number forms that
    // `parse` does not take (an exponent, a sign).
    static Frequency nearest(double mhz);

    // A decimal number of MHz: ASCII digits (at most six before the
    // separator), at most one of `separators`, blanks around the number.
    // Nothing for any other text.
    static std::optional<Frequency> parse(QStringView text, QStringView separators,
                                          BelowHertz belowHertz = BelowHertz::MustBeZero);
    // The separators a typed frequency may use: the point and the system's.
    static QString typedSeparators();
    // Those a channel file or the encoder takes: also the comma, so that a
    // file written under a system with a decimal comma reads anywhere.
    static QString anySeparators();

    // The grid and the encoder's form "ddd.ddddd" (the system's separator, any
    // decimal digits the system writes): nothing for any other text.
    static std::optional<Frequency> parseCell(const QString &text);

    constexpr qint64 hertz() const { return m_hertz; }
    constexpr qint64 units() const { return m_hertz / HertzPerUnit; }
    double megahertz() const { return double(m_hertz) / HertzPerMHz; }

    // "438.50000": five decimals in the system's number format.
    QString cellText() const;
    // "462.125000": six decimals with a point.
    QString listText() const;
    // "462.125", "462.1275", "146.520": a point and at least three decimals.
    QString shownText() const;
    // "438.525", "440": the fewest decimals, in the system's number format.
    QString shortText() const;

    // Whether the frequency lies on the 5 kHz or the 6.25 kHz raster.
    bool isOnRaster() const;
    // The frequency with the digits below `hertz` cut off.
    Frequency truncatedTo(qint64 hertz) const;
    // Held inside [lowerMHz, upperMHz].
    Frequency clamped(int lowerMHz, int upperMHz) const;

    constexpr bool operator==(Frequency other) const { return m_hertz == other.m_hertz; }
    constexpr bool operator!=(Frequency other) const { return m_hertz != other.m_hertz; }
    constexpr bool operator<(Frequency other) const { return m_hertz < other.m_hertz; }
    constexpr bool operator>(Frequency other) const { return m_hertz > other.m_hertz; }
    constexpr Frequency operator+(Frequency other) const
    {
        return Frequency(m_hertz + other.m_hertz);
    }
    constexpr Frequency operator-(Frequency other) const
    {
        return Frequency(m_hertz - other.m_hertz);
    }

private:
    constexpr explicit Frequency(qint64 hertz) : m_hertz(hertz) {}

    // `decimals` digits after the point, trailing zeros past `minimum` removed.
    QString text(int decimals, int minimum) const;

    qint64 m_hertz = 0;
};
