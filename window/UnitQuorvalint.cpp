#include "UnitQuorvalint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDate>
#include <QKeyEvent>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QScopedValueRollback>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QUrl>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <exception>
#include <limits>

#include "UnitBoard.h"
#include "UnitCloseRequest.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitGames.h"
#include "UnitInputs.h"
#include "UnitInfo.h"
#include "UnitMessage.h"
#include "UnitMoves.h"
#include "UnitNew.h"
#include "UnitPasswordStore.h"
#include "UnitPaths.h"
#include "UnitPlace.h"
#include "UnitPlay.h"
#include "UnitPlayer.h"
#include "UnitRating.h"
#include "UnitRegistry.h"
#include "UnitRequests.h"
#include "UnitServerPlay.h"
#include "UnitSettings.h"
#include "UnitTransform.h"
#include "UnitAbout.h"
#include "UnitHints.h"
#include "UnitLast.h"
#include "UnitLocal.h"
#include "UnitLocalForms.h"
#include "UnitNotation.h"
#include "UnitPieces.h"
#include "UnitTheme.h"
#include "UnitThemes.h"
#include "UnitTooltip.h"
#include "ui_UnitAbout.h"
#include "ui_UnitQuorvalint.h"

TFormQuorvalint* FormQuorvalint = nullptr;
TServerPlay* ServerPlay = nullptr;

namespace {

constexpr int ClientWidth = 1354;
constexpr int ClientHeight = 660;

struct TPlace {
  int Left, Top;
};
// Levels III to VII form the upper row, II and I the left and IX and VIII the
// right half of the lower row, the panels stand between I and IX.
constexpr TPlace BoardPlaces[9] = {{271, 316}, {0, 316},    {0, 45},     {271, 45},  {542, 45},
                                   {813, 45},  {1084, 45},  {1084, 316}, {813, 316}};
constexpr int PanelTops[4] = {520, 452, 384, 316};  // white, black, yellow, brown
constexpr int KingCodes[4] = {kcWhite, kcBlack, kcYellow, kcBrown};
constexpr int StatusPanelWidths[5] = {370, 190, 370, 270, 150};

constexpr int CountryCount = 244;

// The free area of the screen nearest to Corner.
QRect NearestScreenArea(QPoint Corner) {
  const QScreen* nearest = QGuiApplication::primaryScreen();
  qint64 best = std::numeric_limits<qint64>::max();
  for (const QScreen* s : QGuiApplication::screens()) {
    const QPoint d = s->availableGeometry().center() - Corner;
    if (const qint64 dist = qint64(d.x()) * d.x() + qint64(d.y()) * d.y(); dist < best) {
      best = dist;
      nearest = s;
    }
  }
  return nearest ? nearest->availableGeometry() : QRect();
}

// The corner that puts a rectangle of Size inside Area, moved as little as
// possible; an area too small keeps the top left edge in it.
QPoint InsideArea(QPoint Corner, QSize Size, QRect Area) {
  return QPoint(std::clamp(Corner.x(), Area.left(), std::max(Area.left(), Area.right() + 1 - Size.width())),
                std::clamp(Corner.y(), Area.top(), std::max(Area.top(), Area.bottom() + 1 - Size.height())));
}

// A stored corner whose title bar no screen shows any more (a screen taken
// away, a hand-edited file) is moved onto the nearest screen's free area.
QPoint OnSomeScreen(QPoint Corner, QSize Size) {
  constexpr int TitleStrip = 24;  // enough of the top edge to grab and drag
  constexpr int GrabWidth = 100;
  const QRect strip(Corner, QSize(Size.width(), TitleStrip));
  for (const QScreen* s : QGuiApplication::screens())
    if (const QRect seen = s->availableGeometry().intersected(strip); seen.width() >= GrabWidth && seen.height() > 0)
      return Corner;
  const QRect area = NearestScreenArea(Corner);
  return area.isNull() ? Corner : InsideArea(Corner, Size, area);
}

// The games window plugs itself in as ServerPlay when it is built: server
// play builds it at its first need, unless another is plugged in already.
TServerPlay* OpenServerPlay() {
  if (!ServerPlay) FormGames.Get();
  return ServerPlay;
}

// The longest the logout may hold the closing program.
constexpr int CloseLogoutTimeoutMs = 1000;

// Image of each command in ImageListQuorvalint.
struct TActionImage {
  QAction* Ui::TFormQuorvalint::*Action;
  int Image;
};
constexpr TActionImage ActionImages[] = {
    {&Ui::TFormQuorvalint::ActionExit, 0},      {&Ui::TFormQuorvalint::ActionLogin, 1},
    {&Ui::TFormQuorvalint::ActionSettings, 2},  {&Ui::TFormQuorvalint::ActionTheme, 23},
    {&Ui::TFormQuorvalint::ActionInfo, 4},      {&Ui::TFormQuorvalint::ActionRating, 5},
    {&Ui::TFormQuorvalint::ActionMessage, 6},   {&Ui::TFormQuorvalint::ActionResign, 8},
    {&Ui::TFormQuorvalint::ActionDraw, 9},      {&Ui::TFormQuorvalint::ActionSave, 21},
    {&Ui::TFormQuorvalint::ActionRepeat, 22},   {&Ui::TFormQuorvalint::ActionMoves, 7},
    {&Ui::TFormQuorvalint::ActionGames, 11},    {&Ui::TFormQuorvalint::ActionNew, 15},
    {&Ui::TFormQuorvalint::ActionTooltip, 10},  {&Ui::TFormQuorvalint::ActionAbout, 13},
    {&Ui::TFormQuorvalint::ActionHelp, 12},
};

// While the demonstration plays, no input reaches a window: Esc stops it.
// The close box is no input; the main window's close stops it as well.
class TDemoInput : public QObject {
 public:
  bool eventFilter(QObject*, QEvent* Event) override {
    switch (Event->type()) {
      case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(Event)->key() == Qt::Key_Escape) DataModuleDM->StopDemo();
        return true;
      case QEvent::ShortcutOverride:
        // Taken here, so that no command's shortcut fires.
        Event->accept();
        return true;
      case QEvent::KeyRelease:
      case QEvent::MouseButtonPress:
      case QEvent::MouseButtonRelease:
      case QEvent::MouseButtonDblClick:
      case QEvent::Wheel:
      case QEvent::ContextMenu:
        return true;
      default:
        return false;
    }
  }
};

}  // namespace

// ---- TRefreshThread ---------------------------------------------------------

TRefreshThread::TRefreshThread(TFormQuorvalint* Form) : FForm(Form) {}

