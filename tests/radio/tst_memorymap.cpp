/*
 * Checks MemoryMap's conversions between the radio's 32-character hex block texts and a Workspace:
 * block addresses, model and band identification, the information block with write time and name,
 * 16-byte channel records, and two blocks of function settings. Encoders are compared with
 * expected hex text and decoders with expected cells or settings. Round trips feed an encoder's
 * output back into the matching decoder, usually upper-cased because the encoders write computed
 * digits in lower case. Expected channel cells are written as tokens such as "OFF" and passed with
 * the workspace through CellTokens::words before comparison, so the decoded texts are checked in
 * the workspace's language. validate is checked to report, cell by cell, the same inputs the
 * encoders refuse by throwing AppError.
 */
#include "core/base/AppError.h"
#include "core/radio/MemoryMap.h"
#include "core/workspace/Workspace.h"

#include "support/CellTokens.h"
#include "support/TestSupport.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QTest>

using FS = FunctionSettings;
using CT = ChannelTable;
using Problem = MemoryMap::CellProblem;

// QTest::addColumn and QFETCH can only hold types known to the meta-type system, and the settings
// data tests keep these enum values in their columns.
Q_DECLARE_METATYPE(FunctionSettings::List)
Q_DECLARE_METATYPE(FunctionSettings::Check)

namespace
{

// Hex text from bytes written with blanks between them.
QString hex(const char *bytes)
{
    // Example: hex("46 21 25 00") gives "46212500". Letter case is kept, so lower-case input stays
    // lower case.
    return QString::fromLatin1(bytes).remove(QLatin1Char(' '));
}

// A block text padded with FF bytes to 16 bytes.
QString block(const char *bytes)
{
    // leftJustified only pads and never cuts, so a longer text stays whole. block("") is a text of
    // nothing but F characters, the all-FF case that many rows use.
    return hex(bytes).leftJustified(MemoryMap::BlockTextLength, QLatin1Char('F'));
}

// The block with one hex character (counted from 1) replaced.
QString withCharacter(QString text, int position, QChar c)
{
    // Positions count from 1 because the tests name hex characters that way: character 28 is the
    // low digit of byte 14. A position past the end would index outside the string.
    text[position - 1] = c;
    return text;
}

using CellTokens::rowCells;
using CellTokens::setRow;
using CellTokens::word;
using CellTokens::words;

// A complete channel as the editor makes it.
const QStringList kChannel = {"462.12500", "67.0", "467.12500", "D023I", "HIGH", "WIDE",
                              "ON",        "OFF",  "ON",        "OFF",   "OFF"};

// Problems as "row/column/reason" for comparison.
QStringList summary(const QList<Problem> &problems)
{
    QStringList lines;
    for (const Problem &p : problems) {
        // Example: a problem on row 2, column 1 whose reason has value r gives "2/1/r". A problem
        // with a setting adds that setting's key after a blank, as in "0/0/r Squelch".
        // FS::ListCount as the setting means none, and nothing is added.
        lines << QStringLiteral("%1/%2/%3%4")
                     .arg(p.row)
                     .arg(p.column)
                     .arg(int(p.reason))
                     .arg(p.setting == FS::ListCount ? QString()
                                                     : QLatin1Char(' ') + FS::key(p.setting));
    }
    return lines;
}

// Gives the same number text that summary writes, so expected lines can be built from reason names
// instead of their values.
QString reason(Problem::Reason reason)
{
    return QString::number(int(reason));
}

// The record a channel of tokens means, put together from the record's
// layout: the frequencies' digits, the tone codes, FFF, then byte 14 low
// (1: column 7 OFF, 2: column 11 OFF), byte 15 high (1: column 8 OFF, 4:
// wide, 8: high power, 2 always), byte 15 low (privacy E off, A scrambler,
// 6 compander, plus 1 for column 9 ON) and the order of the frequencies.
// Only the tones used here have codes.
QString meantRecord(const QStringList &t)
{
    // Only the three tones used by the language test have codes. Any other tone looks up as an
    // empty code.
    const QHash<QString, QString> codes = {{"OFF", "FFF0"}, {"67.0", "02F1"}, {"D023N", "02F2"}};
    const auto frequency = [](QString text) { return text.remove(QLatin1Char('.')); };
    // A transmit code is the receive code with its last hex digit raised by 4. For 67.0, "02F1"
    // becomes "02F5", and OFF "FFF0" becomes "FFF4", as in decodeChannel's records.
    const auto transmitCode = [&](const QString &tone) {
        QString code = codes.value(tone);
        code[3] = QChar(code.at(3).unicode() + 4);
        return code;
    };
    // Columns are 1-based ChannelTable values, hence the -1 when indexing the token list.
    const auto is = [&](int column, const char *token) { return t.at(column - 1) == token; };
    // Example for HIGH, WIDE and ON, ON, ON, COMP, ON: options is 0xC because columns 7 and 11 are
    // ON. flags is 0x2 + 4 + 8 = 0xE. privacy is 0x6 + 1 = 0x7. The three digits are "CE7".
    const int options = 0xC + (is(CT::Option7, "OFF") ? 1 : 0) + (is(CT::Option11, "OFF") ? 2 : 0);
    const int flags = 0x2 + (is(CT::Option8, "OFF") ? 1 : 0) + (is(CT::Bandwidth, "WIDE") ? 4 : 0) +
                      (is(CT::Power, "HIGH") ? 8 : 0);
    const int privacy = (is(CT::Privacy, "OFF")   ? 0xE
                         : is(CT::Privacy, "SCR") ? 0xA
                                                  : 0x6) +
                        (is(CT::Option9, "ON") ? 1 : 0);
    const QString rx = t.at(CT::RxFrequency - 1);
    const QString tx = t.at(CT::TxFrequency - 1);
    // The fixed "FFF" is byte 13 and the high digit of byte 14. The relation compares the
    // frequency texts as strings, so "462.12500" before "467.12500" gives "FE".
    return frequency(rx) + frequency(tx) + codes.value(t.at(CT::RxTone - 1)) +
           transmitCode(t.at(CT::TxTone - 1)) + QStringLiteral("FFF") +
           QString::asprintf("%X%X%X", options, flags, privacy) +
           (rx == tx  ? "FC"
            : rx > tx ? "FD"
                      : "FE");
}

// Words of a language file of the user's own, which no shipped file spells.
void useOwnWords(LanguageTexts &w)
{
    // The words go straight into the LanguageTexts and no language file is loaded. Only these
    // eight words are set.
    w.offWord = QStringLiteral("AUS");
    w.onWord = QStringLiteral("EIN");
    w.highWord = QStringLiteral("Hoch");
    w.lowWord = QStringLiteral("Niedrig");
    w.wideWord = QStringLiteral("Breit");
    w.narrowWord = QStringLiteral("Schmal");
    w.companderWord = QStringLiteral("Kompander");
    w.scramblerWord = QStringLiteral("Verwürfler");
}

} // namespace

