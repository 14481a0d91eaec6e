#pragma once

#include <QString>

class ChannelTable;
struct LanguageTexts;

// The words the channel table's word cells hold, and what they mean. A word
// cell holds the interface language's word (power, bandwidth, the on/off
// options, voice privacy, and the OFF word of the tone columns), but a
// channel file, a paste or an older table may bring another language's word:
// it means the same. This is the one table of the words of the three
// language files; everything that reads a word cell asks it.
namespace ChannelWords
{

enum class Meaning { None, Off, On, High, Low, Wide, Narrow, Compander, Scrambler };

// Columns 2 and 4 (the tones' OFF word) and 5 to 11.
bool isWordColumn(int column);

// What the text means in the column: a word of any of the three languages
// that the column may hold; None for any other text, an empty one included,
// and for the columns that hold no words. Texts are compared exactly, or
// without regard to letter case where text comes from outside the program
// (a paste: "on", "HIGH").
Meaning meaning(int column, const QString &text, Qt::CaseSensitivity cs = Qt::CaseSensitive);
// The same, and a word of the given texts that no language file spells the
// same way (a language file of the user's own) is recognised as itself.
// The language files' spellings come first, so that a cell still holding
// the words of the language just left reads as they meant.
Meaning meaning(int column, const QString &text, const LanguageTexts &texts,
                Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Whether a tone cell's text (its blanks already taken off) says "no tone":
// an empty text, the given OFF word, or the OFF word of any language.
bool isNoTone(const QString &text, const QString &offWord);

// The texts' word for a meaning; empty for None.
QString text(Meaning meaning, const LanguageTexts &texts);

// The texts' word for a text that is a word of the column (see meaning());
// empty for any other text.
QString currentWord(int column, const QString &text, const LanguageTexts &texts,
                    Qt::CaseSensitivity cs = Qt::CaseSensitive);

// Rewrites every word cell of rows first to last that holds a word into the
// texts' word for it; frequencies, tones and unknown texts stay.
void rewriteRows(ChannelTable &table, const LanguageTexts &texts, int firstRow, int lastRow);

} // namespace ChannelWords