template <typename Work>
void TRefreshThread::HandOver(Work&& Body) {
  // The GUI thread skips the work once the thread is asked to stop, so that
  // Stop can serve a pending hand-over while it waits.
  QMetaObject::invokeMethod(
      FForm,
      [this, &Body] {
        if (isInterruptionRequested()) return;
        FHandingOver = true;
        const auto done = qScopeGuard([this] { FHandingOver = false; });
        Body();
      },
      Qt::BlockingQueuedConnection);
}

void TRefreshThread::Execute() {
  while (!isInterruptionRequested()) {
    TPoll poll;
    bool due = false;
    HandOver([&] { due = FForm->StartTick(poll); });
    if (due) {
      poll.Accepted = TDataModuleDM::PostExchange(poll.Post, poll.Reply, poll.Failure, &FStopping);
      HandOver([&] { FForm->FinishTick(poll); });
    }
    QMutexLocker lock(&FMutex);
    if (isInterruptionRequested()) break;
    FWake.wait(&FMutex, FIntervalMs);
  }
}

void TRefreshThread::SetInterval(int Ms) {
  QMutexLocker lock(&FMutex);
  FIntervalMs = Ms;
  FWake.wakeAll();
}

void TRefreshThread::RequestStop() {
  QMutexLocker lock(&FMutex);
  FStopping = true;
  requestInterruption();
  FWake.wakeAll();
}

bool TRefreshThread::Stop() {
  RequestStop();
  if (FHandingOver) return false;
  while (!wait(10)) QCoreApplication::sendPostedEvents(FForm, QEvent::MetaCall);
  return true;
}

// ---- TFormQuorvalint --------------------------------------------------------

TFormQuorvalint::TFormQuorvalint(QWidget* Parent)
    : QWidget(Parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TFormQuorvalint>()) {
  ui->setupUi(this);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  setFixedSize(ClientWidth, ClientHeight);

  QFont toolFont(QStringLiteral("Tahoma"));
  toolFont.setPixelSize(11);
  ui->ToolBarQuorvalint->setFont(toolFont);
  ui->ToolBarQuorvalint->setIconSize(QSize(20, 20));
  ui->ToolBarQuorvalint->setContentsMargins(0, 0, 0, 0);
  ui->ToolBarQuorvalint->setStyleSheet(
      QStringLiteral("QToolBar { padding: 0px; spacing: 0px; } QToolButton { padding: 0px; margin: 0px; }"));

  for (int i = 0; i < 5; ++i) {
    FStatusPanels[i] = new QLabel(ui->StatusBarQuorvalint);
    FStatusPanels[i]->setFixedWidth(StatusPanelWidths[i]);
    FStatusPanels[i]->setFrameShape(QFrame::Panel);
    FStatusPanels[i]->setFrameShadow(QFrame::Sunken);
    FStatusPanels[i]->setIndent(3);
    ui->StatusBarQuorvalint->addWidget(FStatusPanels[i]);
  }
  ui->StatusBarQuorvalint->setStyleSheet(QStringLiteral("QStatusBar::item { border: none; }"));

  FillFigureImages(ImageListFigure);
  FillCommandImages(ImageListQuorvalint);
  for (const TActionImage& a : ActionImages) {
    QAction* action = (*ui).*(a.Action);
    action->setIcon(ImageListQuorvalint.Icon(a.Image));
    addAction(action);
  }
  ToolButtonGames = new QToolButton(ui->ToolBarQuorvalint);
  ToolButtonGames->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
  ToolButtonGames->setAutoRaise(true);
  ToolButtonGames->setFont(toolFont);
  ToolButtonGames->setIconSize(ui->ToolBarQuorvalint->iconSize());
  ToolButtonGames->setDefaultAction(ui->ActionGames);
  FGamesButtonAction = ui->ToolBarQuorvalint->insertWidget(ui->ActionGames, ToolButtonGames);
  ui->ToolBarQuorvalint->removeAction(ui->ActionGames);
  ToolButtonGames->setFixedSize(75, 40);
  // Each tool button is 75 x 40.
  for (QAction* action : ui->ToolBarQuorvalint->actions())
    if (QWidget* button = ui->ToolBarQuorvalint->widgetForAction(action); button && !action->isSeparator())
      button->setFixedSize(75, 40);

  connect(ui->ActionExit, &QAction::triggered, this, &QWidget::close);
  connect(ui->ActionLogin, &QAction::triggered, this, &TFormQuorvalint::ActionLoginExecute);
  connect(ui->ActionSettings, &QAction::triggered, this, [] { FormSettings->exec(); });
  connect(ui->ActionResign, &QAction::triggered, this, &TFormQuorvalint::ActionResignExecute);
  connect(ui->ActionRepeat, &QAction::triggered, this, &TFormQuorvalint::RepeatGame);
  connect(ui->ActionNew, &QAction::triggered, this, &TFormQuorvalint::ActionNewExecute);
  connect(ui->ActionDraw, &QAction::triggered, this, &TFormQuorvalint::ActionDrawExecute);
  connect(ui->ActionGames, &QAction::triggered, this, &TFormQuorvalint::ActionGamesExecute);
  connect(ui->ActionSave, &QAction::triggered, this, &TFormQuorvalint::ActionSaveExecute);
  connect(ui->ActionInfo, &QAction::triggered, this, &TFormQuorvalint::ActionInfoExecute);
  connect(ui->ActionRating, &QAction::triggered, this, &TFormQuorvalint::ActionRatingExecute);
  connect(ui->ActionMessage, &QAction::triggered, this, &TFormQuorvalint::ActionMessageExecute);
  connect(ui->ActionMoves, &QAction::triggered, this, &TFormQuorvalint::ActionMovesExecute);
  connect(ui->ActionTheme, &QAction::triggered, this, &TFormQuorvalint::ActionThemeExecute);
  connect(ui->ActionTooltip, &QAction::triggered, this, &TFormQuorvalint::ActionTooltipExecute);
  connect(ui->ActionAbout, &QAction::triggered, this, &TFormQuorvalint::ActionAboutExecute);
  connect(ui->ActionHelp, &QAction::triggered, this, &TFormQuorvalint::ActionHelpExecute);

  ui->ActionRepeat->setEnabled(false);
  SetGamesButton(ui->ActionNew);

  // The login page.
  ui->LabelRegistry->installEventFilter(this);
  ui->LabelDemo->installEventFilter(this);
  ui->LabelHelp->installEventFilter(this);
  PopupMenuEdit = new QMenu(this);
  connect(PopupMenuEdit->addAction(QString()), &QAction::triggered, this, &TFormQuorvalint::MenuItemThemesClick);
  connect(PopupMenuEdit->addAction(QString()), &QAction::triggered, this, &TFormQuorvalint::MenuItemPiecesClick);
  connect(PopupMenuEdit->addAction(QString()), &QAction::triggered, this, &TFormQuorvalint::MenuItemHintsClick);
  TranslatePopupMenuEdit();
  ui->LabelVer->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(ui->LabelVer, &QWidget::customContextMenuRequested, this,
          [this](const QPoint& At) { PopupMenuEdit->popup(ui->LabelVer->mapToGlobal(At)); });
  ui->EditEmail->installEventFilter(this);
  RestrictToVisibleAscii(ui->EditEmail);
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &TFormQuorvalint::BitBtnOkClick);
  connect(ui->EditEmail, &QLineEdit::textChanged, this, &TFormQuorvalint::EditEmailChange);
  connect(ui->EditPassword, &QLineEdit::textChanged, this, &TFormQuorvalint::EditEmailChange);
  connect(ui->CheckBoxShow, &QCheckBox::toggled, this, &TFormQuorvalint::CheckBoxShowChange);
  connect(ui->RadioButtonServer, &QRadioButton::toggled, this, &TFormQuorvalint::RadioButtonServerChange);
  connect(ui->RadioButtonLocal, &QRadioButton::toggled, this, &TFormQuorvalint::RadioButtonServerChange);

  FormCreate();
  FormResize();
}