// The radio's memory blocks: addresses, and every block's encoding in both
// directions between block texts and the workspace.
class TestMemoryMap : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls init before every test function, so the German locale set in
    // systemDecimalSeparator does not carry into later tests.
    void init()
    {
        // Frequencies and the long-press time use the system's decimal
        // separator; most cases pin the point.
        QLocale::setDefault(QLocale::c());
    }

    void addresses()
    {
        // Channel n starts at 0x0190 + 16 × (n − 1), so channel 16 is 0x0190 + 0xF0 = 0x0280.
        QCOMPARE(MemoryMap::channelAddress(1), 0x0190);
        QCOMPARE(MemoryMap::channelAddress(2), 0x01A0);
        QCOMPARE(MemoryMap::channelAddress(16), 0x0280);
        QCOMPARE(MemoryMap::channelAddressText(1), QStringLiteral("0190"));
        // channelAddressText writes lower-case digits ("01d0" for channel 5), while addressText
        // writes upper case.
        QCOMPARE(MemoryMap::channelAddressText(5), QStringLiteral("01d0"));
        QCOMPARE(MemoryMap::channelAddressText(16), QStringLiteral("0280"));
        QCOMPARE(MemoryMap::addressText(MemoryMap::InformationAddress), QStringLiteral("00F0"));
        QCOMPARE(MemoryMap::addressText(MemoryMap::FunctionBlock1Address), QStringLiteral("0010"));
        for (int channel = 1; channel <= 16; ++channel)
            QCOMPARE(MemoryMap::channelOfAddress(MemoryMap::channelAddress(channel)), channel);
        // Only the exact start of a channel record maps back to a channel. The information
        // address, 0x0180 (one record below channel 1) and 0x0198 (inside channel 1) all give 0.
        QCOMPARE(MemoryMap::channelOfAddress(MemoryMap::InformationAddress), 0);
        QCOMPARE(MemoryMap::channelOfAddress(0x0180), 0);
        QCOMPARE(MemoryMap::channelOfAddress(0x0198), 0);
    }

    void identification_data()
    {
        // The model rows differ only in the fifth byte: 00 gives index 0 and 01 gives index 1.
        // Trailing bytes such as "12 34" make no difference. Another value, an all-FF block or an
        // empty answer gives -1, and hex letter case is ignored.
        QTest::addColumn<QString>("block");
        QTest::addColumn<int>("model");
        QTest::newRow("PW-100") << block("4B 54 2D 01 00 00 FF 06 12 34") << 0;
        QTest::newRow("R5") << block("4B 54 2D 01 01 00 FF 06 00 00") << 1;
        QTest::newRow("R5 lower case") << block("4b 54 2d 01 01 00 ff 06") << 1;
        QTest::newRow("other model") << block("4B 54 2D 01 02 00 FF 06") << -1;
        QTest::newRow("all FF") << block("") << -1;
        QTest::newRow("no answer") << QString() << -1;
    }
    void identification()
    {
        QFETCH(QString, block);
        QFETCH(int, model);
        QCOMPARE(MemoryMap::modelIndex(block), model);
    }

    void band_data()
    {
        // The band joins the third and first bytes, each followed by a 0: 40 and 47 give
        // "400-470MHz". An all-FF block gives noBandText, but the lower-case all-f block is not
        // taken as empty and comes out as "FFF-FFFMHz".
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("band");
        QTest::newRow("400-470") << block("47 00 40 00") << "400-470MHz";
        QTest::newRow("400-430") << block("43 00 40 00") << "400-430MHz";
        QTest::newRow("all FF") << block("") << MemoryMap::noBandText();
        QTest::newRow("all FF lower case") << block("").toLower() << "FFF-FFFMHz";
    }
    void band()
    {
        QFETCH(QString, block);
        QFETCH(QString, band);
        QCOMPARE(MemoryMap::bandText(block), band);
    }

    void decodeInformation_data()
    {
        // Bytes 1 to 7 are the time's digits as written, and byte 8 is skipped. Bytes 9 to 15 are
        // the name's character codes, and byte 16 its length. Only the length's low digit counts,
        // capped at 7: 13 keeps three characters and 09 keeps seven.
        QTest::addColumn<QString>("block");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("name");
        QTest::newRow("ABC") << hex("20 09 03 15 14 05 09 FF 41 42 43 FF FF FF FF 03")
                             << "2009-03-15  14:05:09"
                             << "ABC";
        QTest::newRow("seven characters")
            << hex("20 09 03 15 14 05 09 FF 41 42 43 44 45 46 47 07") << "2009-03-15  14:05:09"
            << "ABCDEFG";
        QTest::newRow("empty name")
            << hex("20 09 03 15 14 05 09 FF FF FF FF FF FF FF FF 00") << "2009-03-15  14:05:09"
            << "";
        // In an all-FF block the time shows F digits. FF's low digit 15 is capped to 7, so the
        // name becomes seven U+00FF characters.
        QTest::newRow("all FF") << block("") << "FFFF-FF-FF  FF:FF:FF" << QString(7, QChar(0xFF));
        QTest::newRow("only the low digit of the length")
            << hex("20 09 03 15 14 05 09 FF 41 42 43 44 FF FF FF 13") << "2009-03-15  14:05:09"
            << "ABC";
        QTest::newRow("length above 7")
            << hex("20 09 03 15 14 05 09 FF 41 42 43 44 45 46 47 09") << "2009-03-15  14:05:09"
            << "ABCDEFG";
    }
    void decodeInformation()
    {
        QFETCH(QString, block);
        QFETCH(QString, time);
        QFETCH(QString, name);
        Workspace ws;
        // A name is set first so that the "empty name" row shows the decoder replaces it instead
        // of leaving the old one.
        ws.info().setAdministrator(QStringLiteral("previous"));
        MemoryMap::decodeInformation(block, ws);
        QCOMPARE(ws.info().lastWriteTime(), time);
        QCOMPARE(ws.info().administrator(), name);
    }

    void encodeInformation_data()
    {
        // The encoder writes the time as yyyyMMddHHmmss digits, then FF, then up to seven name
        // characters as lower-case hex codes padded with upper-case FF, then the kept length.
        // "ABCDEFGH" is cut to seven with length 07.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("block");
        QTest::newRow("ABC") << "ABC" << hex("20090315140509 FF 41 42 43 FF FF FF FF 03");
        QTest::newRow("seven characters, no padding")
            << "ABCDEFG" << hex("20090315140509 FF 41 42 43 44 45 46 47 07");
        QTest::newRow("empty") << "" << hex("20090315140509 FF FF FF FF FF FF FF FF 00");
        QTest::newRow("cut to seven")
            << "ABCDEFGH" << hex("20090315140509 FF 41 42 43 44 45 46 47 07");
        QTest::newRow("formatted digits in lower case")
            << "xyz" << hex("20090315140509 FF 78 79 7a FF FF FF FF 03");
    }
    void encodeInformation()
    {
        QFETCH(QString, name);
        QFETCH(QString, block);
        Workspace ws;
        ws.setAdministrator(name);
        // A fixed time, passed in as an argument, makes the fourteen time digits predictable.
        const QDateTime time(QDate(2009, 3, 15), QTime(14, 5, 9));
        QCOMPARE(MemoryMap::encodeInformation(ws, time), block);
    }

    void informationRoundTrip()
    {
        Workspace ws;
        // The name mixes a blank, a digit and a tilde, so printable ASCII other than letters must
        // survive. The time comes back in the two-blank display form that decodeInformation
        // produces.
        ws.setAdministrator(QStringLiteral("Ab 1~z"));
        const QDateTime time(QDate(2031, 12, 7), QTime(23, 59, 1));
        MemoryMap::decodeInformation(MemoryMap::encodeInformation(ws, time), ws);
        QCOMPARE(ws.info().administrator(), QStringLiteral("Ab 1~z"));
        QCOMPARE(ws.info().lastWriteTime(), time.toString(QStringLiteral("yyyy-MM-dd  HH:mm:ss")));
    }

    void decodeChannel_data()
    {
        // Bytes 1 to 4 are the receive frequency as eight decimal digits, three before the
        // separator and five after. Bytes 5 to 8 are the transmit frequency, empty when all FF.
        // Bytes 9–10 and 11–12 hold the receive and transmit tone codes, and bytes 14 and 15 the
        // option bits traced in channelBitSenses. Byte 16 differs between rows (FC, FD, FF) but
        // has no cell.
        QTest::addColumn<QString>("record");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("462.125/467.125")
            << hex("46 21 25 00 46 71 25 00 02 F1 02 F5 FF FE 73 FC")
            << QStringList{"462.12500", "67.0", "467.12500", "67.0", "LOW", "WIDE",
                           "ON",        "OFF",  "ON",        "OFF",  "OFF"};
        QTest::newRow("FD/FF record")
            << hex("46 21 25 00 FF FF FF FF FF F0 FF F4 FF FD 36 FF")
            << QStringList{"462.12500", "OFF", "",    "OFF",  "LOW", "NARROW",
                           "OFF",       "OFF", "OFF", "COMP", "ON"};
        QTest::newRow("no transmit frequency")
            << hex("46 21 25 00 FF FF FF FF 01 F2 6B FE FF FE 73 FC")
            << QStringList{"462.12500", "D017N", "",   "D754I", "LOW", "WIDE",
                           "ON",        "OFF",   "ON", "OFF",   "OFF"};
        QTest::newRow("all FF") << block("") << QStringList(11, QString());
        // A non-decimal digit in the receive frequency, the A in "0A", leaves all eleven cells
        // empty, just as an all-FF record does.
        QTest::newRow("receive frequency not decimal")
            << hex("46 21 25 0A 46 71 25 00 02 F1 02 F5 FF FE 73 FC") << QStringList(11, QString());
    }
    void decodeChannel()
    {
        QFETCH(QString, record);
        QFETCH(QStringList, cells);
        Workspace ws;
        // Row 3 starts as "old" in every cell, so the empty expectations prove that decodeChannel
        // clears cells instead of skipping them.
        setRow(ws, 3, QStringList(11, QStringLiteral("old")));
        MemoryMap::decodeChannel(record, 3, ws);
        QCOMPARE(rowCells(ws, 3), words(ws, cells));
    }

    // The flag digits of a record, one value at a time: which bit means which
    // word, with the opposite senses of the column 9 bit and the others.
    void channelBitSenses_data()
    {
        // Positions count hex characters from 1: 28 is byte 14's low digit, and 29 and 30 are byte
        // 15's high and low digits. The base record has E, 7 and 3 there.
        QTest::addColumn<int>("position");
        QTest::addColumn<QChar>("digit");
        QTest::addColumn<QList<int>>("columns");
        QTest::addColumn<QStringList>("cells");
        // In byte 14's low digit, bit value 1 means column 7 OFF and 2 means column 11 OFF. So C,
        // with only 4 and 8 set, reads as ON, ON.
        const QList<int> byte14 = {CT::Option7, CT::Option11};
        QTest::newRow("14 low 0") << 28 << QChar('0') << byte14 << QStringList{"ON", "ON"};
        QTest::newRow("14 low 1") << 28 << QChar('1') << byte14 << QStringList{"OFF", "ON"};
        QTest::newRow("14 low 2") << 28 << QChar('2') << byte14 << QStringList{"ON", "OFF"};
        QTest::newRow("14 low C") << 28 << QChar('C') << byte14 << QStringList{"ON", "ON"};
        // In byte 15's high digit, 8 means HIGH, 4 means WIDE and 1 means column 8 OFF. Bit value
        // 2 is set in every written record but means nothing when read.
        const QList<int> byte15high = {CT::Power, CT::Bandwidth, CT::Option8};
        QTest::newRow("15 high 0")
            << 29 << QChar('0') << byte15high << QStringList{"LOW", "NARROW", "ON"};
        QTest::newRow("15 high 8")
            << 29 << QChar('8') << byte15high << QStringList{"HIGH", "NARROW", "ON"};
        QTest::newRow("15 high 4")
            << 29 << QChar('4') << byte15high << QStringList{"LOW", "WIDE", "ON"};
        QTest::newRow("15 high 1")
            << 29 << QChar('1') << byte15high << QStringList{"LOW", "NARROW", "OFF"};
        QTest::newRow("15 high 2 ignored")
            << 29 << QChar('2') << byte15high << QStringList{"LOW", "NARROW", "ON"};
        // In byte 15's low digit, bit value 1 means column 9 ON, the opposite sense to the other
        // option bits. Bit 4 alone is COMP and bit 8 alone SCR; both (C) or neither read as OFF.
        const QList<int> byte15low = {CT::Option9, CT::Privacy};
        QTest::newRow("15 low 0") << 30 << QChar('0') << byte15low << QStringList{"OFF", "OFF"};
        QTest::newRow("15 low 1") << 30 << QChar('1') << byte15low << QStringList{"ON", "OFF"};
        QTest::newRow("15 low 3") << 30 << QChar('3') << byte15low << QStringList{"ON", "OFF"};
        QTest::newRow("15 low 4") << 30 << QChar('4') << byte15low << QStringList{"OFF", "COMP"};
        QTest::newRow("15 low 8") << 30 << QChar('8') << byte15low << QStringList{"OFF", "SCR"};
        QTest::newRow("15 low 9") << 30 << QChar('9') << byte15low << QStringList{"ON", "SCR"};
        QTest::newRow("15 low C") << 30 << QChar('C') << byte15low << QStringList{"OFF", "OFF"};
    }
    void channelBitSenses()
    {
        QFETCH(int, position);
        QFETCH(QChar, digit);
        QFETCH(QList<int>, columns);
        QFETCH(QStringList, cells);
        Workspace ws;
        // Only one hex character changes, so every other column keeps the base record's meaning
        // and only the listed columns need comparing.
        const QString record =
            withCharacter(hex("46 21 25 00 46 71 25 00 02 F1 02 F5 FF FE 73 FC"), position, digit);
        MemoryMap::decodeChannel(record, 1, ws);
        QStringList found;
        for (int column : columns)
            found << ws.channels().cell(column, 1);
        QCOMPARE(found, words(ws, cells));
    }

    void encodeChannel_data()
    {
        // Trace of "row 1 of a write": byte 14's low digit is 0xC with nothing added, since
        // columns 7 and 11 are ON, giving c. Byte 15's high digit is 2 + 4 for WIDE + 8 for HIGH =
        // e. Its low digit is E for privacy OFF + 1 for column 9 ON = f. The record ends FE
        // because the receive text sorts first.
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("record");
        // Computed digits are lower case; upper-cased they are the bytes
        // 46 21 25 00 46 71 25 00 02 F1 FF F4 FF FC EF FE.
        QTest::newRow("row 1 of a write")
            << QStringList{"462.12500", "67.0", "467.12500", "OFF", "HIGH", "WIDE",
                           "ON",        "ON",   "ON",        "OFF", "ON"}
            << "462125004671250002F1FFF4FFFcefFE";
        // The decoded channel is read from E, 73 and FC but writes back e, 7f and FE. Byte 14
        // keeps only the bits that have cells, privacy bits 0 become OFF's E, and byte 16 is
        // worked out again from the frequencies.
        QTest::newRow("462.125/467.125 written back")
            << QStringList{"462.12500", "67.0", "467.12500", "67.0", "LOW", "WIDE",
                           "ON",        "OFF",  "ON",        "OFF",  "OFF"}
            << "462125004671250002F102F5FFFe7fFE";
        // The empty transmit frequency is written as FFFFFFFF. Byte 16 becomes FD because any
        // receive text sorts after an empty one, so the FF that was read is not kept.
        QTest::newRow("FD/FF record written back")
            << QStringList{"462.12500", "OFF", "",    "OFF",  "LOW", "NARROW",
                           "OFF",       "OFF", "OFF", "COMP", "ON"}
            << "46212500FFFFFFFFFFF0FFF4FFFd36FD";
        // An empty receive frequency turns the whole record into 32 F characters, whatever tones,
        // scrambler or other words the row holds.
        QTest::newRow("empty receive frequency")
            << QStringList{"",   "67.0", "467.12500", "D023N", "HIGH", "WIDE",
                           "ON", "OFF",  "ON",        "SCR",   "OFF"}
            << QString(32, QLatin1Char('F'));
    }
    void encodeChannel()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, record);
        Workspace ws;
        // Row 4 shows that the encoder reads the row it is given.
        setRow(ws, 4, cells);
        QCOMPARE(MemoryMap::encodeChannel(ws, 4), record);
    }

    // Byte 16: FC for equal texts, FD when column 1 sorts after column 3
    // (also for an empty column 3), FE when before.
    void frequencyRelation_data()
    {
        QTest::addColumn<QString>("rx");
        QTest::addColumn<QString>("tx");
        QTest::addColumn<QString>("relation");
        QTest::newRow("equal") << "462.12500"
                               << "462.12500"
                               << "FC";
        QTest::newRow("after") << "467.12500"
                               << "462.12500"
                               << "FD";
        QTest::newRow("before") << "462.12500"
                                << "467.12500"
                                << "FE";
        QTest::newRow("empty transmit") << "462.12500"
                                        << ""
                                        << "FD";
    }
    void frequencyRelation()
    {
        QFETCH(QString, rx);
        QFETCH(QString, tx);
        QFETCH(QString, relation);
        Workspace ws;
        // The other cells of kChannel stay fixed, so only the two frequency texts vary between
        // rows.
        QStringList cells = kChannel;
        cells[0] = rx;
        cells[2] = tx;
        setRow(ws, 1, cells);
        const QString record = MemoryMap::encodeChannel(ws, 1);
        QCOMPARE(record.right(2), relation);
        // Hex characters 9 to 16 are the transmit frequency: its digits without the point, or
        // eight F for an empty text.
        QCOMPARE(record.mid(8, 8),
                 tx.isEmpty() ? QStringLiteral("FFFFFFFF") : tx.remove(QLatin1Char('.')));
    }

    // Byte 15 low: b + 14 for the OFF word, + 10 for the SCRAMBLER word, + 6
    // for the COMPANDER word; b = 1 for column 9 ON. Any other text is
    // refused (see validateCells).
    void privacyDigit_data()
    {
        QTest::addColumn<QString>("option9");
        QTest::addColumn<QString>("privacy");
        QTest::addColumn<QChar>("digit");
        QTest::newRow("ON, OFF") << "ON"
                                 << "OFF" << QChar('f');
        QTest::newRow("OFF, OFF") << "OFF"
                                  << "OFF" << QChar('e');
        QTest::newRow("ON, scrambler") << "ON"
                                       << "SCR" << QChar('b');
        QTest::newRow("OFF, compander") << "OFF"
                                        << "COMP" << QChar('6');
    }
    void privacyDigit()
    {
        QFETCH(QString, option9);
        QFETCH(QString, privacy);
        QFETCH(QChar, digit);
        Workspace ws;
        QStringList cells = kChannel;
        cells[CT::Option9 - 1] = option9;
        cells[CT::Privacy - 1] = privacy;
        setRow(ws, 1, cells);
        // Index 29 is the 30th hex character, byte 15's low digit. Example: ON with SCR gives 10 +
        // 1 = 11, written as b.
        QCOMPARE(MemoryMap::encodeChannel(ws, 1).at(29), digit);
    }

    // Each word of each language file, in every column that takes it, means
    // the same bits under every interface language, and under a user's own
    // language whose words it also takes. The rest of the channel holds the
    // opposite words, in the interface language.
    void wordsOfEveryLanguageEncodeByMeaning_data()
    {
        // Interface 4 loads no file: its words are the ones useOwnWords puts into the texts.
        QTest::addColumn<int>("interface"); // 1 to 3 a shipped language, 4 the user's own
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("text");
        // Each token lists every column that accepts it. OFF is a tone as well as an option and
        // privacy word, while ON is only an option word.
        const struct {
            const char *token;
            QList<int> columns;
        } words[] = {
            {"OFF",
             {CT::RxTone, CT::TxTone, CT::Option7, CT::Option8, CT::Option9, CT::Privacy,
              CT::Option11}},
            {"ON", {CT::Option7, CT::Option8, CT::Option9, CT::Option11}},
            {"HIGH", {CT::Power}},
            {"LOW", {CT::Power}},
            {"WIDE", {CT::Bandwidth}},
            {"NARROW", {CT::Bandwidth}},
            {"COMP", {CT::Privacy}},
            {"SCR", {CT::Privacy}},
        };
        // Indexed by language 1 to 3 and by interface 1 to 4; index 0 is never used.
        const char *const names[] = {"", "simplified Chinese", "English", "traditional Chinese",
                                     "own words"};
        // There are 17 token–column pairs, so 4 interfaces × 17 × 3 shipped spellings = 204 rows,
        // plus 17 own-word rows under interface 4, 221 in all.
        for (int interface = 1; interface <= 4; ++interface) {
            for (const auto &[token, columns] : words) {
                for (int column : columns) {
                    for (int language = 1; language <= 3; ++language) {
                        const QString text = CellTokens::spelling(token, language);
                        QTest::addRow("%s %s in column %d, %s texts", names[language], token,
                                      column, names[interface])
                            << interface << column << QString::fromLatin1(token) << text;
                    }
                    if (interface == 4) {
                        // A scratch workspace holding the own words lets word() give the own
                        // spelling of the token for this row.
                        LanguageTexts own;
                        useOwnWords(own);
                        Workspace ws;
                        ws.texts() = own;
                        QTest::addRow("own %s in column %d", token, column)
                            << interface << column << QString::fromLatin1(token) << word(ws, token);
                    }
                }
            }
        }
    }
    void wordsOfEveryLanguageEncodeByMeaning()
    {
        QFETCH(int, interface);
        QFETCH(int, column);
        QFETCH(QString, token);
        QFETCH(QString, text);
        Workspace ws;
        // Only the shipped languages go through applyLanguage, which must succeed for 1 to 3.
        if (interface == 4)
            useOwnWords(ws.texts());
        else
            QVERIFY(TestSupport::applyLanguage(ws, interface));
        // For OFF, LOW or NARROW the base row holds HIGH, WIDE, ON and COMP; otherwise it holds
        // LOW, NARROW and OFF. Either way the tested cell changes its column's bits, and in a tone
        // column OFF replaces 67.0 or D023N.
        const bool second = token == "OFF" || token == "LOW" || token == "NARROW";
        QStringList tokens =
            second ? QStringList{"462.12500", "67.0", "467.12500", "D023N", "HIGH", "WIDE",
                                 "ON",        "ON",   "ON",        "COMP",  "ON"}
                   : QStringList{"462.12500", "67.0", "467.12500", "D023N", "LOW", "NARROW",
                                 "OFF",       "OFF",  "OFF",       "OFF",   "OFF"};
        setRow(ws, 1, tokens);
        // The cell gets the raw spelling, possibly from a language other than the interface's.
        // tokens is then changed to say what that spelling means, so meantRecord can build the
        // expected record.
        ws.channels().setCell(column, 1, text);
        tokens[column - 1] = token;

        QCOMPARE(summary(MemoryMap::validate(ws)), QStringList());
        // encodeChannel's computed digits are lower case and meantRecord's upper case, hence
        // toUpper. An empty validate list must come with a matching record.
        QCOMPARE(MemoryMap::encodeChannel(ws, 1).toUpper(), meantRecord(tokens));
    }

    // A record read with column 9 ON and privacy bits 0 writes back as F.
    void privacyBitsZeroWriteBackAsF()
    {
        Workspace ws;
        // The base record's byte 15 low digit is 3: column 9 ON and no privacy bit, which reads as
        // OFF. Writing OFF with column 9 ON gives E + 1 = F.
        MemoryMap::decodeChannel(hex("46 21 25 00 46 71 25 00 02 F1 02 F5 FF FE 73 FC"), 1, ws);
        QCOMPARE(MemoryMap::encodeChannel(ws, 1).at(29).toUpper(), QChar('F'));
    }

    // Every combination of the word-valued cells, with several tones, comes
    // back from its record as it was.
    void channelRoundTrip()
    {
        Workspace ws;
        const QStringList tones = {"OFF", "63.0", "254.1", "D017N", "D754I"};
        // The count also varies the rest of the row. Odd counts use 438.50625. Only multiples of 3
        // have a transmit frequency. The receive tone cycles with the count, and the transmit tone
        // changes every fifth count.
        int combination = 0;
        for (const char *power : {"HIGH", "LOW"})
            for (const char *width : {"WIDE", "NARROW"})
                for (const char *option7 : {"ON", "OFF"})
                    for (const char *option8 : {"ON", "OFF"})
                        for (const char *option9 : {"ON", "OFF"})
                            for (const char *privacy : {"OFF", "COMP", "SCR"})
                                for (const char *option11 : {"ON", "OFF"}) {
                                    ++combination;
                                    const QStringList cells = {
                                        combination % 2 ? "438.50625" : "470.00000",
                                        tones.at(combination % tones.size()),
                                        combination % 3 ? "" : "400.12500",
                                        tones.at((combination / 5) % tones.size()),
                                        power,
                                        width,
                                        option7,
                                        option8,
                                        option9,
                                        privacy,
                                        option11};
                                    setRow(ws, 2, cells);
                                    const QString record = MemoryMap::encodeChannel(ws, 2);
                                    QVERIFY(MemoryMap::isBlockText(record));
                                    // Encoding from row 2 and decoding into row 9 keeps source and
                                    // result apart. The record is upper-cased because its computed
                                    // digits are lower case.
                                    MemoryMap::decodeChannel(record.toUpper(), 9, ws);
                                    QCOMPARE(rowCells(ws, 9), words(ws, cells));
                                }
        // 2 × 2 × 2 × 2 × 2 × 3 × 2 = 192 proves that every loop ran.
        QCOMPARE(combination, 192);
    }

    // The stored texts follow the system's decimal separator: a read writes
    // it, a write takes it, and a point from another system is taken too.
    void systemDecimalSeparator()
    {
        // German writes a comma as the decimal separator.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        Workspace ws;
        const QString record = hex("46 21 25 00 46 71 25 00 02 F1 02 F5 FF FE 73 FC");
        MemoryMap::decodeChannel(record, 1, ws);
        QCOMPARE(ws.channels().cell(CT::RxFrequency, 1), QStringLiteral("462,12500"));
        QCOMPARE(ws.channels().cell(CT::TxFrequency, 1), QStringLiteral("467,12500"));
        QVERIFY(MemoryMap::validate(ws).isEmpty());
        // Read as 73 and FC, the channel writes back 7F and FE. Byte 15's low digit goes from 3 to
        // F (column 9 ON, privacy OFF), and byte 16 is worked out from the frequencies.
        QCOMPARE(MemoryMap::encodeChannel(ws, 1).toUpper(),
                 hex("46 21 25 00 46 71 25 00 02 F1 02 F5 FF FE 7F FE"));

        // A point typed into the transmit frequency under the comma locale passes validate and
        // gives the same eight digits.
        ws.channels().setCell(CT::TxFrequency, 1, QStringLiteral("467.12500"));
        QVERIFY(MemoryMap::validate(ws).isEmpty());
        QCOMPARE(MemoryMap::encodeChannel(ws, 1).mid(8, 8), QStringLiteral("46712500"));
    }

    // Every cell of a channel in use that the record cannot express is listed
    // with its row and column; other rows are not looked at.
    void validateCells_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("problems");
        const QString badFrequency = reason(Problem::BadFrequency);
        const QString unknownTone = reason(Problem::UnknownTone);
        const QString unknownWord = reason(Problem::UnknownWord);
        // This row changes nothing, so the three kChannel rows are shown to pass as they are.
        QTest::newRow("complete channels") << 1 << 1 << "462.12500" << QStringList();
        // A frequency must be exactly three digits, one separator and five digits. Each of the
        // next rows breaks one part of that and is reported at its own row and column.
        QTest::newRow("too few decimals")
            << 2 << 1 << "462.125" << QStringList{"2/1/" + badFrequency};
        QTest::newRow("four integer digits")
            << 2 << 1 << "4621.2500" << QStringList{"2/1/" + badFrequency};
        QTest::newRow("letter among the digits")
            << 2 << 1 << "462.1250x" << QStringList{"2/1/" + badFrequency};
        QTest::newRow("no separator")
            << 2 << 1 << "462x12500" << QStringList{"2/1/" + badFrequency};
        QTest::newRow("leading blank")
            << 2 << 1 << " 462.12500" << QStringList{"2/1/" + badFrequency};
        // A comma passes even under the C locale set by init.
        QTest::newRow("comma") << 2 << 1 << "462,12500" << QStringList();
        QTest::newRow("bad transmit frequency")
            << 2 << 3 << "46.212500" << QStringList{"2/3/" + badFrequency};
        // An empty transmit frequency is allowed, unlike the empty privacy cell below.
        QTest::newRow("empty transmit frequency") << 2 << 3 << "" << QStringList();
        QTest::newRow("tone off the list") << 2 << 2 << "67.5" << QStringList{"2/2/" + unknownTone};
        QTest::newRow("another language's OFF word") << 2 << 4 << "OFF" << QStringList();
        // A single blank in a tone cell raises no problem.
        QTest::newRow("blank tone") << 2 << 2 << " " << QStringList();
        QTest::newRow("misspelt power") << 3 << 5 << "Hgh" << QStringList{"3/5/" + unknownWord};
        // Words are matched with their letter case, so "on" is not ON.
        QTest::newRow("lower-case ON") << 2 << 9 << "on" << QStringList{"2/9/" + unknownWord};
        QTest::newRow("empty privacy") << 2 << 10 << "" << QStringList{"2/10/" + unknownWord};
        // A word that only another column takes is refused here as UnknownWord.
        QTest::newRow("word of another column")
            << 2 << 7 << QString::fromUtf8("宽带") << QStringList{"2/7/" + unknownWord};
        QTest::newRow("ON as privacy") << 2 << 10 << "ON" << QStringList{"2/10/" + unknownWord};
        // In a tone column, a power word counts as an unknown tone, not an unknown word.
        QTest::newRow("power word as tone")
            << 2 << 4 << "High" << QStringList{"2/4/" + unknownTone};
        // Rows 5 and beyond hold nothing else, so their bad cells raise nothing. Row 16 also lies
        // beyond the channel count of 15 set below.
        QTest::newRow("unknown word of an unused row") << 5 << 5 << "Hgh" << QStringList();
        QTest::newRow("unused row") << 5 << 2 << "garbage" << QStringList();
        QTest::newRow("row beyond the channel count") << 16 << 1 << "garbage" << QStringList();
    }
    void validateCells()
    {
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QString, text);
        QFETCH(QStringList, problems);
        Workspace ws;
        // An ASCII name and a count of 15 keep information and row-count problems out of the
        // expected lists.
        ws.setAdministrator(QStringLiteral("ABC"));
        ws.channels().setChannelCount(15);
        for (int r = 1; r <= 3; ++r)
            setRow(ws, r, kChannel);
        ws.channels().setCell(column, row, text);
        QCOMPARE(summary(MemoryMap::validate(ws)), problems);
    }

    void validateListsEveryProblem()
    {
        Workspace ws;
        setRow(ws, 1, kChannel);
        setRow(ws, 7, kChannel);
        // "1" is far short of the three-digit, five-decimal form.
        ws.channels().setCell(CT::TxFrequency, 1, QStringLiteral("1"));
        ws.channels().setCell(CT::RxTone, 7, QStringLiteral("D023X"));
        // Lower-case d023i is refused as a tone even though upper-case D023I is the kChannel tone.
        ws.channels().setCell(CT::TxTone, 7, QStringLiteral("d023i"));
        // An index of -1 means no selection.
        ws.functions().setIndex(FS::TOT, -1);
        // Squelch is given an eleventh item and index 10. validate calls that out of range even
        // though the list holds it.
        ws.functions().setItems(
            FS::Squelch, QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"});
        ws.functions().setIndex(FS::Squelch, 10);
        ws.setAdministrator(QStringLiteral("张三"));
        // Channel problems come first, by row and then column. Then come the setting problems,
        // Squelch before TOT, and last the name, all at row and column 0.
        const QStringList expected = {
            "1/3/" + reason(Problem::BadFrequency),
            "7/2/" + reason(Problem::UnknownTone),
            "7/4/" + reason(Problem::UnknownTone),
            "0/0/" + reason(Problem::SettingOutOfRange) + " Squelch",
            "0/0/" + reason(Problem::NoSelection) + " TOT",
            "0/0/" + reason(Problem::NameNotAscii),
        };
        const QList<Problem> problems = MemoryMap::validate(ws);
        QCOMPARE(summary(problems), expected);
        // text keeps the cell or the name exactly as entered, letter case included.
        QCOMPARE(problems.at(2).text, QStringLiteral("d023i"));
        QCOMPARE(problems.at(5).text, QStringLiteral("张三"));
    }

    void validateLooksOnlyAtTheWrittenNameCharacters()
    {
        Workspace ws;
        // Only the first seven name characters are written, so a non-ASCII eighth raises nothing.
        ws.setAdministrator(QStringLiteral("ABCDEFG张"));
        QVERIFY(MemoryMap::validate(ws).isEmpty());
    }

    void encodersRefuseWhatTheyCannotExpress()
    {
        Workspace ws;
        setRow(ws, 1, kChannel);
        ws.channels().setCell(CT::RxTone, 1, QStringLiteral("67.5"));
        // Instead of writing some code, the encoder throws for a tone off the list, and below for
        // a five-character frequency.
        QVERIFY_THROWS_EXCEPTION(AppError, MemoryMap::encodeChannel(ws, 1));
        ws.channels().setCell(CT::RxTone, 1, QStringLiteral("67.0"));
        ws.channels().setCell(CT::RxFrequency, 1, QStringLiteral("462.125"));
        QVERIFY_THROWS_EXCEPTION(AppError, MemoryMap::encodeChannel(ws, 1));
        ws.channels().setCell(CT::RxFrequency, 1, QStringLiteral("462.12500"));
        ws.channels().setCell(CT::Power, 1, QStringLiteral("Hgh"));
        try {
            MemoryMap::encodeChannel(ws, 1);
            QFAIL("a word of no language was encoded");
        } catch (const AppError &error) {
            // The message names the channel, the 1-based column and the refused text.
            QCOMPARE(error.message(), QStringLiteral("channel 1, column 5: 'Hgh' is not a word "
                                                     "of this column in any interface language"));
        }

        // Block 1 refuses a TOT with no selection, block 2 a P2 long key with none, and the
        // information block a non-ASCII name.
        ws.functions().setIndex(FS::TOT, -1);
        QVERIFY_THROWS_EXCEPTION(AppError, MemoryMap::encodeFunctionBlock1(ws));
        ws.functions().setIndex(FS::LongKey1, -1);
        QVERIFY_THROWS_EXCEPTION(AppError, MemoryMap::encodeFunctionBlock2(ws));
        ws.setAdministrator(QStringLiteral("张"));
        QVERIFY_THROWS_EXCEPTION(AppError,
                                 MemoryMap::encodeInformation(ws, QDateTime::currentDateTime()));
    }

    void functionBlock1StartAndEnd()
    {
        Workspace ws;
        ws.channels().setChannelCount(16);
        ws.functions().setIndex(FS::Squelch, 2);
        ws.functions().setIndex(FS::Beep, 1);
        const QString text = MemoryMap::encodeFunctionBlock1(ws);
        QCOMPARE(text.size(), MemoryMap::BlockTextLength);
        // Squelch 2 shows as 02 at hex characters 11 and 12, and voice setting 1 as the last byte,
        // 01.
        QVERIFY(text.startsWith(QStringLiteral("001000FF0202")));
        QVERIFY(text.endsWith(QStringLiteral("01")));
    }

    // Each list field with its rule for values outside the list.
    void functionBlock1Lists_data()
    {
        // Each row changes one hex character of an encoded default block and decodes it.
        // Out-of-range digits fall back: squelch above 9 to 2, step 5 to 3, TOT 8 to 3, VOX level
        // 9 to 3, VOX delay 4 to 2, voice 3 to 2.
        QTest::addColumn<int>("position");
        QTest::addColumn<QChar>("digit");
        QTest::addColumn<FS::List>("list");
        QTest::addColumn<int>("index");
        QTest::newRow("squelch 9") << 12 << QChar('9') << FS::Squelch << 9;
        QTest::newRow("squelch 0") << 12 << QChar('0') << FS::Squelch << 0;
        QTest::newRow("squelch A") << 12 << QChar('A') << FS::Squelch << 2;
        // Scan kind reads only bit value 2 of character 17: E has it set, D has it clear.
        QTest::newRow("scan kind bit 1 set") << 17 << QChar('E') << FS::ScanKind << 1;
        QTest::newRow("scan kind bit 1 clear") << 17 << QChar('D') << FS::ScanKind << 0;
        QTest::newRow("step 4") << 22 << QChar('4') << FS::Step << 4;
        QTest::newRow("step 5") << 22 << QChar('5') << FS::Step << 3;
        QTest::newRow("TOT 7") << 24 << QChar('7') << FS::TOT << 7;
        QTest::newRow("TOT 8") << 24 << QChar('8') << FS::TOT << 3;
        QTest::newRow("APO F") << 26 << QChar('F') << FS::APO << 15;
        QTest::newRow("APO 0") << 26 << QChar('0') << FS::APO << 0;
        // The VOX level digit is one above its index, so 1 is index 0, 8 is index 7 and 0 means no
        // selection (-1).
        QTest::newRow("VOX level 1") << 28 << QChar('1') << FS::VoxSQL << 0;
        QTest::newRow("VOX level 8") << 28 << QChar('8') << FS::VoxSQL << 7;
        QTest::newRow("VOX level 9") << 28 << QChar('9') << FS::VoxSQL << 3;
        QTest::newRow("VOX level 0") << 28 << QChar('0') << FS::VoxSQL << -1;
        QTest::newRow("VOX delay 3") << 30 << QChar('3') << FS::VoxDelay << 3;
        QTest::newRow("VOX delay 4") << 30 << QChar('4') << FS::VoxDelay << 2;
        QTest::newRow("voice 0") << 32 << QChar('0') << FS::Beep << 0;
        QTest::newRow("voice 2") << 32 << QChar('2') << FS::Beep << 2;
        QTest::newRow("voice 3") << 32 << QChar('3') << FS::Beep << 2;
    }
    void functionBlock1Lists()
    {
        QFETCH(int, position);
        QFETCH(QChar, digit);
        QFETCH(FS::List, list);
        QFETCH(int, index);
        Workspace ws;
        // The block is upper-cased, as every decoder input in these tests is.
        const QString text = MemoryMap::encodeFunctionBlock1(ws).toUpper();
        // Start from another selection, so that a decode that does nothing fails.
        ws.functions().setIndex(list, index == 1 ? 0 : 1);
        MemoryMap::decodeFunctionBlock1(withCharacter(text, position, digit), ws);
        QCOMPARE(ws.functions().index(list), index);
    }

    void functionBlock1Checks_data()
    {
        // Character 13 holds TX Over at bit value 1 and Open Beep at 8. Characters 14 and 15 are
        // read only for oddness, and character 17's bit value 1 is VoxRX, next to the scan kind
        // bit.
        QTest::addColumn<int>("position");
        QTest::addColumn<QChar>("digit");
        QTest::addColumn<FS::Check>("check");
        QTest::addColumn<bool>("checked");
        QTest::newRow("TX Over bit 0 set") << 13 << QChar('1') << FS::TxOver << true;
        QTest::newRow("TX Over bit 0 clear") << 13 << QChar('E') << FS::TxOver << false;
        QTest::newRow("Open Beep bit 3 set") << 13 << QChar('8') << FS::OpenBeep << true;
        QTest::newRow("Open Beep bit 3 clear") << 13 << QChar('7') << FS::OpenBeep << false;
        QTest::newRow("Bat Beep odd") << 14 << QChar('1') << FS::BatBeep << true;
        QTest::newRow("Bat Beep even") << 14 << QChar('E') << FS::BatBeep << false;
        QTest::newRow("Save odd") << 15 << QChar('F') << FS::Save << true;
        QTest::newRow("Save even") << 15 << QChar('E') << FS::Save << false;
        QTest::newRow("VoxRX bit 0 set") << 17 << QChar('1') << FS::VoxRX << true;
        QTest::newRow("VoxRX bit 0 clear") << 17 << QChar('E') << FS::VoxRX << false;
    }
    void functionBlock1Checks()
    {
        QFETCH(int, position);
        QFETCH(QChar, digit);
        QFETCH(FS::Check, check);
        QFETCH(bool, checked);
        Workspace ws;
        const QString text = MemoryMap::encodeFunctionBlock1(ws).toUpper();
        // The check starts opposite to the expected value, so the decoder must write it.
        ws.functions().setChecked(check, !checked);
        MemoryMap::decodeFunctionBlock1(withCharacter(text, position, digit), ws);
        QCOMPARE(ws.functions().isChecked(check), checked);
    }

    void functionBlock1RoundTrip_data()
    {
        QTest::addColumn<bool>("flip");
        QTest::newRow("defaults") << false;
        QTest::newRow("everything changed") << true;
    }
    void functionBlock1RoundTrip()
    {
        QFETCH(bool, flip);
        Workspace source;
        FS &f = source.functions();
        if (flip) {
            const QList<QPair<FS::List, int>> indices = {
                {FS::Squelch, 9}, {FS::ScanKind, 0}, {FS::Step, 1},     {FS::TOT, 7},
                {FS::APO, 15},    {FS::VoxSQL, 7},   {FS::VoxDelay, 0}, {FS::Beep, 2}};
            for (const auto &[list, index] : indices)
                f.setIndex(list, index);
            for (int check = 0; check < FS::CheckCount; ++check)
                f.setChecked(FS::Check(check), !f.isChecked(FS::Check(check)));
        }
        Workspace target;
        // The target starts at index 0 with every check opposite to the source, so each compared
        // value must have been written by the decoder.
        for (int list = 0; list < FS::ListCount; ++list)
            target.functions().setIndex(FS::List(list), 0);
        for (int check = 0; check < FS::CheckCount; ++check)
            target.functions().setChecked(FS::Check(check), !f.isChecked(FS::Check(check)));
        MemoryMap::decodeFunctionBlock1(MemoryMap::encodeFunctionBlock1(source).toUpper(), target);
        // Only the lists that block 1 carries are compared.
        for (FS::List list : {FS::Squelch, FS::ScanKind, FS::Step, FS::TOT, FS::APO, FS::VoxSQL,
                              FS::VoxDelay, FS::Beep})
            QCOMPARE(target.functions().index(list), f.index(list));
        for (int check = 0; check < FS::CheckCount; ++check)
            QCOMPARE(target.functions().isChecked(FS::Check(check)), f.isChecked(FS::Check(check)));
    }

    void functionBlock2Written()
    {
        Workspace ws;
        FS &f = ws.functions();
        f.setKeyTime(15);
        f.setIndex(FS::Volume, 9);
        f.setIndex(FS::ShortKey0, 5);
        f.setIndex(FS::ShortKey1, 3);
        const QString text = MemoryMap::encodeFunctionBlock2(ws);
        // The written part is shorter than a block. The round trips pad it with 22 F characters to
        // the full 32.
        QCOMPARE(text.size(), MemoryMap::FunctionBlock2WriteLength);
        // Key time 15 is written as the lower-case hex byte 0f.
        QVERIFY(text.startsWith(QStringLiteral("0f")));
        // Hex characters 9 and 10 hold the volume index as two digits.
        QCOMPARE(text.mid(8, 2), QStringLiteral("09"));
        // The P1 and P2 short keys are written as 0 whatever they hold.
        QCOMPARE(text.at(3), QChar('0'));
        QCOMPARE(text.at(5), QChar('0'));
    }

    void functionBlock2KeyTime_data()
    {
        // The key-time byte is a position in hex from 05 to 19 (5 to 25), and the text is the
        // position over ten. 19 gives 25 and "2.5", 14 gives 20 and "2" with no decimals, and
        // anything outside falls back to 15.
        QTest::addColumn<QString>("byte");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("04 below") << "04" << 15 << "1.5";
        QTest::newRow("1A above") << "1A" << 15 << "1.5";
        QTest::newRow("05") << "05" << 5 << "0.5";
        QTest::newRow("19") << "19" << 25 << "2.5";
        QTest::newRow("14 whole seconds") << "14" << 20 << "2";
    }
    void functionBlock2KeyTime()
    {
        QFETCH(QString, byte);
        QFETCH(int, position);
        QFETCH(QString, text);
        Workspace ws;
        // The starting key time differs from the expected one, so the decoder must set it.
        ws.functions().setKeyTime(position == 15 ? 10 : 15);
        // The test byte is followed by 30 characters of the padded block: six 0 digits for the
        // keys and F after them.
        MemoryMap::decodeFunctionBlock2(byte + block("00 00 00 00").mid(2), ws);
        QCOMPARE(ws.functions().keyTimePosition(), position);
        QCOMPARE(ws.functions().keyTimeText(), text);
    }

    void functionBlock2Lists_data()
    {
        // The key digits at hex characters 3 to 8 are P1, P2 and P3, long then short. Most are
        // read modulo 8: C (12) gives 4 and 9 gives 1.
        QTest::addColumn<int>("position");
        QTest::addColumn<QChar>("digit");
        QTest::addColumn<FS::List>("list");
        QTest::addColumn<int>("index");
        QTest::newRow("P1 long 9 mod 8") << 3 << QChar('9') << FS::LongKey0 << 1;
        QTest::newRow("P1 short F mod 8") << 4 << QChar('F') << FS::ShortKey0 << 7;
        QTest::newRow("P2 long 7") << 5 << QChar('7') << FS::LongKey1 << 7;
        QTest::newRow("P2 short 3") << 6 << QChar('3') << FS::ShortKey1 << 3;
        QTest::newRow("P3 long C mod 8") << 7 << QChar('C') << FS::LongKey2 << 4;
        QTest::newRow("P3 short 6") << 8 << QChar('6') << FS::ShortKey2 << 6;
        // The volume digit at character 10 is read modulo 9: F (15) gives 6 and 9 gives 0.
        QTest::newRow("volume 8") << 10 << QChar('8') << FS::Volume << 8;
        QTest::newRow("volume 9 mod 9") << 10 << QChar('9') << FS::Volume << 0;
        QTest::newRow("volume F mod 9") << 10 << QChar('F') << FS::Volume << 6;
    }
    void functionBlock2Lists()
    {
        QFETCH(int, position);
        QFETCH(QChar, digit);
        QFETCH(FS::List, list);
        QFETCH(int, index);
        Workspace ws;
        // The start value differs from the expected one, so a decode that does nothing fails.
        ws.functions().setIndex(list, index == 2 ? 5 : 2);
        // The base block sets key time 0F, every key 0 and volume 2.
        MemoryMap::decodeFunctionBlock2(withCharacter(block("0F 00 00 00 02"), position, digit),
                                        ws);
        QCOMPARE(ws.functions().index(list), index);
    }

    // Only character 10 of the volume byte is read: 09 written for the tenth
    // level comes back as the first.
    void volumeTenReadsBackAsOne()
    {
        Workspace ws;
        ws.functions().setIndex(FS::Volume, 9);
        MemoryMap::decodeFunctionBlock2(
            MemoryMap::encodeFunctionBlock2(ws).toUpper() + QString(22, QLatin1Char('F')), ws);
        QCOMPARE(ws.functions().index(FS::Volume), 0);
    }

    void functionBlock2RoundTrip()
    {
        Workspace source;
        FS &f = source.functions();
        f.setKeyTime(23);
        f.setIndex(FS::LongKey0, 7);
        f.setIndex(FS::LongKey1, 2);
        f.setIndex(FS::LongKey2, 6);
        f.setIndex(FS::ShortKey2, 3);
        f.setIndex(FS::Volume, 8);
        Workspace target;
        MemoryMap::decodeFunctionBlock2(MemoryMap::encodeFunctionBlock2(source).toUpper() +
                                            QString(22, QLatin1Char('F')),
                                        target);
        const FS &g = target.functions();
        QCOMPARE(g.keyTimePosition(), 23);
        // Position 23 reads back as "2.3".
        QCOMPARE(g.keyTimeText(), QStringLiteral("2.3"));
        for (FS::List list : {FS::LongKey0, FS::LongKey1, FS::LongKey2, FS::ShortKey2, FS::Volume})
            QCOMPARE(g.index(list), f.index(list));
        // The P1 and P2 short keys are always written as 0, so they read back as 0.
        QCOMPARE(g.index(FS::ShortKey0), 0);
        QCOMPARE(g.index(FS::ShortKey1), 0);
    }

    // A text that is not one block (a short or garbled answer) changes no
    // setting and no information field.
    void textThatIsNoBlockChangesNothing()
    {
        Workspace ws;
        // Changing hex character 5 to X keeps the full length but breaks the hex. "0F00" below is
        // hex but only four characters long.
        const QString garbled = block("").replace(4, 1, QLatin1Char('X'));
        ws.functions().setIndex(FS::Squelch, 5);
        ws.functions().setKeyTime(20);
        MemoryMap::decodeFunctionBlock1(garbled, ws);
        MemoryMap::decodeFunctionBlock2(QStringLiteral("0F00"), ws);
        MemoryMap::decodeInformation(garbled, ws);
        QCOMPARE(ws.functions().index(FS::Squelch), 5);
        QCOMPARE(ws.functions().keyTimePosition(), 20);
        // The write time still shows the placeholder, so decodeInformation stored nothing.
        QCOMPARE(ws.info().lastWriteTime(), RadioInfo::placeholder());
    }
};

// The test main runs with a QCoreApplication, as these tests open no windows.
QTEST_GUILESS_MAIN(TestMemoryMap)
#include "tst_memorymap.moc"
