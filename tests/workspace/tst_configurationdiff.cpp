// What differs between two configurations, in the user's words: every column
// of a channel, channels new and removed, every stored function setting, the
// model, the band and the radio's administrator; the same configuration in
// the words of another interface language is no difference.

#include "core/workspace/ConfigurationDiff.h"
#include "core/workspace/Workspace.h"
#include "support/CellTokens.h"
#include "support/TestSupport.h"

#include <QTest>

#include <functional>
#include <memory>

using CT = ChannelTable;
using FS = FunctionSettings;
using Change = std::function<void(Workspace &)>;
// Registering the lambda type lets QTest::addColumn<Change> and QFETCH carry a change as a data
// column, so each row can hold code to run later.
Q_DECLARE_METATYPE(Change)

namespace
{

// Numbered as TestSupport::applyLanguage numbers languages; the expected lines in namesEachChange
// are written in English, so both sides use this language there.
constexpr int kEnglish = 2;

// Cell tokens in column order: RX and TX frequency and tone, power, bandwidth, the three options,
// privacy and PTT-ID; the expected lines quote these as CH01's "before" values, e.g. 462.12500 and
// 67.0.
const QStringList kChannel1 = {"462.12500", "67.0", "467.12500", "OFF",  "HIGH", "WIDE",
                               "ON",        "OFF",  "ON",        "COMP", "OFF"};
// CH02's Low power and Narrow bandwidth are the "before" values in "two changes in order" and in
// wordsCompareByMeaning.
const QStringList kChannel2 = {"438.50000", "D023N", "438.50000", "OFF", "LOW", "NARROW",
                               "OFF",       "ON",    "OFF",       "SCR", "ON"};

// A configuration with two channels, in the words of a language (0: the
// built-in simplified Chinese).
std::unique_ptr<Workspace> configuration(int language)
{
    // A fresh workspace per call, so a change made to one side of a comparison never reaches the
    // other side.
    auto ws = std::make_unique<Workspace>();
    // Language 0 keeps the built-in words; a missing language file ends the whole program, since
    // every comparison depends on it.
    if (language > 0 && !TestSupport::applyLanguage(*ws, language))
        qFatal("no language file %d", language);
    // The band list is filled and its first entry selected; the "band" row adds a second entry and
    // selects it, giving "400-470MHz → 400-430MHz".
    ws->bands().add(QStringLiteral("400-470MHz"));
    ws->bands().setCurrentIndex(0);
    ws->channels().labelRows();
    // Only rows 1 and 2 are filled, so row 5 in the "new channel" case is empty before the change.
    CellTokens::setRow(*ws, 1, kChannel1);
    CellTokens::setRow(*ws, 2, kChannel2);
    return ws;
}

} // namespace

class TestConfigurationDiff : public QObject
{
    Q_OBJECT