void TFormQuorvalint::SetGamesButton(QAction* Action) {
  // A button that holds more than one action would show a menu arrow.
  if (QAction* old = ToolButtonGames->defaultAction(); old && old != Action) ToolButtonGames->removeAction(old);
  ToolButtonGames->setDefaultAction(Action);
  FGamesButtonAction->setVisible(Action->isVisible());
  ArrangeToolBar();
}

void TFormQuorvalint::ArrangeToolBar() {
  // A separator shows only between two groups that each show a command.
  QAction* pending = nullptr;
  bool shown = false;
  for (QAction* a : ui->ToolBarQuorvalint->actions()) {
    if (a->isSeparator()) {
      a->setVisible(false);
      if (shown) pending = a;
    } else if (a->isVisible()) {
      if (pending) pending->setVisible(true);
      pending = nullptr;
      shown = true;
    }
  }
}

bool TFormQuorvalint::eventFilter(QObject* Watched, QEvent* Event) {
  // The links act as links do: a left click released over the link that it
  // was pressed on.
  if (Watched == ui->LabelDemo || Watched == ui->LabelRegistry || Watched == ui->LabelHelp) {
    auto* label = static_cast<QLabel*>(Watched);
    if (Event->type() == QEvent::MouseButtonPress || Event->type() == QEvent::MouseButtonDblClick) {
      FPressedLink = static_cast<QMouseEvent*>(Event)->button() == Qt::LeftButton ? label : nullptr;
      return true;
    }
    if (Event->type() == QEvent::MouseButtonRelease) {
      const auto* mouse = static_cast<QMouseEvent*>(Event);
      const bool click = mouse->button() == Qt::LeftButton && FPressedLink == label &&
                         label->rect().contains(mouse->position().toPoint());
      FPressedLink = nullptr;
      if (click) {
        if (label == ui->LabelDemo) LabelDemoClick();
        if (label == ui->LabelRegistry) LabelRegistryClick();
        if (label == ui->LabelHelp) ActionHelpExecute();
      }
      return true;
    }
  }
  if (Watched == ui->EditEmail && Event->type() == QEvent::KeyPress) {
    // Keys that type nothing (Enter, Tab, Esc) go on to their handlers; the
    // edit's validator keeps out what arrives otherwise, such as a paste.
    const QString text = static_cast<QKeyEvent*>(Event)->text();
    if (text.size() == 1 && text[0].isPrint() && !EditEmailKeyPress(text[0])) return true;
  }
  return QWidget::eventFilter(Watched, Event);
}

void TFormQuorvalint::keyPressEvent(QKeyEvent* Event) {
  // Enter anywhere on the login page presses its default button.
  const bool enter = Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter;
  if (enter && ui->NotebookQuorvalint->currentWidget() == ui->PageLogin) {
    if (ui->BitBtnOk->isEnabled()) ui->BitBtnOk->click();
    return;
  }
  QWidget::keyPressEvent(Event);
}

TFormQuorvalint::~TFormQuorvalint() {
  SetMessageBoxesEnded(false);
  StopRefreshThread();
  FormDestroy();
}

void TFormQuorvalint::FormCreate() {
  Game = TGame::GetGame();
  Game->Ui = this;
}

void TFormQuorvalint::FormDestroy() {
  if (DataModuleDM && DataModuleDM->Hooks == this) DataModuleDM->Hooks = nullptr;
  if (Game && Game->Ui == this) Game->Ui = nullptr;
  TGame::FreeGame();
  Game = nullptr;
}

void TFormQuorvalint::showEvent(QShowEvent* Event) {
  QWidget::showEvent(Event);
  if (FShown) return;
  FShown = true;
  FormShow();
}

void TFormQuorvalint::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FormResize();
}

void TFormQuorvalint::moveEvent(QMoveEvent* Event) {
  QWidget::moveEvent(Event);
  // The frame is known once it differs from the client area.
  if (!FFitFrame || frameGeometry().size() == size()) return;
  FFitFrame = false;
  const QRect frame = frameGeometry();
  const QRect area = NearestScreenArea(frame.topLeft());
  if (area.isNull()) return;
  if (const QPoint corner = InsideArea(frame.topLeft(), frame.size(), area); corner != frame.topLeft()) {
    move(corner);
    if (QWindow* window = windowHandle()) window->setFramePosition(corner);
  }
}

void TFormQuorvalint::closeEvent(QCloseEvent* Event) {
  if (FDemoPlaying) DataModuleDM->StopDemo();
  FormClose();
  Event->accept();
}

void TFormQuorvalint::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) {
    ui->retranslateUi(this);
    TranslatePopupMenuEdit();
  }
  QWidget::changeEvent(Event);
}

void TFormQuorvalint::TranslatePopupMenuEdit() {
  const QList<QAction*> items = PopupMenuEdit->actions();
  items[0]->setText(tr("Themes"));
  items[1]->setText(tr("Pieces"));
  items[2]->setText(tr("Hints"));
}

