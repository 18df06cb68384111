/*
 * Runs the dialog in which a player picks a colour to join. Execute enables one radio button per
 * free seat, checks the first free one and blocks in exec until the dialog closes. OK accepts. Esc
 * and the close box both reject, and then Execute returns 0 instead of a colour number.
 */
#include "UnitPlace.h"

#include <QKeyEvent>

#include "UnitType.h"
#include "ui_UnitPlace.h"

TOnDemand<TFormPlace> FormPlace;

TFormPlace::TFormPlace(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      ui(std::make_unique<Ui::TFormPlace>()) {
  ui->setupUi(this);
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  // OK is the only way the dialog is accepted.
  connect(ui->BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);
}

TFormPlace::~TFormPlace() = default;

// The check order is white, black, yellow, then brown, so a game with only black and brown free
// starts with black checked.
int TFormPlace::Execute(bool White, bool Black, bool Yellow, bool Brown) {
  ui->RadioButtonWhite->setEnabled(White);
  ui->RadioButtonBlack->setEnabled(Black);
  ui->RadioButtonYellow->setEnabled(Yellow);
  ui->RadioButtonBrown->setEnabled(Brown);
  // Red is the fallback, even when it is not free: OK then fails at the server.
  QRadioButton* first = White ? ui->RadioButtonWhite
                        : Black ? ui->RadioButtonBlack
                        : Yellow ? ui->RadioButtonYellow
                                 : ui->RadioButtonBrown;
  first->setChecked(true);
  ui->BitBtnOk->setFocus();
  // A rejected dialog returns 0 whatever was checked.
  if (exec() != QDialog::Accepted) return 0;
  if (ui->RadioButtonWhite->isChecked()) return cnWhite;
  if (ui->RadioButtonBlack->isChecked()) return cnBlack;
  if (ui->RadioButtonYellow->isChecked()) return cnYellow;
  // Brown is returned whenever none of the first three buttons is checked.
  return cnBrown;
}

void TFormPlace::keyPressEvent(QKeyEvent* Event) {
  // Esc closes like the close box: no OK.
  if (Event->key() == Qt::Key_Escape) {
    Event->accept();
    // close() rejects the dialog, so exec returns something other than Accepted and Execute
    // returns 0.
    close();
    return;
  }
  QDialog::keyPressEvent(Event);
}

void TFormPlace::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
