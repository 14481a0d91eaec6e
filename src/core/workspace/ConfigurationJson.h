#pragma once

#include "core/workspace/ConfigurationDiff.h"

#include <QJsonObject>

class Workspace;

// A configuration and the differences between two, as JSON for a dealer's
// own records. The fields do not follow the interface language: words are
// given in English (the words of `english`, a workspace with the English
// texts applied), frequencies both as the cell text and as a number in MHz.
//
// A configuration:
//   model        "PW-100"
//   band         "400-470MHz", or null when none is selected
//   channels     the channels in use, in order: channel (1-16), rxFrequency,
//                rxFrequencyMHz, rxTone, txFrequency, txFrequencyMHz, txTone,
//                power, bandwidth, scanAdd, busyLockout, tailElimination,
//                privacy, pttId (a MHz field is null when its text is no
//                number; a tone is its code or "OFF")
//   settings     each function setting by its channel file key: a list as
//                {index, text} (index -1: nothing selected), a yes/no
//                setting as true or false, "Key Time" as seconds
//
// Differences:
//   equal        true when there is none
//   count        how many
//   differences  in order, each {kind, text, ...}: kind is model, band,
//                administrator, channelAdded, channelRemoved, cell, setting,
//                check or keyTime; text is the line in English. Kinds with a
//                value on each side give before and after as text; a cell
//                also channel and column (a channel field name above), a
//                frequency cell also beforeMHz and afterMHz, a setting its
//                key as setting, keyTime beforeSeconds and afterSeconds. A
//                channel added or removed gives channel and values, the
//                channel as above from the side that has it.
namespace ConfigurationJson
{

QJsonObject configuration(const Workspace &side, const Workspace &english);

QJsonObject differences(const QList<ConfigurationDiff::Difference> &differences,
                        const Workspace &before, const Workspace &after, const Workspace &english);

// The field name of a channel table column: "rxFrequency", "power", …
QString columnName(int column);

} // namespace ConfigurationJson
