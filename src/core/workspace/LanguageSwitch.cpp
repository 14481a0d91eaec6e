/*
 * Puts the texts of a language's string table into a workspace: the shared language texts, the
 * channel grid's header row, some function settings' item lists and the words already in the
 * channel rows. apply runs these steps in that order, and the lists and rows need the texts filled
 * first. Each lookup hands the table the text in place as a fallback, so an entry the table lacks
 * leaves that text as it was. menuBaseName and startupBaseName map a language number to a base
 * name, or to an empty string for an unknown number.
 */
#include "core/workspace/LanguageSwitch.h"

#include "core/base/LanguageTexts.h"
#include "core/base/StringTable.h"
#include "core/channels/ChannelWords.h"
#include "core/workspace/Workspace.h"

#include <initializer_list>

namespace
{

// Header entries of the grid's columns 0 to 11.
constexpr int kHeaderEntries[ChannelTable::ColumnCount] = {25, 26, 27, 28, 29, 30,
                                                           73, 31, 32, 76, 77, 33};

// Replaces text with the entry's text, passing the current text in as the fallback. As entriesOr
// below relies on, a missing entry then keeps the built-in or earlier wording.
void take(QString &text, const StringTable &table, int entry)
{
    text = table.text(entry, text);
}

// The function settings' captions, in the order LanguageTexts keeps them.
void takeSettingCaptions(QStringList &captions, const StringTable &table)
{
    using FS = FunctionSettings;
    // Entry numbers in caption order. With L lists and C checks, positions 0 to L-1 are the lists,
    // L to L+C-1 the checks, and position L+C the key time caption.
    QList<int> entries;
    for (int list = 0; list < FS::ListCount; ++list)
        entries << FS::captionEntry(FS::List(list));
    for (int check = 0; check < FS::CheckCount; ++check)
        entries << FS::captionEntry(FS::Check(check));
    entries << FS::KeyTimeCaptionEntry;
    // Grows or shrinks captions to exactly that many items. Items added here start empty and stay
    // empty if their entry is skipped or missing.
    captions.resize(entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        // An entry of zero or below means the setting has no caption entry, and its caption is
        // left untouched.
        if (entries.at(i) > 0)
            captions[i] = table.text(entries.at(i), captions.at(i));
    }
}

// Fills in place each field named below. Fields of LanguageTexts not named here keep their values.
// Each call reads only its own entries, so the order of the calls does not change the result.
void fillTexts(LanguageTexts &t, const StringTable &table)
{
    take(t.offWord, table, 34);
    take(t.onWord, table, 35);
    take(t.highWord, table, 36);
    take(t.lowWord, table, 37);
    take(t.wideWord, table, 74);
    take(t.narrowWord, table, 75);
    take(t.companderWord, table, 78);
    take(t.scramblerWord, table, 79);
    take(t.warningCaption, table, 58);
    take(t.portErrorText, table, 59);
    take(t.exchangeFailedText, table, 60);
    take(t.newCaption, table, 62);
    take(t.newPromptText, table, 64);
    take(t.writeRefusedText, table, 1001);
    take(t.demoText, table, 1002);

    LanguageTexts::FailureTexts &f = t.failure;
    take(f.start, table, 1010);
    take(f.identificationRead, table, 1011);
    take(f.bandRead, table, 1012);
    take(f.informationRead, table, 1013);
    take(f.channelRead, table, 1014);
    take(f.functionBlockRead, table, 1015);
    take(f.channelWrite, table, 1016);
    take(f.functionBlockWrite, table, 1017);
    take(f.informationWrite, table, 1018);
    take(f.noHandshake, table, 1019);
    take(f.notAcknowledged, table, 1020);
    take(f.unknownModel, table, 1021);
    take(f.bandNotListed, table, 1022);
    take(f.noBand, table, 1023);
    take(f.busy, table, 1024);
    take(f.busyOrBadCheck, table, 1025);
    take(f.noValidAnswer, table, 1026);
    take(f.notAccepted, table, 1027);
    take(f.stopped, table, 1028);
    take(f.disconnected, table, 1029);
    take(t.heldByText, table, 1030);
    take(t.heldByProcessText, table, 1031);
    take(f.mismatch, table, 1033);
    take(f.backupFailed, table, 1034);
    take(t.safeWriteText, table, 1003);
    take(t.backupPhaseText, table, 1035);
    take(t.writePhaseText, table, 1036);
    take(t.verifyPhaseText, table, 1037);
    take(t.backupSavedText, table, 1038);
    take(f.outsideBand, table, 1130);
    take(f.nothingWritten, table, 1131);
    take(f.partlyWritten, table, 1132);
    take(f.restoreWithBackup, table, 1133);
    take(f.restoreWriteAgain, table, 1134);
    take(f.channelRange, table, 1135);
    take(f.oneChannel, table, 1136);
    take(f.functionBlockName, table, 1137);
    take(f.informationBlockName, table, 1138);
    take(f.listJoin, table, 1139);
    take(f.notVerified, table, 1140);
    take(t.outsideBandText, table, 1141);
    take(t.readCompleteText, table, 1143);
    take(t.writtenText, table, 1144);
    take(t.verifiedText, table, 1145);
    take(t.verifiedBackupText, table, 1146);
    take(t.fleetFinishingText, table, 1147);
    LanguageTexts::DiffTexts &d = t.diff;
    take(d.change, table, 1150);
    take(d.cell, table, 1151);
    take(d.added, table, 1152);
    take(d.removed, table, 1153);
    take(d.model, table, 1154);
    take(d.band, table, 1155);
    take(d.administrator, table, 1156);
    take(d.none, table, 1157);
    take(d.held, table, 1158);
    take(d.configurationOnly, table, 1159);
    take(d.radioOnly, table, 1160);
    take(f.cancelled, table, 1161);
    take(t.previewText, table, 1162);
    take(t.previewSameText, table, 1163);
    take(t.previewWriteText, table, 1164);
    take(t.previewCancelText, table, 1165);
    take(t.previewCheckText, table, 1166);
    take(t.compareRadioItemText, table, 1167);
    take(t.compareFileItemText, table, 1168);
    take(t.compareRadioText, table, 1169);
    take(t.compareRadioSameText, table, 1170);
    take(t.compareFileText, table, 1171);
    take(t.compareFileSameText, table, 1172);
    take(t.compareCopyText, table, 1173);
    take(d.heldFile, table, 1174);
    take(d.configurationOnlyFile, table, 1175);
    take(d.fileOnly, table, 1176);
    take(t.compareNotFileText, table, 1177);
    // The caption entries come from FunctionSettings itself rather than from fixed numbers here.
    takeSettingCaptions(t.settingCaptions, table);
    take(f.lastAnswer, table, 1039);
    take(f.answerNothing, table, 1040);
    take(f.answerAcknowledge, table, 1041);
    take(f.answerBusy, table, 1042);
    take(f.answerHandshake, table, 1043);
    take(f.answerRead, table, 1044);
    take(f.answerWrongCheck, table, 1045);
    take(f.answerTooShort, table, 1046);
    take(f.answerUnexpected, table, 1047);
    take(t.traceItemText, table, 1048);
    take(t.traceFileText, table, 1049);
    take(t.traceFailedText, table, 1050);
    take(t.importItemText, table, 1070);
    take(t.exportItemText, table, 1071);
    take(t.importCaption, table, 1072);
    take(t.importCountText, table, 1073);
    take(t.importProblemsText, table, 1074);
    take(t.importNothingText, table, 1075);
    take(t.spreadsheetCsvText, table, 1230);
    take(t.importResetText, table, 1231);
    take(t.listPairText, table, 1232);
    take(t.importKeepText, table, 1233);
    LanguageTexts::CsvTexts &c = t.csv;
    take(c.line, table, 1076);
    take(c.notAFrequency, table, 1077);
    take(c.outsideBand, table, 1078);
    take(c.offStep, table, 1079);
    take(c.unknownTone, table, 1080);
    take(c.noEquivalent, table, 1081);
    take(c.notUnderstood, table, 1082);
    take(c.tooManyChannels, table, 1083);
    take(c.rowLeftOut, table, 1084);
    take(c.toneOff, table, 1085);
    take(t.fleetItemText, table, 1090);
    take(t.fleetCaption, table, 1091);
    take(t.fleetWaitingText, table, 1092);
    take(t.fleetWritingText, table, 1093);
    take(t.fleetUnplugText, table, 1094);
    take(t.fleetCountText, table, 1095);
    take(t.fleetStopText, table, 1096);
    take(t.fleetCloseText, table, 1097);
    take(t.fleetStoppedText, table, 1098);
    take(t.fleetLogText, table, 1099);
    take(t.fleetVerifiedText, table, 1100);
    take(t.fleetWrittenText, table, 1101);
    take(t.fleetFailedText, table, 1102);
    take(t.fleetFailedTitleText, table, 1178);
    take(t.fleetStartText, table, 1179);
    take(t.fleetConfigurationText, table, 1180);
    take(t.fleetPortText, table, 1181);
    take(t.fleetOptionsText, table, 1182);
    take(t.fleetStartHintText, table, 1183);
    take(t.portSocketText, table, 1184);
    take(t.tieToSocketText, table, 1185);
    take(t.tiedToSocketText, table, 1186);
    take(t.fleetPortsText, table, 1190);
    take(t.fleetNoPortText, table, 1191);
    take(t.fleetPortListText, table, 1192);
    take(t.fleetNoPortTickedText, table, 1193);
    take(t.fleetSameDeviceText, table, 1194);
    take(t.fleetLanePortHeader, table, 1195);
    take(t.fleetLaneDeviceHeader, table, 1196);
    take(t.fleetLaneStateHeader, table, 1197);
    take(t.fleetLaneDoneHeader, table, 1198);
    take(t.fleetLaneWaitingText, table, 1199);
    take(t.fleetLaneWritingText, table, 1200);
    take(t.fleetLaneTroubleText, table, 1201);
    take(t.fleetLaneEndedText, table, 1202);
    take(t.fleetLanesText, table, 1203);
    take(t.fleetOnPortText, table, 1204);
    take(t.functionOptionsTitle, table, 20);
    take(t.hiddenSettingText, table, 1220);
    take(t.fastTransferText, table, 1110);
    take(t.editMenuText, table, 1111);
    take(t.undoText, table, 1112);
    take(t.redoText, table, 1113);
    take(t.stepItemText, table, 1114);
    take(t.cellStepText, table, 1115);
    take(t.cutText, table, 1116);
    take(t.copyText, table, 1117);
    take(t.pasteText, table, 1118);
    take(t.changeStepText, table, 1119);
    take(t.closeQuestionText, table, 1120);
    take(t.openNotFileText, table, 1210);
    take(t.openDamagedText, table, 1211);
    take(t.replaceQuestionText, table, 1212);
    LanguageTexts::PasteTexts &p = t.paste;
    take(p.line, table, 1121);
    take(p.notAFrequency, table, 1122);
    take(p.outsideBand, table, 1123);
    take(p.unknownTone, table, 1124);
    take(p.unknownWord, table, 1125);
    take(p.tooManyFields, table, 1126);
    take(p.noBand, table, 1127);
    take(p.tooManyRows, table, 1128);
    take(p.nothingPasted, table, 1129);
    take(p.ambiguousTone, table, 1213);
}

// Replaces the items of a list with the entries' texts, keeping each item a
// missing entry would leave empty.
QStringList entriesOr(const StringTable &table, const QStringList &current,
                      std::initializer_list<int> entries)
{
    // There is one item per entry, in the entries' order, whatever the length of current. With
    // current {"A"} and entries {49, 50}, the result is entry 49's text (or "A") and entry 50's
    // text (or the empty string that current.value(1) gives).
    QStringList items;
    int i = 0;
    for (int entry : entries) {
        items << table.text(entry, current.value(i));
        ++i;
    }
    return items;
}

// Rebuilds these lists with off as their first item where they have one. The present items serve
// as the fallbacks, so calling it again with the same table gives the same lists.
void rebuildFunctionLists(FunctionSettings &f, const StringTable &table, const QString &off)
{
    using FS = FunctionSettings;
    // Only item 0 of APO changes; its other items stay.
    f.setItemText(FS::APO, 0, off);

    QStringList beep = f.items(FS::Beep);
    // Beep becomes off plus exactly two items. A Beep list longer than three items loses the rest.
    f.setItems(FS::Beep, QStringList{off} + entriesOr(table, beep.mid(1), {49, 50}));

    // TOT is rebuilt whole as eight items: off, then 1 to 7, each followed by the minutes word.
    // For example, n = 3 gives "3" plus that word. The built-in word is used when entry 48 is
    // missing.
    QStringList tot{off};
    const QString minutes = table.text(48, QStringLiteral("分钟"));
    for (int n = 1; n <= 7; ++n)
        tot << QString::number(n) + minutes;
    f.setItems(FS::TOT, tot);

    // Read once, before either side-key list is replaced. LongKey0 and LongKey1 both get the list
    // built from LongKey0's present items; LongKey1's own items are never consulted.
    const QStringList current = f.items(FS::LongKey0);
    QStringList sideKeys{off};
    // Items 1 to 4 come from four entries. Entry 73 is also grid column 6's header entry, so item
    // 4 matches that column's heading.
    sideKeys << entriesOr(table, current.mid(1, 4), {164, 165, 166, 73});
    // SCAN and VOX are the same in every language. Item 7 takes entry 30, column 5's header entry,
    // with the present item 7 as fallback, so the list always has eight items.
    sideKeys << QStringLiteral("SCAN") << QStringLiteral("VOX") << table.text(30, current.value(7));
    f.setItems(FS::LongKey0, sideKeys);
    f.setItems(FS::LongKey1, sideKeys);
    // LongKey2 keeps exactly two items, from entries 89 and 88 in that order, with its own first
    // two items as fallbacks.
    f.setItems(FS::LongKey2, entriesOr(table, f.items(FS::LongKey2), {89, 88}));
}

} // namespace

