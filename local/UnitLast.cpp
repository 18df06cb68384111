/*
 * Asks a three-way question in a modal dialog; each button ends it with its own result code: Last
 * gives mrOk, Cancel gives mrCancel, Delete gives mrAbort, and the caller reads that value from
 * exec.
 */
#include "UnitLast.h"

#include "UnitLocalForms.h"
#include "ui_UnitLast.h"

TOnDemand<TFormLast> FormLast;

TFormLast::TFormLast(QWidget* Parent) : QDialog(Parent), ui(std::make_unique<Ui::TFormLast>()) {
  ui->setupUi(this);
  SetupDialogFrame(this);
  connect(ui->ButtonCancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
  connect(ui->ButtonDelete, &QPushButton::clicked, this, [this] { done(mrAbort); });
  connect(ui->ButtonLast, &QPushButton::clicked, this, [this] { done(mrOk); });
}

TFormLast::~TFormLast() = default;

void TFormLast::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  FormShow();
}

// The focus goes to Last on each show, so the keyboard answer is to go back to the last position.
void TFormLast::FormShow() { ui->ButtonLast->setFocus(); }

void TFormLast::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) ui->retranslateUi(this);
  QDialog::changeEvent(Event);
}
