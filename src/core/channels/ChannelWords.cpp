/*
 * Translates between a word cell's text and what it means, in any of the three language files'
 * spellings or the words in force. The kWords table pairs each meaning with its LanguageTexts
 * member and its file spellings, and meaningsOf limits which meanings each column may hold. The
 * first meaning() overload searches the file spellings, and the second then also tries the texts
 * in force. text() and currentWord() turn a meaning back into the word in force, and rewriteRows
 * applies currentWord to every word cell of a range of rows.
 */
#include "core/channels/ChannelWords.h"

#include "core/base/LanguageTexts.h"
#include "core/channels/ChannelTable.h"

#include <array>
#include <vector>

namespace
{

using Meaning = ChannelWords::Meaning;

// A word: its meaning, the texts' member holding it in the language in
// force, and its spellings in the three language files (simplified Chinese,
// English, traditional Chinese). The traditional file spells OFF, HIGH and
// LOW as the simplified one does; its place is left null.
struct Word {
    Meaning meaning;
    // A pointer to member read as texts.*current, so the word comes from whichever LanguageTexts
    // object the caller passes.
    QString LanguageTexts::*current;
    std::array<const char16_t *, 3> spellings;
};

// Each meaning except None has exactly one entry, so wordOf finds a single entry for every meaning
// a column may list.
const Word kWords[] = {
    {Meaning::Off, &LanguageTexts::offWord, {u"禁用", u"OFF", nullptr}},
    {Meaning::On, &LanguageTexts::onWord, {u"启用", u"ON", u"啟用"}},
    {Meaning::High, &LanguageTexts::highWord, {u"高功率", u"High", nullptr}},
    {Meaning::Low, &LanguageTexts::lowWord, {u"低功率", u"Low", nullptr}},
    {Meaning::Wide, &LanguageTexts::wideWord, {u"宽带", u"Wide", u"寬帶"}},
    {Meaning::Narrow, &LanguageTexts::narrowWord, {u"窄带", u"Narrow", u"窄帶"}},
    {Meaning::Compander, &LanguageTexts::companderWord, {u"压扩", u"Comp", u"壓擴"}},
    {Meaning::Scrambler, &LanguageTexts::scramblerWord, {u"扰频", u"scrambler", u"擾頻"}},
};

// Linear search that returns null only for Meaning::None; text() checks for that null, while
// meaning() does not need to, because meaningsOf never lists None.
const Word *wordOf(Meaning meaning)
{
    for (const Word &word : kWords) {
        if (word.meaning == meaning)
            return &word;
    }
    return nullptr;
}

// The meanings a column's words may have; none for the frequency columns.
const std::vector<Meaning> &meaningsOf(int column)
{
    // The vectors are function-local statics, so the returned references stay valid; tone columns
    // accept only OFF because their other contents are tones, not words.
    static const std::vector<Meaning> none;
    static const std::vector<Meaning> tone{Meaning::Off};
    static const std::vector<Meaning> power{Meaning::High, Meaning::Low};
    static const std::vector<Meaning> bandwidth{Meaning::Wide, Meaning::Narrow};
    static const std::vector<Meaning> option{Meaning::Off, Meaning::On};
    static const std::vector<Meaning> privacy{Meaning::Off, Meaning::Compander, Meaning::Scrambler};
    switch (column) {
    case ChannelTable::RxTone:
    case ChannelTable::TxTone:
        return tone;
    case ChannelTable::Power:
        return power;
    case ChannelTable::Bandwidth:
        return bandwidth;
    case ChannelTable::Option7:
    case ChannelTable::Option8:
    case ChannelTable::Option9:
    case ChannelTable::Option11:
        return option;
    case ChannelTable::Privacy:
        return privacy;
    default:
        return none;
    }
}

} // namespace

namespace ChannelWords
{

bool isWordColumn(int column)
{
    return !meaningsOf(column).empty();
}

Meaning meaning(int column, const QString &text, Qt::CaseSensitivity cs)
{
    for (Meaning candidate : meaningsOf(column)) {
        for (const char16_t *spelling : wordOf(candidate)->spellings) {
            // Null spellings are skipped, so a traditional OFF cell reads through the simplified
            // spelling; with CaseInsensitive, "on" in column 7 matches "ON" and gives On.
            if (spelling && QStringView(text).compare(QStringView(spelling), cs) == 0)
                return candidate;
        }
    }
    return Meaning::None;
}

Meaning meaning(int column, const QString &text, const LanguageTexts &texts, Qt::CaseSensitivity cs)
{
    // The file spellings are tried first, so a cell still holding a word of the language just left
    // keeps its meaning even if a user file reuses that spelling.
    const Meaning known = meaning(column, text, cs);
    if (known != Meaning::None)
        return known;
    for (Meaning candidate : meaningsOf(column)) {
        const QString &current = texts.*(wordOf(candidate)->current);
        // An empty word in force is skipped, so an empty text cannot match it here.
        if (!current.isEmpty() && text.compare(current, cs) == 0)
            return candidate;
    }
    return Meaning::None;
}

bool isNoTone(const QString &text, const QString &offWord)
{
    // An empty text or the exact OFF word answers before the table search; the search itself
    // compares case-sensitively.
    return text.isEmpty() || text == offWord || meaning(ChannelTable::RxTone, text) == Meaning::Off;
}

QString text(Meaning meaning, const LanguageTexts &texts)
{
    const Word *word = wordOf(meaning);
    return word ? texts.*(word->current) : QString();
}

QString currentWord(int column, const QString &text, const LanguageTexts &texts,
                    Qt::CaseSensitivity cs)
{
    // Unknown text gives None, and text() of None is empty, which rewriteRows reads as "leave the
    // cell".
    return ChannelWords::text(meaning(column, text, texts, cs), texts);
}

void rewriteRows(ChannelTable &table, const LanguageTexts &texts, int firstRow, int lastRow)
{
    for (int row = firstRow; row <= lastRow; ++row) {
        // Starts at column 2, skipping the number and receive-frequency columns; column 3 yields
        // an empty word, so frequencies stay.
        for (int column = ChannelTable::RxTone; column < ChannelTable::ColumnCount; ++column) {
            const QString word = currentWord(column, table.cell(column, row), texts);
            if (!word.isEmpty())
                table.setCell(column, row, word);
        }
    }
}

} // namespace ChannelWords
