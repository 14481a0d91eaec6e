#pragma once

#include <QString>
#include <QStringList>

#include <array>

// The radios of the series the program knows, in the order of the model
// list (the settings' and the channel file's model index): the name shown,
// the identification block's first eight bytes that name it, the memory
// layout, and the rules that depend on the model. Everything that asks what
// a model is reads this one table.
struct RadioModel {
    const char *name;           // "PW-100"
    const char *identification; // 16 hex digits, the identification block's start
    int channelCount;           // memory channels
    int firstChannelAddress;    // channel n's record at this + (n - 1) x 16
    // The model has no P1 and P2 short keys of its own: their settings go
    // back to the first entry whenever the read/write dialog opens for it.
    bool resetsShortKeys;
};

namespace RadioModels
{

inline constexpr std::array<RadioModel, 2> kModels = {{
    {"PW-100", "4B542D010000FF06", 16, 0x0190, true},
    {"R5", "4B542D010100FF06", 16, 0x0190, false},
}};

// Every model shares one memory map.
constexpr bool sharesLayout()
{
    for (const RadioModel &model : kModels) {
        if (model.channelCount != kModels[0].channelCount ||
            model.firstChannelAddress != kModels[0].firstChannelAddress)
            return false;
    }
    return true;
}
static_assert(sharesLayout(), "the memory map has one layout for every model");

constexpr int count()
{
    return int(kModels.size());
}

// The model at the index; the first for an index outside the table.
constexpr const RadioModel &at(int index)
{
    return kModels[index >= 0 && index < count() ? index : 0];
}

// The model names in list order.
const QStringList &names();

// The index of the model whose identification starts the block (either
// case); -1 for any other radio.
int indexOfIdentification(const QString &identificationBlock);

} // namespace RadioModels