    static void addChange(const char *name, const Change &change, const QStringList &lines)
    {
        // The row supplies the change and the lines in the order of the two addColumn calls in
        // namesEachChange_data.
        QTest::newRow(name) << change << lines;
    }

private Q_SLOTS:
    // One change to a copy of the configuration, and the lines that name it
    // in English.
    void namesEachChange_data()
    {
        QTest::addColumn<Change>("change");
        QTest::addColumn<QStringList>("lines");
        // With no change, no lines are expected, so the later rows show that one change gives
        // exactly one line.
        addChange("nothing", [](Workspace &) {}, {});
        // Every column of a channel in use on both sides.
        const struct {
            const char *name;
            int column;
            const char *after;
            const char *line;
        } cells[] = {
            {"RX Freq", CT::RxFrequency, "462.50000", "CH01 RX Freq: 462.12500 → 462.50000"},
            {"RX Tone", CT::RxTone, "D754I", "CH01 RX Tone: 67.0 → D754I"},
            {"TX Freq", CT::TxFrequency, "", "CH01 TX Freq: 467.12500 → (none)"},
            {"TX Tone", CT::TxTone, "100.0", "CH01 TX Tone: OFF → 100.0"},
            {"TX Power", CT::Power, "LOW", "CH01 TX Power: High → Low"},
            {"Bandwidth", CT::Bandwidth, "NARROW", "CH01 Bandwidth: Wide → Narrow"},
            {"Scan Add", CT::Option7, "OFF", "CH01 Scan Add: ON → OFF"},
            {"BCL", CT::Option8, "ON", "CH01 BCL: OFF → ON"},
            {"STE", CT::Option9, "OFF", "CH01 STE: ON → OFF"},
            {"Privacy", CT::Privacy, "SCR", "CH01 Privacy: Comp → scrambler"},
            {"PTT-ID", CT::Option11, "ON", "CH01 PTT-ID: OFF → ON"},
        };
        for (const auto &cell : cells) {
            // Column and value are copied into the lambda because it runs later, in
            // namesEachChange, after this loop and its array are gone.
            const int column = cell.column;
            const QString after = QString::fromUtf8(cell.after);
            addChange(cell.name,
                      [column, after](Workspace &ws) {
                          // An empty token as "after" clears the cell; the TX Freq row expects
                          // "(none)" for it.
                          ws.channels().setCell(column, 1, CellTokens::word(ws, after));
                      },
                      {QString::fromUtf8(cell.line)});
        }
        // Row 1's frequency written with a comma instead of a point is expected to compare equal
        // to 462.12500, so it gives no line.
        addChange("decimal comma", [](Workspace &ws) { ws.channels().setCell(1, 1, "462,12500"); },
                  {});
        addChange(
            "new channel",
            [](Workspace &ws) {
                // The line lists every cell: power and bandwidth in display words (High, Wide),
                // the other cells as the tokens were given.
                CellTokens::setRow(ws, 5,
                                   {"438.50000", "OFF", "438.50000", "OFF", "HIGH", "WIDE", "ON",
                                    "OFF", "ON", "OFF", "OFF"});
            },
            {"CH05: new channel 438.50000 / 438.50000, OFF, OFF, High, Wide, ON, OFF, ON, OFF, "
             "OFF"});
        addChange("channel removed", [](Workspace &ws) { ws.channels().clearChannel(2); },
                  {"CH02: channel removed"});
        // CH02 is changed before CH01, yet CH01's line is expected first: the lines follow the
        // channel order, not the order of the edits.
        addChange("two changes in order",
                  [](Workspace &ws) {
                      ws.channels().setCell(CT::Power, 2, ws.texts().highWord);
                      ws.channels().setCell(CT::RxTone, 1, ws.texts().offWord);
                  },
                  {"CH01 RX Tone: 67.0 → OFF", "CH02 TX Power: Low → High"});
        // Index 1 is expected to be named R5, replacing PW-100 from the default configuration.
        addChange("model", [](Workspace &ws) { ws.setModelIndex(1); }, {"Model: PW-100 → R5"});
        addChange("band",
                  [](Workspace &ws) {
                      ws.bands().add(QStringLiteral("400-430MHz"));
                      ws.bands().setCurrentIndex(1);
                  },
                  {"Band: 400-470MHz → 400-430MHz"});
        // Every function setting the radio stores, by its caption.
        const struct {
            FS::List list;
            int index;
            const char *line;
        } lists[] = {
            {FS::APO, 3, "Auto Power Off: OFF → 3"},
            {FS::Squelch, 5, "Squelch Level: 2 → 5"},
            {FS::Beep, 2, "Voice Prompt: Chinese Male → English Male"},
            {FS::ScanKind, 0, "Scan Resume: TO → CO"},
            {FS::TOT, 0, "Time-out Timer: 3 min → OFF"},
            {FS::Step, 0, "Frequency Step: 25KHz → 5KHz"},
            {FS::VoxSQL, 7, "VOX Level: 3 → 8"},
            {FS::VoxDelay, 0, "VOX Delay: 3S → 1S"},
            {FS::LongKey0, 0, "P1 Long: Mom. Squelch Off → OFF"},
            {FS::LongKey1, 5, "P2 Long: Mom. Squelch Off → SCAN"},
            {FS::LongKey2, 0, "P3 Long: Mom. Squelch Off → OFF"},
            {FS::ShortKey2, 6, "Short Key2: SCAN → VOX"},
            {FS::Volume, 0, "Volume Level: 9 → 1"},
        };
        for (const auto &setting : lists) {
            const FS::List list = setting.list;
            const int index = setting.index;
            // The pointer from qPrintable lasts until the end of this statement, which is long
            // enough for the newRow call inside addChange.
            addChange(qPrintable(FS::key(list)),
                      [list, index](Workspace &ws) { ws.functions().setIndex(list, index); },
                      {QString::fromUtf8(setting.line)});
        }
        const struct {
            FS::Check check;
            const char *line;
        } checks[] = {
            {FS::OpenBeep, "Power-On Beep: ON → OFF"}, {FS::TxOver, "Roger Beep: OFF → ON"},
            {FS::BatBeep, "Low Batt Beep: ON → OFF"},  {FS::Save, "Battery Save: ON → OFF"},
            {FS::VoxRX, "No VOX on RX: ON → OFF"},
        };
        for (const auto &setting : checks) {
            const FS::Check check = setting.check;
            addChange(qPrintable(FS::key(check)),
                      [check](Workspace &ws) {
                          // Each check is flipped from its current state, so each expected line
                          // starts from the default value, e.g. Roger Beep OFF → ON.
                          ws.functions().setChecked(check, !ws.functions().isChecked(check));
                      },
                      {QString::fromUtf8(setting.line)});
        }
        // The expected line shows a value of 25 as 2.5 seconds, so the default of 1.5 seconds is
        // held as 15.
        addChange("Key Time", [](Workspace &ws) { ws.functions().setKeyTime(25); },
                  {"Long Press (s): 1.5 → 2.5"});
        // The P1 and P2 short keys are always written as 0: no difference
        // the radio could hold.
        addChange("P1 short key",
                  [](Workspace &ws) {
                      ws.functions().setIndex(FS::ShortKey0, 1);
                      ws.functions().setIndex(FS::ShortKey1, 2);
                  },
                  {});
    }
    void namesEachChange()
    {
        QFETCH(Change, change);
        QFETCH(QStringList, lines);
        // Both sides come from the same language, so only the change applied to "after" can
        // differ.
        const std::unique_ptr<Workspace> before = configuration(kEnglish);
        const std::unique_ptr<Workspace> after = configuration(kEnglish);
        change(*after);
        // The third workspace supplies the interface words of the result; wordsCompareByMeaning
        // shows English lines from two other languages this way.
        const QList<ConfigurationDiff::Difference> differences =
            ConfigurationDiff::compare(*before, *after, *before);
        QCOMPARE(ConfigurationDiff::describe(differences, *before), lines);
        // Compared the other way, each difference has its sides swapped.
        const QList<ConfigurationDiff::Difference> back =
            ConfigurationDiff::compare(*after, *before, *before);
        // The reverse comparison must find the same differences in the same order, each with its
        // two sides swapped.
        QCOMPARE(back.size(), differences.size());
        for (int i = 0; i < back.size(); ++i) {
            QCOMPARE(back.at(i).before, differences.at(i).after);
            QCOMPARE(back.at(i).after, differences.at(i).before);
        }
    }

