#include "UnitInputs.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <algorithm>

#include "UnitDialogs.h"
#include "UnitLimits.h"

namespace {
QString Text(const char* Source) { return QCoreApplication::translate("TInputChecks", Source); }
bool Visible(char16_t C) { return C >= 33 && C <= 126; }

bool BreaksTheLine(char16_t C) {
  return C == u'\t' || C == u'\n' || C == u'\r' || C == 0x0B || C == 0x0C || C == 0x85 || C == 0x2028 ||
         C == 0x2029;
}
// Control codes, and the marks that embed, override or isolate a writing
// direction: they would garble the status bar and the lists around them.
bool Dropped(char16_t C) {
  return C < 0x20 || (C >= 0x7F && C <= 0x9F) || C == 0x061C || C == 0x200E || C == 0x200F ||
         (C >= 0x202A && C <= 0x202E) || (C >= 0x2066 && C <= 0x2069) || C == 0xFEFF;
}

bool PairAt(const QString& Text, qsizetype I) {
  return I > 0 && I < Text.size() && Text[I - 1].isHighSurrogate() && Text[I].isLowSurrogate();
}

// Cuts Text to MaxLength characters. The excess goes from just before Pos,
// where typed or pasted text ends, so that a full field takes nothing more
// and keeps what it had; a surrogate pair is never cut in two.
void Limit(QString& Text, int& Pos, int MaxLength) {
  if (MaxLength <= 0 || Text.size() <= MaxLength) return;
  const qsizetype end = std::clamp<qsizetype>(Pos, 0, Text.size());
  qsizetype start = std::max<qsizetype>(0, end - (Text.size() - MaxLength));
  if (PairAt(Text, start)) --start;
  Text.remove(start, end - start);
  Pos = int(start);
  // A cursor too near the start to take it all: the rest goes from the end.
  if (Text.size() > MaxLength) Text.truncate(PairAt(Text, MaxLength) ? MaxLength - 1 : MaxLength);
}

// Enter starts no new line; Tab leaves the memo instead of typing a tab.
class TSingleLineMemo : public QObject {
 public:
  explicit TSingleLineMemo(QPlainTextEdit* Memo) : QObject(Memo), FMemo(Memo) {
    Memo->setTabChangesFocus(true);
    Memo->installEventFilter(this);
    connect(Memo, &QPlainTextEdit::textChanged, this, &TSingleLineMemo::Keep);
  }
  bool eventFilter(QObject*, QEvent* Event) override {
    if (Event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(Event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
  }

 private:
  void Keep() {
    const QString text = FMemo->toPlainText();
    int pos = FMemo->textCursor().position();
    const QString kept = SingleLineText(text, &pos);
    if (kept == text) return;
    // Part of the edit that brought the text in, for the memo's undo; the
    // cursor where it was in the text kept.
    QTextCursor cursor(FMemo->document());
    cursor.joinPreviousEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.insertText(kept);
    cursor.endEditBlock();
    cursor.setPosition(std::min<int>(pos, kept.size()));
    FMemo->setTextCursor(cursor);
  }
  QPlainTextEdit* FMemo;
};

}  // namespace

QString SingleLineText(const QString& Text, int* Pos) {
  QString kept;
  kept.reserve(Text.size());
  int pos = Pos ? *Pos : 0;
  for (qsizetype i = 0; i < Text.size(); ++i) {
    if (Pos && i == *Pos) pos = int(kept.size());
    const char16_t c = Text[i].unicode();
    if (c == u'\r' && i + 1 < Text.size() && Text[i + 1] == u'\n') continue;
    if (BreaksTheLine(c))
      kept += u' ';
    else if (!Dropped(c))
      kept += Text[i];
  }
  if (Pos) *Pos = *Pos >= Text.size() ? int(kept.size()) : pos;
  return kept;
}

QValidator::State TSingleLineValidator::validate(QString& Input, int& Pos) const {
  Input = SingleLineText(Input, &Pos);
  Limit(Input, Pos, FMaxLength);
  Pos = std::min<int>(Pos, Input.size());
  return Acceptable;
}

// The validator alone keeps the length: the edit's own limit would cut what
// arrives before the dropped characters are out of it.
void RestrictToSingleLine(QLineEdit* Edit, int MaxLength) {
  Edit->setValidator(new TSingleLineValidator(MaxLength, Edit));
}

void RestrictToSingleLine(QPlainTextEdit* Memo) { new TSingleLineMemo(Memo); }

QWidget* TSingleLineDelegate::createEditor(QWidget* Parent, const QStyleOptionViewItem& Option,
                                           const QModelIndex& Index) const {
  QWidget* editor = QStyledItemDelegate::createEditor(Parent, Option, Index);
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) RestrictToSingleLine(edit, FMaxLength);
  return editor;
}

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
