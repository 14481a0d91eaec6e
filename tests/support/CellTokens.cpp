/*
 * Test helpers that move channel rows between token form and cell words, so one case can be
 * written once for any language. word maps a token to the workspace's current word for it.
 * spelling maps a token to a fixed word in one of three language files, whatever the workspace
 * holds. setRow and setRowIn write a row through these; rowCells reads a row back for comparison.
 */
#include "support/CellTokens.h"

#include "core/workspace/Workspace.h"

#include <QHash>

namespace CellTokens
{

QString word(const Workspace &ws, const QString &token)
{
    const LanguageTexts &w = ws.texts();
    // The table is rebuilt on every call, so it always follows whatever texts the workspace holds
    // at that moment.
    const QHash<QString, QString> words = {
        {QStringLiteral("OFF"), w.offWord},        {QStringLiteral("ON"), w.onWord},
        {QStringLiteral("HIGH"), w.highWord},      {QStringLiteral("LOW"), w.lowWord},
        {QStringLiteral("WIDE"), w.wideWord},      {QStringLiteral("NARROW"), w.narrowWord},
        {QStringLiteral("COMP"), w.companderWord}, {QStringLiteral("SCR"), w.scramblerWord},
    };
    // Unknown text, including an empty string, falls back to itself. So "ON" gives the workspace's
    // onWord, while "12.500" passes through unchanged.
    return words.value(token, token);
}

QStringList words(const Workspace &ws, const QStringList &tokens)
{
    QStringList texts;
    for (const QString &token : tokens)
        texts << word(ws, token);
    return texts;
}

void setRow(Workspace &ws, int row, const QStringList &tokens)
{
    // Column 0 is never touched. tokens.value yields an empty string past the list's end, so
    // {"ON","HIGH"} fills columns 1 and 2 and empties the rest.
    for (int column = 1; column < ChannelTable::ColumnCount; ++column)
        ws.channels().setCell(column, row, word(ws, tokens.value(column - 1)));
}

QStringList rowCells(const Workspace &ws, int row)
{
    QStringList cells;
    for (int column = 1; column < ChannelTable::ColumnCount; ++column)
        cells << ws.channels().cell(column, row);
    return cells;
}

QString spelling(const QString &token, int language)
{
    // Each token, then its word in the files of languages 1, 2 and 3.
    static const QHash<QString, QStringList> files = [] {
        QHash<QString, QStringList> words;
        // Each line holds a token and then its three words, split on single spaces, so no word may
        // contain a space.
        for (const char *line :
             {"OFF 禁用 OFF 禁用", "ON 启用 ON 啟用", "HIGH 高功率 High 高功率",
              "LOW 低功率 Low 低功率", "WIDE 宽带 Wide 寬帶", "NARROW 窄带 Narrow 窄帶",
              "COMP 压扩 Comp 壓擴", "SCR 扰频 scrambler 擾頻"}) {
            const QStringList fields = QString::fromUtf8(line).split(QLatin1Char(' '));
            words.insert(fields.first(), fields.mid(1));
        }
        return words;
    }();
    const auto found = files.constFind(token);
    // Language numbers outside 1 to 3, 0 included, and unknown tokens give the token back
    // unchanged.
    if (language < 1 || language > 3 || found == files.cend())
        return token;
    // The list holds only the three words, so language 2 picks index 1, the second word after the
    // token.
    return found->at(language - 1);
}

QStringList spellings(const QStringList &tokens, int language)
{
    QStringList texts;
    for (const QString &token : tokens)
        texts << spelling(token, language);
    return texts;
}

void setRowIn(Workspace &ws, int row, const QStringList &tokens, int language)
{
    for (int column = 1; column < ChannelTable::ColumnCount; ++column)
        ws.channels().setCell(column, row, spelling(tokens.value(column - 1), language));
}

} // namespace CellTokens
