#include "UnitInputs.h"

#include <QCoreApplication>
#include <QLineEdit>

#include "UnitDialogs.h"
#include "UnitLimits.h"

namespace {
QString Text(const char* Source) { return QCoreApplication::translate("TInputChecks", Source); }
bool Visible(char16_t C) { return C >= 33 && C <= 126; }
}  // namespace

QValidator::State TVisibleAsciiValidator::validate(QString& Input, int& Pos) const {
  QString kept;
  kept.reserve(Input.size());
  int pos = Pos;
  for (qsizetype i = 0; i < Input.size(); ++i) {
    if (Visible(Input[i].unicode()))
      kept += Input[i];
    else if (i < Pos)
      --pos;
  }
  Input = kept;
  Pos = pos;
  return Acceptable;
}

bool IsVisibleAsciiKey(QChar Key) { return Key.unicode() == 8 || Visible(Key.unicode()); }

void RestrictToVisibleAscii(QLineEdit* Edit) { Edit->setValidator(new TVisibleAsciiValidator(Edit)); }

QString EmailProblem(const QString& Email) {
  if (limits::EmailOk(Email)) return {};
  return Text("Email: the address needs an \"@\" with text before and after it, no blanks and at most %1 characters.")
      .arg(limits::MaxEmailLength);
}

QString PasswordProblem(const QString& Password) {
  if (limits::PasswordOk(Password.toUtf8())) return {};
  return Text("Password: it must not be empty and may take at most %1 bytes.").arg(limits::MaxPasswordBytes);
}

QString LoginProblem(const QString& Login) {
  if (limits::LoginOk(Login)) return {};
  return Text("Login: it needs more than blanks and may have at most %1 characters.").arg(limits::MaxLoginLength);
}

QString TitleProblem(const QString& Title) {
  if (limits::TitleOk(Title)) return {};
  return Text("Title: it must not be empty and may have at most %1 characters.").arg(limits::MaxTitleLength);
}

bool FieldsAccepted(std::initializer_list<TFieldCheck> Checks) {
  for (const TFieldCheck& check : Checks) {
    if (check.Problem.isEmpty()) continue;
    ShowNotice(check.Problem);
    check.Edit->setFocus();
    check.Edit->selectAll();
    return false;
  }
  return true;
}
