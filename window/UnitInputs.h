// What players may type into the account fields: the characters that the
// e-mail, password and captcha edits take, and the checks made before a
// request leaves, each naming the field that is wrong.
#pragma once

#include <QString>
#include <QValidator>
#include <initializer_list>

class QLineEdit;

// Keeps every character outside the codes 33 to 126 out of an edit, whether
// typed, pasted or set: blanks and control characters never get in.
class TVisibleAsciiValidator : public QValidator {
 public:
  using QValidator::QValidator;
  State validate(QString& Input, int& Pos) const override;
};

// Backspace and the codes 33 to 126 pass the key filter of these edits.
bool IsVisibleAsciiKey(QChar Key);
void RestrictToVisibleAscii(QLineEdit* Edit);

// An empty text when the value is one the game server takes, else the
// message that names the field.
QString EmailProblem(const QString& Email);
QString PasswordProblem(const QString& Password);
QString LoginProblem(const QString& Login);
QString TitleProblem(const QString& Title);

struct TFieldCheck {
  QLineEdit* Edit;
  QString Problem;
};
// Shows the first problem as a notice and puts the cursor into its edit;
// true when there is none.
bool FieldsAccepted(std::initializer_list<TFieldCheck> Checks);
