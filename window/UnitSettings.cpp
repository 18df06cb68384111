/*
 * Implements the settings dialog, its colour buttons, the settings-file reader and writer, and the
 * move sound. Each TColorButton redraws its swatch and signals only on a real change; the dialog
 * links those signals and the four drawing check boxes to a repaint of the main window.
 * TSettingsFile keeps every key under one INI section, and each Read falls back to its default on
 * missing or malformed text. PlaySound checks the sounds setting and the file, then hands the path
 * to the test player if one is set, otherwise to a sound module resolved once per run.
 */
#include "UnitSettings.h"

#include <QColorDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QCoreApplication>
#include <QPainter>
#include <QLibrary>

#include "UnitColors.h"
#include "UnitDialogs.h"
#include "UnitPaths.h"
#include "UnitQuorvalint.h"
#include "ui_UnitSettings.h"

TFormSettings* FormSettings = nullptr;

namespace {
// Empty until SetSoundPlayer sets it; while non-empty, PlaySound gives it every path instead of
// the sound module.
TFormSettings::TSoundPlayer GSoundPlayer;

// The entry points of the sound module, looked for on the first sound only:
// a module that is missing or broken leaves the program silent for the rest
// of its run rather than being searched for on every sound.
struct TSoundModule {
  QObject* (*Create)(QObject* Owner) = nullptr;
  void (*Play)(QObject* Output, const QString& Path) = nullptr;
};

const TSoundModule& SoundModule() {
  // A function-local static runs this lambda once, on the first call. Destroying the QLibrary does
  // not unload the module, so the resolved pointers stay valid.
  static const TSoundModule module = [] {
    QLibrary library(QCoreApplication::applicationDirPath() + QStringLiteral("/quorvalint-sound"));
    TSoundModule m;
    m.Create = reinterpret_cast<decltype(m.Create)>(library.resolve("QvCreateSoundOutput"));
    m.Play = reinterpret_cast<decltype(m.Play)>(library.resolve("QvPlaySound"));
    // Both entry points must resolve; with only one, the module is all null and PlaySound stops at
    // its Create check.
    return m.Create && m.Play ? m : TSoundModule{};
  }();
  return module;
}
}  // namespace

void TFormSettings::SetSoundPlayer(TSoundPlayer Player) { GSoundPlayer = std::move(Player); }

// ---- TColorButton -----------------------------------------------------------

TColorButton::TColorButton(QWidget* Parent) : QToolButton(Parent) {
  setAutoRaise(true);
  setIconSize(QSize(16, 16));
  connect(this, &QToolButton::clicked, this, &TColorButton::ChooseColor);
  // FColor already starts at 0, so this only paints the first swatch and emits nothing.
  SetColor(0);
}

void TColorButton::SetColor(TColorValue Value) {
  // Taken before the assignment, so that setting the colour a button already has neither repaints
  // the game page nor emits a signal.
  const bool changed = Value != FColor;
  FColor = Value;
  QPixmap swatch(16, 16);
  swatch.fill(ColorFromValue(Value));
  QPainter p(&swatch);
  p.setPen(QColor(0x80, 0x80, 0x80));
  // With a 1-pixel pen, a 15-by-15 rectangle from the origin covers the outer pixels of the
  // 16-pixel square, giving a grey frame.
  p.drawRect(0, 0, 15, 15);
  // The painter must be finished before the pixmap becomes an icon.
  p.end();
  setIcon(QIcon(swatch));
  if (changed) emit ColorChanged();
}

void TColorButton::ChooseColor() {
  const QColor chosen = QColorDialog::getColor(ColorFromValue(FColor), this);
  // The dialog returns an invalid colour on Cancel, so the old colour stays.
  if (chosen.isValid()) SetColor(ValueFromColor(chosen));
}

// ---- TSettingsFile ----------------------------------------------------------

namespace {
const QString Section = QStringLiteral("Quorvalint");
}

TSettingsFile::TSettingsFile(const QString& FileName)
    : FIni(std::make_unique<QSettings>(FileName, QSettings::IniFormat)) {}

TSettingsFile::~TSettingsFile() = default;

