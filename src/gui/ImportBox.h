#pragma once

#include "core/files/ChannelCsv.h"

class QWidget;

// The question before a CSV import replaces the channel table: how many
// channels the list gives, the columns it cannot carry that the channels
// replaced hold settings in (with the check box that keeps them where the
// frequencies stay), and every problem found, in a scrolling list of a fixed
// height so that a long list keeps the box within the screen. OK and Cancel;
// a list without a channel to import only says so, with OK.
namespace ImportBox
{

// Whether the user chose to import; false for Cancel, a closed box and a
// list without channels. resetColumns are the headers of the columns the
// import would reset; where there are any, the check box shows *keep and
// *keep takes its state when the box closes.
bool confirm(QWidget *parent, const LanguageTexts &texts, const ChannelCsv::Import &import,
             const QString &fileName, const QStringList &resetColumns, bool *keep);

} // namespace ImportBox
