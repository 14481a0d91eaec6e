/*
 * Formats a PortReport as display text: the holder's description built with the language's two
 * holder texts, and a list of lines that always begins with the device path.
 */
#include "gui/PortDetails.h"

#include "core/base/LanguageTexts.h"

QString PortDetails::holderText(const PortReport &report, const LanguageTexts &texts)
{
    return report.holder ? report.holder->describe(texts.heldByText, texts.heldByProcessText)
                         : QString();
}

QStringList PortDetails::lines(const PortReport &report, const LanguageTexts &texts)
{
    QStringList lines{report.devicePath};
    const QString adapter = report.adapter.text();
    if (!adapter.isEmpty())
        lines.append(adapter);
    if (!report.socketName.isEmpty())
        lines.append(texts.portSocketText.arg(report.socketName));
    if (report.state != PortReport::State::Free)
        lines.append(report.holder ? holderText(report, texts) : report.reason);
    return lines;
}
