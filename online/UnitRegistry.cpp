/*
 * Runs the registration of a new account on the game server. Each show raised by the program
 * reloads the country list from the database and clears the fields. It then fetches a captcha and
 * closes the dialog when the fetch fails. Typing is filtered per field, and OK is enabled only
 * while every field holds enough text and a country is selected. Accepting first checks the fields
 * locally, then sends the registration. The email and password are set into the game while the
 * request runs and stay there only if the server accepts.
 */
#include "UnitRegistry.h"

#include <QKeyEvent>
#include <QPainter>
#include <QScopedValueRollback>
#include <QTimer>

#include "UnitDM.h"
#include "UnitDialogs.h"
#include "UnitGame.h"
#include "UnitInputs.h"
#include "UnitQuorvalint.h"
#include "UnitRequests.h"
#include "UnitType.h"
#include "ui_UnitRegistry.h"

TOnDemand<TFormRegistry> FormRegistry;

namespace {

// Tall enough for the country flags, which the delegate draws unscaled.
constexpr int CountryItemHeight = 38;
// The minimum length, counted in UTF-8 bytes, for login, email and password.
constexpr int MinimumBytes = 5;

// Characters 0 to 32 at either end do not count.
QString TrimControls(const QString& Text) {
  // Trimming at both ends only; " ab12 " becomes "ab12", 4 characters, while inner spaces stay.
  qsizetype b = 0, e = Text.size();
  while (b < e && Text[b].unicode() <= 32) ++b;
  while (e > b && Text[e - 1].unicode() <= 32) --e;
  return Text.mid(b, e - b);
}

// Long enough counts the bytes of the UTF-8 text: three Cyrillic letters are.
bool LongEnough(const QString& Text) { return TrimControls(Text).toUtf8().size() >= MinimumBytes; }

}  // namespace

void TCountryItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option,
                                 const QModelIndex& Index) const {
  // A copy, filled by initStyleOption with the item's data and state before painting.
  QStyleOptionViewItem option = Option;
  initStyleOption(&option, Index);
  const QRect rect = option.rect;
  // The brush the list prepared for the item's state.
  const bool selected = option.state & QStyle::State_Selected;
  Painter->fillRect(rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
  const QPixmap flag = Index.data(Qt::DecorationRole).value<QPixmap>();
  // The flag is drawn at its own size, 5 pixels in from the left edge and 1 pixel down.
  if (!flag.isNull()) Painter->drawPixmap(rect.left() + 5, rect.top() + 1, flag);
  QFont font = option.font;
  font.setPointSize(10);
  Painter->setFont(font);
  Painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
  const QString code = Index.data(Qt::DisplayRole).toString();
  const QFontMetrics metrics(font);
  // Vertical centring: with a 38-pixel item and a 16-pixel text height, the text starts 11 pixels
  // below the top.
  const int y = rect.top() + (rect.height() - metrics.height()) / 2;
  // The code is drawn 70 pixels from the left, which leaves the flag's space free.
  Painter->drawText(QRect(rect.left() + 70, y, rect.width() - 70, metrics.height()), Qt::AlignLeft, code);
}

QSize TCountryItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
  // The base class decides the width; the height is always CountryItemHeight.
  return QSize(QStyledItemDelegate::sizeHint(Option, Index).width(), CountryItemHeight);
}

TFormRegistry::TFormRegistry(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TFormRegistry>()) {
  ui->setupUi(this);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  ui->LayoutRegistry->setAlignment(ui->BitBtnOk, Qt::AlignHCenter);
  ui->ComboBoxCountry->setEditable(false);
  // The combo box is the delegate's parent, so the delegate lives as long as the combo box does.
  ui->ComboBoxCountry->setItemDelegate(new TCountryItemDelegate(ui->ComboBoxCountry));
  ui->ComboBoxCountry->setIconSize(QSize(46, 34));
  // A drop-down of five items, not a pop-up over the whole screen.
  ui->ComboBoxCountry->setStyleSheet(QStringLiteral("QComboBox { combobox-popup: 0; }"));
  for (QLineEdit* edit : {ui->EditLogin, ui->EditEmail, ui->EditPassword, ui->EditCaptcha}) {
    // Each change in any of the four fields recomputes whether OK is enabled.
    connect(edit, &QLineEdit::textChanged, this, &TFormRegistry::EditLoginChange);
    // The filter lets eventFilter drop single typed characters per field before the edit sees
    // them.
    edit->installEventFilter(this);
  }
  for (QLineEdit* edit : {ui->EditEmail, ui->EditPassword, ui->EditCaptcha}) RestrictToVisibleAscii(edit);
  RestrictToSingleLine(ui->EditLogin);
  ui->EditPassword->setStyleSheet(QStringLiteral("QLineEdit { lineedit-password-character: 42; }"));
  connect(ui->CheckBoxShow, &QCheckBox::toggled, this, &TFormRegistry::CheckBoxShowChange);
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFormRegistry::~TFormRegistry() = default;

void TFormRegistry::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  if (!Event->spontaneous()) FormShow();
}

void TFormRegistry::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}

bool TFormRegistry::eventFilter(QObject* Watched, QEvent* Event) {
  if (Event->type() == QEvent::KeyPress) {
    const QString text = static_cast<QKeyEvent*>(Event)->text();
    // Keys that type nothing (Enter, Tab, Esc) go on to their handlers.
    if (text.size() == 1 && text[0].isPrint()) {
      // The login field refuses only a space; the other three fields accept visible ASCII only.
      const bool pass = Watched == ui->EditLogin ? EditLoginKeyPress(text[0]) : IsVisibleAsciiKey(text[0]);
      // Returning true consumes the key, so the character never reaches the edit.
      if (!pass) return true;
    }
  }
  return QDialog::eventFilter(Watched, Event);
}

