#include "gui/TMainForm.h"

#include "core/base/AppError.h"
#include "core/editing/EditHistory.h"
#include "core/ports/PortMap.h"
#include "core/ports/ProbePort.h"
#include "core/radio/LinkPort.h"
#include "core/radio/SerialLink.h"
#include "core/workspace/LanguageSwitch.h"
#include "core/workspace/SettingsStore.h"
#include "core/workspace/StartUp.h"
#include "core/workspace/Workspace.h"
#include "gui/ApplyText.h"
#include "gui/ChildWindow.h"
#include "gui/CompareBox.h"
#include "gui/ErrorBox.h"
#include "gui/FileCommands.h"
#include "gui/HistoryCommands.h"
#include "gui/MainMenus.h"
#include "gui/QtTranslation.h"
#include "gui/TAboutBox.h"
#include "gui/TFleetForm.h"
#include "gui/TRWForm.h"
#include "gui/TUserForm.h"
#include "gui/Taddmessage.h"
#include "gui/Tchannel.h"
#include "gui/Tcommuny.h"
#include "gui/Tfunc.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

namespace
{

// The port probe on a port of the given source: opened and closed at once.
bool probeLinkPort(const TMainForm::LinkPorts &ports, const QString &device, QString *reason)
{
    const std::unique_ptr<LinkPort> port = ports();
    const bool opened = port->open(device);
    *reason = opened ? QString() : port->errorString();
    port->close();
    return opened;
}

} // namespace

TMainForm::TMainForm(Workspace &workspace, const SettingsStore &settings, QWidget *parent)
    : QMainWindow(parent), m_workspace(workspace), m_settings(settings),
      m_languageDirs(StringTable::searchDirs())
{
    setObjectName(QStringLiteral("MainForm"));
    resize(742, 631);

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    setCentralWidget(m_mdi);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &TMainForm::subWindowActivated);
    // On a small screen every child window stays whole in view; their
    // contents scroll.
    m_mdi->viewport()->installEventFilter(new ChildrenInView(m_mdi));

    m_menus = std::make_unique<MainMenus>(*this, m_workspace);
    m_edits =
        std::make_unique<HistoryCommands>(m_workspace, this, m_menus->UndoItem, m_menus->RedoItem);
    connectMenus();

    FileCommands::Hooks files;
    files.commitPendingEdit = [this](bool hideListEditors) {
        m_edits->commitPendingEdit(hideListEditors);
    };
    files.hideFrequencyEditor = [this] {
        if (m_channel)
            m_channel->hideFrequencyEditor();
    };
    files.hideOverlayEditors = [this] {
        if (m_channel)
            m_channel->hideOverlayEditors();
    };
    files.commitHistory = [this] { m_edits->commitPending(); };
    files.opened = [this] {
        m_edits->record([this] { return m_menus->FileOpenItem->text(); });
        m_edits->markSaved();
    };
    files.imported = [this] {
        m_edits->record([this] { return m_menus->FileImportCsvItem->text(); });
    };
    files.saved = [this] { m_edits->markSaved(); };
    files.isModified = [this] { return m_edits->history() && m_edits->history()->isModified(); };
    m_files = std::make_unique<FileCommands>(m_workspace, this, std::move(files));

    StatusBar1 = new QLabel(QStringLiteral("    VESQAR调频手持对讲机KT-100系列编程软件"), this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    statusBar()->addWidget(StatusBar1, 1);

    // The title bar marks unsaved changes.
    connect(&m_workspace, &Workspace::captionChanged, this, &TMainForm::showTitle);
    connect(&m_workspace, &Workspace::modelChanged, this, [this] {
        const QSignalBlocker blocker(m_menus->ComboBox1);
        m_menus->ComboBox1->setCurrentIndex(m_workspace.modelIndex());
    });
    connect(&m_workspace.bands(), &BandList::changed, this, [this] {
        const QSignalBlocker blocker(m_menus->ComboBand);
        m_menus->ComboBand->clear();
        m_menus->ComboBand->addItems(m_workspace.bands().items());
        m_menus->ComboBand->setCurrentIndex(m_workspace.bands().currentIndex());
    });
}

TMainForm::~TMainForm()
{
    // The child windows go after this object; their activation changes on
    // the way must not reach it.
    disconnect(m_mdi, nullptr, this, nullptr);
}

