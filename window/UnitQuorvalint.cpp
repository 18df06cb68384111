#include "UnitQuorvalint.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFontDatabase>
#include <QLabel>
#include <QLibraryInfo>
#include <QLocale>
#include <QScreen>
#include <QStatusBar>
#include <QToolButton>
#include <exception>

#include "UnitBoard.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitPasswordStore.h"
#include "UnitPaths.h"
#include "UnitPlayer.h"
#include "UnitSettings.h"
#include "ui_UnitQuorvalint.h"

TFormQuorvalint* FormQuorvalint = nullptr;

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

}  // namespace

// ---- TRefreshThread ---------------------------------------------------------

TRefreshThread::TRefreshThread(TFormQuorvalint* Form) : FForm(Form) {}

void TRefreshThread::Execute() {
  while (!isInterruptionRequested()) {
    // The GUI thread skips the tick once the thread is asked to stop, so that
    // Stop can serve a pending hand-over while it waits.
    QMetaObject::invokeMethod(
        FForm,
        [this] {
          if (!isInterruptionRequested()) FForm->RefreshTick();
        },
        Qt::BlockingQueuedConnection);
    QMutexLocker lock(&FMutex);
    if (isInterruptionRequested()) break;
    FWake.wait(&FMutex, 5000);
  }
}

void TRefreshThread::Stop() {
  {
    QMutexLocker lock(&FMutex);
    requestInterruption();
    FWake.wakeAll();
  }
  while (!wait(10)) QCoreApplication::sendPostedEvents(FForm, QEvent::MetaCall);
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
  ui->ToolBarQuorvalint->insertWidget(ui->ActionGames, ToolButtonGames);
  ui->ToolBarQuorvalint->removeAction(ui->ActionGames);
  ToolButtonGames->setFixedSize(75, 40);
  // Each tool button is 75 x 40.
  for (QAction* action : ui->ToolBarQuorvalint->actions())
    if (QWidget* button = ui->ToolBarQuorvalint->widgetForAction(action); button && !action->isSeparator())
      button->setFixedSize(75, 40);

  connect(ui->ActionExit, &QAction::triggered, this, &QWidget::close);
  connect(ui->ActionLogin, &QAction::triggered, this, &TFormQuorvalint::ActionLoginExecute);
  connect(ui->ActionSettings, &QAction::triggered, this, [] { FormSettings->exec(); });

  FormCreate();
  FormResize();
}

TFormQuorvalint::~TFormQuorvalint() {
  StopRefreshThread();
  FormDestroy();
}

void TFormQuorvalint::FormCreate() { Game = TGame::GetGame(); }

void TFormQuorvalint::FormDestroy() {
  if (DataModuleDM && DataModuleDM->Hooks == this) DataModuleDM->Hooks = nullptr;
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

void TFormQuorvalint::closeEvent(QCloseEvent* Event) {
  FormClose();
  Event->accept();
}

void TFormQuorvalint::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QWidget::changeEvent(Event);
}

void TFormQuorvalint::FormShow() {
  HelpFile = ProgramFilePath(QStringLiteral(".chm"));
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
  QGuiApplication::setApplicationDisplayName(TypeText(cap_main_title));
  ReadAccountSettings(ini);

  RefreshThread = new TRefreshThread(this);
  RefreshThread->start(QThread::HighestPriority);

  ActionLoginExecute();
}

void TFormQuorvalint::ReadDisplaySettings(TSettingsFile& Ini) {
  const QRect screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->geometry() : QRect();
  const int left = Ini.ReadInteger(QStringLiteral("Left"), (screen.width() - width()) / 2);
  const int top = Ini.ReadInteger(QStringLiteral("Top"), (screen.height() - height()) / 2);
  move(left, top);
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
    if (FormSettings->GetSavePassword() && !codeword.isEmpty()) PasswordStore().Write(email, codeword);
    Ini.DeleteKey(QStringLiteral("Codeword"));
    Ini.Flush();
  } else if (FormSettings->GetSavePassword()) {
    PasswordStore().Read(email, codeword);
  }
  Game->Email = email.toStdString();
  Game->Codeword = codeword.toStdString();
  ui->EditEmail->setText(email);
  ui->EditPassword->setText(codeword);
  ThemeId = Ini.ReadInteger(QStringLiteral("Themes"), 1);
  Game->GameId = Ini.ReadInteger(QStringLiteral("GameId"), 0);
  GamesView = Ini.ReadInteger(QStringLiteral("View"), 1);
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
  ini.WriteBool(QStringLiteral("Password"), FormSettings->GetSavePassword());
  ini.WriteBool(QStringLiteral("Sound"), FormSettings->GetSound());
  ini.WriteBool(QStringLiteral("English"), FormSettings->GetEnglish());
  ini.WriteInteger(QStringLiteral("GameId"), Game->GameId);
  // The password never goes into the file: the keyring keeps it, or nobody.
  ini.DeleteKey(QStringLiteral("Codeword"));
  const QString email = QString::fromStdString(Game->Email);
  const QString codeword = QString::fromStdString(Game->Codeword);
  if (FormSettings->GetSavePassword() && !codeword.isEmpty())
    PasswordStore().Write(email, codeword);
  else
    PasswordStore().Remove(email);
  ini.WriteInteger(QStringLiteral("Themes"), ThemeId);
  ini.WriteString(QStringLiteral("Email"), email);
  ini.WriteInteger(QStringLiteral("View"), GamesView);
  return ini.Flush();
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
  StopRefreshThread();
  const bool written = WriteSettings();
  if (!written)
    ShowError(tr("The settings could not be saved to %1.")
                  .arg(QDir::toNativeSeparators(ProgramFilePath(QStringLiteral(".ini")))));
  return written;
}