void TFormQuorvalint::FormShow() {
  HelpFile = ProgramFilePath(QStringLiteral(".html"));
  QWidget* page = ui->PageQuorvalint;
  for (int c = ciWhite; c <= ciBrown; ++c) {
    Players[c] = new TPlayer(page);
    Players[c]->move(542, PanelTops[c]);
    Players[c]->SetPlayer(KingCodes[c], ColorTones[c]);
    Players[c]->show();
  }
  for (int level = 0; level < 9; ++level) {
    Boards[level] = new TBoard(page);
    Boards[level]->SetLevel(level);
    Boards[level]->move(BoardPlaces[level].Left, BoardPlaces[level].Top);
    Boards[level]->show();
  }
  Busy = false;
  PieceSelected = false;

  TSettingsFile ini(ProgramFilePath(QStringLiteral(".ini")));
  ReadDisplaySettings(ini);
  SelectLanguage();
  // The main window's caption only: an application display name would be
  // appended by the window system to the caption of every box and dialog.
  setWindowTitle(TypeText(cap_main_title));
  ReadAccountSettings(ini);

  RefreshThread = new TRefreshThread(this);
  RefreshThread->start(QThread::HighestPriority);
  WatchBlockedClose(this, [this] { CloseBlocked(); });

  ShowTheme();
  // After the language is chosen, so that the notice reads as in the About window.
  if (FormAbout) ui->LabelVer->setText(FormAbout->ui->LabelCopyright->text());
  RadioButtonServerChange();
  ActionLoginExecute();
}

void TFormQuorvalint::ReadDisplaySettings(TSettingsFile& Ini) {
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  constexpr int Unset = std::numeric_limits<int>::min();
  const int left = Ini.ReadInteger(QStringLiteral("Left"), Unset);
  const int top = Ini.ReadInteger(QStringLiteral("Top"), Unset);
  QPoint place(left == Unset ? (screen.width() - width()) / 2 : left,
               top == Unset ? (screen.height() - height()) / 2 : top);
  if (left != Unset || top != Unset) {
    const QPoint stored = place;
    place = OnSomeScreen(place, frameGeometry().size());
    // The window manager's frame may not be known yet: the mended place is
    // fitted again once it is (moveEvent).
    FFitFrame = place != stored;
  }
  // The file holds the frame's corner, as x() and y() give it: the frame goes
  // back there, else each start would move the window by its title bar.
  move(place);
  if (QWindow* window = windowHandle()) window->setFramePosition(place);
  ShowTooltip = Ini.ReadBool(QStringLiteral("Tooltip"), true);
  FormSettings->SetSelectColor(Ini.ReadColor(QStringLiteral("Select"), FormSettings->GetSelectColor()));
  FormSettings->SetAllowedColor(Ini.ReadColor(QStringLiteral("Allowed"), FormSettings->GetAllowedColor()));
  FormSettings->SetBackgroundColor(Ini.ReadColor(QStringLiteral("Background"), FormSettings->GetBackgroundColor()));
  FormSettings->SetMove(Ini.ReadBool(QStringLiteral("Move"), true));
  FormSettings->SetPreview(Ini.ReadBool(QStringLiteral("Preview"), true));
  FormSettings->SetFreeze(Ini.ReadBool(QStringLiteral("Freeze"), true));
  FormSettings->SetMark(Ini.ReadBool(QStringLiteral("Mark"), true));
  FormSettings->SetHint(Ini.ReadBool(QStringLiteral("Hint"), true));
  FormSettings->SetSavePassword(Ini.ReadBool(QStringLiteral("Password"), true));
  FormSettings->SetSound(Ini.ReadBool(QStringLiteral("Sound"), true));
  FormSettings->SetEnglish(Ini.ReadBool(QStringLiteral("English"), !IsRussianSpeakingLocale()));
}

void TFormQuorvalint::ReadAccountSettings(TSettingsFile& Ini) {
  const QString email = Ini.ReadString(QStringLiteral("Email"), QString());
  QString codeword;
  if (Ini.HasKey(QStringLiteral("Codeword"))) {
    // A password left in the file by an earlier version moves to the keyring.
    codeword = Ini.ReadString(QStringLiteral("Codeword"), QString());
    if (FormSettings->GetSavePassword() && !codeword.isEmpty()) KeepPassword(email, codeword);
    Ini.DeleteKey(QStringLiteral("Codeword"));
    Ini.Flush();
  } else if (FormSettings->GetSavePassword() && PasswordStore().Read(email, codeword)) {
    FKeyring = {email, codeword, true};
  }
  Game->Email = email.toStdString();
  Game->Codeword = codeword.toStdString();
  ui->EditEmail->setText(email);
  ui->EditPassword->setText(codeword);
  ThemeId = Ini.ReadInteger(QStringLiteral("Themes"), 1);
  Game->GameId = Ini.ReadInteger(QStringLiteral("GameId"), 0);
  GameAccount = email;
  FGamesView = Ini.ReadInteger(QStringLiteral("View"), 1);
  if (FormGames.Made()) FormGames->SetView(FGamesView);
}

bool TFormQuorvalint::WriteSettings() {
  TSettingsFile ini(ProgramFilePath(QStringLiteral(".ini")));
  ini.WriteInteger(QStringLiteral("Left"), x());
  ini.WriteInteger(QStringLiteral("Top"), y());
  ini.WriteBool(QStringLiteral("Tooltip"), false);
  ini.WriteColor(QStringLiteral("Select"), FormSettings->GetSelectColor());
  ini.WriteColor(QStringLiteral("Allowed"), FormSettings->GetAllowedColor());
  ini.WriteColor(QStringLiteral("Background"), FormSettings->GetBackgroundColor());
  ini.WriteBool(QStringLiteral("Move"), FormSettings->GetMove());
  ini.WriteBool(QStringLiteral("Preview"), FormSettings->GetPreview());
  ini.WriteBool(QStringLiteral("Freeze"), FormSettings->GetFreeze());
  ini.WriteBool(QStringLiteral("Mark"), FormSettings->GetMark());
  ini.WriteBool(QStringLiteral("Hint"), FormSettings->GetHint());
  // The password never goes into the file: the keyring keeps it, or nobody.
  // A keyring that stopped answering turns the switch off without a box, so
  // that closing is never held up. A keyring call may take seconds: the
  // keyring is asked only when what it holds has to change.
  const QString email = QString::fromStdString(Game->Email);
  const QString codeword = QString::fromStdString(Game->Codeword);
  if (FormSettings->GetSavePassword() && !codeword.isEmpty()) {
    const bool held = FKeyring.Holds && FKeyring.Email == email && FKeyring.Codeword == codeword;
    if (!held && !PasswordStore().Write(email, codeword)) FormSettings->SetSavePassword(false);
  } else if (FKeyring.Holds) {
    PasswordStore().Remove(FKeyring.Email);
    FKeyring = {};
  }
  ini.WriteBool(QStringLiteral("Password"), FormSettings->GetSavePassword());
  ini.WriteBool(QStringLiteral("Sound"), FormSettings->GetSound());
  ini.WriteBool(QStringLiteral("English"), FormSettings->GetEnglish());
  ini.WriteInteger(QStringLiteral("GameId"), Game->GameId);
  ini.DeleteKey(QStringLiteral("Codeword"));
  ini.WriteInteger(QStringLiteral("Themes"), ThemeId);
  ini.WriteString(QStringLiteral("Email"), email);
  ini.WriteInteger(QStringLiteral("View"), FormGames.Made() ? FormGames->GetView() : FGamesView);
  return ini.Flush();
}