void TMainForm::connectMenus()
{
    const MainMenus &m = *m_menus;
    const std::pair<QAction *, void (TMainForm::*)()> commands[] = {
        {m.FileNewItem, &TMainForm::ToolButton9Click},
        {m.FileOpenItem, &TMainForm::ToolButton1Click},
        {m.FileCloseItem, &TMainForm::ToolButton2Click},
        {m.FileImportCsvItem, &TMainForm::FileImportCsvItemClick},
        {m.FileExportCsvItem, &TMainForm::FileExportCsvItemClick},
        {m.CompareFileItem, &TMainForm::CompareFileItemClick},
        {m.CutItem, &TMainForm::ToolButton4Click},
        {m.CopyItem, &TMainForm::ToolButton5Click},
        {m.FleetItem, &TMainForm::FleetItemClick},
        {m.CompareRadioItem, &TMainForm::CompareRadioItemClick},
        {m.ChannelInformation1, &TMainForm::ChannelInformation1Click},
        {m.OptionalFeatures1, &TMainForm::OptionalFeatures1Click},
        {m.RadioInfoCommand, &TMainForm::ToolButton11Click},
        {m.WindowCascadeItem, &TMainForm::WindowCascadeItemClick},
        {m.N5, &TMainForm::N5Click},
        {m.N6, &TMainForm::N6Click},
        {m.N7, &TMainForm::N7Click},
        {m.About1, &TMainForm::About1Click},
    };
    for (const auto &[action, command] : commands)
        connect(action, &QAction::triggered, this, command);
    const std::pair<QAction *, void (HistoryCommands::*)()> editCommands[] = {
        {m.UndoItem, &HistoryCommands::undo},
        {m.RedoItem, &HistoryCommands::redo},
        {m.CutChannelsItem, &HistoryCommands::cutChannels},
        {m.CopyChannelsItem, &HistoryCommands::copyChannels},
        {m.PasteChannelsItem, &HistoryCommands::pasteChannels},
    };
    for (const auto &[action, command] : editCommands)
        connect(action, &QAction::triggered, m_edits.get(), command);
    connect(m.FileExitItem, &QAction::triggered, this, &QWidget::close);
    connect(m.SafeWriteItem, &QAction::toggled, this,
            [this](bool on) { m_workspace.setSafeWrites(on); });
    connect(m.TraceItem, &QAction::toggled, this,
            [this](bool on) { m_workspace.setRecordTrace(on); });
    // The texts name the steps as they stand when the menu opens.
    connect(m.EditMenu, &QMenu::aboutToShow, m_edits.get(), &HistoryCommands::refreshEditActions);
    connect(m.ComboBox1, &QComboBox::activated, this, [this](int index) {
        m_workspace.setModelIndex(index);
        ComboBox1Change();
        m_edits->record([this] { return m_menus->Label2->text(); });
    });
}

ChildrenInView::ChildrenInView(QMdiArea *area)
    : QObject(area), m_area(area), m_viewport(area->viewport())
{
}

bool ChildrenInView::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport's own size: the area's is not passed on to it yet when
    // the area hears of its resize. Compared by the pointer kept, so that
    // the events of an area being destroyed call nothing of it.
    if (watched == m_viewport && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        fit();
    return false;
}

void ChildrenInView::fit()
{
    const QRect room = m_area->viewport()->rect();
    // An area not laid out yet says nothing about the screen.
    if (room.width() < 200 || room.height() < 200)
        return;
    for (QMdiSubWindow *child : m_area->subWindowList()) {
        if (child->isMaximized() || child->isMinimized())
            continue;
        QRect g = child->geometry();
        // The size the window would have: its own, unless it is the one
        // given here (then the one it had before), so that it grows back.
        const auto given = m_given.constFind(child);
        if (given == m_given.cend() || *given != g.size())
            m_wanted[child] = g.size();
        g.setSize(m_wanted.value(child).boundedTo(room.size()));
        // Moved back in from the right and the bottom, never past the top.
        g.moveLeft(qMax(0, qMin(g.left(), room.width() - g.width())));
        g.moveTop(qMax(0, qMin(g.top(), room.height() - g.height())));
        m_given[child] = g.size();
        if (g != child->geometry())
            child->setGeometry(g);
    }
}

ChildWindow *TMainForm::addChild(QWidget *content, const QString &name, QSize size, QPoint at)
{
    auto *child = new ChildWindow(content);
    child->setObjectName(name);
    m_mdi->addSubWindow(child);
    child->resize(child->sizeHint().expandedTo(size));
    child->move(at);
    child->show();
    return child;
}

