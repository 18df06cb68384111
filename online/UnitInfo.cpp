/*
 * Builds the player information dialog in code and fills it from the server each time the program
 * shows it. The constructor creates the labels and the read-only edits in one vertical column,
 * with a three-column grid for the result counts, and then sets every text through RetranslateUi,
 * which runs again on each language change. FormShow first puts the e-mail held by the local game
 * object into its edit and then calls LoadInfo for one server exchange. LoadInfo clears the
 * server-filled fields when the exchange fails, and fills them from the decoded reply when it
 * succeeds.
 */
#include "UnitInfo.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include "UnitDM.h"
#include "UnitGame.h"
#include "UnitDialogs.h"
#include "UnitOnlineLists.h"
#include "UnitQuorvalint.h"
#include "UnitRequests.h"

TOnDemand<TFormInfo> FormInfo;

namespace {

// The colour of an inactive window border: text shown, no input taken.
const QColor InactiveBorderColor(244, 247, 252);

// The edit is disabled so it takes no input. The palette gives the disabled state the inactive
// border colour as background and the active text colour, so the value reads as normal text
// instead of greyed out.
QLineEdit* NewShowEdit(QWidget* Parent, int Width) {
  auto* edit = new QLineEdit(Parent);
  edit->setEnabled(false);
  edit->setFixedSize(Width, 24);
  QPalette p = edit->palette();
  p.setColor(QPalette::Disabled, QPalette::Base, InactiveBorderColor);
  p.setColor(QPalette::Disabled, QPalette::Text, p.color(QPalette::Active, QPalette::Text));
  edit->setPalette(p);
  return edit;
}

}  // namespace

TFormInfo::TFormInfo(QWidget* Parent)
    : QDialog(Parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::MSWindowsFixedSizeDialogHint) {
  QFont font(QStringLiteral("Tahoma"));
  font.setPixelSize(13);
  setFont(font);
  // The index of each label matters: RetranslateUi and the layout below both use 0 for login, 1
  // country, 2 registered, 3 email, 4 win, 5 draw and 6 loss.
  for (QLabel*& label : FLabels) label = new QLabel(this);
  EditLogin = NewShowEdit(this, 250);
  ImageFlag = new QLabel(this);
  ImageFlag->setFixedSize(46, 36);
  ImageFlag->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  EditRegistered = NewShowEdit(this, 250);
  EditEmail = NewShowEdit(this, 250);
  EditWin = NewShowEdit(this, 70);
  EditDraw = NewShowEdit(this, 70);
  EditLoss = NewShowEdit(this, 70);
  BitBtnOk = new QPushButton(this);
  BitBtnOk->setFixedSize(90, 25);
  BitBtnOk->setDefault(true);
  connect(BitBtnOk, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(15, 15, 15, 15);
  layout->setSpacing(3);
  // The dialog takes the size the layout asks for and cannot be resized.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  layout->addWidget(FLabels[0]);
  layout->addWidget(EditLogin);
  layout->addWidget(FLabels[1]);
  layout->addWidget(ImageFlag);
  layout->addWidget(FLabels[2]);
  layout->addWidget(EditRegistered);
  layout->addWidget(FLabels[3]);
  layout->addWidget(EditEmail);
  auto* counts = new QGridLayout;
  counts->setHorizontalSpacing(20);
  counts->setVerticalSpacing(3);
  counts->addWidget(FLabels[4], 0, 0);
  counts->addWidget(FLabels[5], 0, 1);
  counts->addWidget(FLabels[6], 0, 2);
  counts->addWidget(EditWin, 1, 0);
  counts->addWidget(EditDraw, 1, 1);
  counts->addWidget(EditLoss, 1, 2);
  // The stretch goes to an empty fourth column, which keeps the three count columns packed to the
  // left.
  counts->setColumnStretch(3, 1);
  layout->addLayout(counts);
  layout->addSpacing(12);
  layout->addWidget(BitBtnOk, 0, Qt::AlignHCenter);
  // This runs last because RetranslateUi writes into FLabels and BitBtnOk, which must exist by
  // then.
  RetranslateUi();
}

void TFormInfo::RetranslateUi() {
  setWindowTitle(tr("Info"));
  // QT_TR_NOOP only marks the strings for extraction. The tr call in the loop translates them at
  // run time, so a language change updates the labels.
  const char* const texts[7] = {QT_TR_NOOP("Login:"), QT_TR_NOOP("Country:"), QT_TR_NOOP("Registered:"),
                                QT_TR_NOOP("Email:"), QT_TR_NOOP("Win:"),     QT_TR_NOOP("Draw:"),
                                QT_TR_NOOP("Loss:")};
  for (int i = 0; i < 7; ++i) FLabels[i]->setText(tr(texts[i]));
  BitBtnOk->setText(tr("OK"));
  BitBtnOk->setToolTip(tr("Close window (Enter)"));
}

void TFormInfo::changeEvent(QEvent* Event) {
  if (Event->type() == QEvent::LanguageChange) RetranslateUi();
  QDialog::changeEvent(Event);
}

void TFormInfo::showEvent(QShowEvent* Event) {
  QDialog::showEvent(Event);
  // Shows sent by the window system, such as restoring a minimised window, are skipped. Only a
  // show caused by the program asks the server again.
  if (!Event->spontaneous()) FormShow();
}

void TFormInfo::FormShow() {
  // The e-mail comes from the local game object, not from the server reply, so a failed exchange
  // does not clear it.
  EditEmail->setText(QString::fromStdString(FormQuorvalint->Game->Email));
  LoadInfo();
}

void TFormInfo::LoadInfo() {
  TWaitCursor wait;
  TReply reply;
  if (!DataModuleDM->ServerExchange(BuildPlayerInfo(), reply)) {
    // Nothing of an earlier opening, perhaps another account's, stays.
    for (QLineEdit* edit : {EditLogin, EditRegistered, EditWin, EditDraw, EditLoss}) edit->clear();
    ImageFlag->clear();
    return;
  }
  const TPlayerInfo info = ReadPlayerInfo(reply);
  EditLogin->setText(info.Login);
  EditRegistered->setText(info.Registered);
  // A code without a flag leaves the previous one.
  if (const QPixmap flag = CountryFlagPicture(info.Country); !flag.isNull()) ImageFlag->setPixmap(flag);
  EditWin->setText(QString::number(info.Win));
  EditDraw->setText(QString::number(info.Draw));
  // Losses are not in the reply; they are what remains of the games. For example, Games 10, Win 6
  // and Draw 1 give 3.
  EditLoss->setText(QString::number(info.Games - info.Win - info.Draw));
}