    // The same channels worded in any two of the three languages are equal;
    // a difference between them is shown in the words of the interface.
    void wordsCompareByMeaning_data()
    {
        QTest::addColumn<int>("languageA");
        QTest::addColumn<int>("languageB");
        // Nine rows, including each language against itself.
        for (int a = 1; a <= 3; ++a) {
            for (int b = 1; b <= 3; ++b)
                QTest::addRow("%d against %d", a, b) << a << b;
        }
    }
    void wordsCompareByMeaning()
    {
        QFETCH(int, languageA);
        QFETCH(int, languageB);
        const std::unique_ptr<Workspace> a = configuration(languageA);
        const std::unique_ptr<Workspace> b = configuration(languageB);
        // The cells of b in b's own words, the settings as in a.
        QCOMPARE(ConfigurationDiff::compare(*a, *b, *a), {});
        // CH02 was NARROW, so setting Wide in b's own words makes exactly one difference.
        b->channels().setCell(CT::Bandwidth, 2, b->texts().wideWord);
        // With an English workspace as the third argument, the line is English whatever languages
        // a and b use.
        const std::unique_ptr<Workspace> english = configuration(kEnglish);
        QCOMPARE(
            ConfigurationDiff::describe(ConfigurationDiff::compare(*a, *b, *english), *english),
            QStringList{"CH02 Bandwidth: Narrow → Wide"});
    }

    // The administrator the radio holds counts when both sides have one (a
    // channel file holds none).
    void administratorWhenBothHaveOne()
    {
        const std::unique_ptr<Workspace> radio = configuration(kEnglish);
        const std::unique_ptr<Workspace> file = configuration(kEnglish);
        radio->info().setAdministrator(QStringLiteral("SHOP"));
        // Only the radio has an administrator, so nothing is reported.
        QCOMPARE(ConfigurationDiff::compare(*radio, *file, *file), {});
        // Once both sides have one, SHOP against ANN is reported.
        file->info().setAdministrator(QStringLiteral("ANN"));
        QCOMPARE(
            ConfigurationDiff::describe(ConfigurationDiff::compare(*radio, *file, *file), *file),
            QStringList{"Administrator: SHOP → ANN"});
    }

    // The lines follow the interface language.
    void linesInTheInterfaceLanguage()
    {
        // Language 1 is simplified Chinese; describe is given "after", so the lines use its
        // Chinese words and full-width colons.
        const std::unique_ptr<Workspace> before = configuration(1);
        const std::unique_ptr<Workspace> after = configuration(1);
        // A cell change, a removed channel and a function setting, expected as channel lines
        // first, then the setting.
        after->channels().setCell(CT::Power, 1, after->texts().lowWord);
        after->channels().clearChannel(2);
        after->functions().setIndex(FS::Squelch, 5);
        QCOMPARE(
            ConfigurationDiff::describe(ConfigurationDiff::compare(*before, *after, *after),
                                        *after),
            (QStringList{"CH01 高低功率：高功率 → 低功率", "CH02：信道已删除", "静噪等级：2 → 5"}));
    }
};

// Runs every test function under a QCoreApplication, without a window system.
QTEST_GUILESS_MAIN(TestConfigurationDiff)
#include "tst_configurationdiff.moc"