void TMainForm::attachWindows(const Windows &windows)
{
    m_about = windows.about;
    m_readWrite = windows.readWrite;
    m_userForm = windows.userForm;
    m_func = windows.func;
    m_channel = windows.channel;
    m_port = windows.port;
    m_info = windows.info;
    m_edits->setWindows(m_channel, m_func);

    // Created visible; the channel editor, added after the function options,
    // lies in front of it.
    m_functionWindow = addChild(m_func, QStringLiteral("funcWindow"), {624, 420}, {0, 0});
    m_channelWindow = addChild(m_channel, QStringLiteral("channelWindow"), {750, 480}, {150, 130});
    m_infoWindow = addChild(m_info, QStringLiteral("infoWindow"), {}, {300, 60});
    m_infoWindow->setWindowFlags(m_infoWindow->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    connect(m_info, &Taddmessage::closeRequested, m_infoWindow, &ChildWindow::hideChild);

    m_mdi->setActiveSubWindow(m_channelWindow);
    connect(m_readWrite, &TRWForm::exchangeFinished, this, [this](int tag, bool succeeded) {
        // A read replaces the configuration, also when it failed on the way.
        if (tag == TRWForm::ReadTag)
            m_edits->record([this] { return m_menus->CutItem->text(); });
        // A comparison read touches nothing: the dialog gives way to the
        // differences.
        if (tag == TRWForm::CompareTag) {
            if (succeeded)
                m_readWrite->close();
            return;
        }
        if (succeeded)
            m_edits->markSaved();
    });
}

void TMainForm::setHistory(EditHistory &history)
{
    // Undo and redo across a language change change the language back and forth.
    history.setLanguageSwitcher([this](int language) {
        m_workspace.setLanguageNumber(language);
        // No language applied stands for the built-in texts, which are
        // simplified Chinese.
        ApplyLanguage(LanguageSwitch::menuBaseName(language == 0 ? 1 : language));
        m_menus->markLanguage(language);
    });
    m_edits->setHistory(history);
}

void TMainForm::showTitle()
{
    setWindowTitle(m_workspace.caption() + QStringLiteral("[*]"));
}

void TMainForm::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (!m_startedUp) {
        m_startedUp = true;
        FormShow();
    }
}

void TMainForm::FormShow()
{
    // 1. The administrator: stored, or asked for once.
    bool endProgram = false;
    QString name = m_settings.readAdministrator();
    if (name.isEmpty() && m_userForm) {
        m_userForm->exec();
        name = m_userForm->administrator();
        endProgram = name.isEmpty();
    }
    m_workspace.setAdministrator(name);

    // 2. to 5. Port, single-port mode and model. A port outside 1..16 keeps port 1.
    const SystemSettings saved = m_settings.readSystem();
    StartUp::applyConnection(m_workspace, saved);
    m_menus->SafeWriteItem->setChecked(m_workspace.safeWrites());

    // 6. The interface language: 1, 2 or 3 marks its menu item; anything else
    //    applies none and marks none.
    if (saved.language >= 1 && saved.language <= LanguageSwitch::LanguageCount) {
        m_menus->markLanguage(saved.language);
        m_workspace.setLanguageNumber(saved.language);
        ApplyLanguage(LanguageSwitch::startupBaseName(saved.language));
    }

    // 7. The radio information window's status line names the administrator.
    showAdministratorStatus();

    // 8. The band list, exactly as saved.
    StartUp::applyBands(m_workspace, saved);

    // 9. The model change.
    ComboBox1Change();
    // 10. The radio information window starts hidden.
    if (m_infoWindow)
        m_infoWindow->hideChild();
    // 11. to 13. Current cell, channel count, channel numbers and the
    //     long-press time.
    StartUp::prepareEditing(m_workspace);

    // The configuration as start-up leaves it is where the history begins.
    if (EditHistory *history = m_edits->history())
        history->reset();

    // No administrator: the program ends now that start-up is complete; the
    // settings are still written on the way out.
    if (endProgram)
        QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
}

void TMainForm::chooseLanguage(int language)
{
    // What was being typed is a step of its own, in the old language.
    m_edits->commitPending();
    m_workspace.setLanguageNumber(language);
    ApplyLanguage(LanguageSwitch::menuBaseName(language));
    m_menus->markLanguage(language);
    m_edits->record([this] { return m_menus->N2->title(); });
}

