// What players may type into the account fields: the characters that the
// e-mail, password and captcha edits take, and the checks made before a
// request leaves, each naming the field that is wrong.
#pragma once

#include <QString>
#include <QStyledItemDelegate>
#include <QValidator>
#include <initializer_list>

class QLineEdit;
class QPlainTextEdit;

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

// What a text meant for one line keeps of Text: tabs and line breaks become
// blanks (a CR LF pair one blank), the other control codes and the marks that
// turn the writing direction go; letters of any script and emoji stay. Pos,
// when given, is a place in Text and becomes the same place in the result.
QString SingleLineText(const QString& Text, int* Pos = nullptr);

// Keeps an edit to SingleLineText of at most MaxLength characters (0: no
// limit), whether typed, pasted or set.
class TSingleLineValidator : public QValidator {
 public:
  explicit TSingleLineValidator(int MaxLength, QObject* Parent = nullptr)
      : QValidator(Parent), FMaxLength(MaxLength) {}
  State validate(QString& Input, int& Pos) const override;

 private:
  int FMaxLength;
};
void RestrictToSingleLine(QLineEdit* Edit, int MaxLength = 0);
// A memo whose text is one line by nature: Enter starts no new line, Tab
// moves on, and whatever arrives otherwise is kept as for an edit.
void RestrictToSingleLine(QPlainTextEdit* Memo);

// The editors of a grid's text cells, kept like RestrictToSingleLine.
class TSingleLineDelegate : public QStyledItemDelegate {
 public:
  TSingleLineDelegate(int MaxLength, QObject* Parent) : QStyledItemDelegate(Parent), FMaxLength(MaxLength) {}
  QWidget* createEditor(QWidget* Parent, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

 private:
  int FMaxLength;
};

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