void TFormRegistry::FormShow() {
  // Countries are loaded first so that EditLoginChange sees the current country selection.
  LoadCountries();
  for (QLineEdit* edit : {ui->EditLogin, ui->EditEmail, ui->EditPassword, ui->EditCaptcha}) edit->clear();
  // With all fields cleared, this call disables OK.
  EditLoginChange();
  ui->EditLogin->setFocus();
  bool loaded = false;
  {
    TWaitCursor wait;
    // The wait cursor ends when this block closes, before any scheduled rejection.
    loaded = LoadCaptcha();
  }
  // The modal loop may not run yet: the close waits for it.
  if (!loaded) QTimer::singleShot(0, this, &QDialog::reject);
}

void TFormRegistry::LoadCountries() {
  // Clearing first keeps the items from repeating when the dialog is shown again.
  ui->ComboBoxCountry->clear();
  if (!DataModuleDM || !DataModuleDM->SQLite3ConnectionDB.isOpen()) {
    ShowError(tr("The country list could not be read."));
    return;
  }
  QSqlQuery& query = DataModuleDM->SQLQueryCountry;
  if (query.exec()) {
    while (query.next()) {
      QPixmap flag;
      flag.loadFromData(query.value(QStringLiteral("flag")).toByteArray());
      // The icon is for the combo box's own display.
      ui->ComboBoxCountry->addItem(QIcon(flag), query.value(QStringLiteral("_id")).toString());
      // The item's decoration is replaced by the plain pixmap, which is what TCountryItemDelegate
      // reads with value<QPixmap>().
      ui->ComboBoxCountry->setItemData(ui->ComboBoxCountry->count() - 1, flag, Qt::DecorationRole);
    }
  } else {
    ShowError(tr("The country list could not be read."));
  }
  // Releases the shared country query, even after a failed exec.
  query.finish();
  // Select the first country whenever the list has any, so that OK can be enabled.
  if (ui->ComboBoxCountry->count() > 0) ui->ComboBoxCountry->setCurrentIndex(0);
}

bool TFormRegistry::LoadCaptcha() {
  TReply reply;
  // On a failed exchange CaptchaId keeps its old value and FormShow closes the window.
  if (!DataModuleDM->ServerExchange(BuildCaptcha(DataModuleDM->CaptchaTokenField()), reply)) return false;
  const TCaptchaReply captcha = ReadCaptcha(reply);
  CaptchaId = captcha.Id;
  QPixmap picture;
  picture.loadFromData(captcha.Picture, "PNG");
  // A picture that does not decode leaves the field empty; the window stays.
  ui->ImageCaptcha->setPixmap(picture);
  return true;
}

void TFormRegistry::EditLoginChange() {
  // OK needs login, email and password each at least 5 UTF-8 bytes after trimming, a captcha that
  // is not blank, and a selected country. For example, a login of "abc" (3 bytes) keeps it
  // disabled.
  ui->BitBtnOk->setEnabled(LongEnough(ui->EditLogin->text()) && LongEnough(ui->EditEmail->text()) &&
                           LongEnough(ui->EditPassword->text()) && !TrimControls(ui->EditCaptcha->text()).isEmpty() &&
                           ui->ComboBoxCountry->currentIndex() >= 0);
}

bool TFormRegistry::EditLoginKeyPress(QChar Key) { return Key != u' '; }

void TFormRegistry::CheckBoxShowChange() {
  // The echo mode follows the box: checked shows the password in plain text.
  ui->EditPassword->setEchoMode(ui->CheckBoxShow->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
}

void TFormRegistry::done(int Result) {
  if (Result == QDialog::Accepted) {
    // An accept while OK is disabled is ignored, and the dialog stays open.
    if (!ui->BitBtnOk->isEnabled()) return;
    // What the server would refuse is named before anything is sent.
    if (!FieldsAccepted({{ui->EditLogin, LoginProblem(TrimControls(ui->EditLogin->text()))},
                         {ui->EditEmail, EmailProblem(ui->EditEmail->text())},
                         {ui->EditPassword, PasswordProblem(ui->EditPassword->text())}}))
      return;
    // A refused or failed registration keeps the dialog open with its fields intact.
    if (!Register()) return;
  }
  // A rejection always closes; an accept reaches this point only after Register has succeeded.
  QDialog::done(Result);
}

bool TFormRegistry::Register() {
  TGame* game = FormQuorvalint->Game;
  // As typed: they become the new account's credentials. The account kept so
  // far comes back unless the server takes the new one.
  QScopedValueRollback email(game->Email, ui->EditEmail->text().toStdString());
  QScopedValueRollback codeword(game->Codeword, ui->EditPassword->text().toStdString());
  TReply reply;
  {
    TWaitCursor wait;
    QString text;
    // The new email and password are already in the game while this request is sent.
    DataModuleDM->ServerRequest(BuildRegistration(TrimControls(ui->EditLogin->text()),
                                                  ui->ComboBoxCountry->currentText(), CaptchaId,
                                                  TrimControls(ui->EditCaptcha->text())),
                                text);
    reply = TReply::Parse(text);
  }
  // A reply that CheckReply refuses returns false, and the rollbacks restore the previous email
  // and password.
  if (!DataModuleDM->CheckReply(reply)) return false;
  email.commit();
  codeword.commit();
  ShowMessageBox(TypeText(msg_registrarion), TypeText(cap_attention), TMsgIcon::Information);
  return true;
}