void TMainForm::ApplyLanguage(const QString &baseName)
{
    const QString path = StringTable::find(baseName, m_languageDirs);
    if (path.isEmpty())
        return;
    // A file that cannot be read counts as missing: nothing changes.
    const std::optional<StringTable> table = StringTable::load(path);
    if (!table)
        return;
    // The data first, so windows that show cell words see the new ones.
    LanguageSwitch::apply(*table, m_workspace);
    QtTranslation::use(m_workspace.languageNumber());
    applyOwnLanguage(*table);
    if (m_func)
        m_func->applyLanguage(*table);
    if (m_channel)
        m_channel->applyLanguage(*table);
    if (m_info) {
        m_info->applyLanguage(*table);
        // The status line repeats the administrator label: in the new
        // language once start-up has written it.
        if (!m_workspace.info().statusText().isEmpty())
            showAdministratorStatus();
    }
    if (m_about)
        m_about->applyLanguage(*table);
    if (m_port)
        m_port->applyLanguage(*table);
    if (m_readWrite)
        m_readWrite->applyLanguage(*table);
}

void TMainForm::applyOwnLanguage(const StringTable &table)
{
    m_menus->applyLanguage(table, m_workspace.texts());
    m_readButtonText = table.text(53, m_readButtonText);
    m_writeButtonText = table.text(54, m_writeButtonText);
    if (m_demo)
        StatusBar1->setText(QStringLiteral("     ") + m_workspace.texts().demoText);
    else if (table.contains(61))
        StatusBar1->setText(QStringLiteral("     ") + table.text(61));
    m_edits->retranslate();
}

void TMainForm::ComboBox1Change()
{
    m_workspace.applyModelChange();
}

void TMainForm::ChannelInformation1Click()
{
    if (m_channelWindow)
        m_channelWindow->showChild();
}

void TMainForm::OptionalFeatures1Click()
{
    if (m_functionWindow)
        m_functionWindow->showChild();
}

void TMainForm::ToolButton11Click()
{
    if (m_infoWindow)
        m_infoWindow->showChild();
}

void TMainForm::ToolButton9Click()
{
    if (!m_files->newConfiguration())
        return;
    // A new configuration has nothing to lose yet.
    m_edits->record([this] { return m_menus->FileNewItem->text(); });
    m_edits->markSaved();
}

void TMainForm::ToolButton1Click()
{
    m_files->open();
}

void TMainForm::openFile(const QString &path)
{
    m_files->open(path);
}

void TMainForm::ToolButton2Click()
{
    m_files->save();
}

void TMainForm::FileImportCsvItemClick()
{
    m_files->importCsv();
}

void TMainForm::FileExportCsvItemClick()
{
    m_files->exportCsv();
}

void TMainForm::CompareFileItemClick()
{
    m_files->compareWithFile();
}

void TMainForm::FleetItemClick()
{
    // The configuration as the editors show it, a frequency still being
    // typed included.
    const bool committed = ErrorBox::run(this, [this] { m_edits->commitPendingEdit(true); });
    if (!committed)
        return;
    // Its lanes make their links on their own threads, on the system's
    // serial ports.
    TFleetForm dialog(m_workspace, this);
    dialog.exec();
    // Written into a radio is as good as saved.
    if (dialog.station().writtenCount() > 0)
        m_edits->markSaved();
}

void TMainForm::startExchange(int tag)
{
    if (!m_readWrite)
        return;
    const bool committed = ErrorBox::run(this, [this] { m_edits->commitPendingEdit(true); });
    if (!committed)
        return;
    QString reason;
    std::optional<PortHolder> holder;
    const bool present =
        m_linkPorts
            ? probeLinkPort(m_linkPorts, m_workspace.portDevicePath(), &reason)
            : ProbePort(m_workspace.portDevicePath(), &reason, &holder, m_workspace.portPlaces());
    if (!present) {
        const LanguageTexts &texts = m_workspace.texts();
        QMessageBox box(QMessageBox::Warning, texts.warningCaption, texts.portErrorText,
                        QMessageBox::Ok, this);
        box.setObjectName(QStringLiteral("PortErrorBox"));
        // The system's reason tells a Linux user about the dialout group; a
        // holder the system shows is named.
        if (holder)
            reason = holder->describe(texts.heldByText, texts.heldByProcessText);
        box.setDetailedText(PortMap::portName(m_workspace.portNumber()) + QStringLiteral(": ") +
                            (reason.isEmpty() ? texts.portErrorText : reason));
        box.exec();
        return;
    }
    const bool writing = tag == TRWForm::WriteTag;
    QString title = tag == TRWForm::CompareTag ? m_menus->CompareRadioItem->text()
                    : writing                  ? m_menus->CopyItem->text()
                                               : m_menus->CutItem->text();
    while (title.endsWith(QChar(0x2026)) || title.endsWith(QLatin1Char('.')))
        title.chop(1);
    m_readWrite->setWindowTitle(title);
    m_readWrite->setStartText(writing ? m_writeButtonText : m_readButtonText);
    m_readWrite->setTag(tag);
    m_readWrite->resetProgress();
    m_readWrite->exec();
    if (tag == TRWForm::CompareTag && m_readWrite->comparedRadio()) {
        CompareBox box(m_workspace, *m_readWrite->comparedRadio(), QString(), this);
        box.exec();
    }
}