bool TFormQuorvalint::KeepPassword(const QString& Email, const QString& Codeword) {
  if (PasswordStore().Write(Email, Codeword)) {
    FKeyring = {Email, Codeword, true};
    return true;
  }
  FormSettings->SetSavePassword(false);
  ShowNotice(tr("The password cannot be kept on this system: no keyring answers. "
                "\"Save password\" has been turned off; the password is asked for at each start."));
  return false;
}

void TFormQuorvalint::SelectLanguage() {
  const QString language = FormSettings->GetEnglish() ? QStringLiteral("en") : QStringLiteral("ru");
  QCoreApplication::removeTranslator(&FTranslator);
  if (FTranslator.load(ProgramFolder() + QStringLiteral("/quorvalint_") + language + QStringLiteral(".qm")))
    QCoreApplication::installTranslator(&FTranslator);
  // The windows that exist already take the new texts now.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange);
}

void TFormQuorvalint::FormResize() {
  QWidget* panel = ui->PanelLogin;
  const QWidget* book = ui->NotebookQuorvalint;
  panel->move((book->width() - panel->width()) / 2, (book->height() - panel->height()) / 2);
}

bool TFormQuorvalint::FormClose() {
  // A poll waiting on the server aborts while the settings and the logout go.
  if (RefreshThread) RefreshThread->RequestStop();
  const bool written = WriteSettings();
  if (!written)
    ShowError(tr("The settings could not be saved to %1.")
                  .arg(QDir::toNativeSeparators(ProgramFilePath(QStringLiteral(".ini")))));
  if (Game->Mode == gmServer) {
    // A server that is gone must not hold the closing program.
    Logout(true);
    Game->Mode = gmNone;
  }
  StopRefreshThread();
  return written;
}

void TFormQuorvalint::CloseBlocked() {
  // No new box while the program ends; the open ones and every other modal
  // window close, so that the code waiting in them runs to its end.
  SetMessageBoxesEnded(true);
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible()) dialog->reject();
  QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
  // A dialog that refuses to close (the promotion waits for a piece) must
  // not keep the program: after the close, every event loop ends.
  QMetaObject::invokeMethod(qApp, [] { QCoreApplication::exit(0); }, Qt::QueuedConnection);
}

void TFormQuorvalint::StopRefreshThread() {
  if (!RefreshThread || !RefreshThread->Stop()) return;
  delete RefreshThread;
  RefreshThread = nullptr;
}

void TFormQuorvalint::RefreshTick() {
  if (Game->Mode == gmServer && FormGames) FormGames->RefreshGame();
}

bool TFormQuorvalint::StartTick(TPoll& Poll) {
  return Game->Mode == gmServer && FormGames && FormGames->StartPoll(Poll);
}

void TFormQuorvalint::FinishTick(const TPoll& Poll) {
  if (Game->Mode == gmServer && FormGames) FormGames->FinishPoll(Poll);
}

bool TFormQuorvalint::IsRussianSpeakingLanguage(const QString& EnglishName) {
  return EnglishName == QLatin1String("Russian") || EnglishName == QLatin1String("Belarusian") ||
         EnglishName == QLatin1String("Ukrainian");
}

bool TFormQuorvalint::IsRussianSpeakingLocale() {
  return IsRussianSpeakingLanguage(QLocale::languageToString(QLocale::system().language()));
}

void TFormQuorvalint::SetGameInfo(const QString& Title, const QString& WhiteName, const QString& WhiteCountry,
                                  const QString& BlackName, const QString& BlackCountry, const QString& YellowName,
                                  const QString& YellowCountry, const QString& BrownName,
                                  const QString& BrownCountry) {
  SetStatusPanel(0, TypeText(cap_game_title) + Title);
  QStringList options;
  if (Game->OptShowVexarMoves) options << QStringLiteral("Vex");
  if (Game->OptFreeze) options << QStringLiteral("Fre");
  if (Game->OptCooperative) options << QStringLiteral("LvsD");
  SetStatusPanel(1, TypeText(cap_parameter) + options.join(QStringLiteral(", ")));
  ui->LabelHint->clear();
  const QString names[4] = {WhiteName, BlackName, YellowName, BrownName};
  const QString countries[4] = {WhiteCountry, BlackCountry, YellowCountry, BrownCountry};
  for (int c = ciWhite; c <= ciBrown; ++c)
    if (Players[c]) Players[c]->SetInfo(names[c], countries[c]);
}

void TFormQuorvalint::AfterMove(bool Send, bool Pass) {
  // A drawn game keeps its marks and selection; otherwise the turn step ran.
  if (Play::AfterMove(*Game, Pass)) PieceSelected = false;

  // A loaded or demonstrated position is shown, never stored or sent.
  if ((Game->Status == gsOver || Send) && !(DataModuleDM && DataModuleDM->LoadingPosition())) {
    if (Game->Mode == gmServer) {
      if (TServerPlay* play = OpenServerPlay(); Send && play) play->SendMove();
    } else if (Game->Mode == gmLocal) {
      if (DataModuleDM) DataModuleDM->SaveLocalMove();
    }
  }
  UpdateStatus();
}

void TFormQuorvalint::RepeatGame() {
  if (Game->Mode == gmServer) {
    TReply reply;
    if (DataModuleDM->ServerExchange(BuildRepeatGame(Game->GameId), reply))
      ui->LabelHint->setText(TypeText(msg_replay));
    return;
  }
  DataModuleDM->ClearMoves();
  Play::RepeatGame(*Game);
  UpdateStatus();
  DataModuleDM->SaveLocalMove();
  AfterMove(false, false);
}

void TFormQuorvalint::NextTurn(bool Pass) {
  Play::NextTurn(*Game, Pass);
  PieceSelected = false;
  UpdateStatus();
}