QString TSettingsFile::Raw(const QString& Key) const {
  // A value with a comma reads as a list; it is no valid value of any key.
  const QVariant v = FIni->value(Section + '/' + Key);
  // Whatever the type, the result is an empty string, which every Read turns into its default.
  return v.typeId() == QMetaType::QStringList ? QString() : v.toString();
}

bool TSettingsFile::HasKey(const QString& Key) const { return FIni->contains(Section + '/' + Key); }

int TSettingsFile::ReadInteger(const QString& Key, int Default) const {
  bool ok = false;
  // Base 10 only: for example "0x10", "12a" or an empty value fail, and the default is returned.
  const int v = Raw(Key).toInt(&ok, 10);
  return ok ? v : Default;
}

bool TSettingsFile::ReadBool(const QString& Key, bool Default) const {
  const QString v = Raw(Key);
  if (v.isEmpty()) return Default;
  // Only the first character counts: "1", "10" and "1yes" read as true, while "true" reads as
  // false.
  return v.front() == QLatin1Char('1');
}

QString TSettingsFile::ReadString(const QString& Key, const QString& Default) const {
  const QString v = Raw(Key);
  return v.isEmpty() ? Default : v;
}

TColorValue TSettingsFile::ReadColor(const QString& Key, TColorValue Default) const {
  TColorValue v = Default;
  // StringToColor writes into v only on success; the ternary still returns Default when it fails.
  return StringToColor(Raw(Key), v) ? v : Default;
}

void TSettingsFile::WriteInteger(const QString& Key, int Value) {
  FIni->setValue(Section + '/' + Key, QString::number(Value));
}

void TSettingsFile::WriteBool(const QString& Key, bool Value) {
  // Written as "1" or "0", which is the form ReadBool expects.
  FIni->setValue(Section + '/' + Key, QString(Value ? QStringLiteral("1") : QStringLiteral("0")));
}

void TSettingsFile::WriteString(const QString& Key, const QString& Value) { FIni->setValue(Section + '/' + Key, Value); }

void TSettingsFile::WriteColor(const QString& Key, TColorValue Value) {
  FIni->setValue(Section + '/' + Key, ColorToString(Value));
}

void TSettingsFile::DeleteKey(const QString& Key) { FIni->remove(Section + '/' + Key); }

bool TSettingsFile::Flush() {
  // sync writes pending changes to disk, and status then reports a failure such as an access
  // error.
  FIni->sync();
  return FIni->status() == QSettings::NoError;
}

// ---- TFormSettings ----------------------------------------------------------

TFormSettings::TFormSettings(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      ui(std::make_unique<Ui::TFormSettings>()) {
  ui->setupUi(this);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  // Fixed to the size the designer layout gives after setupUi, so the dialog cannot be resized.
  setFixedSize(size());
  // These defaults are set before the connections below, so their ColorChanged signals reach no
  // repaint while the window is being built.
  ui->ColorButtonLightSelect->SetColor(0x808000);  // clTeal
  ui->ColorButtonAllowed->SetColor(0x000080);      // clMaroon
  ui->ColorButtonBackground->SetColor(0xFCFCFC);

  for (TColorButton* b : {ui->ColorButtonLightSelect, ui->ColorButtonAllowed, ui->ColorButtonBackground})
    connect(b, &TColorButton::ColorChanged, this, &TFormSettings::ColorButtonLightSelectColorChanged);
  // Only these four boxes change the board drawing; Hint, Password, Sound and English are not tied
  // to a repaint.
  for (QCheckBox* c : {ui->CheckBoxMove, ui->CheckBoxPreview, ui->CheckBoxMark, ui->CheckBoxFreeze})
    connect(c, &QCheckBox::toggled, this, &TFormSettings::CheckBoxMoveChange);
  connect(ui->CheckBoxEnglish, &QCheckBox::toggled, this, &TFormSettings::CheckBoxEnglishChange);
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &TFormSettings::BitBtnOkClick);
}

TFormSettings::~TFormSettings() = default;