void TMainForm::setLinkPorts(LinkPorts ports)
{
    m_linkPorts = std::move(ports);
    if (m_readWrite && m_linkPorts)
        m_readWrite->link().setPort(m_linkPorts());
}

void TMainForm::WindowCascadeItemClick()
{
    if (m_port)
        m_port->exec();
}

void TMainForm::About1Click()
{
    if (m_about)
        m_about->exec();
}

void TMainForm::subWindowActivated(QMdiSubWindow *window)
{
    // Activation leaving the function options window tidies its long-press
    // time text; leaving the channel editor hides its overlay editors
    // without committing. A null window (the whole frame lost focus) is not
    // a change between child windows.
    if (!window || window == m_lastActive)
        return;
    if (m_lastActive == m_functionWindow && m_func)
        m_func->FormDeactivate();
    if (m_lastActive == m_channelWindow && m_channel)
        m_channel->FormDeactivate();
    m_lastActive = window;
    // The clipboard commands act on the channel editor's channels.
    for (QAction *clipboard :
         {m_menus->CutChannelsItem, m_menus->CopyChannelsItem, m_menus->PasteChannelsItem})
        clipboard->setEnabled(window == m_channelWindow);
}

void TMainForm::startDemo(const QString &devicePath)
{
    QStringList devices = m_workspace.portDevices();
    devices[0] = devicePath;
    m_workspace.setPortDevices(devices);
    m_portBeforeDemo = m_workspace.portNumber();
    m_workspace.setPortNumber(1);
    m_demo = true;
    StatusBar1->setText(QStringLiteral("     ") + m_workspace.texts().demoText);
}

void TMainForm::showAdministratorStatus()
{
    if (m_info)
        m_workspace.info().setStatusText(QStringLiteral("  ") + m_info->administratorCaption() +
                                         QStringLiteral("：") + m_workspace.administrator());
}

void TMainForm::saveSettings()
{
    if (m_settingsSaved)
        return;
    m_settingsSaved = true;
    SystemSettings current;
    current.port = m_workspace.portNumber();
    if (m_portBeforeDemo > 0 && current.port == 1)
        current.port = m_portBeforeDemo;
    current.singlePort = m_workspace.singlePort();
    current.safeWrites = m_workspace.safeWrites();
    current.fastTransfer = m_workspace.fastTransfer();
    current.previewWrites = m_workspace.previewWrites();
    current.spreadsheetCsv = m_workspace.spreadsheetCsv();
    current.keepUncarried = m_workspace.keepUncarried();
    current.modelIndex = m_workspace.modelIndex();
    current.language = m_workspace.languageNumber();
    current.bands = m_workspace.bands().items();
    current.bandIndex = m_workspace.bands().currentIndex();
    current.chosenPortDevices = m_workspace.chosenPortDevices();
    ErrorBox::run(this, [&] { m_settings.writeSystem(current); });
}

bool TMainForm::confirmClose()
{
    if (!m_edits->history() || !m_startedUp)
        return true;
    // A frequency still being typed counts as a change.
    ErrorBox::run(this, [this] { m_edits->commitPendingEdit(true); });
    return m_files->settleUnsavedChanges(m_workspace.texts().closeQuestionText,
                                         QStringLiteral("CloseQuestion"));
}

void TMainForm::closeEvent(QCloseEvent *event)
{
    // Unsaved changes are saved, discarded or kept open as the user says;
    // without any the program ends at once.
    if (!confirmClose()) {
        event->ignore();
        return;
    }
    saveSettings();
    event->accept();
}
