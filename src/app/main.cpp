// zorvqi: the desktop program.
#include <QApplication>
#include <QSessionManager>
#include <cstdio>
#include <cstring>

#include "app/desktop_program.h"
#include "app/round_reminders.h"
#include "app/termination_signals.h"
#include "app/x11_platform.h"
#include "base/clock.h"
#include "base/memory_reuse.h"
#include "base/program_dir.h"
#include "monitor/program_state.h"
#include "notify/reminder_channels.h"
#include "store/category_list.h"
#include "ui/browser/browser_environment.h"
#include "ui/browser/new_plan_from_link.h"
#include "ui/browser/show_in_browser_box.h"
#include "ui/main/window_controllers.h"
#include "ui/notes/notes_pad.h"
#include "ui/plans/options_window_opener.h"
#include "ui/plans/plan_tree_menu.h"
#include "ui/platform/global_hot_key.h"
#include "ui/platform/program_icon.h"
#include "ui/platform/sound_player.h"
#include "ui/platform/system_tray_icon.h"
#include "ui/qtsupport/open_external.h"
#include "ui/qtsupport/qt_dialogs.h"
#include "ui/qtsupport/qt_translations.h"
#include "ui/qtsupport/ui_thread.h"

namespace {

constexpr const char* kUsage =
    "usage: zorvqi [--dir DIR]\n"
    "  --dir DIR   keep zorv.db, zorvqi.ini and the rest in DIR instead of the data directory\n"
    "  --help      print this text and end\n"
    "The headless monitor and the other commands: zorvqi-cli --help\n";

bool asksForHelp(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) return true;
  }
  return false;
}

// `--dir DIR` names the one directory of everything; without it an installed program keeps
// its data in the user's data directory.
void chooseProgramDirs(const QStringList& args) {
  const qsizetype at = args.indexOf(QStringLiteral("--dir"));
  if (at >= 0 && at + 1 < args.size()) {
    zorvqi::setProgramDir(args[at + 1].toLocal8Bit().toStdString());
    return;
  }
  const std::string failure = zorvqi::useInstalledDirsWhereNeeded();
  if (!failure.empty()) std::fprintf(stderr, "zorvqi: %s\n", failure.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  zorvqi::keepFreedMemoryForReuse();
  // Asked from a terminal, the program answers there instead of opening its window.
  if (asksForHelp(argc, argv)) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  zorvqi::app::preferX11WhereAvailable();
  zorvqi::ui::prepareForBrowserLibrary();
  QApplication app(argc, argv);
  // The window hides into the tray; only exitProgram ends the program.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(zorvqi::ui::programIcon());
  zorvqi::ui::installQtTranslations();
  chooseProgramDirs(QApplication::arguments());

  zorvqi::ui::UiEventPump pump;
  zorvqi::setThreadPump(&pump);
  zorvqi::ui::QtDialogs dialogs;
  zorvqi::ui::SystemTrayIcon tray;
  const std::unique_ptr<zorvqi::ui::GlobalHotKey> hotKey = zorvqi::ui::createGlobalHotKey();
  zorvqi::ui::AudioSinkSoundPlayer sound;
  zorvqi::ProgramState state;

  zorvqi::app::DesktopProgram program({dialogs, tray, *hotKey, sound, state, &zorvqi::app::endProcessNow});
  // A logout, a shutdown or a kill ends the program as 退出 does; the session manager's save
  // request saves only what a cancelled logout would otherwise lose.
  const zorvqi::app::TerminationSignals terminations([&program] { program.exitProgram(); });
  QObject::connect(&app, &QGuiApplication::commitDataRequest, &app,
                   [&program](QSessionManager&) { program.saveInterval(); });
  QObject::connect(&app, &QCoreApplication::aboutToQuit, &app, [&program] { program.exitProgram(); });
  // The popup list exists from start-up on; the program's exit closes it.
  zorvqi::ui::PopupReminder popup(zorvqi::app::popupActionsOf(program), program.window(),
                                  state.reminderSettings);
  zorvqi::app::attachPopup(program, popup);
  if (program.start() == zorvqi::app::StartResult::Refused) return 0;
  dialogs.setParent(&program.window());

  // The article list and the monitor on the window, with the round end's reminder channels,
  // popup, tray and sound.
  const zorvqi::ReminderChannels channels(state.reminderSettings, zorvqi::currentClock(), state.database);
  const zorvqi::RoundEndSenders senders(channels.list());
  zorvqi::ui::WindowControllers controllers(
      program.window(),
      {state, program.browser(), dialogs, program.planSelection(),
       [&program] { return program.companion().baseAddress(); }, senders, &program.runTally()});
  zorvqi::app::connectRoundReminders(program, controllers.view(), popup);
  zorvqi::ui::NotesPad notes(program.window(), program.settings(), zorvqi::currentClock());
  // The window of the plan list and editor, opened from the tree's menu, and of the options,
  // opened from the tray's.
  const auto monitorRunning = [&controllers] { return controllers.monitor().running(); };
  const auto categories = [&program] { return zorvqi::categoryList(program.settings()); };
  const auto optionsHalf = [&](QWidget& window) {
    return std::make_unique<zorvqi::ui::OptionsHalf>(
        window,
        zorvqi::ui::OptionsHalfServices{
            state.database, dialogs, program.window(), program.settings(), state.reminderSettings,
            channels.mail(), state.accumulators, categories, [&popup] { popup.ensureWindow(); },
            [&program](const std::string& address) { zorvqi::ui::openExternal(address, program.window()); },
            zorvqi::currentClock(), [&program] { program.restartFeedService(); }});
  };
  const auto trustedHosts = [&state] { return state.reminderSettings.current()->trustedCertificateHosts; };
  zorvqi::ui::OptionsWindowOpener planWindows(
      program.window(),
      {state.database, dialogs, program.window(), categories, monitorRunning, optionsHalf, trustedHosts});
  QObject::connect(program.window().选项设置, &QAction::triggered, &program.window(),
                   [&planWindows] { planWindows.openOptionsWindow(zorvqi::ui::kOptionsMode); });
  // The browser box's 为此列表新建方案: the plan editor with a plan proposed for the page shown.
  zorvqi::ui::NewPlanFromLink newPlanFromLink(
      *program.window().右击浏览器, program.browser(),
      [&planWindows](const std::string& address, const std::string& pick) {
        planWindows.openNewPlanFromPage(address, pick);
      });
  zorvqi::ui::PlanTreeMenu treeMenu(
      *program.window().栏目框,
      {state, program.settings(), dialogs, controllers.pages(), program.window(), monitorRunning,
       [&planWindows] { planWindows.openOptionsWindow(zorvqi::ui::kPlanMode); },
       [&program](const std::string& address) {
         zorvqi::ui::showInBrowserBox(program.browser(), address, program.window());
       },
       [&program] { program.jarPlansChanged(); }});
  program.setMonitorStop([&controllers] { controllers.monitor().abandonAll(); });
  program.gateMonitorButtons(controllers.monitorButtons());
  return QApplication::exec();
}