void TFormQuorvalint::UpdateStatus() {
  try {
    const QString noGame = TypeText(msg_new_game), finished = TypeText(capt_finish);
    if (Game->Status == gsNoGame) {
      ui->LabelHint->setText(noGame);
    } else if (Game->Status == gsOver) {
      ui->LabelHint->setText(finished);
    } else if (const QString hint = ui->LabelHint->text(); hint == noGame || hint == finished) {
      // Play goes on (a game repeated, cut back or stepped through): the
      // line of another status goes; a hint about a cell stays.
      ui->LabelHint->clear();
    }
    for (TBoard* b : Boards)
      if (b) b->repaint();
    for (TPlayer* p : Players)
      if (p) p->repaint();
    ui->ActionRepeat->setEnabled(Game->Status == gsOver && (Game->Mode == gmLocal || Game->MyColor == cnWhite));
    ui->NotebookQuorvalint->setFocus();
  } catch (const std::exception& e) {
    ShowError(QString::fromLocal8Bit(e.what()));
  }
}

bool TFormQuorvalint::CanAct(bool CheckTurn) {
  if (Game->Status == gsNoGame || Game->Status == gsOver) {
    ShowNotice(TypeText(Game->Mode == gmServer ? msg_new_game : msg_new_game_local));
    return false;
  }
  if (Game->Mode == gmServer && CheckTurn && Game->Status != Game->MyColor) {
    ShowNotice(TypeText(msg_wait_move));
    return false;
  }
  return true;
}

void TFormQuorvalint::ActionResignExecute() {
  if (!CanAct(true)) return;
  if (!AskYesNo(TypeText(msg_resign_question))) return;
  Play::Resign(*Game);
  AfterMove(true, true);
}

void TFormQuorvalint::ActionDrawExecute() {
  if (!CanAct(true)) return;
  if (!AskYesNo(TypeText(msg_draw_quetion))) return;
  Play::OfferDraw(*Game);
  AfterMove(false, false);
  // An offer that completes the draw ends the game for every player: the
  // server learns it now, not with a move that will never come.
  if (Game->Mode == gmServer && Game->Status == gsOver)
    if (TServerPlay* play = OpenServerPlay()) play->SendMove();
}

void TFormQuorvalint::SetPlayersOnline(int32_t White, int32_t Black, int32_t Yellow, int32_t Brown) {
  const int32_t values[4] = {White, Black, Yellow, Brown};
  for (int c = ciWhite; c <= ciBrown; ++c)
    if (Players[c]) Players[c]->SetOnline(values[c]);
}

void TFormQuorvalint::ShowNoServerGame() {
  Game->ClearGame();
  Game->OptShowVexarMoves = false;
  Game->OptFreeze = false;
  Game->OptCooperative = false;
  PieceSelected = false;
  SetGameInfo({}, {}, {}, {}, {}, {}, {}, {}, {});
  SetPlayersOnline(0, 0, 0, 0);
  UpdateStatus();
}

void TFormQuorvalint::ForgetServerGame() {
  Game->GameId = 0;
  GameAccount.clear();
  ShowNoServerGame();
}

void TFormQuorvalint::ShowPieceCodeError(const char* Text) {
  ShowMessageBox(QString::fromLatin1(Text), TypeText(cap_error), TMsgIcon::Error);
}

void TFormQuorvalint::ExecuteTransform(uint8_t Level, uint8_t Col, uint8_t Row) {
  if (FormTransform) FormTransform->Execute(Level, Col, Row);
}

void TFormQuorvalint::CellClick(int32_t Level, int32_t Col, int32_t Row) {
  LastCellClick = TCoord{Level, Col, Row};
  ++CellClickCount;
  if (!Game) return;
  const TCell cell = Game->GetCell(Level, Col, Row);

  if (PieceSelected) {
    if (cell.Mark != cmTarget) {
      NextTurn(false);
      UpdateStatus();
    } else if (Game->Status == Game->ActiveColor && (Game->Mode != gmServer || Game->Status == Game->MyColor)) {
      MoveSelectedPiece(Level, Col, Row);
    } else {
      UpdateStatus();
    }
    return;
  }

  if (Game->Status == gsOver || cell.Piece == pcEmpty) {
    UpdateStatus();
    return;
  }
  switch (Play::SelectPiece(*Game, Level, Col, Row)) {
    case Play::TSelection::VexarsSpent: return;  // nothing at all happens
    case Play::TSelection::Selected:
      PieceSelected = true;
      ShowCellHint(Level, Col, Row, true);
      break;
    case Play::TSelection::None: break;
  }
  UpdateStatus();
}

void TFormQuorvalint::MoveSelectedPiece(int32_t Level, int32_t Col, int32_t Row) {
  Play::MakeMove(*Game, Level, Col, Row);  // the promotion dialog asks for the piece
  FormSettings->PlaySound(QStringLiteral("Move.wav"));
  AfterMove(true, true);
  ShowCellHint(Level, Col, Row, false);
  UpdateStatus();
}

void TFormQuorvalint::ShowCellHint(int32_t Level, int32_t Col, int32_t Row, bool IsPiece) {
  ui->LabelHint->clear();
  if (!FormSettings->GetHint() || !DataModuleDM) return;
  const TPieceCode code = Game->Fig.Code;
  const int kind = code >= 0 && code <= 26 ? code % 7 : pkPawn;
  const bool english = FormSettings->GetEnglish();
  QString pieceText, hintText;
  if (!DataModuleDM->CellHint(ThemeId, kind, Level, Col, Row, english, pieceText, hintText)) return;
  const QString text =
      IsPiece ? QString::fromLatin1(code >= 0 && code <= 27 ? PieceCodes[code] : "") + QStringLiteral(" - ") + pieceText
              : QString::fromStdString(Play::CellText(Level, Col, Row)) + QStringLiteral(" - ") + hintText;
  ui->LabelHint->setText(text);
}