TColorValue TFormSettings::GetSelectColor() const { return ui->ColorButtonLightSelect->Color(); }
void TFormSettings::SetSelectColor(TColorValue Value) { ui->ColorButtonLightSelect->SetColor(Value); }
TColorValue TFormSettings::GetAllowedColor() const { return ui->ColorButtonAllowed->Color(); }
void TFormSettings::SetAllowedColor(TColorValue Value) { ui->ColorButtonAllowed->SetColor(Value); }
TColorValue TFormSettings::GetBackgroundColor() const { return ui->ColorButtonBackground->Color(); }
void TFormSettings::SetBackgroundColor(TColorValue Value) { ui->ColorButtonBackground->SetColor(Value); }
bool TFormSettings::GetMove() const { return ui->CheckBoxMove->isChecked(); }
void TFormSettings::SetMove(bool Value) { ui->CheckBoxMove->setChecked(Value); }
bool TFormSettings::GetPreview() const { return ui->CheckBoxPreview->isChecked(); }
void TFormSettings::SetPreview(bool Value) { ui->CheckBoxPreview->setChecked(Value); }
bool TFormSettings::GetFreeze() const { return ui->CheckBoxFreeze->isChecked(); }
void TFormSettings::SetFreeze(bool Value) { ui->CheckBoxFreeze->setChecked(Value); }
bool TFormSettings::GetMark() const { return ui->CheckBoxMark->isChecked(); }
void TFormSettings::SetMark(bool Value) { ui->CheckBoxMark->setChecked(Value); }
bool TFormSettings::GetHint() const { return ui->CheckBoxHint->isChecked(); }
void TFormSettings::SetHint(bool Value) { ui->CheckBoxHint->setChecked(Value); }
bool TFormSettings::GetSavePassword() const { return ui->CheckBoxPassword->isChecked(); }
void TFormSettings::SetSavePassword(bool Value) { ui->CheckBoxPassword->setChecked(Value); }
bool TFormSettings::GetSound() const { return ui->CheckBoxSound->isChecked(); }
void TFormSettings::SetSound(bool Value) { ui->CheckBoxSound->setChecked(Value); }
bool TFormSettings::GetEnglish() const { return ui->CheckBoxEnglish->isChecked(); }
void TFormSettings::SetEnglish(bool Value) {
  // The change handler says nothing while the window is hidden.
  ui->CheckBoxEnglish->setChecked(Value);
}

void TFormSettings::PlaySound(const QString& FileName) {
  if (!GetSound()) return;
  QString path = FileName;
  // A bare name is taken from the program folder, for example "move.wav" becomes
  // ProgramFolder()/move.wav.
  if (!path.contains(QLatin1Char('/'))) path = ProgramFolder() + QLatin1Char('/') + path;
  // Checked before the test player too, so tests hear only files that exist.
  if (!QFileInfo::exists(path)) return;
  if (GSoundPlayer) {
    GSoundPlayer(path);
    return;
  }
  const TSoundModule& module = SoundModule();
  if (!module.Create) return;
  // Made on the first sound and reused after that, with this dialog passed as its owner.
  if (!FSound) FSound = module.Create(this);
  module.Play(FSound, path);
}

void TFormSettings::ColorButtonLightSelectColorChanged() {
  // The main window may not exist yet, or may already be gone, while the dialog changes colours.
  if (FormQuorvalint) FormQuorvalint->RepaintGamePage();
}

void TFormSettings::CheckBoxMoveChange() {
  if (FormQuorvalint) FormQuorvalint->RepaintGamePage();
}

void TFormSettings::CheckBoxEnglishChange() {
  // The box is also set from the settings while the window is hidden; only a change the player
  // makes in the open dialog shows the restart notice.
  if (!isVisible()) return;
  ShowMessageBox(TypeText(msg_restart), TypeText(cap_attention), TMsgIcon::Information);
}

void TFormSettings::BitBtnOkClick() { accept(); }

void TFormSettings::changeEvent(QEvent* Event) {
  // Rebuilds the designer texts when the application's translator changes.
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}

void TFormSettings::keyPressEvent(QKeyEvent* Event) {
  if (Event->key() == Qt::Key_Escape) {
    // Accepting the key here keeps QDialog from rejecting the window on Esc.
    Event->accept();
    return;
  }
  QDialog::keyPressEvent(Event);
}
