#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Workspace;

// What differs between two configurations, in the terms the user sees: the
// model, the band, the radio's administrator, each channel column by column,
// each function setting the radio stores. Cells are compared by meaning, so
// the same configuration worded in two interface languages is equal; a
// channel in use on one side only is one difference (added or removed), not
// eleven. One comparison serves the preview of a write, the check of a
// radio against a file and the command-line tool's diff.
namespace ConfigurationDiff
{

struct Difference {
    enum Kind {
        Model,
        Band,
        Administrator,  // as the radio's information block holds it
        ChannelAdded,   // in use on the after side only
        ChannelRemoved, // in use on the before side only
        Cell,           // a column of a channel in use on both sides
        Setting,        // a list setting (FunctionSettings::List)
        Check,          // a yes/no setting (FunctionSettings::Check)
        KeyTime,        // the long-press time
    };
    Kind kind = Cell;
    int row = 0;    // the channel, for the channel kinds
    int column = 0; // the channel table column, for Cell
    int item = 0;   // the FunctionSettings::List or Check
    QString before; // the value on each side as the interface shows it in
    QString after;  // the words of the workspace the texts come from

    bool operator==(const Difference &other) const
    {
        return kind == other.kind && row == other.row && column == other.column &&
               item == other.item && before == other.before && after == other.after;
    }
};

// The differences from before to after, in a fixed order: model, band,
// administrator, the channels 1 to 16 (columns in order), the settings. The
// values are shown in the words of `words` (its cell words, list items and
// column headers): the interface in force. Settings the radio does not store
// (the P1 and P2 short keys) are left out; the administrator only counts
// when both sides have one.
QList<Difference> compare(const Workspace &before, const Workspace &after, const Workspace &words);

// One line for a difference, in the language of `words`: "CH03 TX Power:
// Low → High", "CH05: new channel 438.50000 / 438.50000, 67.0, …",
// "CH09: channel removed", "Squelch: 3 → 2".
QString describe(const Difference &difference, const Workspace &words);
QStringList describe(const QList<Difference> &differences, const Workspace &words);

// The same, for a check of what a radio (or a channel file) holds (after)
// against the configuration (before): "CH01 TX Power: High in the
// configuration, Low in the radio", "CH05: in the configuration, not in the
// radio".
enum class Holder { Radio, File };
QString describeHeld(const Difference &difference, const Workspace &words,
                     Holder holder = Holder::Radio);
QStringList describeHeld(const QList<Difference> &differences, const Workspace &words,
                         Holder holder = Holder::Radio);

} // namespace ConfigurationDiff