void TFormQuorvalint::BitBtnOkClick() {
  // What the server would refuse is named before anything is sent.
  if (ui->RadioButtonServer->isChecked() &&
      !FieldsAccepted({{ui->EditEmail, EmailProblem(ui->EditEmail->text())},
                       {ui->EditPassword, PasswordProblem(ui->EditPassword->text())}}))
    return;
  {
    TWaitCursor wait;
    Game->ClearPieces();
    Game->ClearMarks();
    if (ui->RadioButtonServer->isChecked()) {
      // The request carries what was typed, exactly (a password may begin
      // or end with blanks); the account kept so far comes back unless the
      // server accepts the new one, so that a typo loses no saved password.
      TReply reply;
      {
        QScopedValueRollback email(Game->Email, ui->EditEmail->text().toStdString());
        QScopedValueRollback codeword(Game->Codeword, ui->EditPassword->text().toStdString());
        if (!DataModuleDM->ServerExchange(BuildLogin(), reply)) return;
        email.commit();
        codeword.commit();
      }
      const TLoginReply login = ReadLogin(reply);
      Game->PlayerId = login.PlayerId;
      SetStatusPanel(3, TypeText(cap_login_conn) + login.Login);
      SetStatusPanel(4, TypeText(cap_mode_server));
      Game->Mode = gmServer;
      // The open game is the account's that opened it: another account
      // starts without one. Nothing of the game shown before stays.
      // A game remembered without its account is left to the server to judge.
      if (!GameAccount.isEmpty() &&
          GameAccount.compare(QString::fromStdString(Game->Email), Qt::CaseInsensitive) != 0)
        Game->GameId = 0;
      ShowNoServerGame();
      if (TServerPlay* play = OpenServerPlay(); Game->GameId > 0 && play) play->OpenGame(Game->GameId);
      SetGamesButton(ui->ActionGames);
      // Saved at the login that proved it, so that a missing keyring is
      // told while the player is there.
      if (FormSettings->GetSavePassword())
        KeepPassword(QString::fromStdString(Game->Email), QString::fromStdString(Game->Codeword));
      if (login.NewMessages) ShowNotice(TypeText(msg_new_messages));
    } else {
      SetStatusPanel(3, TypeText(cap_login));
      SetStatusPanel(4, TypeText(cap_mode_local));
      SetGamesButton(ui->ActionNew);
      Game->Mode = gmLocal;
      DataModuleDM->LoadLocalGame(0);
      SetPlayersOnline(1, 1, 1, 1);
    }
  }
  UpdateStatus();
  ui->NotebookQuorvalint->setCurrentWidget(ui->PageQuorvalint);
  EnableActions();
  // The rules window opens after one login per run at most.
  if (ShowTooltip) ActionTooltipExecute();
  ShowTooltip = false;
}

void TFormQuorvalint::ActionLoginExecute() {
  if (Game->Mode == gmServer) Logout();
  Game->Mode = gmNone;
  ui->NotebookQuorvalint->setCurrentWidget(ui->PageLogin);
  if (ui->RadioButtonServer->isChecked()) {
    ui->EditPassword->setFocus();
    ui->EditPassword->selectAll();
  }
  EnableActions();
}

void TFormQuorvalint::Logout(bool Closing) {
  TReply reply;
  if (!Closing) {
    DataModuleDM->ServerExchange(BuildLogout(), reply);
    return;
  }
  // At the end the logout waits a moment at most and shows nothing.
  TMsgRequest ignored;
  DataModuleDM->QuietExchange(BuildLogout(), reply, ignored, CloseLogoutTimeoutMs);
}

void TFormQuorvalint::EnableActions() {
  const bool server = Game->Mode == gmServer;
  const bool playing = Game->Mode != gmNone;
  for (QAction* a : {ui->ActionGames, ui->ActionInfo, ui->ActionRating, ui->ActionMessage, ui->ActionSave})
    a->setEnabled(server);
  for (QAction* a : {ui->ActionDraw, ui->ActionResign, ui->ActionMoves}) a->setEnabled(playing);
}

void TFormQuorvalint::EditEmailChange() {
  // Blanks and control characters at either end do not count.
  const auto filled = [](const QString& Text) {
    qsizetype b = 0, e = Text.size();
    while (b < e && Text[b].unicode() <= 32) ++b;
    while (e > b && Text[e - 1].unicode() <= 32) --e;
    return e > b;
  };
  ui->BitBtnOk->setEnabled(ui->RadioButtonLocal->isChecked() ||
                           (filled(ui->EditEmail->text()) && filled(ui->EditPassword->text())));
}

bool TFormQuorvalint::EditEmailKeyPress(QChar Key) { return IsVisibleAsciiKey(Key); }