void TFormQuorvalint::StopRefreshThread() {
  if (!RefreshThread) return;
  RefreshThread->Stop();
  delete RefreshThread;
  RefreshThread = nullptr;
}

void TFormQuorvalint::RefreshTick() {
  // The server poll arrives with the games window.
  if (Game->Mode != gmServer) return;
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

void TFormQuorvalint::AfterMove(bool, bool) {
  // The evaluation after a move arrives with the move input.
  UpdateStatus();
}

void TFormQuorvalint::RepeatGame() {}

void TFormQuorvalint::NextTurn(bool Pass) {
  Game->ClearMarks();
  Game->ComputeFreeze();
  UpdateStatus();
  PieceSelected = false;
  if (!Pass || Game->Status == gsOver) return;
  auto inTurn = [this](int c) { return Game->State[c] >= psBothCastlings && Game->State[c] <= psStalemated; };
  if (Game->OptCooperative && ((!inTurn(ciWhite) && !inTurn(ciYellow)) || (!inTurn(ciBlack) && !inTurn(ciBrown)))) {
    Game->Status = gsOver;
    return;
  }
  if (Game->Status < cnWhite || Game->Status > cnBrown) return;
  for (int step = 1; step <= 3; ++step) {
    const int c = (Game->Status - cnWhite + step) % 4;
    if (inTurn(c)) {
      Game->Status = c + cnWhite;
      if (Game->Mode == gmLocal) Game->MyColor = Game->Status;
      return;
    }
  }
  Game->Status = gsOver;
}

void TFormQuorvalint::UpdateStatus() {
  try {
    if (Game->Status == gsNoGame) ui->LabelHint->setText(TypeText(msg_new_game));
    if (Game->Status == gsOver) ui->LabelHint->setText(TypeText(capt_finish));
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

void TFormQuorvalint::SetPlayersOnline(int32_t White, int32_t Black, int32_t Yellow, int32_t Brown) {
  const int32_t values[4] = {White, Black, Yellow, Brown};
  for (int c = ciWhite; c <= ciBrown; ++c)
    if (Players[c]) Players[c]->SetOnline(values[c]);
}

void TFormQuorvalint::CellClick(int32_t Level, int32_t Col, int32_t Row) {
  LastCellClick = TCoord{Level, Col, Row};
  ++CellClickCount;
}

void TFormQuorvalint::ActionLoginExecute() {
  Game->Mode = gmNone;
  ui->NotebookQuorvalint->setCurrentWidget(ui->PageLogin);
  if (ui->RadioButtonServer->isChecked()) {
    ui->EditPassword->setFocus();
    ui->EditPassword->selectAll();
  }
  EnableActions();
}

void TFormQuorvalint::EnableActions() {
  const bool server = Game->Mode == gmServer;
  const bool playing = Game->Mode != gmNone;
  for (QAction* a : {ui->ActionGames, ui->ActionInfo, ui->ActionRating, ui->ActionMessage, ui->ActionSave})
    a->setEnabled(server);
  for (QAction* a : {ui->ActionDraw, ui->ActionResign, ui->ActionMoves}) a->setEnabled(playing);
}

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
  DataModuleDM = new TDataModuleDM();
  DataModuleDM->Hooks = FormQuorvalint;
  DataModuleDM->DataModuleCreate();
}

void DestroyApplicationWindows() {
  if (DataModuleDM) {
    DataModuleDM->DataModuleDestroy();
    delete DataModuleDM;
    DataModuleDM = nullptr;
  }
  delete FormSettings;
  FormSettings = nullptr;
  delete FormQuorvalint;
  FormQuorvalint = nullptr;
}