namespace LanguageSwitch
{

// Only language numbers 1 to 3 have a base name. Any other number, 0 included, gives an empty
// string.
QString menuBaseName(int language)
{
    switch (language) {
    case 1:
        return QStringLiteral("CHA_DLL");
    case 2:
        return QStringLiteral("eng_DLL");
    case 3:
        return QStringLiteral("ty");
    default:
        return QString();
    }
}

// The same name in lower case: language 2 gives "eng_dll", and an unknown number stays empty.
QString startupBaseName(int language)
{
    return menuBaseName(language).toLower();
}

void apply(const StringTable &table, Workspace &workspace)
{
    LanguageTexts &texts = workspace.texts();
    fillTexts(texts, table);

    ChannelTable &channels = workspace.channels();
    // Row 0 of each column is its heading. Column c takes entry kHeaderEntries[c], keeping the
    // present heading when the table lacks it.
    for (int column = 0; column < ChannelTable::ColumnCount; ++column)
        channels.setCell(column, 0, table.text(kHeaderEntries[column], channels.cell(column, 0)));

    // texts.offWord is read after fillTexts has replaced it, so the lists get the new language's
    // off word.
    rebuildFunctionLists(workspace.functions(), table, texts.offWord);
    rewriteChannelWords(channels, texts);
}

QString channelWord(int column, const QString &text, const LanguageTexts &texts)
{
    // Delegates to ChannelWords with the given texts and changes no table.
    return ChannelWords::currentWord(column, text, texts);
}

void rewriteChannelWords(ChannelTable &table, const LanguageTexts &texts)
{
    // Starts at row 1, the first channel row, so it leaves alone the header row 0 that apply sets.
    ChannelWords::rewriteRows(table, texts, 1, table.channelCount());
}

} // namespace LanguageSwitch