void TFormQuorvalint::CheckBoxShowChange() {
  ui->EditPassword->setEchoMode(ui->CheckBoxShow->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormQuorvalint::RadioButtonServerChange() {
  const bool server = ui->RadioButtonServer->isChecked();
  ui->EditEmail->setEnabled(server);
  ui->EditPassword->setEnabled(server);
  ui->CheckBoxShow->setEnabled(server);
  EditEmailChange();
}

void TFormQuorvalint::LabelDemoClick() {
  Game->Mode = gmNone;
  EnableActions();
  SetStatusPanel(2, QString());
  SetStatusPanel(3, QString());
  SetStatusPanel(4, TypeText(cap_demo));
  Game->OptShowVexarMoves = true;
  Game->OptFreeze = true;
  Game->OptCooperative = false;
  {
    QString codes[4];
    for (QString& code : codes)
      code = DataModuleDM->CountryCodeAt(QRandomGenerator::global()->bounded(CountryCount) + 1);
    SetGameInfo(QStringLiteral("-"), {}, codes[0], {}, codes[1], {}, codes[2], {}, codes[3]);
    ui->LabelHint->setText(TypeText(msg_demonstration));
    ui->NotebookQuorvalint->setCurrentWidget(ui->PageQuorvalint);
    QCoreApplication::processEvents();
    TDemoInput input;
    qApp->installEventFilter(&input);
    FDemoPlaying = true;
    DataModuleDM->PlayDemo();
    FDemoPlaying = false;
    qApp->removeEventFilter(&input);
  }
  ui->NotebookQuorvalint->setCurrentWidget(ui->PageLogin);
  ui->LabelHint->clear();
}

void TFormQuorvalint::LabelRegistryClick() {
  ui->PanelLogin->hide();
  if (FormRegistry->exec() == QDialog::Accepted) {
    ui->EditEmail->setText(QString::fromStdString(Game->Email));
    ui->EditPassword->setText(QString::fromStdString(Game->Codeword));
  }
  ui->PanelLogin->show();
}

void TFormQuorvalint::ActionInfoExecute() { FormInfo->exec(); }

void TFormQuorvalint::ActionRatingExecute() { FormRating->exec(); }

void TFormQuorvalint::ActionMessageExecute() { FormMessage->exec(); }

void TFormQuorvalint::ActionNewExecute() {
  if (Game->Mode != gmLocal) return;
  FormNew->Execute(QStringLiteral("Game-") + QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
}

void TFormQuorvalint::ActionGamesExecute() {
  if (Game->Mode == gmServer) FormGames->exec();
}

void TFormQuorvalint::ActionSaveExecute() {
  if (!CanAct(false)) return;
  // A poll or a send holds the flag only behind a modal box; the copy cannot
  // wait for it there, so it is left undone.
  if (Busy) return;
  const QScopedValueRollback busy(Busy, true);
  Game->MoveText = cap_server;
  // A failure has been reported and left the local game as it was.
  if (DataModuleDM->SaveServerCopy(StatusPanel(0), Players[ciWhite]->GetCountry(), Players[ciBlack]->GetCountry(),
                                   Players[ciYellow]->GetCountry(), Players[ciBrown]->GetCountry(),
                                   Game->VexarMovesPerPlayer, Game->FirstMove))
    ShowNotice(TypeText(msg_saved));
}

void TFormQuorvalint::ShowTheme() {
  QString name;
  if (!DataModuleDM || !DataModuleDM->ThemeName(ThemeId, FormSettings->GetEnglish(), name)) return;
  SetStatusPanel(2, TypeText(cap_theme) + name);
}

void TFormQuorvalint::ActionThemeExecute() {
  ThemeId = FormTheme->Execute(ThemeId);
  ShowTheme();
}

void TFormQuorvalint::ActionTooltipExecute() { FormTooltip->exec(); }

void TFormQuorvalint::ActionAboutExecute() { FormAbout->exec(); }

void TFormQuorvalint::ActionHelpExecute() {
  // The help document beside the executable, in the interface language,
  // opened in the system's browser.
  const QString file = FormSettings->GetEnglish() ? HelpFile : ProgramFilePath(QStringLiteral("_ru.html"));
  if (!QFileInfo::exists(file) || !OpenInBrowser(QUrl::fromLocalFile(file)))
    ShowMessageBox(TypeText(msg_err_help), TypeText(cap_error), TMsgIcon::Error);
}

// Outside server play the list of the stored local positions.
void TFormQuorvalint::ActionMovesExecute() {
  if (Game->Mode == gmServer) {
    if (Game->GameId > 0) FormMoves->exec();
  } else {
    FormLocal->exec();
  }
}

void TFormQuorvalint::MenuItemThemesClick() { FormThemes->exec(); }

void TFormQuorvalint::MenuItemPiecesClick() { FormPieces->exec(); }

void TFormQuorvalint::MenuItemHintsClick() { FormHints->exec(); }

void TFormQuorvalint::RepaintGamePage() {
  for (TBoard* b : Boards)
    if (b) b->repaint();
  for (TPlayer* p : Players)
    if (p) p->repaint();
}

void TFormQuorvalint::SetStatusPanel(int Index, const QString& Text) {
  if (Index >= 0 && Index < 5) FStatusPanels[Index]->setText(Text);
}

QString TFormQuorvalint::StatusPanel(int Index) const {
  return Index >= 0 && Index < 5 ? FStatusPanels[Index]->text() : QString();
}

// ---- Start and end ----------------------------------------------------------

void CreateApplicationWindows() {
  // The windows are laid out in fixed pixels for Tahoma; where it is missing,
  // a condensed face keeps the captions inside their controls.
  if (!QFontDatabase::hasFamily(QStringLiteral("Tahoma")))
    QFont::insertSubstitutions(QStringLiteral("Tahoma"),
                               {QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
  FormQuorvalint = new TFormQuorvalint();
  FormSettings = new TFormSettings(FormQuorvalint);
  FormAbout = new TFormAbout(FormQuorvalint);
  DataModuleDM = new TDataModuleDM();
  DataModuleDM->Hooks = FormQuorvalint;
  DataModuleDM->DataModuleCreate();
  // The dialogs are built when first reached: the start waits for none of them.
  FormGames.Prepare([] {
    auto* games = new TFormGames(FormQuorvalint);
    games->SetView(FormQuorvalint->GamesView());
    return games;
  });
  FormInfo.Prepare([] { return new TFormInfo(FormQuorvalint); });
  FormRegistry.Prepare([] { return new TFormRegistry(FormQuorvalint); });
  FormNew.Prepare([] { return new TFormNew(FormQuorvalint); });
  FormTooltip.Prepare([] { return new TFormTooltip(FormQuorvalint); });
  FormTransform.Prepare([] { return new TFormTransform(FormQuorvalint); });
  FormMessage.Prepare([] { return new TFormMessage(FormQuorvalint); });
  FormRating.Prepare([] { return new TFormRating(FormQuorvalint); });
  FormLocal.Prepare([] { return new TFormLocal(FormQuorvalint); });
  FormLast.Prepare([] { return new TFormLast(FormLocal); });
  FormMoves.Prepare([] { return new TFormMoves(FormQuorvalint); });
  FormThemes.Prepare([] { return new TFormThemes(FormQuorvalint); });
  FormPieces.Prepare([] { return new TFormPieces(FormQuorvalint); });
  FormPlace.Prepare([] { return new TFormPlace(FormQuorvalint); });
  FormHints.Prepare([] { return new TFormHints(FormQuorvalint); });
  FormTheme.Prepare([] { return new TFormTheme(FormQuorvalint); });
  FormNotation.Prepare([] { return new TFormNotation(FormQuorvalint); });
  TFormMoves::ShowNotation = [] { FormNotation->exec(); };
  DataModuleDM->PieceIndex = [] { return FormPieces.Made() ? FormPieces->GetPieceIndex() : 0; };
  DataModuleDM->ThemeChanged = [] {
    if (FormHints.Made() && FormHints->HintsOpen()) FormHints->LoadHint();
  };
}

void DestroyApplicationWindows() {
  // The polling thread works on the windows and the data module.
  if (FormQuorvalint) FormQuorvalint->StopRefreshThread();
  // The editors' models use the connection: they go before the data module.
  FormNotation.Reset();
  FormTheme.Reset();
  FormHints.Reset();
  FormPieces.Reset();
  FormThemes.Reset();
  FormLast.Reset();
  FormLocal.Reset();
  FormTooltip.Reset();
  delete FormAbout;
  FormAbout = nullptr;
  if (DataModuleDM) {
    DataModuleDM->DataModuleDestroy();
    delete DataModuleDM;
    DataModuleDM = nullptr;
  }
  FormPlace.Reset();
  FormMoves.Reset();
  FormRating.Reset();
  FormMessage.Reset();
  FormRegistry.Reset();
  FormTransform.Reset();
  FormInfo.Reset();
  FormNew.Reset();
  FormGames.Reset();
  delete FormSettings;
  FormSettings = nullptr;
  delete FormQuorvalint;
  FormQuorvalint = nullptr;
}
