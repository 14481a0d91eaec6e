/*
 * Builds the list of model names once from kModels and finds a model by comparing the first
 * sixteen characters of an identification block with each model's identification, ignoring case.
 */
#include "core/base/RadioModels.h"

namespace RadioModels
{

const QStringList &names()
{
    static const QStringList list = [] {
        QStringList out;
        for (const RadioModel &model : kModels)
            out << QString::fromLatin1(model.name);
        return out;
    }();
    return list;
}

int indexOfIdentification(const QString &identificationBlock)
{
    // A block shorter than sixteen characters matches no model.
    const QString start = identificationBlock.left(16);
    for (int index = 0; index < count(); ++index) {
        if (start.compare(QLatin1String(kModels[index].identification), Qt::CaseInsensitive) == 0)
            return index;
    }
    return -1;
}

} // namespace RadioModels
