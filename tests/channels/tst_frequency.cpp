/*
 * Checks the Frequency value type with Qt Test's data-driven slots: each *_data slot fills a table
 * of named rows, and its twin slot fetches one row at a time, runs Frequency and compares the
 * result. Parsing is checked with explicit separators and a below-hertz policy, then the fixed
 * cell form and the four text forms under the process-wide default QLocale. The parseCell and
 * texts slots change that locale and cleanup resets it. A last randomised test compares
 * ChannelTable::normalisedFrequency with a double-based reference rule over many typed
 * frequencies.
 */
#include "core/base/Frequency.h"
#include "core/base/LocaleNumber.h"
#include "core/channels/ChannelTable.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTest>
#include <cmath>

// The frequency value: what its parses take and refuse, the texts it writes
// under systems with a point and with a comma, and the grid's normalisation
// on whole hertz agreeing with the rule the grid has always applied.
class TestFrequency : public QObject
{
    Q_OBJECT

    static constexpr qint64 kNone = -1;

private Q_SLOTS:
    // Runs after every test function, so a locale set by parseCell or texts cannot leak into the
    // next function's rows.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        // Lists every character accepted as the decimal separator; "." rejects the comma that ".,"
        // accepts.
        QTest::addColumn<QString>("separators");
        QTest::addColumn<bool>("dropBelowHertz");
        QTest::addColumn<qint64>("hertz");
        // Text is in MHz, so six decimals reach whole hertz: 438.50625 MHz is 438506250 Hz.
        QTest::newRow("five decimals") << "438.50625"
                                       << "." << false << qint64(438506250);
        QTest::newRow("six decimals") << "462.125001"
                                      << "." << false << qint64(462125001);
        QTest::newRow("whole MHz") << "440"
                                   << "." << false << qint64(440000000);
        QTest::newRow("separator last") << "440."
                                        << "." << false << qint64(440000000);
        QTest::newRow("separator first") << ".5"
                                         << "." << false << qint64(500000);
        QTest::newRow("blanks around") << "  438.5\t"
                                       << "." << false << qint64(438500000);
        QTest::newRow("comma when allowed") << "438,5"
                                            << ".," << false << qint64(438500000);
        QTest::newRow("comma when not") << "438,5"
                                        << "." << false << kNone;
        QTest::newRow("two separators") << "438.5.1"
                                        << ".," << false << kNone;
        QTest::newRow("zeros below a hertz") << "438.5000000"
                                             << "." << false << qint64(438500000);
        // With MustBeZero, a nonzero seventh decimal makes the whole parse fail; trailing zeros
        // past the sixth decimal are still accepted.
        QTest::newRow("digits below a hertz refused") << "438.5000001"
                                                      << "." << false << kNone;
        // Dropped truncates rather than rounds: 438.5000019 keeps 438.500001, so the 0.9 Hz is
        // lost, giving 438500001.
        QTest::newRow("digits below a hertz dropped") << "438.5000019"
                                                      << "." << true << qint64(438500001);
        // Only the length of the whole part differs from the accepted "440" here, so seven whole
        // digits are refused.
        QTest::newRow("seven whole digits") << "1234567"
                                            << "." << false << kNone;
        QTest::newRow("sign") << "-5"
                              << "." << false << kNone;
        QTest::newRow("exponent") << "4.385e2"
                                  << "." << false << kNone;
        QTest::newRow("blank inside") << "438 .5"
                                      << "." << false << kNone;
        QTest::newRow("empty") << ""
                               << "." << false << kNone;
        QTest::newRow("separator alone") << "."
                                         << "." << false << kNone;
        QTest::newRow("digits of another script")
            << QStringLiteral("٤٣٨.٥") << "." << false << kNone;
    }
    void parse()
    {
        QFETCH(QString, text);
        QFETCH(QString, separators);
        QFETCH(bool, dropBelowHertz);
        QFETCH(qint64, hertz);
        // The bool column chooses between the two BelowHertz policies, so one table covers both.
        const std::optional<Frequency> parsed = Frequency::parse(
            text, separators,
            dropBelowHertz ? Frequency::BelowHertz::Dropped : Frequency::BelowHertz::MustBeZero);
        // A failed parse maps to kNone, which no accepting row expects, so refusals and values
        // share one comparison.
        QCOMPARE(parsed ? parsed->hertz() : kNone, hertz);
    }

    // The encoder's form: three digits, a separator, five digits, in the
    // digits the system writes.
    void parseCell_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("units");
        QTest::newRow("point") << "C"
                               << "438.50625" << qint64(43850625);
        QTest::newRow("comma of another system") << "C"
                                                 << "438,50625" << qint64(43850625);
        QTest::newRow("system's comma") << "de_DE"
                                        << "438,50625" << qint64(43850625);
        QTest::newRow("system's digits")
            << "ar_EG" << QStringLiteral("٤٣٨.٥٠٦٢٥") << qint64(43850625);
        QTest::newRow("four decimals") << "C"
                                       << "438.5062" << kNone;
        QTest::newRow("no separator") << "C"
                                      << "438506250" << kNone;
        QTest::newRow("other separator") << "C"
                                         << "438:50625" << kNone;
        QTest::newRow("letter") << "C"
                                << "438.5O625" << kNone;
    }
    void parseCell()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(qint64, units);
        // The default locale must be set before parseCell, because that function takes the
        // system's separator and digits from it. The C row with a comma shows a comma is accepted
        // there as well.
        QLocale::setDefault(QLocale(locale));
        const std::optional<Frequency> parsed = Frequency::parseCell(text);
        // One unit is 10 Hz: 438.50625 MHz gives 43850625 units, five decimals exactly.
        QCOMPARE(parsed ? parsed->units() : kNone, units);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<qint64>("hertz");
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("shortest");
        QTest::newRow("6.25 kHz raster") << "C" << qint64(460093750) << "460.09375"
                                         << "460.093750"
                                         << "460.09375"
                                         << "460.09375";
        QTest::newRow("whole MHz") << "C" << qint64(440000000) << "440.00000"
                                   << "440.000000"
                                   << "440.000"
                                   << "440";
        QTest::newRow("comma system") << "de_DE" << qint64(438525000) << "438,52500"
                                      << "438.525000"
                                      << "438.525"
                                      << "438,525";
        // The cell keeps five decimals, so 462125006 Hz rounds up to 462.12501. The list keeps six
        // and shows the value exactly.
        QTest::newRow("below a unit rounds in the cell") << "C" << qint64(462125006) << "462.12501"
                                                         << "462.125006"
                                                         << "462.125006"
                                                         << "462.125006";
        QTest::newRow("negative, as a shift below zero") << "C" << qint64(-5000000) << "-5.00000"
                                                         << "-5.000000"
                                                         << "-5.000"
                                                         << "-5";
    }
    void texts()
    {
        QFETCH(QString, locale);
        QFETCH(qint64, hertz);
        QLocale::setDefault(QLocale(locale));
        // Each row checks the four texts of one value. The list form keeps the point under de_DE,
        // the cell and shortest forms use the comma, and the shown form stops at three decimals
        // unless more are nonzero.
        const Frequency frequency = Frequency::fromHertz(hertz);
        QTEST(frequency.cellText(), "cell");
        QTEST(frequency.listText(), "list");
        QTEST(frequency.shownText(), "shown");
        QTEST(frequency.shortText(), "shortest");
    }

    // The grid's rule on whole hertz gives what the rule on binary fractions
    // (with its epsilon) always gave, for every number of decimals a user
    // types, inside and outside the band.
    void normalisationAgreesWithTheFloatingRule()
    {
        const auto floating = [](double mhz, int lower, int upper) {
            if (lower > mhz)
                mhz = lower;
            if (upper <= mhz)
                mhz = upper;
            // Clamps to the band, then floors to 10 Hz units, with 1e-7 guarding against binary
            // error. Below 550 MHz it then steps up by 5 until a multiple of 500 or 625: 438.5062
            // gives 43850620, and one step reaches 43850625, a multiple of 625.
            qint64 units = qint64(std::floor(mhz * 10000.0 + 1e-7)) * 10;
            while (units < 55000000 && units % 500 != 0 && units % 625 != 0)
                units += 5;
            return LocaleNumber::fixed(double(units) / 100000.0, 5);
        };
        // A fixed seed makes every run test the same values.
        QRandomGenerator random(20261213);
        for (int i = 0; i < 50000; ++i) {
            const int decimals = random.bounded(0, 7);
            // The range reaches past both band edges, so clamping is exercised too.
            const qint64 hertz = random.bounded(qint64(390000000), qint64(480000000));
            // listText always has three whole digits here, so left(4 + decimals) keeps the point
            // and that many decimals; zero decimals leaves a trailing separator.
            const QString text = Frequency::fromHertz(hertz).listText().left(4 + decimals);
            const QString expected = floating(text.toDouble(), 400, 470);
            QCOMPARE(ChannelTable::normalisedFrequency(text, 400, 470), expected);
        }
    }
};

QTEST_GUILESS_MAIN(TestFrequency)
#include "tst_frequency.moc"
